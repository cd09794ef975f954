// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shows the start-up picture and returns once it has been hidden again, or at once when it
// is switched off or there is none. A file that is no picture throws HandlerFailure.
void SplashShow();

// How long the splash stays: 4 seconds, 0.4 in a development run (QUILLSET_DEV_RUN set).
double SplashSeconds();
