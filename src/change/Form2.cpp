// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form2.h"

#include "BatchChange.h"
#include "DesignFrame.h"
#include "Dialogs.h"
#include "ErrorReport.h"
#include "FileList.h"
#include "Form2Texts.h"
#include "HandlerGuard.h"
#include "HoverPointer.h"
#include "PathHelpers.h"
#include "ProgramFolder.h"
#include "ReadableWindow.h"
#include "RunSummary.h"
#include "Settings.h"
#include "WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>

namespace {

const QString kWindow = QStringLiteral("Form2");

// What the window says beyond its controls' captions.
struct Texts {
    QString start = QCoreApplication::translate("Form2", "&Start Changing");
    QString stop = QCoreApplication::translate("Form2", "&Stop");
    QString stopping = QCoreApplication::translate("Form2", "Stopping...");
    QString notADate = QCoreApplication::translate("Form2", "not a date");
    QString dateWritten = QCoreApplication::translate("Form2", "The PDF date written");
    QString refused = QCoreApplication::translate(
        "Form2",
        "%1: \"%2\" cannot be read as a date: %3.\r\n\r\nNo file was changed. Type a date "
        "such as %4.");
    QString nothingToChange = QCoreApplication::translate(
        "Form2",
        "No field is set to change. Rewrite the files anyway?\r\n\r\nEvery field keeps its "
        "value; only old copies of the fields, left hidden in a file by its earlier saves, are "
        "wiped.");
    QString keepOnlyThese = QCoreApplication::translate("Form2", "&Keep only these in the list");
    QString keepAll = QCoreApplication::translate("Form2", "Keep the &whole list");
};
// Made at each use: in the language installed at the time.
Texts texts() {
    return {};
}

// The longest date form a person types: its box shows it whole.
const QString kLongestDate = QStringLiteral("2024:05:01 14:30:00+02:00");

// The check box's row, between the fields and the progress bar.
constexpr int kRemoveOtherRow = 360;

QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                     int width, int height) {
    auto* frame = new DesignFrame(caption, parent);
    frame->setObjectName(QLatin1String(name));
    PlaceTwips(frame, left, top, width, height);
    return frame;
}

QRadioButton* makeOption(QGroupBox* frame, const char* name, const QString& caption, int top) {
    auto* option = new QRadioButton(caption, frame);
    option->setObjectName(QLatin1String(name));
    PlaceTwips(option, 240, top, 1575, 255);
    return option;
}

QLineEdit* makeText(QGroupBox* frame, const char* name, int width) {
    auto* text = new QLineEdit(frame);
    text->setObjectName(QLatin1String(name));
    text->setMaxLength(std::numeric_limits<int>::max());  // no limit of length
    PlaceTwips(text, 1920, 240, width, 285);
    return text;
}

// Below a date's text box: the PDF date the run will write for what is typed.
QLabel* makeDateHint(QGroupBox* frame, const char* name) {
    auto* hint = new QLabel(frame);
    hint->setObjectName(QLatin1String(name));
    QFont small = frame->font();
    small.setBold(false);
    small.setPointSizeF(7.5);
    hint->setFont(small);
    PlaceTwips(hint, 1920, 540, 2055, 255);
    return hint;
}

// Toolkit calls at once: the setting "Jobs"; 0 when unset, BatchChange's default.
int jobsSetting() {
    return static_cast<int>(LeadingNumber(GetSetting(QStringLiteral("Jobs"), QStringLiteral("0"))));
}

// The fields whose text is read as a date.
constexpr std::array<int, 2> kDateFields = {6, 7};

}  // namespace

Form2::Form2(QWidget* mainWindow, FileList& files, std::function<bool()> passwordPrompted)
    : mainWindow_(mainWindow), files_(files), passwordPrompted_(std::move(passwordPrompted)) {
    setObjectName(kWindow);
    setWindowTitle(kWindow);
    setFont(DesignFont());
    MakeFixedWindow(this, 9240, 5010 + kRemoveOtherRow);
    buildControls();
    DescribeForm2(this);
}

Form2::~Form2() = default;

void Form2::buildControls() {
    const QString changeTo = tr("Change to:");
    const QString keep = tr("Do not change");

    Frame1 = makeFrame(this, "Frame1", tr("&Title"), 120, 120, 4455, 1095);
    Option3 = makeOption(Frame1, "Option3", changeTo, 240);
    Option2 = makeOption(Frame1, "Option2", keep, 480);
    Option1 = makeOption(Frame1, "Option1", tr("Use file&name"), 720);
    Text1 = makeText(Frame1, "Text1", 2415);

    Frame2 = makeFrame(this, "Frame2", tr("S&ubject"), 120, 1230, 4455, 855);
    Option4 = makeOption(Frame2, "Option4", changeTo, 240);
    Option5 = makeOption(Frame2, "Option5", keep, 480);
    Text2 = makeText(Frame2, "Text2", 2415);

    Frame3 = makeFrame(this, "Frame3", tr("&Author"), 120, 2110, 4455, 855);
    Option7 = makeOption(Frame3, "Option7", changeTo, 240);
    Option6 = makeOption(Frame3, "Option6", keep, 480);
    Text3 = makeText(Frame3, "Text3", 2415);

    Frame4 = makeFrame(this, "Frame4", tr("&Keywords"), 120, 2990, 4455, 855);
    Option9 = makeOption(Frame4, "Option9", changeTo, 240);
    Option8 = makeOption(Frame4, "Option8", keep, 480);
    Text4 = makeText(Frame4, "Text4", 2415);

    Frame9 = makeFrame(this, "Frame9", tr("Acrobat 7.0 and lower only"), 4670, 120, 4455, 3735);
    Frame5 = makeFrame(Frame9, "Frame5", tr("&Creator"), 120, 240, 4215, 855);
    Option11 = makeOption(Frame5, "Option11", changeTo, 240);
    Option10 = makeOption(Frame5, "Option10", keep, 480);
    Text5 = makeText(Frame5, "Text5", 2055);

    Frame6 = makeFrame(Frame9, "Frame6", tr("&Producer"), 120, 1080, 4215, 855);
    Option13 = makeOption(Frame6, "Option13", changeTo, 240);
    Option12 = makeOption(Frame6, "Option12", keep, 480);
    Text6 = makeText(Frame6, "Text6", 2055);

    Frame7 = makeFrame(Frame9, "Frame7", tr("Creation &Date"), 120, 1920, 4215, 855);
    Option15 = makeOption(Frame7, "Option15", changeTo, 240);
    Option14 = makeOption(Frame7, "Option14", keep, 480);
    Text7 = makeText(Frame7, "Text7", 2055);

    Frame8 = makeFrame(Frame9, "Frame8", tr("&Modified Date"), 120, 2760, 4215, 855);
    Option17 = makeOption(Frame8, "Option17", changeTo, 240);
    Option16 = makeOption(Frame8, "Option16", keep, 480);
    Text8 = makeText(Frame8, "Text8", 2055);
    Label7 = makeDateHint(Frame7, "Label7");
    Label8 = makeDateHint(Frame8, "Label8");
    // Each of these frames overlaps the next by a pixel: the upper one stays on top, so its
    // bottom line is not painted over.
    for (QGroupBox* frame : {Frame8, Frame7, Frame6, Frame5}) {
        frame->raise();
    }

    for (QRadioButton* start :
         {Option2, Option5, Option6, Option8, Option10, Option12, Option14, Option16}) {
        start->setChecked(true);
    }

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setOrientation(Qt::Horizontal);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    PlaceTwips(ProgressBar1, 120, 3960 + kRemoveOtherRow, 9000, 405);

    CheckRemoveOther = new QCheckBox(tr("&Remove all other metadata"), this);
    CheckRemoveOther->setObjectName(QStringLiteral("CheckRemoveOther"));
    PlaceTwips(CheckRemoveOther, 240, 3960, 8880, 285);
    // Unticked at every start: what it removes cannot be had back.
    CheckRemoveOther->setChecked(false);

    PushButton3 = MakeButton(this, "PushButton3", tr("< &Back"), 120, 4470 + kRemoveOtherRow, 4455);
    PushButton4 =
        MakeButton(this, "PushButton4", texts().start, 4670, 4470 + kRemoveOtherRow, 4455);

    // A date box shows the longest date form whole; the right column, and the window with it,
    // grow by the width that takes.
    const int dateWidth = Text7->fontMetrics().horizontalAdvance(kLongestDate) +
                          2 * Text7->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                          Text7->textMargins().left() + Text7->textMargins().right() + 6;
    const int extra = std::max(0, dateWidth - Text7->width());
    for (QWidget* wider : std::initializer_list<QWidget*>{
             Text5, Text6, Text7, Text8, Label7, Label8, Frame5, Frame6, Frame7, Frame8, Frame9,
             ProgressBar1, PushButton4, CheckRemoveOther}) {
        wider->resize(wider->width() + extra, wider->height());
    }
    setFixedSize(width() + extra, height());

    changeTo_ = {Option3, Option4, Option7, Option9, Option11, Option13, Option15, Option17};
    text_ = {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8};

    SetTabOrder({Text1,       Text2,
                 Text3,       Text4,
                 Option1,     Option2,
                 Option3,     Option4,
                 Option5,     Option6,
                 Option7,     Option8,
                 Option9,     Option17,
                 Option16,    Text8,
                 Option15,    Option14,
                 Text7,       Option13,
                 Option12,    Text6,
                 Option11,    Option10,
                 Text5,       CheckRemoveOther,
                 PushButton3, PushButton4});
    Text1->setFocus();

    connect(Text1, &QLineEdit::textChanged, this, &Form2::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &Form2::Text2_Change);
    connect(Text3, &QLineEdit::textChanged, this, &Form2::Text3_Change);
    connect(Text4, &QLineEdit::textChanged, this, &Form2::Text4_Change);
    connect(Text5, &QLineEdit::textChanged, this, &Form2::Text5_Change);
    connect(Text6, &QLineEdit::textChanged, this, &Form2::Text6_Change);
    connect(Text7, &QLineEdit::textChanged, this, &Form2::Text7_Change);
    connect(Text8, &QLineEdit::textChanged, this, &Form2::Text8_Change);
    connect(Text7, &QLineEdit::textChanged, this, [this] { showDateWritten(6); });
    connect(Text8, &QLineEdit::textChanged, this, [this] { showDateWritten(7); });
    connect(PushButton3, &QPushButton::clicked, this, &Form2::PushButton3_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form2::PushButton4_Click);

    auto* pointer = new HoverPointer(this, handCursor_);
    pointer->onMove({this, Frame1, Frame2, Frame3, Frame4, Frame5, Frame6, Frame7, Frame8, Frame9},
                    MousePointer::Default);
    pointer->onMove({PushButton3, PushButton4}, MousePointer::Custom);
}

void Form2::Form_Load() {
    if (std::exchange(loaded_, true)) {
        return;
    }
    UseSystemColors(this);
    setWindowIcon(ApplicationIcon());
    CenterOnScreen(this);
    Quietly([&] {
        // A file that is there but no cursor counts as absent.
        const QString cursorFile = HandCursorPath();
        if (FileExists(cursorFile)) {
            handCursor_ = LoadCursorFile(cursorFile);
        }
    });
    setWindowTitle(Dialogs::applicationTitle());
    for (QLineEdit* text : text_) {
        text->clear();
    }
}

FieldChoices Form2::choices() const {
    FieldChoices chosen;
    for (int k = 0; k < FieldChoices::kFieldCount; ++k) {
        const auto at = static_cast<std::size_t>(k);
        chosen.fields[at] = {changeTo_[at]->isChecked(), text_[at]->text()};
    }
    chosen.titleFromFileName = Option1->isChecked();
    chosen.removeOtherMetadata = CheckRemoveOther->isChecked();
    return chosen;
}

void Form2::showDateWritten(int k) {
    QLabel* hint = k == 6 ? Label7 : Label8;
    const QString typed = text_.at(static_cast<std::size_t>(k))->text();
    const TypedDate::Reading reading = TypedDate(QDateTime::currentDateTime()).read(typed);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText,
                     reading.ok() ? QApplication::palette().color(QPalette::Text) : Qt::darkRed);
    hint->setPalette(palette);
    if (typed.trimmed().isEmpty()) {
        hint->clear();
    } else {
        hint->setText(reading.ok() ? reading.pdfDate : texts().notADate);
    }
    hint->setToolTip(reading.ok() ? texts().dateWritten : reading.problem);
}

bool Form2::readyToChange() {
    // One instant for "now" in the whole run, and every date read once, here.
    const TypedDate dates(QDateTime::currentDateTime());
    runChoices_ = choices();
    for (const int k : kDateFields) {
        FieldChoice& field = runChoices_.fields.at(static_cast<std::size_t>(k));
        if (!field.changeTo) {
            continue;
        }
        const TypedDate::Reading reading = dates.read(field.text);
        if (!reading.ok()) {
            // Never broken inside a date: a space between digits does not break.
            static const QRegularExpression betweenDigits(QStringLiteral("(?<=\\d) (?=\\d)"));
            const QString examples = dates.examples().replace(betweenDigits, QChar(0x00A0));
            const QString caption = PlainCaption((k == 6 ? Frame7 : Frame8)->title());
            Dialogs::message(this,
                             texts().refused.arg(caption, field.text, reading.problem, examples),
                             {}, QMessageBox::Warning);
            return false;
        }
        field.text = reading.pdfDate;
    }
    const bool anyField = std::any_of(runChoices_.fields.cbegin(), runChoices_.fields.cend(),
                                      [](const FieldChoice& field) { return field.changeTo; });
    if (anyField || runChoices_.titleFromFileName || runChoices_.removeOtherMetadata) {
        return true;
    }
    return Dialogs::message(this, texts().nothingToChange, {}, QMessageBox::NoIcon,
                            QMessageBox::Yes | QMessageBox::No,
                            QMessageBox::No) == QMessageBox::Yes;
}

void Form2::textChanged(int k) {
    Quietly([&] {
        const auto at = static_cast<std::size_t>(k);
        if (!text_[at]->text().isEmpty()) {
            changeTo_[at]->setChecked(true);
        }
    });
}

void Form2::Text1_Change() {
    textChanged(0);
}
void Form2::Text2_Change() {
    textChanged(1);
}
void Form2::Text3_Change() {
    textChanged(2);
}
void Form2::Text4_Change() {
    textChanged(3);
}
void Form2::Text5_Change() {
    textChanged(4);
}
void Form2::Text6_Change() {
    textChanged(5);
}
void Form2::Text7_Change() {
    textChanged(6);
}
void Form2::Text8_Change() {
    textChanged(7);
}

void Form2::PushButton3_Click() {
    if (running_) {
        return;  // the run goes on in this window
    }
    HandlerGuard g(kWindow, QStringLiteral("PushButton3_Click"));
    g.step(100, [&] { mainWindow_->show(); });
    g.step(102, [&] {
        if (mainWindow_->isVisible()) {  // never leave the program with no window
            hide();
        }
    });
}

void Form2::showRunning(bool running) {
    // Keys typed during the run reach nothing: disabling the focused box would hand the focus
    // on to "Stop", which a space presses.
    PushButton4->setFocusPolicy(running ? Qt::NoFocus : Qt::StrongFocus);
    if (running) {
        setFocus();
    }
    // The choices in use stay in view, but cannot be changed until the run has ended.
    for (QWidget* choice : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                            static_cast<QWidget*>(Frame3), static_cast<QWidget*>(Frame4),
                            static_cast<QWidget*>(Frame9), static_cast<QWidget*>(CheckRemoveOther),
                            static_cast<QWidget*>(PushButton3)}) {
        choice->setEnabled(!running);
    }
    // The text boxes have a pointer of their own: the hourglass covers them too.
    for (QLineEdit* text : text_) {
        text->setCursor(running ? Qt::WaitCursor : Qt::IBeamCursor);
    }
    PushButton4->setText(running ? texts().stop : texts().start);
    PushButton4->setEnabled(true);
}

void Form2::stop() {
    if (running_ && !stopping_) {
        stopping_ = true;
        PushButton4->setText(texts().stopping);
        PushButton4->setEnabled(false);
    }
}

void Form2::PushButton4_Click() {
    if (running_) {
        stop();  // no further file is begun; those in work end whole
        return;
    }
    if (!readyToChange()) {
        return;  // nothing touched
    }
    running_ = true;
    stopping_ = false;
    showRunning(true);

    HandlerGuard g(kWindow, QStringLiteral("PushButton4_Click"));
    g.step(100, [&] { setCursor(Qt::WaitCursor); });
    int n = 0;
    g.step(102, [&] { n = files_.count(); });
    // Read once, as the fields are: the main window is hidden during the run.
    bool askPasswords = false;
    Quietly([&] { askPasswords = passwordPrompted_(); });
    // Prompts come in list order, so a run that asks for passwords makes one call at a time.
    int jobs = 1;
    Quietly([&] { jobs = askPasswords ? 1 : jobsSetting(); });
    int finished = 0;
    BatchChange::Hooks hooks;
    hooks.path = [this](int i) { return files_.rowText(i); };
    hooks.choices = [this](int, const QString&) { return runChoices_; };
    hooks.passwordWanted = [askPasswords] { return askPasswords; };
    hooks.password = [this](const QString& path) { return Dialogs::filePassword(this, path); };
    hooks.stopRequested = [this] { return stopping_; };
    hooks.begun = [](int, int) {};
    // The bar shows the share of files finished.
    hooks.ended = [&](int, const QString&, const QString&) {
        ProgressBar1->setValue(static_cast<int>(static_cast<double>(++finished) / n * 100.0 + 0.5));
    };
    hooks.fault = [&g](int step, const QString& description) {
        ReportHandlerError(g.location(), step, description);
    };
    BatchChange batch(ProgramFolder::path(), std::move(hooks));
    batch.setJobs(jobs);
    const QList<NotChanged> notChanged = batch.run(n);
    // The run is over while its closing box is read: the button no longer offers to stop it.
    PushButton4->setText(texts().start);
    PushButton4->setEnabled(false);
    g.step(264, [&] { showClosingBox(n, notChanged, batch.signedChanged(), batch.notCleaned()); });
    g.step(266, [&] { unsetCursor(); });
    g.step(268, [&] { ProgressBar1->setValue(0); });

    showRunning(false);
    running_ = false;
    if (std::exchange(closeAfterRun_, false)) {
        close();  // closed during the run: the program ends now
    }
}

void Form2::showClosingBox(int fileCount, const QList<NotChanged>& notChanged, int signedChanged,
                           const QList<NotChanged>& notCleaned) {
    const QString summary = RunSummary(fileCount, notChanged) + SignedSummary(signedChanged) +
                            NotCleanedSummary(notCleaned);
    if (notChanged.isEmpty()) {
        Dialogs::message(this, summary);
        return;
    }
    const int answer = Dialogs::choose(this, summary, RunSummaryDetails(notChanged),
                                       {texts().keepOnlyThese, texts().keepAll});
    if (answer == 0) {
        QStringList failed;
        for (const NotChanged& file : notChanged) {
            failed << file.path;
        }
        files_.keepOnly(failed);
    }
}

void Form2::showEvent(QShowEvent* event) {
    Form_Load();
    QWidget::showEvent(event);
}

void Form2::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The files in work end whole and the closing box names what was not begun; then
        // the program ends.
        closeAfterRun_ = true;
        stop();
        event->ignore();
        return;
    }
    // Closing the fields window ends the whole program, the hidden main window included.
    event->accept();
    QCoreApplication::quit();
}
