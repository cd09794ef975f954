/* SPDX-License-Identifier: GPL-3.0-or-later */
/* An example skin for Quillset: a Qt style sheet applied to the main window.
   To use it, copy it to the program folder as x/o.cjs and start Quillset again. */

QPushButton {
    color: #17325c;
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #fdfeff, stop: 1 #d9e4f3);
    border: 1px solid #7d97bd;
    border-radius: 4px;
}
QPushButton:hover {
    background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ffffff, stop: 1 #c4d6ee);
    border-color: #2f5d9e;
}
QPushButton:pressed {
    background: #b4c9e6;
}
QPushButton:focus {
    border: 2px solid #2f5d9e;
}

QTreeWidget {
    background: #ffffff;
    border: 1px solid #9fb3cf;
    selection-background-color: #2f5d9e;
}
QHeaderView::section {
    color: #17325c;
    background: #dfe8f4;
    border: none;
    border-bottom: 1px solid #9fb3cf;
    padding: 2px 4px;
}

QGroupBox {
    border: 1px solid #9fb3cf;
    border-radius: 4px;
    margin-top: 7px;
}
QGroupBox::title {
    subcontrol-origin: margin;
    left: 8px;
    padding: 0 3px;
    color: #17325c;
}
