// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The main window's names and descriptions for a screen reader, and its width in every
// language.
void DescribeForm1(QWidget* window);
