// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The fields window's names and descriptions for a screen reader, and its width in every
// language.
void DescribeForm2(QWidget* window);
