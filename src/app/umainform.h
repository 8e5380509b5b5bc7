#pragma once
// The main window. Its handlers are defined in the folders of the subsystems they
// belong to (translation/, workbench/, app/text_commands.cpp); this file holds the
// one declaration of the class with every control under its layout name.
#include "data/recovery_copy.h"
#include "data/text_file.h"

#include <QMainWindow>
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
class QToolButton;
class TMemoBox;
class TToolBar;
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
};

extern TfrmMain* frmMain;
// The position of the picked word in the text, 1-based; 0 before the first pick.
extern int WordIndex;

inline constexpr const char* kApplicationTitle = "Tarvenor Translation Desktop v. 1.0.5";
