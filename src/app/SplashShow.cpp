#include "SplashShow.h"

void SplashShow() {
    // No start-up picture yet.
}
