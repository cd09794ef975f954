// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>

namespace {

struct Script {
    bool on = false;
    std::deque<QVariant> answers;
    QList<Dialogs::Shown> shown;
};

Script& script() {
    static Script s;
    return s;
}

// Records the box and hands back the next queued answer, if any.
QVariant scripted(Dialogs::Shown shown) {
    Script& s = script();
    s.shown.append(std::move(shown));
    if (s.answers.empty()) {
        return {};
    }
    QVariant answer = s.answers.front();
    s.answers.pop_front();
    return answer;
}

// Texts keep Windows line ends (CR LF, or a lone CR); Qt's labels break lines at LF only.
QString displayed(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A box at least as wide as its title and the title bar's buttons need: a short text
// ("No files added.") would leave the title cut to "Q...t".
void fitTitle(QMessageBox& box) {
    constexpr int kTitleBarButtons = 150;
    QFont bold = box.font();
    bold.setBold(true);
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

QString orApplicationTitle(const QString& title) {
    return title.isEmpty() ? Dialogs::applicationTitle() : title;
}

}  // namespace

QString Dialogs::applicationTitle() {
    return QStringLiteral("Quillset");
}

QMessageBox::StandardButton Dialogs::message(QWidget* parent, const QString& text,
                                             const QString& title, QMessageBox::Icon icon,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton) {
    const QString caption = orApplicationTitle(title);
    if (script().on) {
        const QVariant answer =
            scripted({Kind::Message, caption, text, icon, buttons, defaultButton});
        if (answer.isValid()) {
            return answer.value<QMessageBox::StandardButton>();
        }
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
    }
    QMessageBox box(icon, caption, displayed(text), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    fitTitle(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void Dialogs::messageWithLink(QWidget* parent, const QString& text, const QString& address) {
    if (script().on) {
        scripted({Kind::Message, applicationTitle(), text + address, QMessageBox::NoIcon,
                  QMessageBox::Ok});
        return;
    }
    // The last paragraph, address and all, is one line that never breaks.
    const QString shown = displayed(text);
    const qsizetype last = shown.lastIndexOf(QLatin1Char('\n')) + 1;
    const auto html = [](const QString& plain) {
        return plain.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    };
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), {}, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::RichText);
    // The paragraph's block ends the line before it: one line break fewer.
    const QString before = shown.left(std::max<qsizetype>(last - 1, 0));
    box.setText(html(before) + QStringLiteral("<p style=\"white-space:pre; margin:0\">") +
                html(shown.mid(last)) +
                QStringLiteral("<a href=\"%1\">%1</a></p>").arg(address.toHtmlEscaped()));
    box.setTextInteractionFlags(Qt::TextBrowserInteraction);
    fitTitle(box);
    box.exec();
}

int Dialogs::choose(QWidget* parent, const QString& text, const QString& details,
                    const QStringList& buttons) {
    const qsizetype last = buttons.size() - 1;
    if (script().on) {
        Shown shown{Kind::Message, applicationTitle(), text};
        shown.details = details;
        shown.choices = buttons;
        const QVariant answer = scripted(std::move(shown));
        const qsizetype chosen = answer.typeId() == QMetaType::QString
                                     ? buttons.indexOf(answer.toString())
                                     : (answer.isValid() ? answer.toInt() : last);
        return static_cast<int>(chosen >= 0 && chosen <= last ? chosen : last);
    }
    // A box of its own rather than a message box's: its details area takes the room the
    // screen gives, and Ctrl+C copies the plain text shown, never a formatting character.
    QDialog box(parent);
    box.setObjectName(QStringLiteral("ChooseBox"));
    box.setWindowTitle(applicationTitle());
    auto* layout = new QVBoxLayout(&box);
    auto* label = new QLabel(displayed(text), &box);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    auto* area = new QPlainTextEdit(&box);
    area->setObjectName(QStringLiteral("Details"));
    area->setReadOnly(true);
    area->setLineWrapMode(QPlainTextEdit::NoWrap);
    area->setPlainText(details);
    // Reached by Tab and read line by line by a screen reader.
    area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    area->setFocusPolicy(Qt::StrongFocus);
    area->setAccessibleName(QCoreApplication::translate("Dialogs", "Files not changed"));
    layout->addWidget(area, 1);
    auto* row = new QDialogButtonBox(&box);
    int chosen = static_cast<int>(last);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        QPushButton* button = row->addButton(
            buttons[i], i == last ? QDialogButtonBox::RejectRole : QDialogButtonBox::AcceptRole);
        button->setDefault(i == last);
        QObject::connect(button, &QPushButton::clicked, &box, [&box, &chosen, i] {
            chosen = static_cast<int>(i);
            box.done(QDialog::Accepted);
        });
    }
    layout->addWidget(row);
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [&] {
        QGuiApplication::clipboard()->setText(displayed(text) + QStringLiteral("\n\n") + details);
    });

    // As large as its text, within the screen: the details area gets what is left.
    const QScreen* screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 0.9 : QSize(1024, 700);
    const QFontMetrics metrics(area->font());
    int widest = label->sizeHint().width();
    for (const QString& line : details.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int lines = static_cast<int>(details.count(QLatin1Char('\n'))) + 1;
    const QSize wanted(widest + 80, label->sizeHint().height() + lines * metrics.lineSpacing() +
                                        row->sizeHint().height() + 80);
    box.resize(wanted.boundedTo(room).expandedTo(QSize(480, 320).boundedTo(room)));
    box.exec();
    return chosen;
}

namespace {

QString askText(QWidget* parent, const QString& prompt, const QString& title,
                const QString& defaultText, bool secret) {
    const QString caption = orApplicationTitle(title);
    if (script().on) {
        Dialogs::Shown shown{Dialogs::Kind::Input, caption, prompt, QMessageBox::NoIcon};
        shown.defaultText = defaultText;
        shown.secret = secret;
        return scripted(std::move(shown)).toString();
    }
    QInputDialog box(parent);
    box.setWindowTitle(caption);
    // The label leads to the text box, so an "&" (a file name's) would be taken for a mnemonic.
    box.setLabelText(displayed(prompt).replace(QLatin1Char('&'), QStringLiteral("&&")));
    box.setTextValue(defaultText);
    box.setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

}  // namespace

QString Dialogs::input(QWidget* parent, const QString& prompt, const QString& title,
                       const QString& defaultText) {
    return askText(parent, prompt, title, defaultText, false);
}

QString Dialogs::password(QWidget* parent, const QString& prompt, const QString& title) {
    return askText(parent, prompt, title, {}, true);
}

QString Dialogs::filePassword(QWidget* parent, const QString& file) {
    return password(parent,
                    QCoreApplication::translate("Dialogs",
                                                "Enter password for file (%1): \r\nNote: Leave "
                                                "this box blank if file is not password protected")
                        .arg(file),
                    QCoreApplication::translate("Dialogs", "Input Password"));
}

QStringList Dialogs::openFiles(QWidget* parent, const QString& title, const QString& filter) {
    if (script().on) {
        return scripted({Kind::OpenFiles, title, filter}).toStringList();
    }
    return QFileDialog::getOpenFileNames(parent, title, QString(), filter);
}

QString Dialogs::folder(QWidget* parent, const QString& caption) {
    if (script().on) {
        return scripted({Kind::Folder, caption, {}}).toString();
    }
    return QFileDialog::getExistingDirectory(parent, caption);
}

void Dialogs::setScripted(bool scripted) {
    script().on = scripted;
}

void Dialogs::queueAnswer(const QVariant& answer) {
    script().answers.push_back(answer);
}

QList<Dialogs::Shown> Dialogs::takeShown() {
    return std::exchange(script().shown, {});
}

void Dialogs::reset() {
    script().answers.clear();
    script().shown.clear();
}
