// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1Texts.h"

#include "ReadableWindow.h"

#include <QCoreApplication>

// Hands MakeReadable one entry for each list, keyed by object name, with an accessible name and a
// longer description for the file list and the fields list. Both texts are translated in the
// "Form1" context when this runs, so a language installed afterwards needs another call.
void DescribeForm1(QWidget* window) {
    MakeReadable(window,
                 {{"ListView1", QCoreApplication::translate("Form1", "PDF files to change"),
                   QCoreApplication::translate(
                       "Form1",
                       "Add files with the buttons below or by dropping them here. The arrow keys "
                       "move through the list and show the fields of the file below; Enter reads "
                       "a locked file with its password; Delete removes the selected files.")},
                  {"ListView2", QCoreApplication::translate("Form1", "Fields of the selected file"),
                   QCoreApplication::translate(
                       "Form1",
                       "The document fields of the file selected above, as this program reads "
                       "them. The arrow keys scroll it sideways.")}});
}
