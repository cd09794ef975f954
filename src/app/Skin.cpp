#include "Skin.h"

void ApplySkin(QWidget* /*mainWindow*/) {
    // No skin engine yet: the main window keeps its white design colours.
}
