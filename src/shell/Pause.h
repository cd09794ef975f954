// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Returns once the given seconds (fractions allowed) have passed on a clock that only moves
// forward, serving the window events all the while.
void Pause(double seconds);
