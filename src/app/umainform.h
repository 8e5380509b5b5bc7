#pragma once
// The main window. Its handlers are defined in the folders of the subsystems they
// belong to (translation/, workbench/, app/text_commands.cpp); this file holds the
// one declaration of the class with every control under its layout name.
#include "app/recent_files.h"
#include "app/window_rules.h"
#include "data/recovery_copy.h"
#include "data/text_file.h"

#include <QMainWindow>
#include <optional>
#include <exception>
#include <string>
#include <vector>

class QAction;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class TListBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class TMemoBox;
class TToolBar;
class TextStatisticsWindow;
class WordHighlighter;
class TfrmVocabulary;
class TextRecovery;
class DataFileWatcher;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    TfrmMain();
    ~TfrmMain() override;

    // Layout, top to bottom.
    QWidget* Panel1;
    TMemoBox* memMainTextBox;
    TToolBar* ToolBar1;
    QToolButton* btnOpenFile;
    QToolButton* btnClearDouble;
    QToolButton* btnGroup;
    QToolButton* btnTranslate;
    QToolButton* btnClearText;
    QToolButton* btnSaveText;
    QWidget* Panel2;
    QWidget* Panel3;
    QLabel* lblSelectedWord;
    QLabel* lblWord;
    QWidget* Panel4;
    QGroupBox* GroupBox2;
    QLineEdit* Edit1;
    QPushButton* btnAddTranslation;
    QPushButton* btnCopy;
    QPushButton* btnRemove;
    QLabel* lblDefault;
    QLabel* Label4;
    QPushButton* btnClear;
    QGroupBox* GroupBox1;
    TListBox* lbxTranslations;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel0; // the status bar's one panel

    QMenuBar* MainMenu1;
    QMenu* mnuFile;
    QAction* mnuOpenFile;
    QAction* MenuItem2;
    QAction* mnuExit;
    QMenu* MenuItem3;
    QAction* MenuItem4;
    QAction* mnuInflections;

    QMenu* PopupMenu1;
    QAction* MenuItem1;
    QAction* mnuAddNewTranslation;
    QAction* mnuTranslateAllAs;

    QFileDialog* OpenDialog1;

    // Start-up and close.
    void FormCreate();
    void Loadstrings(const std::string& lang);
    void FormClose();

    // Text commands.
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton6Click();
    void btnClearTextClick();
    void mnuExitClick();
    void mnuFileClick();
    void MenuItem4Click();
    void btnSaveTextClick();
    void mnuInflectionsClick();

    // Translation pass.
    void btnTranslateClick();

    // Word workbench.
    void Memo1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void ListBox1Click();
    void ListBox1DblClick();
    void PopupMenu1Popup();
    void wordmenuClick(QAction* sender);
    void MenuItem2Click();
    void MenuItem3Click();

    // What start-up could not open, one line per file; empty when all went well.
    const QStringList& StartupProblems() const { return startupProblems_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The layout, piece by piece, top to bottom.
    void BuildLayout();
    QWidget* BuildTextArea(QWidget* client);
    QWidget* BuildTranslationPanel(QWidget* client);
    void BuildStatusBar();
    void BuildMenus();
    void BuildContextMenu();
    void BuildOpenDialog();
    void WireEvents();

    QStringList startupProblems_;
    // The default text file exists but could not be read at start-up: the close does
    // not overwrite it (that would lose the text); "&Save Text" may, at the user's word.
    bool defaultTextUnread_ = false;

    // Where "&Save Text" writes: the file the text came from (empty: the default text
    // file, before any open) in the encoding it was read in.
    std::string textFileName_;
    TextEncoding textFileEncoding_ = TextEncoding::Windows1252;

    // Guards for the user's work, and the commands that go with them: the panel adds
    // only real entries and shows the picked word's default, the keyboard opens the
    // context menu for the word at the caret.
public:
    void UpdateAddTranslation();
    void ShowDefaultOfPickedWord();
    void OpenContextMenu(QPoint globalPos, bool byKeyboard);

    // --- Desktop citizen: open by path, recent files, status panel, Help, window place ---
public:
    // The unsaved-changes question before another text replaces this one; false when the
    // user keeps the text.
    bool AskBeforeDroppingChanges();
    // Opens a text file as "Open file" does once its dialog is answered: the text, its
    // settings file beside it; a file that cannot be read changes nothing.
    void OpenTextFile(const std::string& path);

    QLabel* StatusPanel1; // the open text file, and whether it has unsaved changes
    QMenu* mnuOpenRecent;
    QMenu* mnuHelp;
    QAction* mnuHowToUse;
    QAction* mnuAbout;
    void mnuOpenRecentClick(const std::string& path);
    void mnuHowToUseClick();
    void mnuAboutClick();
    // The recent files and the window's place, written after the close steps when they
    // changed during the run.
    void SaveDesktopSettings();
    const RecentFiles& Recent() const { return recentFiles_; }
    // The first place on the screen: where the user left the window, or centred.
    void PlaceOnScreen();

private:
    void BuildDesktopMenus();
    void BuildFileStatus();
    void WireDesktopEvents();
    void FinishDesktopSetup();
    void TextFileOpened(const std::string& path);
    void FillRecentMenu();
    void ShowFileStatus();

    RecentFiles recentFiles_;
    bool recentChanged_ = false;
    // As the settings file had it, or the first place; nothing before PlaceOnScreen.
    std::optional<SavedPlace> placedAt_;

    // Reading aids: word states in the text box, text statistics, base-form hints.
public:
    QAction* mnuHighlightWords;  // Options > "&Highlight words", checked while on
    QAction* mnuTextStatistics;  // Options > "Text &statistics..."
    QLabel* StatusStatistics;    // the status bar's summary of the text's words
    QLabel* StatusHint;          // the status bar's hint for the picked word
    WordHighlighter* WordMarks;
    TextStatisticsWindow* frmStatistics;

    void mnuHighlightWordsClick();
    void mnuTextStatisticsClick();
    // After an open: the statistics of the new text in the status bar.
    void ShowTextStatisticsSummary();
    // After a pick: the base forms the vocabulary knows, when the word has no translations.
    void ShowBaseFormHint();
    // Part of the context menu's rebuild: the known base forms with their translations.
    void AddBaseFormItems();
    // Picks the word that starts at offset in the text, as a mouse press there would.
    void PickWordAtOffset(int offset);

private:
    void BuildReadingAidMenus();
    void SetUpReadingAids();
    void SaveReadingAidSettings();
    bool highlightWordsStored_ = true; // as "appconfig.ini" had it at start-up
    QList<QMenu*> baseFormMenus_;      // the context menu's base-form submenus
    // Saving: "&Save Text" and "Save &As..." report whether the text was written (the
    // user may cancel a question or the dialog); the close asks about an opened file's
    // changes in a function of its own, before the close steps.
    QAction* mnuSaveAs = nullptr;
    QFileDialog* SaveDialog1 = nullptr; // built on first use
    void mnuSaveAsClick();
    bool SaveText();
    bool SaveTextAs();
    bool AskBeforeClosingOpenedText();

private:
    // Characters of the opened UTF-8 file that show as "?" (saving over it loses them).
    std::size_t textFileUnmappable_ = 0;
    // The vocabulary window, import and export of the vocabulary, the glossary.
public:
    QAction* mnuImportVocabulary;
    QAction* mnuExportVocabulary;
    QAction* mnuExportGlossary;
    QAction* mnuVocabulary;
    TfrmVocabulary* frmVocabulary = nullptr; // created when first opened
    void mnuImportVocabularyClick();
    void mnuExportVocabularyClick();
    void mnuExportGlossaryClick();
    void mnuVocabularyClick();
    // The panel's list follows changes of the picked word's translations made elsewhere.
    void RefreshPickedTranslations();

private:
    void BuildVocabularyCommands();
    // What the vocabulary held for the picked word when the list was last filled.
    std::vector<std::string> pickedTranslations_;
    // Data safety: the close without questions (signals, logout), the text's recovery
    // copy, files changed by other programs, data files that must not be replaced.
public:
    // The saves of a normal close without any question; unsaved changes to an opened
    // file stay in the recovery copy. 0 when everything was saved, else 1.
    int CloseWithoutQuestions();
    // Offers each recovery copy left by a run that ended without closing (Restore /
    // Discard), then starts keeping this run's copy.
    void OfferRecoveryCopies();
    TextRecovery* Recovery() const { return recovery_; }
    DataFileWatcher* DataWatcher() const { return dataWatcher_; }

private:
    // Start-up: removes what interrupted saves left.
    void RemoveLeftovers();
    // Names the data files that saves will refuse to replace (read-only), unless start-up
    // named them already.
    void NameReadOnlyDataFiles();
    void StartDataSafety();
    RecoveryCopy CurrentRecoveryOrigin() const;
    // After a close that did not ask about everything: the text stays in the recovery
    // copy when the default text file does not hold it or an opened file has unsaved
    // changes; otherwise the copy goes. False when the copy could not be written.
    bool KeepUnsavedTextForRecovery();
    void RestoreRecoveryCopy(const RecoveryCopy& copy);
    void ShowNotice(const QString& text);
    TextRecovery* recovery_ = nullptr;
    DataFileWatcher* dataWatcher_ = nullptr;
    // The vocabulary loaded and saved in the background (app/vocab_background.cpp).
public:
    // True while a large vocabulary is still loading: the commands that need it are
    // disabled and the status panel shows how far the load has come.
    bool VocabularyLoading() const { return vocabLoadTimer_ != nullptr; }
    // The start-up problems are reported once the vocabulary has loaded, with its own.
    void ReportStartupProblemsWhenLoaded() { reportProblemsWhenLoaded_ = true; }
    // Fills the translation list with the picked word's translations.
    void ListTranslationsOfPickedWord();

private:
    void StartLoadingVocabulary();
    void ShowVocabularyLoading(bool loading);
    void VocabularyLoaded();
    void ReportVocabSaveFailure(const std::exception_ptr& error);
    // Waits for the load and the saves still running; the window is going away.
    void EndVocabularyWork();
    QTimer* vocabLoadTimer_ = nullptr;
    bool reportProblemsWhenLoaded_ = false;
    bool closing_ = false; // the close saves the vocabulary and reports its own errors
};

extern TfrmMain* frmMain;
// The position of the picked word in the text, 1-based; 0 before the first pick.
extern int WordIndex;

inline constexpr const char* kApplicationTitle = "Tarvenor Translation Desktop v. 1.0.5";
