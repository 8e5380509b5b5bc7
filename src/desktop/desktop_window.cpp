// The main window's desktop additions: the recent files, the status panel with the open
// file, Help, tooltips and names for screen readers, and the window's remembered place.
#include "common/app_path.h"
#include "common/files.h"
#include "data/config.h"
#include "data/config_names.h"
#include "desktop/help_window.h"
#include "desktop/program_info.h"
#include "desktop/window_place.h"
#include "mainwindow/main_window.h"
#include "widgets/colour_pairs.h"
#include "widgets/error_report.h"
#include "widgets/list_box.h"
#include "widgets/message_box.h"
#include "widgets/text_box.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace {

QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// A path as a menu shows it: the home folder as "~", "&" kept as it is.
QString MenuLabel(int number, const std::string& path) {
    QString shown = QDir::toNativeSeparators(FromPath(path));
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    if (home != QLatin1String("/") && shown.startsWith(home + QLatin1Char('/')))
        shown = QLatin1Char('~') + shown.mid(home.size());
    return QStringLiteral("&%1 %2").arg(number).arg(
        shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

// What a button does, then the keys that run it: its access key and any shortcuts.
void SetTip(QAbstractButton* button, const QString& what, const QKeySequence& extra = {}) {
    QStringList keys;
    const QKeySequence accessKey = QKeySequence::mnemonic(button->text());
    if (!accessKey.isEmpty()) keys << accessKey.toString(QKeySequence::NativeText);
    if (!extra.isEmpty()) keys << extra.toString(QKeySequence::NativeText);
    button->setToolTip(keys.isEmpty() ? what
                                      : QStringLiteral("%1 (%2)").arg(what, keys.join(", ")));
}

} // namespace

void TfrmMain::BuildDesktopMenus() {
    mnuOpenRecent = new QMenu(QStringLiteral("Open &Recent"), mnuFile);
    mnuOpenRecent->setObjectName(QStringLiteral("mnuOpenRecent"));
    mnuFile->insertMenu(MenuItem2, mnuOpenRecent);

    mnuHelp = MainMenu1->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHowToUse = mnuHelp->addAction(QStringLiteral("&How to use"));
    mnuHowToUse->setObjectName(QStringLiteral("mnuHowToUse"));
    mnuHowToUse->setShortcut(QKeySequence(Qt::Key_F1));
    mnuAbout = mnuHelp->addAction(QStringLiteral("&About"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));

    // The menu bar stands on the window's fixed face: its captions take that face's partner.
    FixColours(MainMenu1, Surface::Button, std::nullopt, std::nullopt);
}

void TfrmMain::BuildFileStatus() {
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setTextFormat(Qt::PlainText);
    StatusPanel1->setMinimumWidth(0);
    StatusBar1->addWidget(StatusPanel1, 1);
}

void TfrmMain::WireDesktopEvents() {
    const auto on = GuardedConnector(this);
    on(mnuOpenRecent, &QMenu::aboutToShow, [this] { FillRecentMenu(); });
    on(mnuHowToUse, &QAction::triggered, [this] { mnuHowToUseClick(); });
    on(mnuAbout, &QAction::triggered, [this] { mnuAboutClick(); });
    on(memMainTextBox, &QPlainTextEdit::modificationChanged, [this] { ShowFileStatus(); });
}

// After the creation handler: the captions are final (the open button's may come from
// the language section) and the settings file is open.
void TfrmMain::FinishDesktopSetup() {
    // Tooltips: what each command does and the keys that run it.
    SetTip(btnOpenFile, QStringLiteral("Open a text file with its own settings file"),
           mnuOpenFile->shortcut());
    SetTip(btnClearDouble, QStringLiteral("Replace every two spaces in the text by one"));
    SetTip(btnGroup, QStringLiteral("Join a phrase into one word group: its spaces become \"_\""));
    SetTip(btnTranslate, QStringLiteral("Translate the text word by word, asking for every "
                                        "word not yet translated"));
    SetTip(btnClearText, QStringLiteral("Remove the translation marks \"|\" and double spaces"));
    SetTip(btnSaveText, QStringLiteral("Save the text to the file it came from"),
           QKeySequence(QKeySequence::Save));
    SetTip(btnAddTranslation, QStringLiteral("Add the typed translation to the picked word's "
                                             "translations"));
    SetTip(btnCopy, QStringLiteral("Copy the picked word into the box above, to record it as "
                                   "its own translation"));
    SetTip(btnRemove, QStringLiteral("Remove the selected translation from the vocabulary"));
    SetTip(btnClear, QStringLiteral("Clear the picked word's default translation"));

    // Names for screen readers: the caption each control stands under or beside.
    memMainTextBox->setAccessibleName(QStringLiteral("Text"));
    Edit1->setAccessibleName(QStringLiteral("New translation"));
    lbxTranslations->setAccessibleName(QStringLiteral("Used translations"));
    // A label that shows a value keeps its text as its name, so a screen reader reads
    // the word, the default and the file; the caption beside it labels it.
    lblSelectedWord->setBuddy(lblWord);
    lblDefault->setBuddy(Label4);
    lblWord->setAccessibleDescription(QStringLiteral("Selected word"));
    Label4->setAccessibleDescription(QStringLiteral("Default translation"));
    StatusPanel1->setAccessibleDescription(QStringLiteral("Text file"));

    // The tool bar buttons join the Tab order after the panel, so the order the layout
    // gives (text box first, then the panel) stays as it is. A click keeps the focus where
    // it was: the commands work on the text box.
    QWidget* previous = lbxTranslations;
    for (QToolButton* b :
         {btnOpenFile, btnClearDouble, btnGroup, btnTranslate, btnClearText, btnSaveText}) {
        b->setFocusPolicy(Qt::TabFocus);
        QWidget::setTabOrder(previous, b);
        previous = b;
    }

    recentFiles_.Read(*AppConfig);
    mnuOpenRecent->setEnabled(!recentFiles_.Paths().empty());
    ShowFileStatus();
}

void TfrmMain::PlaceOnScreen() {
    SavedPlace saved;
    const bool known = ReadSavedPlace(*AppConfig, saved);
    const SavedPlace applied = PlaceMainWindow(this, known ? &saved : nullptr);
    // A change is judged against the file, so a place fitted to a smaller screen is
    // written back only when the user moves the window.
    placedAt_ = known ? saved : applied;
}

void TfrmMain::TextFileOpened(const std::string& path) {
    recentFiles_.Add(path);
    RecentFilesChanged();
    ShowFileStatus();
}

// Written at once, so a run that ends without a close keeps the list too; when the
// settings file cannot be written now, the close tries again and says why.
void TfrmMain::RecentFilesChanged() {
    mnuOpenRecent->setEnabled(!recentFiles_.Paths().empty());
    recentChanged_ = true;
    try {
        recentFiles_.Write(*AppConfig);
        recentChanged_ = false;
    } catch (const FileError&) { // still changed: the close writes it or reports why
    }
}

void TfrmMain::ShowFileStatus() {
    const std::string path =
        textFileName_.empty() ? DataFilePath(kDefaultTextFileName) : textFileName_;
    const QString name = QFileInfo(FromPath(path)).fileName();
    StatusPanel1->setText(memMainTextBox->document()->isModified()
                              ? QStringLiteral("%1 (unsaved changes)").arg(name)
                              : name);
    StatusPanel1->setToolTip(QDir::toNativeSeparators(FromPath(path)));
}

void TfrmMain::FillRecentMenu() {
    mnuOpenRecent->clear();
    int number = 0;
    for (const std::string& path : recentFiles_.Paths()) {
        QAction* item = mnuOpenRecent->addAction(MenuLabel(++number, path));
        connect(item, &QAction::triggered, this,
                Guarded(this, [this, path] { mnuOpenRecentClick(path); }));
    }
}

void TfrmMain::mnuOpenRecentClick(const std::string& path) {
    if (!FileExists(path)) {
        recentFiles_.Remove(path);
        RecentFilesChanged();
        ShowMessage(this, QStringLiteral("\"%1\" is no longer there, so it was removed from the "
                                         "recent files.")
                              .arg(QDir::toNativeSeparators(FromPath(path))));
        return;
    }
    if (AskBeforeDroppingChanges()) OpenTextFile(path);
}

void TfrmMain::mnuHowToUseClick() { ShowHowToUse(this); }

void TfrmMain::mnuAboutClick() {
    ShowAboutBox(this, QStringLiteral("About %1").arg(QString::fromLatin1(kProgramName)),
                 AboutText());
}

void TfrmMain::SaveDesktopSettings() {
    if (recentChanged_) recentFiles_.Write(*AppConfig);
    if (!placedAt_) return;
    const SavedPlace place = PlaceOf(this);
    if (!(place == *placedAt_)) WriteSavedPlace(*AppConfig, place);
}
