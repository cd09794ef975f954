// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form2Texts.h"

#include "ReadableWindow.h"

#include <QCoreApplication>

void DescribeForm2(QWidget* window) {
    // Each entry pairs a child's object name with its translated accessible name and description,
    // all under the "Form2" context. The progress bar gets a name only, with its description left
    // empty.
    MakeReadable(
        window,
        {{"ProgressBar1", QCoreApplication::translate("Form2", "Progress of the change"), {}},
         {"Label7", QCoreApplication::translate("Form2", "Creation Date written"),
          QCoreApplication::translate(
              "Form2", "The PDF date written for what is typed as the creation date")},
         {"Label8", QCoreApplication::translate("Form2", "Modified Date written"),
          QCoreApplication::translate(
              "Form2", "The PDF date written for what is typed as the modified date")}});
}
