/*
 * Builds and wires the main window. The constructor publishes the window through `frmMain` and
 * builds the widgets. It then connects their signals and runs the creation handler, and the
 * desktop, reading-aid, dictionary, navigation and source-pane setups follow in that order. The
 * layout stacks a stretching text area with its caption tool bar over a 200-pixel translation
 * panel, with the status bar, menus, context menu and open dialog beside it. `closeEvent` first
 * asks about unsaved text and then runs the close saves. When those saves fail and the user still
 * closes, the text is kept for recovery.
 */
#include "mainwindow/main_window.h"

#include "common/app_path.h"
#include "common/files.h"
#include "data/config.h"
#include "data/vocab.h"
#include "data/vocab_file_guard.h"
#include "safety/text_recovery.h"
#include "widgets/access_keys.h"
#include "widgets/caption_tool_bar.h"
#include "widgets/colour_pairs.h"
#include "widgets/error_report.h"
#include "widgets/file_dialog.h"
#include "widgets/layout_font.h"
#include "widgets/list_box.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// The one window the rest of the program reaches through this pointer; the constructor sets it and
// the destructor clears it only while it still points at that window.
TfrmMain* frmMain = nullptr;

namespace {

// A plain child widget named for lookup by object name; the parent owns it, so nothing deletes it
// here.
QWidget* Panel(const char* name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The fixed palette: window background and text, the text box's and list's background and text,
// and the push buttons' face, applied through FixColours.
const QColor kWindowBack(229, 229, 229);
const QColor kWindowText(0, 54, 108);
const QColor kBoxBack(236, 233, 213);
const QColor kBoxText(0, 64, 128);
const QColor kButtonFace(213, 213, 170);

} // namespace

// The order matters: WireEvents connects to widgets that BuildLayout creates, and the setups after
// FormCreate run once the creation handler has loaded the data files.
TfrmMain::TfrmMain() {
    frmMain = this; // the creation handler already refers to the window
    BuildLayout();
    WireEvents();
    FormCreate();
    FinishDesktopSetup();
    SetUpReadingAids();
    SetUpDictionaries();
    SetUpTextNavigation();
    SetUpSourcePane();
}

// The background vocabulary work is waited for first, while the global pointer and the file
// listener still lead to this window.
TfrmMain::~TfrmMain() {
    EndVocabularyWork();
    if (frmMain == this) frmMain = nullptr;
    SetVocabFileListener(nullptr); // it shows its notices in this window
}

// The text area gets stretch 1 and the translation panel has a fixed height, so resizing the
// window changes only the text box's height.
void TfrmMain::BuildLayout() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    setFont(LayoutFont("FreeSans", 13));
    FixColours(this, Surface::Window, kWindowBack, kWindowText);
    setMinimumWidth(400);

    auto* client = new QWidget(this);
    auto* clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    setCentralWidget(client);
    clientLayout->addWidget(BuildTextArea(client), 1);
    clientLayout->addWidget(BuildTranslationPanel(client));
    BuildStatusBar();
    BuildMenus();
    BuildContextMenu();
    BuildOpenDialog();

    // Keyboard order runs text box, new translation, its buttons, then the list; the tool buttons
    // take no focus, so they stay out of this chain.
    QWidget::setTabOrder(memMainTextBox, Edit1);
    QWidget::setTabOrder(Edit1, btnAddTranslation);
    QWidget::setTabOrder(btnAddTranslation, btnCopy);
    QWidget::setTabOrder(btnCopy, btnClear);
    QWidget::setTabOrder(btnClear, btnRemove);
    QWidget::setTabOrder(btnRemove, lbxTranslations);
    memMainTextBox->setFocus();

    // The client area is 598 x 408; the menu bar stands above it.
    resize(598, 408 + MainMenu1->sizeHint().height());
}

// The upper area: the text box above the tool bar.
QWidget* TfrmMain::BuildTextArea(QWidget* client) {
    // 400 x 135 is the least room the text box and the tool bar's rows get.
    Panel1 = Panel("Panel1", client);
    Panel1->setMinimumSize(400, 135);
    auto* p1 = new QVBoxLayout(Panel1);
    p1->setContentsMargins(5, 5, 5, 5);
    p1->setSpacing(0);
    memMainTextBox = new TextBox(Panel1);
    memMainTextBox->setObjectName(QStringLiteral("memMainTextBox"));
    memMainTextBox->setFont(LayoutFont("FreeSans", 13));
    FixColours(memMainTextBox, Surface::Base, kBoxBack, kBoxText);
    // Commands hide the text box while they rewrite it; its place stays, so the tool bar
    // and the panel below do not jump up meanwhile.
    QSizePolicy keepPlace = memMainTextBox->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    memMainTextBox->setSizePolicy(keepPlace);
    // A sample text with CR LF line ends, shown until the creation handler or an open replaces it.
    memMainTextBox->ResetText("This is a test. test_one\r\n"
                              "One, two, three, four five, six, seven, \r\n"
                              "eight, \r\n"
                              "nine, ten.");
    p1->addWidget(memMainTextBox, 1);

    ToolBar1 = new CaptionToolBar(QSize(155, 22), Panel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // Flat buttons: their text stands on the window until the pointer raises a face.
    FixColours(ToolBar1, Surface::Button, std::nullopt, kBoxText);
    btnOpenFile = ToolBar1->AddButton(QStringLiteral("btnOpenFile"), QStringLiteral("&Open file"));
    btnClearDouble = ToolBar1->AddButton(QStringLiteral("btnClearDouble"),
                                         QStringLiteral("Clear &double spaces"));
    btnGroup = ToolBar1->AddButton(QStringLiteral("btnGroup"), QStringLiteral("Define &Group..."));
    btnTranslate =
        ToolBar1->AddButton(QStringLiteral("btnTranslate"), QStringLiteral("&Translate"));
    btnClearText =
        ToolBar1->AddButton(QStringLiteral("btnClearText"), QStringLiteral("&Clear Text"));
    btnSaveText = ToolBar1->AddButton(QStringLiteral("btnSaveText"), QStringLiteral("&Save Text"));
    // Clicking a tool button leaves the focus where it was, normally in the text box, so a command
    // acts on the text without moving the caret's focus.
    for (QToolButton* b :
         {btnOpenFile, btnClearDouble, btnGroup, btnTranslate, btnClearText, btnSaveText})
        b->setFocusPolicy(Qt::NoFocus);
    p1->addWidget(ToolBar1);
    return Panel1;
}

// The lower area: the picked word and the translation panel.
QWidget* TfrmMain::BuildTranslationPanel(QWidget* client) {
    // 200 pixels in all: Panel3's 23-pixel word line on top, Panel4 takes the rest.
    Panel2 = Panel("Panel2", client);
    Panel2->setFixedHeight(200);
    FixColours(Panel2, Surface::Window, kWindowBack, kBoxText);
    auto* p2 = new QVBoxLayout(Panel2);
    p2->setContentsMargins(3, 3, 3, 3);
    p2->setSpacing(0);

    Panel3 = Panel("Panel3", Panel2);
    Panel3->setFixedHeight(23);
    auto* p3 = new QHBoxLayout(Panel3);
    p3->setContentsMargins(2, 2, 2, 2);
    p3->setSpacing(0);
    lblSelectedWord = new QLabel(QStringLiteral("Selected word:"), Panel3);
    lblSelectedWord->setObjectName(QStringLiteral("lblSelectedWord"));
    lblSelectedWord->setFixedWidth(132);
    lblWord = new QLabel(QStringLiteral("-"), Panel3);
    lblWord->setObjectName(QStringLiteral("lblWord"));
    lblWord->setAlignment(Qt::AlignCenter);
    lblWord->setTextFormat(Qt::PlainText);
    // The picked word stands out in red; PlainText keeps a word such as "<b>" from being read as
    // markup.
    FixColours(lblWord, Surface::Window, kWindowBack, QColor(Qt::red));
    p3->addWidget(lblSelectedWord);
    p3->addWidget(lblWord, 1);
    p2->addWidget(Panel3);

    Panel4 = Panel("Panel4", Panel2);
    auto* p4 = new QHBoxLayout(Panel4);
    p4->setContentsMargins(0, 0, 0, 0);
    p4->setSpacing(0);

    GroupBox2 = new QGroupBox(QStringLiteral("&New translation"), Panel4);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setFixedWidth(229);
    auto* g2 = new QVBoxLayout(GroupBox2);
    g2->setContentsMargins(0, 0, 0, 0);
    auto* g2client = new QWidget(GroupBox2); // positions below are relative to this
    g2->addWidget(g2client);
    // The inner widget has no layout, so each control keeps the absolute place given here; Edit1,
    // for example, sits 10 pixels in and 2 down, 200 x 23.
    auto place = [g2client](QWidget* w, const char* name, int left, int top, int width,
                            int height) {
        w->setParent(g2client);
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(left, top, width, height);
    };
    Edit1 = new QLineEdit;
    // The validator is parented to Edit1 and goes with it.
    Edit1->setValidator(new Cp1252Validator(Edit1));
    FixColours(Edit1, Surface::Base, kBoxBack, std::nullopt);
    place(Edit1, "Edit1", 10, 2, 200, 23);
    btnAddTranslation = new QPushButton(QStringLiteral("A&dd translation"));
    place(btnAddTranslation, "btnAddTranslation", 10, 29, 200, 25);
    btnCopy = new QPushButton(QStringLiteral("&Copy"));
    place(btnCopy, "btnCopy", 12, 57, 75, 25);
    btnRemove = new QPushButton(QStringLiteral("Remove"));
    place(btnRemove, "btnRemove", 145, 57, 75, 25);
    lblDefault = new QLabel(QStringLiteral("Default:"));
    place(lblDefault, "lblDefault", 1, 88, 50, 17);
    Label4 = new QLabel(QStringLiteral("-"));
    Label4->setTextFormat(Qt::PlainText);
    place(Label4, "Label4", 10, 104, 155, 17);
    btnClear = new QPushButton(QStringLiteral("Clear"));
    place(btnClear, "btnClear", 169, 97, 51, 25);
    for (QPushButton* b : {btnAddTranslation, btnCopy, btnRemove, btnClear})
        FixColours(b, Surface::Button, kButtonFace, std::nullopt);
    p4->addWidget(GroupBox2);

    // GroupBox2 is fixed at 229 wide, so this list box takes the rest of the panel's width.
    GroupBox1 = new QGroupBox(QStringLiteral("Used translations:"), Panel4);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setMinimumHeight(90);
    auto* g1 = new QVBoxLayout(GroupBox1);
    g1->setContentsMargins(2, 2, 2, 2);
    lbxTranslations = new ListBox(GroupBox1);
    lbxTranslations->setObjectName(QStringLiteral("lbxTranslations"));
    FixColours(lbxTranslations, Surface::Base, kBoxBack, kBoxText);
    g1->addWidget(lbxTranslations);
    p4->addWidget(GroupBox1, 1);
    p2->addWidget(Panel4, 1);
    return Panel2;
}

// A fixed 20-pixel bar without a size grip; BuildFileStatus then adds the file's status panel
// after StatusPanel0.
void TfrmMain::BuildStatusBar() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(20);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    // 50 wide, and wider only for a text that needs it (a pass's answer counts, the
    // vocabulary's loading).
    StatusPanel0->setMinimumWidth(50);
    StatusPanel0->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    StatusBar1->addWidget(StatusPanel0);
    setStatusBar(StatusBar1);
    BuildFileStatus();
}

// File and Options are made here; the Build calls below add their own menus and items to the bar
// and to these menus, so they must run after both exist.
void TfrmMain::BuildMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    mnuFile = MainMenu1->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuOpenFile = mnuFile->addAction(QStringLiteral("&Open File"));
    mnuOpenFile->setObjectName(QStringLiteral("mnuOpenFile"));
    // Ctrl+O on the platform's usual key for Open; Ctrl+S is left to a window shortcut in
    // WireEvents.
    mnuOpenFile->setShortcut(QKeySequence::Open);
    mnuSaveAs = mnuFile->addAction(QStringLiteral("Save &As..."));
    mnuSaveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    mnuSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    MenuItem2 = mnuFile->addSeparator();
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    mnuExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    // Exit and the close box both end in closeEvent, which does the asking and saving.
    mnuExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    MenuItem3 = MainMenu1->addMenu(QStringLiteral("&Options"));
    MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
    MenuItem4 = MenuItem3->addAction(QStringLiteral("Persistent translations"));
    MenuItem4->setObjectName(QStringLiteral("MenuItem4"));
    mnuInflections = MenuItem3->addAction(QStringLiteral("&Inflections..."));
    mnuInflections->setObjectName(QStringLiteral("mnuInflections"));
    mnuInflections->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    BuildDesktopMenus();
    BuildReadingAidMenus();
    BuildVocabularyCommands();
    BuildDictionaryMenus();
    BuildEditMenu();
    BuildSourceMenus();
}

// The text box's context menu: translation items go above these three.
void TfrmMain::BuildContextMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    MenuItem1 = PopupMenu1->addSeparator();
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    MenuItem1->setToolTip(QStringLiteral("maintain"));
    mnuAddNewTranslation = PopupMenu1->addAction(QStringLiteral("Add new translation"));
    mnuAddNewTranslation->setObjectName(QStringLiteral("mnuAddNewTranslation"));
    mnuAddNewTranslation->setToolTip(QStringLiteral("maintain"));
    mnuTranslateAllAs = PopupMenu1->addAction(QStringLiteral("Translate all as..."));
    mnuTranslateAllAs->setObjectName(QStringLiteral("mnuTranslateAllAs"));
}

// Only an existing file can be chosen; the text filter is preselected and "All Files" lets any
// name through.
void TfrmMain::BuildOpenDialog() {
    OpenDialog1 = new QFileDialog(this, QStringLiteral("Open existing file"));
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setNameFilters(
        {QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*.*)")});
    OpenDialog1->selectNameFilter(QStringLiteral("Text Files (*.txt)"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setViewMode(QFileDialog::Detail);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setSizeGripEnabled(true);
    MatchEveryNameWithStarDotStar(OpenDialog1);
}

// Each handler connection goes through `on`; only the menus' aboutToHide connections below use
// plain connect.
void TfrmMain::WireEvents() {
    const auto on = GuardedConnector(this);
    on(btnOpenFile, &QToolButton::clicked, [this] { ToolButton1Click(); });
    on(mnuOpenFile, &QAction::triggered, [this] { ToolButton1Click(); });
    on(btnClearDouble, &QToolButton::clicked, [this] { ToolButton2Click(); });
    on(btnGroup, &QToolButton::clicked, [this] { ToolButton6Click(); });
    on(btnTranslate, &QToolButton::clicked, [this] { btnTranslateClick(); });
    on(btnClearText, &QToolButton::clicked, [this] { btnClearTextClick(); });
    on(mnuFile, &QMenu::aboutToShow, [this] { mnuFileClick(); });
    on(mnuExit, &QAction::triggered, [this] { mnuExitClick(); });
    on(MenuItem4, &QAction::triggered, [this] { MenuItem4Click(); });
    on(btnSaveText, &QToolButton::clicked, [this] { btnSaveTextClick(); });
    // The button's own shortcut is its access key Alt+S, so Ctrl+S is a window shortcut.
    on(new QShortcut(QKeySequence::Save, this), &QShortcut::activated,
       [this] { btnSaveTextClick(); });
    on(mnuInflections, &QAction::triggered, [this] { mnuInflectionsClick(); });
    on(mnuSaveAs, &QAction::triggered, [this] { mnuSaveAsClick(); });

    on(memMainTextBox, &TextBox::mouseDown,
       [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint p) { Memo1MouseDown(b, m, p); });
    // A large text is rewritten off the GUI thread; the status bar tells how far it got.
    on(memMainTextBox, &TextBox::backgroundProgress, [this](int percent) {
        // A negative percent ends the background rewrite and clears the message; 40, for example,
        // shows "Updating the text… 40%".
        if (percent < 0)
            StatusBar1->clearMessage();
        else
            StatusBar1->showMessage(QStringLiteral("Updating the text\u2026 %1%").arg(percent));
    });
    on(btnAddTranslation, &QPushButton::clicked, [this] { Button1Click(); });
    // Enter in the "New translation" box adds what it holds, as the button would.
    on(Edit1, &QLineEdit::returnPressed, [this] {
        // Enter does nothing while the button is disabled, e.g. with no picked word or an empty
        // box; animateClick shows the press and then runs the click's handler.
        if (btnAddTranslation->isEnabled()) btnAddTranslation->animateClick();
    });
    // Each edit of the box re-checks whether adding is allowed; the call below sets that state
    // before anything is typed.
    on(Edit1, &QLineEdit::textChanged, [this] { UpdateAddTranslation(); });
    UpdateAddTranslation();
    on(btnCopy, &QPushButton::clicked, [this] { Button2Click(); });
    on(btnClear, &QPushButton::clicked, [this] { Button3Click(); });
    on(btnRemove, &QPushButton::clicked, [this] { Button4Click(); });
    // A single click and a double click on a row reach different handlers; the double click makes
    // the row the default.
    on(lbxTranslations, &ListBox::rowClicked, [this] { ListBox1Click(); });
    on(lbxTranslations, &ListBox::rowDoubleClicked, [this] { ListBox1DblClick(); });

    on(memMainTextBox, &TextBox::contextMenu,
       [this](QPoint globalPos, bool byKeyboard) { OpenContextMenu(globalPos, byKeyboard); });
    on(mnuAddNewTranslation, &QAction::triggered, [this] { MenuItem2Click(); });
    on(mnuTranslateAllAs, &QAction::triggered, [this] { MenuItem3Click(); });
    WireDesktopEvents();

    // Alt+D ("A&dd translation") and Alt+C ("&Copy") are shared with the tool bar: in
    // the panel they press the panel's buttons, elsewhere the tool bar's, so a key never
    // runs a command on the text that the user does not see underlined where they work.
    // Alt+O ("&Options") stays with "&Open file"; the menus open with F10.
    new SharedAccessKeys(this, {{Panel2, {btnAddTranslation, btnCopy}},
                                {this, {btnOpenFile, btnClearDouble, btnClearText}}});
    // The focus widget is remembered before the File menu opens, so ReturnFocusAfterMenus can give
    // it back.
    on(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, [this] {
        focusBeforeMenus_ = QApplication::focusWidget();
        MainMenu1->setActiveAction(mnuFile->menuAction());
    });
    // Menus opened with F10 leave the focus nowhere when Esc closes them: it goes back
    // to where it was, once no menu is open (Right and Left go from menu to menu).
    for (QAction* item : MainMenu1->actions())
        if (QMenu* menu = item->menu())
            connect(menu, &QMenu::aboutToHide, this,
                    [this] { QTimer::singleShot(0, this, [this] { ReturnFocusAfterMenus(); }); });
}

// Called a moment after any top menu hides. While another popup is still open, as when Right or
// Left moves to the next menu, it waits for that menu's hide. The focus goes back only when
// nothing or the menu bar holds it; if the user put it elsewhere, that choice stays. In both cases
// the remembered widget is dropped, and the QPointer is null if that widget was deleted.
void TfrmMain::ReturnFocusAfterMenus() {
    if (QApplication::activePopupWidget() || !focusBeforeMenus_) return;
    QWidget* now = QApplication::focusWidget();
    if (!now || now == MainMenu1) {
        activateWindow(); // the closed menu may have taken the activation along
        focusBeforeMenus_->setFocus(Qt::MenuBarFocusReason);
    }
    focusBeforeMenus_ = nullptr;
}

// Two stages: the question about the opened text, where a failed save or a Cancel keeps the window
// open, and then the close saves.
void TfrmMain::closeEvent(QCloseEvent* event) {
    bool goOn = false;
    try {
        goOn = AskBeforeClosingOpenedText();
    } catch (...) {
        ReportException(this, std::current_exception()); // the save failed: stay open
    }
    if (!goOn) {
        event->ignore();
        return;
    }
    // Set before the saves so they report their own errors; it is cleared again only if the window
    // stays open.
    closing_ = true;
    try {
        FormClose();
        event->accept();
        // Runs only once FormClose has succeeded without an exception.
        recovery_->Remove(); // the text is saved: nothing to recover
    } catch (const std::exception& e) {
        // A failed close save offers the choice. Yes closes and keeps the unsaved text in the
        // recovery copy; No keeps the window open and reporting back to normal.
        const QString question =
            ErrorText(e) + QStringLiteral("\n\nClose anyway? What could not be saved is lost.");
        const bool closeAnyway = AskQuestion(this, question, QMessageBox::Yes | QMessageBox::No,
                                             QMessageBox::No) == QMessageBox::Yes;
        event->setAccepted(closeAnyway);
        if (closeAnyway) KeepUnsavedTextForRecovery();
        if (!closeAnyway) closing_ = false;
    }
}
