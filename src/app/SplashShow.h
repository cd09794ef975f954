#pragma once

// Shows the start-up picture and returns once it has been hidden again,
// or at once when there is none to show.
void SplashShow();
