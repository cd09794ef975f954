#pragma once

class QWidget;

// Applies the optional skin installed beside the program to the main window.
void ApplySkin(QWidget* mainWindow);
