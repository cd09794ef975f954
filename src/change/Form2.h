// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FieldChoices.h"
#include "RunSummary.h"
#include "TypedDate.h"

#include <QCursor>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class FileList;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The fields window: what each document-information field becomes, and the batch change
// that rewrites every listed file with it.
class Form2 : public QWidget {
    Q_OBJECT

public:
    // The main window (shown again by "< Back"), its file list and its password option.
    Form2(QWidget* mainWindow, FileList& files, std::function<bool()> passwordPrompted);
    ~Form2() override;

    // Sets the window up; runs once, on first showing.
    void Form_Load();

    // The choices as the controls show them now.
    FieldChoices choices() const;

    // The hand pointer loaded at set-up, if its file was there and readable.
    const std::optional<QCursor>& handCursor() const { return handCursor_; }

    bool running() const { return running_; }

    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void Text4_Change();
    void Text5_Change();
    void Text6_Change();
    void Text7_Change();
    void Text8_Change();
    void PushButton3_Click();
    void PushButton4_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void textChanged(int k);
    void showDateWritten(int k);
    // Whether the run may begin: every date reads, and a run that changes no field is meant.
    // The choices the run writes are taken here, each date as the PDF date it reads as.
    bool readyToChange();
    // During a run the choices cannot be changed and "Start Changing" reads "Stop".
    void showRunning(bool running);
    // No further file is begun; the files in work end whole.
    void stop();
    // The box that ends a run; with files not changed, it offers to keep only those listed.
    void showClosingBox(int fileCount, const QList<NotChanged>& notChanged, int signedChanged,
                        const QList<NotChanged>& notCleaned);

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame7 = nullptr;
    QGroupBox* Frame8 = nullptr;
    QGroupBox* Frame9 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QRadioButton* Option5 = nullptr;
    QRadioButton* Option6 = nullptr;
    QRadioButton* Option7 = nullptr;
    QRadioButton* Option8 = nullptr;
    QRadioButton* Option9 = nullptr;
    QRadioButton* Option10 = nullptr;
    QRadioButton* Option11 = nullptr;
    QRadioButton* Option12 = nullptr;
    QRadioButton* Option13 = nullptr;
    QRadioButton* Option14 = nullptr;
    QRadioButton* Option15 = nullptr;
    QRadioButton* Option16 = nullptr;
    QRadioButton* Option17 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLabel* Label7 = nullptr;  // the PDF date Text7 gives
    QLabel* Label8 = nullptr;  // the PDF date Text8 gives
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* PushButton3 = nullptr;
    QPushButton* PushButton4 = nullptr;
    QCheckBox* CheckRemoveOther = nullptr;

    // Per field, in field order: its "Change to:" option and its text box.
    std::array<QRadioButton*, FieldChoices::kFieldCount> changeTo_{};
    std::array<QLineEdit*, FieldChoices::kFieldCount> text_{};

    QWidget* mainWindow_;
    FileList& files_;
    std::function<bool()> passwordPrompted_;
    std::optional<QCursor> handCursor_;
    bool loaded_ = false;
    FieldChoices runChoices_;  // what the run under way writes
    bool running_ = false;
    bool stopping_ = false;
    bool closeAfterRun_ = false;
};
