// The translation choice dialog, TfrmAuto: its layout and handlers.
#include "translation/choice_dialog.h"
#include "data/config_names.h"
#include "widgets/vocab_events.h"

#include "common/text.h"
#include "data/config.h"
#include "data/vocab.h"
#include "data/vocab_entry.h"
#include "widgets/colour_pairs.h"
#include "widgets/layout_font.h"
#include "widgets/list_box.h"
#include "widgets/message_box.h"
#include "widgets/win1252.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <utility>

TfrmAuto* frmAuto = nullptr;

namespace {

const QColor kDialogText(0, 64, 128);

// The toolkit's own font and text colours, for the controls that do not take the
// dialog's.
void UseToolkitLook(QWidget* w) {
    QFont f = QApplication::font();
    f.setResolveMask(QFont::AllPropertiesResolved);
    w->setFont(f);
    // Marked as set in every role, or the dialog's text colour would still win.
    QPalette p = QApplication::palette();
    p.setResolveMask(~QPalette::ResolveMask{0});
    w->setPalette(p);
}

// The dialog's text colour on every surface, each surface fixed with it so the text
// stays readable on a dark system palette.
void SetTextColor(QWidget* w, const QColor& color) {
    for (Surface surface : {Surface::Window, Surface::Base, Surface::Button})
        FixColours(w, surface, std::nullopt, color);
}

// A caption whose width follows its text.
void SetAutoSizeCaption(QLabel* label, const QString& text) {
    label->setText(text);
    label->resize(label->sizeHint().width(), label->height());
}

} // namespace

TfrmAuto::TfrmAuto() {
    frmAuto = this;
    BuildLayout();
    WireEvents();
}

TfrmAuto::~TfrmAuto() {
    if (frmAuto == this) frmAuto = nullptr;
}

void TfrmAuto::BuildLayout() {
    setObjectName(QStringLiteral("frmAuto"));
    setWindowTitle(QStringLiteral("Automated Translation"));
    setFont(LayoutFont("FreeSans", 13));
    SetTextColor(this, kDialogText);
    resize(481, 296);
    move(275, 199);

    auto label = [this](const char* name, const char* caption, int left, int top, int height) {
        auto* l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(left, top, 0, height);
        SetAutoSizeCaption(l, l->text());
        return l;
    };
    auto button = [this](const char* name, const char* caption, int left, int top, int width) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, top, width, 25);
        // Only the handlers below decide which button Enter presses.
        b->setAutoDefault(false);
        return b;
    };

    Label1 = label("Label1", "Word:", 8, 0, 21);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setFont(LayoutFont("FreeSans", 16));
    Label2->setGeometry(88, 0, 392, 23);
    Label5 = label("Label5", "Context:", 8, 24, 21);
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setTextFormat(Qt::PlainText);
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setWordWrap(true);
    Label6->setFont(LayoutFont("Trebuchet MS", 13, true));
    Label6->setGeometry(72, 19, 409, 85);
    Label3 = label("Label3", "&Translations", 0, 103, 21);

    ListBox1 = new ListBox(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    UseToolkitLook(ListBox1);
    ListBox1->setGeometry(96, 103, 296, 96);
    Label3->setBuddy(ListBox1);
    ListBox1->setAccessibleName(QStringLiteral("Translations"));

    Label7 = label("Label7", "", 28, 150, 14);
    Label7->setTextFormat(Qt::PlainText);
    UseToolkitLook(Label7);
    // Its text stands on the dialog's fixed surface, so it takes that surface's partner.
    FixColours(Label7, Surface::Window, std::nullopt, std::nullopt);

    // Alt+W: the one letter of its caption that no other control of the dialog uses.
    Button5 = button("Button5", "Al&ways use this translation", 48, 208, 176);
    UseToolkitLook(Button5);
    Label4 = label("Label4", "&New: ", 8, 239, 21);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setValidator(new Cp1252Validator(Edit1));
    Edit1->setGeometry(55, 239, 257, 23);
    Label4->setBuddy(Edit1);
    Edit1->setAccessibleName(QStringLiteral("New"));
    Edit1->setAccessibleDescription(QStringLiteral("A new translation of the word"));
    Button1 = button("Button1", "&Add", 320, 239, 75);
    Button2 = button("Button2", "O&K", 77, 268, 75);
    Button3 = button("Button3", "&Cancel", 160, 269, 75);
    Button4 = button("Button4", "&STOP!", 267, 271, 75);
    Button4->setFont(LayoutFont("Trebuchet MS", 16));

    // Labels lie beneath the other controls where they overlap (the pending choice
    // runs under the list when it is long).
    for (QLabel* l : {Label1, Label2, Label5, Label6, Label3, Label7, Label4}) l->lower();

    QWidget::setTabOrder(ListBox1, Edit1);
    QWidget::setTabOrder(Edit1, Button1);
    QWidget::setTabOrder(Button1, Button2);
    QWidget::setTabOrder(Button2, Button3);
    QWidget::setTabOrder(Button3, Button4);
    QWidget::setTabOrder(Button4, Button5);
    BuildAnswerOnceBox();
    BuildSuggestionList();
}

void TfrmAuto::WireEvents() {
    connect(ListBox1, &ListBox::rowClicked, this, [this] { Run(&TfrmAuto::ListBox1Click); });
    // Whoever changes the selection (the user, "&Add", a new showing), the pending
    // choice and "Always use this translation" follow it.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, [this] { ShowSelection(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Run(&TfrmAuto::Edit1Change); });
    ListBox1->installEventFilter(this);
    Edit1->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { Run(&TfrmAuto::Button1Click); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button3, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(Button4, &QPushButton::clicked, this,
            [this] { CloseWithResult(mrAbort, &TfrmAuto::Button4Click); });
    connect(Button5, &QPushButton::clicked, this, [this] {
        // A word the settings file cannot keep ("a=b") is said so, and the dialog stays
        // open for another answer: closing would look as if the translation were fixed.
        const std::string refused =
            WhyTextSettingRefused(fromQt(Label2->text()), "a fixed translation");
        if (!refused.empty()) {
            ShowMessage(this, toQt(refused) +
                                  QStringLiteral(" \"OK\" puts the translation in here only."));
            return;
        }
        CloseWithResult(mrOk, &TfrmAuto::Button5Click);
    });
}

template <class Handler> void TfrmAuto::Run(Handler handler) {
    try {
        (this->*handler)();
    } catch (...) {
        handlerError_ = std::current_exception();
        done(mrCancel);
    }
}
// For the handlers defined in the dialog's other files.
template void TfrmAuto::Run(void (TfrmAuto::*)());

void TfrmAuto::CloseWithResult(int modalResult, void (TfrmAuto::*handler)()) {
    setResult(modalResult);
    Run(handler);
    if (!handlerError_) done(result());
}

bool TfrmAuto::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::KeyPress && SuggestionKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == ListBox1 && type == QEvent::FocusIn) {
        Run(&TfrmAuto::ListBox1Enter);
    } else if (watched == Edit1 && type == QEvent::FocusIn) {
        Run(&TfrmAuto::Edit1Enter);
    } else if (watched == Edit1 && type == QEvent::FocusOut) {
        // Switching to another window or opening a menu does not leave the edit box.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Run(&TfrmAuto::Edit1Exit);
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAuto::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return; // restored from minimised: not a new showing
    Run(&TfrmAuto::FormShow);
    ListBox1->setFocus(Qt::OtherFocusReason);
}

void TfrmAuto::done(int modalResult) {
    Run(&TfrmAuto::FormClose);
    QDialog::done(modalResult);
}

void TfrmAuto::reject() { done(mrCancel); }

// "O&K" needs a row in the list (with none selected it confirms the word itself);
// "Always use this translation" needs a selected row to record.
void TfrmAuto::EnableChoiceButtons() {
    Button2->setEnabled(ListBox1->count() > 0);
    Button5->setEnabled(ListBox1->SelectedRow() >= 0);
}

void TfrmAuto::ShowSelection() {
    const int row = ListBox1->SelectedRow();
    SetAutoSizeCaption(Label7, toQt(row >= 0 ? ListBox1->RowText(row) : wordChoice_));
    EnableChoiceButtons();
}

// --- Handlers ---

void TfrmAuto::FormShow() {
    EnableChoiceButtons();
    Edit1->clear();
    Edit1Change(); // "&Add" stays off until there is something to add
}

void TfrmAuto::FormClose() {}

void TfrmAuto::ListBox1Click() { ShowSelection(); }

void TfrmAuto::ListBox1Enter() { Button2->setDefault(true); }

void TfrmAuto::Edit1Change() { Button1->setEnabled(!Edit1->text().isEmpty()); }

void TfrmAuto::Edit1Enter() { Button1->setDefault(true); }

void TfrmAuto::Edit1Exit() { Button1->setDefault(false); }

void TfrmAuto::Button1Click() {
    const std::string translation = fromQt(Edit1->text());
    if (!translation.empty()) {
        ListBox1->AddRow(translation);
        // The whole entry goes in lower case; the row shows what was typed.
        RecordTranslation(LCase(TranslationEntry(fromQt(Label2->text()), translation)));
        // The new row is selected, and so becomes the pending choice as typed.
        ListBox1->setCurrentRow(ListBox1->count() - 1);
    }
    EnableChoiceButtons();
}

void TfrmAuto::Button4Click() {}

void TfrmAuto::Button5Click() {
    const int row = ListBox1->SelectedRow();
    if (row >= 0)
        FileConfig->WriteString(kAlwaysTranslateSection, fromQt(Label2->text()),
                                ListBox1->RowText(row));
}

// --- What word resolution asks of the dialog ---

void TfrmAuto::Prepare(const std::string& word, const std::string& context,
                       const std::vector<std::string>& rows, const std::string& pendingChoice) {
    wordChoice_ = pendingChoice;
    chkEveryOccurrence->setChecked(false);
    Label2->setText(toQt(word));
    Label6->setText(toQt(context));
    ListBox1->clear();
    // No row selected and none current either: otherwise the list makes its first row
    // current when it takes the focus, and the first Down would skip that row.
    ListBox1->setCurrentIndex(QModelIndex());
    Edit1->clear();
    for (const std::string& row : rows) ListBox1->AddRow(row);
    SetAutoSizeCaption(Label7, toQt(pendingChoice));
    FillSuggestions(word);
}

int TfrmAuto::ShowModal() {
    handlerError_ = nullptr;
    const int modalResult = exec();
    if (handlerError_) std::rethrow_exception(std::exchange(handlerError_, nullptr));
    return modalResult;
}

std::string TfrmAuto::PendingChoice() const { return fromQt(Label7->text()); }
