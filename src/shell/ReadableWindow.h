// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class QWidget;

// What a screen reader says for a control its caption does not name.
struct ControlText {
    const char* objectName;
    QString name;
    QString description;
};

// Makes a window usable in every language and without sight: the controls named in `texts`
// get their name and description; a frame is named by its caption, an option in it after the
// frame and its caption, a text box after its frame; and where a caption does not fit its
// control, every control and the window grow in width by the same share (the designed sizes
// are the smallest), so no text is cut and the layout stays. The control with the keyboard
// focus is ringed.
void MakeReadable(QWidget* window, const QList<ControlText>& texts);

// A caption as shown: its mnemonic marks taken out ("&&" stays one "&").
QString PlainCaption(QString caption);

// The width a control's caption needs beside its indicator and margins; 0 for no caption.
int CaptionWidth(const QWidget* control);
