// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"

#include "FolderWalk.h"

#include "AddFolder.h"
#include "DesignFrame.h"
#include "Dialogs.h"
#include "DragAndDrop.h"
#include "FieldPreview.h"
#include "Form1Texts.h"
#include "Form2.h"
#include "HandlerFailure.h"
#include "HandlerGuard.h"
#include "HomePage.h"
#include "HoverPointer.h"
#include "KilledRuns.h"
#include "PathHelpers.h"
#include "ProgramFolder.h"
#include "SampleCopies.h"
#include "Settings.h"
#include "Skin.h"
#include "SplashShow.h"
#include "WindowLook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>

namespace {

const QString kWindow = QStringLiteral("Form1");
// The design's size, in twips: the smallest the window gets.
constexpr int kDesignWidth = 8040;
constexpr int kDesignHeight = 6795;

// What the window says beyond the design's captions.
struct Texts {
    QString previewTip = QCoreApplication::translate("Form1", "Point at a row to read it alone.");
    QString samplesNotOpened = QCoreApplication::translate(
        "Form1", "No program to open folders was found. The sample files are in:\r\n%1");
};
// Made at each use: in the language installed at the time.
Texts texts() {
    return {};
}

// Rows as high as their text wrapped at the column's width: a tree view measures a row
// without the width it has, so a long value would stay on one line, cut at the edge.
class WrappedRows : public QStyledItemDelegate {
public:
    explicit WrappedRows(QTreeView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem wrapped(option);
        wrapped.rect = QRect(0, 0, view_->header()->sectionSize(index.column()), 1);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

private:
    QTreeView* view_;
};

// Whether a file manager is there to open a folder: xdg-open fails only after Qt has
// handed the folder over, so where xdg-mime is, ask it first.
bool folderOpens(const QString& folder) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (!mime.isEmpty()) {
        QProcess query;
        query.start(mime, {QStringLiteral("query"), QStringLiteral("default"),
                           QStringLiteral("inode/directory")});
        if (!query.waitForFinished(3000) || query.readAllStandardOutput().trimmed().isEmpty()) {
            return false;
        }
    }
#endif
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

QTreeWidget* makeList(QWidget* parent, const char* name, const QString& tip, int top) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setToolTip(tip);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->header()->setStretchLastSection(false);
    list->setColumnCount(0);
    PlaceTwips(list, 120, top, 7800, 1815);
    return list;
}

// The current row's tooltip, which the mouse shows by pointing: Ctrl+F1, as in GTK, shows it
// at the row for a keyboard.
bool showRowTip(QTreeWidget* list) {
    const QModelIndex current = list->currentIndex();
    const QString tip = current.data(Qt::ToolTipRole).toString();
    if (tip.isEmpty()) {
        return false;
    }
    const QRect row = list->visualRect(current);
    QToolTip::showText(list->viewport()->mapToGlobal(row.bottomLeft()), tip, list->viewport(), row);
    return true;
}

// A report list's one column, as the start-up sets it.
void addColumn(QTreeWidget* list, const QString& header) {
    list->setColumnCount(1);
    list->setHeaderLabels({header});
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent), fileList_(nullptr) {
    setObjectName(kWindow);
    setWindowTitle(kWindow);
    setFont(DesignFont());
    MakeResizableWindow(this, kDesignWidth, kDesignHeight);
    buildControls();
    DescribeForm1(this);
    fileList_ = FileList(ListView1);
    UseDesignColors(this);
}

Form1::~Form1() = default;

void Form1::buildControls() {
    PushButton3 = MakeButton(this, "PushButton3", tr("&Help"), 120, 120, 7800);
    ListView1 = makeList(this, "ListView1",
                         tr("Drag and drop files here. Double-click item to remove "
                            "it. Point at an item to see its full name."),
                         630);
    PushButton1 = MakeButton(this, "PushButton1", tr("&Add PDF File(s)"), 120, 2550, 3840);
    PushButton4 =
        MakeButton(this, "PushButton4", tr("Add All PDF File(s) In &Folder"), 4080, 2550, 3840);
    PushButton9 = MakeButton(this, "PushButton9", tr("&Clear List"), 120, 3060, 3840);
    PushButton10 =
        MakeButton(this, "PushButton10", tr("&Load Sample/Example Files"), 4080, 3060, 3840);

    Frame1 = new DesignFrame(tr("Option"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    PlaceTwips(Frame1, 120, 3510, 7800, 735);
    Check1 =
        new QCheckBox(tr("&Prompt for password because PDF files are password protected"), Frame1);
    Check1->setObjectName(QStringLiteral("Check1"));
    PlaceTwips(Check1, 240, 300, 6015, 255);

    ListView2 = makeList(this, "ListView2", texts().previewTip, 4350);
    // Every row whole: long ones wrap, and each row's tooltip holds it too.
    ListView2->setWordWrap(true);
    ListView2->setItemDelegate(new WrappedRows(ListView2));
    ListView2->setUniformRowHeights(false);
    ListView2->setTextElideMode(Qt::ElideNone);
    ListView2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListView2->header()->setStretchLastSection(true);
    PushButton2 = MakeButton(this, "PushButton2", tr("&Next"), 120, 6270, 7800);

    SetTabOrder({ListView1, PushButton3, Check1, ListView2, PushButton1, PushButton4, PushButton2,
                 PushButton9, PushButton10});
    ListView1->setFocus();
    // Whole file names: the one column fills the list, long paths lose their middle (the
    // row's tooltip has all of it), and several rows can be taken at once.
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setTextElideMode(Qt::ElideMiddle);
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListView1->header()->setStretchLastSection(true);

    connect(PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form1::PushButton4_Click);
    connect(PushButton9, &QPushButton::clicked, this, &Form1::PushButton9_Click);
    connect(PushButton10, &QPushButton::clicked, this, &Form1::PushButton10_Click);
    connect(Check1, &QCheckBox::clicked, this, &Form1::Check1_Click);
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] {
        if (!pressed_) {  // a click previews on its release
            Quietly([&] { ListView1_CurrentChanged(); });
        }
    });
    ListView1->installEventFilter(this);
    ListView2->installEventFilter(this);
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &Form1::PushButton3_Click);
    ListView1->viewport()->installEventFilter(this);
    ListView1->viewport()->setAcceptDrops(true);

    auto* pointer = new HoverPointer(this, handCursor_);
    pointer->onMove({this, Frame1, ListView1, ListView2}, MousePointer::Default);
    pointer->onMove({PushButton1, PushButton2, PushButton3, PushButton4, PushButton9, PushButton10},
                    MousePointer::Custom);
}

void Form1::Form_Load() {
    HandlerGuard g(kWindow, QStringLiteral("Form_Load"));
    g.step(100, [&] { ApplySkin(this); });
    g.step(102, [&] { CenterOnScreen(this); });
    const QString cursorFile = HandCursorPath();
    if (g.test(104, [&] { return FileExists(cursorFile); })) {
        g.step(106, [&] {
            handCursor_ = LoadCursorFile(cursorFile);
            if (!handCursor_) {
                throw HandlerFailure(QStringLiteral("Invalid picture: ") + cursorFile);
            }
        });
    }
    g.step(108, [] { MaybeOpenHomePage(); });
    g.step(110, [] { SplashShow(); });
    g.step(128, [&] {
        setWindowTitle(Dialogs::applicationTitle());
        setWindowIcon(ApplicationIcon());
    });
    g.step(130, [&] { addColumn(ListView1, tr("PDF File(s)")); });
    g.step(132, [&] { ListView1->setColumnWidth(0, Twips(7000)); });
    g.step(134, [&] {
        addColumn(ListView2, tr("Click on file above - This is how your file appears to this "
                                "software"));
    });
    // As wide as the list at least: no empty band beside the header.
    g.step(136, [&] {
        ListView2->setColumnWidth(0, std::max(Twips(7000), ListView2->contentsRect().width()));
    });
    g.step(138, [&] {
        const QString stored = GetSetting(QStringLiteral("Check1"), QStringLiteral("0"));
        bool isNumber = false;
        const int value = stored.trimmed().toInt(&isNumber);
        if (!isNumber) {
            throw HandlerFailure(QStringLiteral("Type mismatch"));
        }
        if (value != 0 && value != 1) {
            throw HandlerFailure(QStringLiteral("Invalid property value"));
        }
        Check1->setChecked(value == 1);
    });
    // What a killed run of ours left: a rewrite cut off is completed or named, in one box.
    g.step(140, [&] {
        const QStringList told = KilledRuns::putRight();
        if (!told.isEmpty()) {
            Dialogs::message(this, tr("A change was cut off when Quillset was ended "
                                      "last time:\r\r") +
                                       told.join(QStringLiteral("\r\r")));
        }
    });
}

bool Form1::passwordPrompted() const {
    return Check1->isChecked();
}

void Form1::PushButton1_Click() {
    HandlerGuard g(kWindow, QStringLiteral("PushButton1_Click"));
    QString title;
    QString filter;
    QStringList chosen;
    g.step(100, [&] { chosen.clear(); });
    // No dialog flags to set: the open-file dialog always allows several files.
    g.step(104, [&] { title = tr("Add File(s) - Use Ctrl & Shift to select multiple files"); });
    g.step(106, [&] { filter = tr("PDF Files (*.pdf)"); });
    g.step(108, [&] { chosen = Dialogs::openFiles(this, title, filter); });
    if (g.test(110, [&] { return chosen.isEmpty(); })) {
        return;  // cancelled
    }
    // The dialog gives full paths, one per chosen file, in the order chosen, decoded: a name
    // whose bytes are not UTF-8 comes as replacement characters and is listed only when
    // exactly one file of its folder shows that way.
    QStringList refused;
    for (QString path : std::as_const(chosen)) {
        if (path.contains(QChar::ReplacementCharacter)) {
            const qsizetype slash = path.lastIndexOf(NativeSeparator());
            const QStringList exact = NamesShownAs(path.left(slash), path.mid(slash + 1));
            if (exact.size() != 1) {
                refused << path;
                continue;
            }
            path = path.left(slash + 1) + exact.first();
        }
        g.step(chosen.size() == 1 ? 116 : 132, [&] { fileList_.append(path); });
    }
    if (!refused.isEmpty()) {
        Dialogs::message(this, tr("Not added: the name of each of these files cannot "
                                  "be told apart from another's:\r\n") +
                                   refused.join(QStringLiteral("\r\n")));
    }
}

void Form1::PushButton2_Click() {
    HandlerGuard g(kWindow, QStringLiteral("PushButton2_Click"));
    int count = 0;
    g.step(100, [&] { count = fileList_.count(); });
    if (count > 0) {
        g.step(102, [&] {
            if (!form2_) {
                form2_ =
                    std::make_unique<Form2>(this, fileList_, [this] { return passwordPrompted(); });
            }
            form2_->show();
        });
        g.step(104, [&] {
            if (form2_ && form2_->isVisible()) {  // never leave the program with no window
                hide();
            }
        });
    } else {
        g.step(106, [&] { Dialogs::message(this, tr("No files added.")); });
    }
}

void Form1::PushButton3_Click() {
    HandlerGuard g(kWindow, QStringLiteral("PushButton3_Click"));
    g.step(100, [&] {
        const QStringList paragraphs = {
            tr("This program will change the description fields of PDF files. These "
               "description fields can be seen by going into Acrobat and going to "
               "File > Properties > Description"),
            tr("This program will not change description fields that can not be "
               "manually changed when going to Acrobat > File > Properties > "
               "Description"),
            tr("When description fields can not be manually changed in Acrobat, it "
               "means that they are locked and can never be changed even with this "
               "program."),
            tr("Questions? Please contact Team Ravelock at ")};
        Dialogs::messageWithLink(this, paragraphs.join(QStringLiteral("\r\r")),
                                 QLatin1String(kContactPageUrl));
    });
}

void Form1::PushButton4_Click() {
    HandlerGuard g(kWindow, QStringLiteral("PushButton4_Click"));
    QString extension;
    g.step(100, [&] {
        extension =
            Dialogs::input(this,
                           tr("Enter file extension to load:\r\r(* for all files, txt for all txt "
                              "files, doc for all doc files, etc.)"),
                           {}, QStringLiteral("pdf"));
    });
    if (g.test(102, [&] { return extension.isEmpty(); })) {
        return;
    }
    g.step(104, [&] { SaveSetting(QStringLiteral("Extension"), extension); });
    QString folder;
    g.step(106, [&] { folder = BrowseForFolder(this, tr("Please select folder:")); });
    if (g.test(108, [&] { return folder.isEmpty(); })) {
        return;
    }
    g.step(110, [&] { setCursor(Qt::WaitCursor); });
    QStringList folders;
    g.step(112, [&] { folders = {WithTrailingSeparator(folder)}; });
    g.step(114, [&] { CollectSubFolders(folders, true); });
    g.step(120, [&] { AppendFolderFiles(fileList_, folders, QStringLiteral("*.") + extension); });
    g.step(132, [&] { unsetCursor(); });
}

void Form1::PushButton9_Click() {
    HandlerGuard g(kWindow, QStringLiteral("PushButton9_Click"));
    g.step(100, [&] { fileList_.clear(); });
    Quietly([&] { ListView2->clear(); });  // its file left the list
}

void Form1::PushButton10_Click() {
    HandlerGuard g(kWindow, QStringLiteral("PushButton10_Click"));
    // Copies of the user's own: the installed originals belong to root, and trying the program
    // means changing them.
    const QString samples = SampleCopies::folder();
    QString failure;
    QStringList names;
    g.step(100, [&] {
        failure = SampleCopies::make(ProgramFolder::file(QStringLiteral("Samples")), samples);
        if (failure.isEmpty()) {
            names = ListFolderFiles(samples, QStringLiteral("*.*"));
        }
    });
    if (!failure.isEmpty()) {
        Dialogs::message(this,
                         tr("The sample files cannot be copied to a folder of your "
                            "own, so none was added:\r\n") +
                             failure,
                         {}, QMessageBox::Warning);
        return;
    }
    g.step(104, [&] {
        QStringList rows;
        for (const QString& name : std::as_const(names)) {
            rows << JoinPath(samples, name);
        }
        fileList_.append(rows);
    });
    auto answer = QMessageBox::No;
    g.step(106, [&] {
        answer = Dialogs::message(
            this,
            tr("Would you like this software to open the folder where these sample "
               "files are stored (so that you can view them before working with "
               "them)?"),
            {}, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No);
    });
    if (answer == QMessageBox::Yes) {
        g.step(108, [&] {
            if (!folderOpens(samples)) {
                Dialogs::message(this, texts().samplesNotOpened.arg(samples));
            }
        });
    }
}

void Form1::ListView1_Click() {
    FieldPreview(fileList_, ListView2, this, passwordPrompted()).click();
}

void Form1::ListView1_CurrentChanged() {
    FieldPreview(fileList_, ListView2, this, passwordPrompted()).follow();
}

void Form1::ListView1_DblClick() {
    Quietly([&] { fileList_.removeSelected(); });
    Quietly([&] { ListView2->clear(); });
}

void Form1::ListView1_KeyDown(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The row with the focus is taken, as a click takes it: Tab into the list leaves it
        // current but unselected.
        if (QTreeWidgetItem* current = ListView1->currentItem()) {
            current->setSelected(true);
        }
        Quietly([&] { ListView1_Click(); });  // as a click: a locked file asks its password
    }
    if (key == Qt::Key_Delete) {
        Quietly([&] {
            int first = -1;
            for (QTreeWidgetItem* row : ListView1->selectedItems()) {
                const int at = ListView1->indexOfTopLevelItem(row);
                first = first < 0 ? at : std::min(first, at);
            }
            if (!fileList_.removeSelected()) {
                return;
            }
            ListView2->clear();  // its file left the list
            // The row that took its place is taken, so Delete goes on down the list.
            if (QTreeWidgetItem* next =
                    ListView1->topLevelItem(std::min(first, ListView1->topLevelItemCount() - 1))) {
                {
                    const QSignalBlocker quiet(ListView1);
                    ListView1->setCurrentItem(next, 0, QItemSelectionModel::ClearAndSelect);
                }
                ListView1_CurrentChanged();
            }
        });
    }
}

void Form1::Check1_Click() {
    Quietly([&] {
        SaveSetting(QStringLiteral("Check1"),
                    Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

Qt::DropAction Form1::ListView1_OLEDragOver(const QMimeData* data, Qt::DropActions possible) {
    return DraggedPaths(data).isEmpty() ? Qt::IgnoreAction : FileDropAction(possible);
}

void Form1::ListView1_OLEDragDrop(const QStringList& paths) {
    HandlerGuard g(kWindow, QStringLiteral("ListView1_OLEDragDrop"));
    for (const QString& path : paths) {
        g.step(100, [&] { AppendDropped(fileList_, path); });
    }
}

void Form1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Beyond the design's size, the two lists take the room, half each; the rest keep their
    // height and share the width.
    const int dx = std::max(0, width() - Twips(kDesignWidth));
    const int dy = std::max(0, height() - Twips(kDesignHeight));
    const int upper = dy / 2;
    const auto place = [](QWidget* w, int left, int top, int width, int height, QMargins grow) {
        w->setGeometry(QRect(Twips(left), Twips(top), Twips(width), Twips(height)) + grow);
    };
    place(PushButton3, 120, 120, 7800, 405, {0, 0, dx, 0});
    place(ListView1, 120, 630, 7800, 1815, {0, 0, dx, upper});
    place(PushButton1, 120, 2550, 3840, 405, {0, -upper, dx / 2, upper});
    place(PushButton4, 4080, 2550, 3840, 405, {-dx / 2, -upper, dx, upper});
    place(PushButton9, 120, 3060, 3840, 405, {0, -upper, dx / 2, upper});
    place(PushButton10, 4080, 3060, 3840, 405, {-dx / 2, -upper, dx, upper});
    place(Frame1, 120, 3510, 7800, 735, {0, -upper, dx, upper});
    place(ListView2, 120, 4350, 7800, 1815, {0, -upper, dx, dy});
    place(PushButton2, 120, 6270, 7800, 405, {0, -dy, dx, dy});
    ListView2->doItemsLayout();  // rows wrapped anew at the new width
}

bool Form1::filterDrag(QEvent* event) {
    auto* drag = static_cast<QDropEvent*>(event);
    const Qt::DropAction action = ListView1_OLEDragOver(drag->mimeData(), drag->possibleActions());
    if (action == Qt::IgnoreAction) {
        drag->ignore();
        return true;
    }
    drag->setDropAction(action);
    drag->accept();
    if (event->type() == QEvent::Drop) {
        // Taken after the drop has ended: a source waits for the drop's end, and a dropped
        // folder may take long to walk.
        QMetaObject::invokeMethod(
            this, [this, paths = DraggedPaths(drag->mimeData())] { ListView1_OLEDragDrop(paths); },
            Qt::QueuedConnection);
    }
    return true;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView1->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
            event->type() == QEvent::Drop) {
            return filterDrag(event);
        }
        if (event->type() == QEvent::MouseButtonPress) {
            pressed_ = true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pressed_ = false;
            // A double-click is one click, then the double-click: its second release is no click.
            if (!std::exchange(releaseEndsDoubleClick_, false)) {
                Quietly([&] { ListView1_Click(); });
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            releaseEndsDoubleClick_ = true;
            ListView1_DblClick();
            return true;
        }
    } else if ((watched == ListView1 || watched == ListView2) &&
               event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_F1)) {
            return showRowTip(static_cast<QTreeWidget*>(watched));
        }
        if (watched == ListView1) {
            ListView1_KeyDown(key->key());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the whole program, hidden windows included.
    event->accept();
    QCoreApplication::quit();
}
