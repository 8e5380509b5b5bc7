#pragma once
// The main window, TfrmMain: the one declaration of the class, with every control under
// its layout name. The layout is built in mainwindow/main_window.cpp; the handlers are defined
// in the folder of the subsystem they belong to, named beside each declaration below.
#include "common/files.h"
#include "data/recent_files.h"
#include "data/recovery_copy.h"
#include "data/text_file.h"
#include "data/window_rules.h"

#include <QMainWindow>
#include <QPointer>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DataFileWatcher;
enum class VocabFileEvent;
class FindDialog;
class NewWordLines;
class QAction;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class ListBox;
class SourceKeeper;
class SourcePane;
class TextBox;
class CaptionToolBar;
class TextRecovery;
class TextStatisticsWindow;
class VocabularyWindow;
class WordHighlighter;
class DictionaryPane;
class WordHelpSource;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    TfrmMain();
    ~TfrmMain() override;

    // --- Layout, top to bottom (mainwindow/main_window.cpp) ---
    QWidget* Panel1;             // upper area
    TextBox* memMainTextBox;     // the text box
    CaptionToolBar* ToolBar1;    // caption buttons, two rows of three
    QToolButton* btnOpenFile;    // "&Open file" (or the language's STR_OPEN_FILE)
    QToolButton* btnClearDouble; // "Clear &double spaces"
    QToolButton* btnGroup;       // "Define &Group..."
    QToolButton* btnTranslate;   // "&Translate"
    QToolButton* btnClearText;   // "&Clear Text"
    QToolButton* btnSaveText;    // "&Save Text"
    QWidget* Panel2;             // lower area: the translation panel
    QWidget* Panel3;
    QLabel* lblSelectedWord; // "Selected word:"
    QLabel* lblWord;         // the picked word ("-" before the first pick)
    QWidget* Panel4;
    QGroupBox* GroupBox2;           // "&New translation"
    QLineEdit* Edit1;               // the new translation
    QPushButton* btnAddTranslation; // "A&dd translation"
    QPushButton* btnCopy;           // "&Copy"
    QPushButton* btnRemove;         // "Remove"
    QLabel* lblDefault;             // "Default:"
    QLabel* Label4;                 // the picked word's default translation
    QPushButton* btnClear;          // "Clear"
    QGroupBox* GroupBox1;           // "Used translations:"
    ListBox* lbxTranslations;       // the picked word's translations
    QStatusBar* StatusBar1;
    QLabel* StatusPanel0; // the pass's progress; "Loading vocabulary… N%"

    QMenuBar* MainMenu1;
    QMenu* mnuFile;          // "&File"
    QAction* mnuOpenFile;    // "&Open File"
    QAction* MenuItem2;      // separator line
    QAction* mnuExit;        // "E&xit", Alt+F4
    QMenu* MenuItem3;        // "&Options"
    QAction* MenuItem4;      // "Persistent translations"
    QAction* mnuInflections; // "&Inflections...", Ctrl+I

    QMenu* PopupMenu1;             // the text box's context menu: translation items, then
    QAction* MenuItem1;            //   separator line
    QAction* mnuAddNewTranslation; // "Add new translation"
    QAction* mnuTranslateAllAs;    // "Translate all as..."

    QFileDialog* OpenDialog1; // "Open existing file"

    // --- Start-up and close (mainwindow/start_and_close.cpp) ---
    void FormCreate();                         // the window is created: loads the data files
    void Loadstrings(const std::string& lang); // the localized strings of appconfig.ini
    void FormClose();                          // the close's saves

    // --- Text commands (mainwindow/text_commands.cpp; Inflections in
    // flexion/inflections_command.cpp) ---
    void ToolButton1Click();    // btnOpenFile "&Open file" and mnuOpenFile "&Open File"
    void ToolButton2Click();    // btnClearDouble "Clear &double spaces"
    void ToolButton6Click();    // btnGroup "Define &Group..."
    void btnClearTextClick();   // btnClearText "&Clear Text"
    void btnSaveTextClick();    // btnSaveText "&Save Text", Ctrl+S
    void mnuExitClick();        // mnuExit "E&xit"
    void mnuFileClick();        // mnuFile "&File" opens: nothing more
    void MenuItem4Click();      // MenuItem4 "Persistent translations": nothing
    void mnuInflectionsClick(); // mnuInflections "&Inflections...": the inflection dialog
    // The unsaved-changes question before another text replaces this one; false when the
    // user keeps the text.
    bool AskBeforeDroppingChanges();
    // Opens a text file as "Open file" does once its dialog is answered: the text, its
    // settings file beside it; a file that cannot be read changes nothing.
    void OpenTextFile(const std::string& path);

    // --- Translation pass (translation/translation_pass.cpp) ---
    void btnTranslateClick(); // btnTranslate "&Translate"

    // --- Word workbench (workbench/) ---
    // memMainTextBox, any mouse press: picks the word at the caret (word_picking.cpp).
    // Every other pick (the keyboard's, a word chosen in a list) runs it too.
    void Memo1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    // The picked word as lblWord shows it: lower case, "-" before the first pick.
    const std::string& PickedWord() const { return pickedWord_; }
    void Button1Click();     // btnAddTranslation "A&dd translation" (translation_panel.cpp)
    void Button2Click();     // btnCopy "&Copy"
    void Button3Click();     // btnClear "Clear": the picked word loses its default
    void Button4Click();     // btnRemove "Remove"
    void ListBox1Click();    // lbxTranslations, click on a row
    void ListBox1DblClick(); // lbxTranslations, double click: the row becomes the default
    void PopupMenu1Popup();  // PopupMenu1 about to open: rebuilds it (context_menu.cpp)
    void wordmenuClick(QAction* sender); // a translation item of PopupMenu1
    void MenuItem2Click();               // mnuAddNewTranslation "Add new translation"
    void MenuItem3Click();               // mnuTranslateAllAs "Translate all as..."
    // Fills the translation list with the picked word's translations (word_picking.cpp).
    void ListTranslationsOfPickedWord();

signals:
    // Every pick, by mouse, keyboard or code, once the panel shows the word: the views
    // that follow the picked word listen here.
    void wordPicked(const QString& word);

public:
    // What start-up could not open, one line per file; empty when all went well.
    const QStringList& StartupProblems() const { return startupProblems_; }
    // Shows one message naming each file that start-up could not open, if any (once the
    // vocabulary has loaded, with its own problem).
    void ReportStartupProblems();

protected:
    void closeEvent(QCloseEvent* event) override; // the close box, "E&xit", Alt+F4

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
    std::string pickedWord_ = "-";
    QPointer<QWidget> focusBeforeMenus_; // where the focus was when F10 opened the menus
    void ReturnFocusAfterMenus();
    // The default text file exists but could not be read at start-up: the close does
    // not overwrite it (that would lose the text); "&Save Text" may, at the user's word.
    bool defaultTextUnread_ = false;

    // Where "&Save Text" writes: the file the text came from (empty: the default text
    // file, before any open) in the encoding it was read in.
    std::string textFileName_;
    TextEncoding textFileEncoding_ = TextEncoding::Windows1252;
    LineEnd textFileLineEnd_ = LineEnd::CrLf; // as its lines ended when it was read
    // Characters of the opened UTF-8 file that show as "?" (saving over it loses them).
    std::size_t textFileUnmappable_ = 0;
    // The opened file as it was read or last saved here: "&Save Text" asks before it
    // replaces a version changed elsewhere.
    FileStamp textFileStamp_;

    // --- Guards for the user's work (workbench/translation_panel.cpp, context_menu.cpp) ---
public:
    // btnAddTranslation is enabled only for a picked word and a typed translation.
    void UpdateAddTranslation();
    // Label4 shows the picked word's default translation, "-" when it has none.
    void ShowDefaultOfPickedWord();
    // Why the picked word cannot get a default translation; empty when it can.
    std::string DefaultRefused() const;
    // The context-menu key and Shift+F10 pick the word at the caret first.
    void OpenContextMenu(QPoint globalPos, bool byKeyboard);

    // --- Saving the text (mainwindow/save_text.cpp) ---
    QAction* mnuSaveAs = nullptr;       // "Save &As...", Ctrl+Shift+S
    QFileDialog* SaveDialog1 = nullptr; // built on first use
    void mnuSaveAsClick();
    // "&Save Text" and "Save &As..." say whether the text was written (the user may
    // cancel a question or the dialog).
    bool SaveText();
    bool SaveTextAs();
    // Before the close steps: "Save changes to NAME?" for an opened file's changes.
    bool AskBeforeClosingOpenedText();
    // Save / Discard / Cancel: true when the text was saved or may be dropped.
    bool AskToSaveChanges(const QString& question);
    // Before "&Save Text" replaces an opened file that another program changed since it
    // was read or saved here: Overwrite / Save As... / Cancel.
    enum class ChangedFileAnswer { Overwrite, SaveAs, Cancel };
    ChangedFileAnswer AskAboutChangedFile(const std::string& path);

    // --- Desktop: recent files, status panel, Help, window place
    //     (desktop/desktop_window.cpp) ---

    QLabel* StatusPanel1; // the open text file, and whether it has unsaved changes
    QMenu* mnuOpenRecent; // "Open &Recent"
    QMenu* mnuHelp;       // "&Help"
    QAction* mnuHowToUse; // "&How to use", F1
    QAction* mnuAbout;    // "&About"
    void mnuOpenRecentClick(const std::string& path); // an item of mnuOpenRecent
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
    // The text's file is now `path`, opened or written by "Save &As...": it heads the
    // recent files and the status panel names it.
    void TextFileOpened(const std::string& path);
    void RecentFilesChanged();
    void FillRecentMenu();
    void ShowFileStatus();

    RecentFiles recentFiles_;
    bool recentChanged_ = false;
    // As the settings file had it, or the first place; nothing before PlaceOnScreen.
    std::optional<SavedPlace> placedAt_;

    // --- Reading aids: word states, text statistics, base-form hints
    //     (workbench/reading_aids.cpp, base_form_hints.cpp) ---
public:
    QAction* mnuHighlightWords; // Options > "&Highlight words", checked while on
    QAction* mnuTextStatistics; // Options > "Text &statistics..."
    QLabel* StatusStatistics;   // the status bar's summary of the text's words
    QLabel* StatusHint;         // the status bar's hint for the picked word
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
    // Picks the word `found` that starts at offset `start`, cut as the caller found it.
    void PickWordSpan(int start, std::string_view found);

private:
    void BuildReadingAidMenus();
    void SetUpReadingAids();
    void SaveReadingAidSettings();
    bool highlightWordsStored_ = true; // as "appconfig.ini" had it at start-up
    QList<QMenu*> baseFormMenus_;      // the context menu's base-form submenus

    // --- The vocabulary window, import and export, the glossary
    //     (vocabulary/vocabulary_commands.cpp) ---
public:
    QAction* mnuImportVocabulary;              // File > "&Import vocabulary..."
    QAction* mnuExportVocabulary;              // File > "Export &vocabulary..."
    QAction* mnuExportGlossary;                // File > "Export &glossary of this text..."
    QAction* mnuVocabulary;                    // Options > "&Vocabulary...", Ctrl+Shift+V
    VocabularyWindow* frmVocabulary = nullptr; // created when first opened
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

    // --- Moving through the text by its words: the Edit menu, Find, the next and the
    //     previous new word (workbench/text_navigation.cpp, find_dialog.h) ---
public:
    QMenu* mnuEdit;                // "&Edit", between "&File" and "&Options"
    QAction* mnuUndo;              // "&Undo" (Ctrl+Z), and the text box's own edits below
    QAction* mnuRedo;              // "&Redo"
    QAction* mnuCut;               // "Cu&t"
    QAction* mnuCopy;              // "&Copy"
    QAction* mnuPaste;             // "&Paste"
    QAction* mnuSelectAll;         // "Select &All"
    QAction* mnuFind;              // "&Find...", Ctrl+F
    QAction* mnuFindNext;          // "Find Ne&xt", F3
    QAction* mnuFindPrevious;      // "Find Pre&vious", Shift+F3
    QAction* mnuNextNewWord;       // "Next &new word", F8
    QAction* mnuPreviousNewWord;   // "Previous ne&w word", Shift+F8
    FindDialog* frmFind = nullptr; // created when first opened
    void mnuFindClick();
    // Selects the next (or previous) place of the Find dialog's text, going on from the
    // other end of the text; false when the text holds it nowhere.
    bool FindNext(bool forward);
    // Picks the next (or previous) new word, going on from the other end of the text;
    // false when the text has none.
    bool MoveToNewWord(bool forward);

private:
    void BuildEditMenu();
    void SetUpTextNavigation();
    void UpdateEditCommands();
    // The lines that an edit touched are unknown again to the next-new-word search.
    void ForgetEditedLines(int from, int added);
    QAction* contextEditSeparator_ = nullptr;    // above the Edit items in the context menu
    std::shared_ptr<NewWordLines> newWordLines_; // what the next-new-word search learnt

    // --- The source beside the text: the source pane, the interlinear and two-column
    //     exports, the source kept when a pass starts (parallel/source_commands.cpp) ---
public:
    QMenu* mnuView;                // "&View", between "&Edit" and "&Options"
    QAction* mnuSourceBeside;      // View > "&Source beside the text", checked while shown
    QAction* mnuExportInterlinear; // File > "Export i&nterlinear text..."
    QAction* mnuExportTwoColumn;   // File > "Export &two-column text..."
    SourcePane* SourcePane1 = nullptr;
    QLabel* lblSource = nullptr; // above the pane and the text: where the source came from
    void mnuSourceBesideClick();
    void mnuExportInterlinearClick();
    void mnuExportTwoColumnClick();
    // The pass calls this once as it starts, with the text it is about to change: the
    // text's source is kept before the pass changes the text.
    void KeepSourceBeforePass(const std::string& text);

private:
    void BuildSourceMenus();
    void SetUpSourcePane();
    void SaveSourceSettings();
    std::shared_ptr<SourceKeeper> sourceKeeper_; // shared: it is complete only in parallel/
    bool sourcePaneStored_ = false;              // as "appconfig.ini" had it at start-up

    // --- Data safety: the close without questions (signals, logout), the text's
    //     recovery copy, files changed by other programs (mainwindow/data_safety.cpp) ---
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
    // What the vocabulary file's guard tells: merges, damage, failed backups, and saves
    // that found the file changed (merged and saved again).
    void VocabFileToldOf(VocabFileEvent event, const QString& detail);
    bool damageMessageOpen_ = false;
    TextRecovery* recovery_ = nullptr;
    DataFileWatcher* dataWatcher_ = nullptr;

    // --- The vocabulary loaded and saved in the background (mainwindow/vocab_background.cpp) ---
public:
    // True while a large vocabulary is still loading: the commands that need it are
    // disabled and the status panel shows how far the load has come.
    bool VocabularyLoading() const { return vocabLoadTimer_ != nullptr; }
    // The start-up problems are reported once the vocabulary has loaded, with its own.
    void ReportStartupProblemsWhenLoaded() { reportProblemsWhenLoaded_ = true; }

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

    // --- Dictionaries and base forms: loading them, the dictionary pane, Options >
    //     "&Dictionaries...", speech (workbench/dictionary_commands.cpp); their items in
    //     the context menu (workbench/dictionary_menu.cpp) ---
public:
    WordHelpSource* HelpSource; // the dictionaries and Hunspell, loaded in the background
    QAction* mnuDictionaries;   // Options > "&Dictionaries..."
    QAction* mnuDictionaryPane; // Options > "Dictionary &pane", checked while shown
    DictionaryPane* dockDictionary = nullptr; // made when first shown
    void mnuDictionariesClick();
    void mnuDictionaryPaneClick();
    void SpeakPickedWord(); // the pane's "Spea&k", Ctrl+Shift+P
    // The pane follows the picked word, the vocabulary and what is loaded.
    void ShowPickedWordInPane();
    // Parts of the context menu's rebuild: "&Dictionary" with the dictionaries'
    // translations, "Did you mean: ..." for a word nobody knows.
    void AddDictionaryItems();
    void AddSpellingItems();
    void DictionaryItemClick(QAction* sender);
    void SpellingItemClick(QAction* sender);

private:
    void BuildDictionaryMenus();
    void SetUpDictionaries();
    void SaveDictionarySettings();
    void ShowDictionaryPane(bool shown);
    bool paneShownStored_ = false;  // as "appconfig.ini" had it at start-up, or its default
    QList<QMenu*> dictionaryMenus_; // the context menu's "&Dictionary" submenu
};

extern TfrmMain* frmMain;
// The position of the picked word in the text, 1-based; 0 before the first pick.
extern int WordIndex;

inline constexpr const char* kApplicationTitle = "Tarvenor Translation Desktop v. 1.0.5";
