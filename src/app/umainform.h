#pragma once
// The main window. Its handlers are defined in the folders of the subsystems they
// belong to (translation/, workbench/, app/text_commands.cpp); this file holds the
// one declaration of the class with every control under its layout name.
#include "data/text_file.h"

#include <QMainWindow>
#include <exception>
#include <string>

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
