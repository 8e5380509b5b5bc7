// Moving through the text by its words: the Edit menu (also on the context menu where
// no word is picked), Find with F3 and Shift+F3, and the next and previous new word
// with F8 and Shift+F8.
#include "data/vocab.h"
#include "mainwindow/main_window.h"
#include "widgets/error_report.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"
#include "workbench/find_dialog.h"
#include "workbench/replacement_rules.h"
#include "workbench/text_search_rules.h"
#include "workbench/word_highlighter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <optional>

namespace {

constexpr int kMessageMs = 8000;

// The text box handles its editing keys itself; the Edit menu only names them, so a key
// never runs twice, nor edits the text while the focus is somewhere else.
QAction* EditAction(QObject* parent, const char* name, const QString& caption,
                    QKeySequence::StandardKey key) {
    auto* action = new QAction(
        caption + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText), parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* Command(QObject* parent, const char* name, const QString& caption,
                 const QKeySequence& key) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    return action;
}

// Goes through the lines of the document once, from the line of `position` in the
// direction asked, on from the other end, and back to that line: at(line, from) looks
// in one line from a column on (forward) or before it (backward) and returns the
// column it found, if any. The line of `position` is looked at twice: first on the
// caret's side of it, last as a whole.
struct Found {
    QTextBlock block;
    std::size_t column = 0;
    bool wentRound = false; // found after going on from the other end
};
template <class At>
std::optional<Found> SearchLines(QTextDocument* doc, int position, bool forward, At at) {
    const QTextBlock start = doc->findBlock(position);
    const auto caretColumn = static_cast<std::size_t>(position - start.position());
    QTextBlock block = start;
    bool wentRound = false;
    for (int n = 0; n <= doc->blockCount(); ++n) {
        const std::string line = fromQt(block.text());
        const std::size_t from = n == 0 ? caretColumn : forward ? 0 : line.size() + 1;
        if (const std::optional<std::size_t> column = at(line, from))
            return Found{block, *column, wentRound};
        block = forward ? block.next() : block.previous();
        if (!block.isValid()) {
            block = forward ? doc->firstBlock() : doc->lastBlock();
            wentRound = true;
        }
    }
    return std::nullopt;
}

QString WentRound(bool forward) {
    return forward ? QStringLiteral("Continued from the start of the text.")
                   : QStringLiteral("Continued from the end of the text.");
}

} // namespace

void TfrmMain::BuildEditMenu() {
    mnuEdit = new QMenu(QStringLiteral("&Edit"), MainMenu1);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    MainMenu1->insertMenu(MenuItem3->menuAction(), mnuEdit);
    mnuUndo = EditAction(this, "mnuUndo", QStringLiteral("&Undo"), QKeySequence::Undo);
    mnuRedo = EditAction(this, "mnuRedo", QStringLiteral("&Redo"), QKeySequence::Redo);
    mnuCut = EditAction(this, "mnuCut", QStringLiteral("Cu&t"), QKeySequence::Cut);
    mnuCopy = EditAction(this, "mnuCopy", QStringLiteral("&Copy"), QKeySequence::Copy);
    mnuPaste = EditAction(this, "mnuPaste", QStringLiteral("&Paste"), QKeySequence::Paste);
    mnuSelectAll =
        EditAction(this, "mnuSelectAll", QStringLiteral("Select &All"), QKeySequence::SelectAll);
    mnuFind = Command(this, "mnuFind", QStringLiteral("&Find..."), QKeySequence::Find);
    mnuFindNext = Command(this, "mnuFindNext", QStringLiteral("Find Ne&xt"), Qt::Key_F3);
    mnuFindPrevious = Command(this, "mnuFindPrevious", QStringLiteral("Find Pre&vious"),
                              QKeySequence(Qt::SHIFT | Qt::Key_F3));
    mnuNextNewWord = Command(this, "mnuNextNewWord", QStringLiteral("Next &new word"), Qt::Key_F8);
    mnuPreviousNewWord = Command(this, "mnuPreviousNewWord", QStringLiteral("Previous ne&w word"),
                                 QKeySequence(Qt::SHIFT | Qt::Key_F8));
    mnuEdit->addActions({mnuUndo, mnuRedo});
    mnuEdit->addSeparator();
    mnuEdit->addActions({mnuCut, mnuCopy, mnuPaste});
    mnuEdit->addSeparator();
    mnuEdit->addAction(mnuSelectAll);
    mnuEdit->addSeparator();
    mnuEdit->addActions({mnuFind, mnuFindNext, mnuFindPrevious});
    mnuEdit->addSeparator();
    mnuEdit->addActions({mnuNextNewWord, mnuPreviousNewWord});
}

void TfrmMain::SetUpTextNavigation() {
    const auto on = GuardedConnector(this);
    const auto edit = [this, &on](QAction* action, void (QPlainTextEdit::*command)()) {
        on(action, &QAction::triggered, [this, command] {
            memMainTextBox->setFocus();
            (memMainTextBox->*command)();
        });
    };
    // Undo and Redo go through the text box's own keys, which know its whole-text steps.
    const auto key = [this, &on](QAction* action, QKeySequence::StandardKey standard) {
        on(action, &QAction::triggered, [this, standard] {
            memMainTextBox->setFocus();
            const QKeyCombination combination = QKeySequence(standard)[0];
            QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
            QCoreApplication::sendEvent(memMainTextBox, &press);
        });
    };
    key(mnuUndo, QKeySequence::Undo);
    key(mnuRedo, QKeySequence::Redo);
    edit(mnuCut, &QPlainTextEdit::cut);
    edit(mnuCopy, &QPlainTextEdit::copy);
    edit(mnuPaste, &QPlainTextEdit::paste);
    edit(mnuSelectAll, &QPlainTextEdit::selectAll);
    on(mnuEdit, &QMenu::aboutToShow, [this] { UpdateEditCommands(); });
    on(mnuFind, &QAction::triggered, [this] { mnuFindClick(); });
    on(mnuFindNext, &QAction::triggered, [this] { FindNext(true); });
    on(mnuFindPrevious, &QAction::triggered, [this] { FindNext(false); });
    on(mnuNextNewWord, &QAction::triggered, [this] { MoveToNewWord(true); });
    on(mnuPreviousNewWord, &QAction::triggered, [this] { MoveToNewWord(false); });

    // Where no word is picked, the context menu has nothing to translate: it offers the
    // Edit items below its own, for as long as it is open.
    contextEditSeparator_ = new QAction(this);
    contextEditSeparator_->setSeparator(true);
    on(PopupMenu1, &QMenu::aboutToShow, [this] {
        if (IsTranslatableWord(PickedWord())) return;
        UpdateEditCommands();
        PopupMenu1->addActions(
            {contextEditSeparator_, mnuUndo, mnuRedo, mnuCut, mnuCopy, mnuPaste, mnuSelectAll});
    });
    on(PopupMenu1, &QMenu::aboutToHide, [this] {
        for (QAction* item :
             {contextEditSeparator_, mnuUndo, mnuRedo, mnuCut, mnuCopy, mnuPaste, mnuSelectAll})
            PopupMenu1->removeAction(item);
    });
}

void TfrmMain::UpdateEditCommands() {
    // Undo and Redo stay enabled: a step back may lie in a document the text box keeps
    // aside, and the keys with nothing to undo do nothing.
    const bool selected = memMainTextBox->textCursor().hasSelection();
    mnuCut->setEnabled(selected);
    mnuCopy->setEnabled(selected);
    mnuPaste->setEnabled(memMainTextBox->canPaste());
}

void TfrmMain::mnuFindClick() {
    if (!frmFind) {
        frmFind = new FindDialog(this);
        const auto on = GuardedConnector(this);
        on(frmFind, &FindDialog::findRequested, [this](bool forward) { FindNext(forward); });
    }
    // A selection of one line is what the user most likely looks for.
    const std::string selected = memMainTextBox->SelText();
    if (!selected.empty() && selected.find_first_of("\r\n") == std::string::npos)
        frmFind->edtFind->setText(toQt(selected));
    frmFind->show();
    frmFind->raise();
    frmFind->activateWindow();
    frmFind->edtFind->selectAll();
    frmFind->edtFind->setFocus();
}

bool TfrmMain::FindNext(bool forward) {
    if (!frmFind || frmFind->What().empty()) {
        mnuFindClick();
        return false;
    }
    const std::string what = frmFind->What();
    const FindOptions options = frmFind->Options();
    const QTextCursor caret = memMainTextBox->textCursor();
    const std::optional<Found> found = SearchLines(
        memMainTextBox->document(), forward ? caret.selectionEnd() : caret.selectionStart(),
        forward, [&](const std::string& line, std::size_t from) -> std::optional<std::size_t> {
            const std::size_t at = forward ? FindInLine(line, what, from, options)
                                           : FindLastInLine(line, what, from, options);
            if (at == std::string::npos) return std::nullopt;
            return at;
        });
    if (!found) {
        const QString notFound = QStringLiteral("\"%1\" is not in the text.").arg(toQt(what));
        frmFind->ShowResult(notFound);
        StatusBar1->showMessage(notFound, kMessageMs);
        return false;
    }
    QTextCursor select(memMainTextBox->document());
    const int start = found->block.position() + static_cast<int>(found->column);
    select.setPosition(start);
    select.setPosition(start + static_cast<int>(what.size()), QTextCursor::KeepAnchor);
    memMainTextBox->setTextCursor(select);
    memMainTextBox->ensureCursorVisible();
    frmFind->ShowResult(found->wentRound ? WentRound(forward) : QString());
    if (found->wentRound) StatusBar1->showMessage(WentRound(forward), kMessageMs);
    return true;
}

bool TfrmMain::MoveToNewWord(bool forward) {
    if (VocabLoading()) { // every word would look new
        StatusBar1->showMessage(QStringLiteral("The vocabulary is still loading."), kMessageMs);
        return false;
    }
    NewWordFinder finder(WordMarks->Sources());
    std::size_t length = 0;
    const QTextCursor caret = memMainTextBox->textCursor();
    const std::optional<Found> found = SearchLines(
        memMainTextBox->document(), forward ? caret.selectionEnd() : caret.selectionStart(),
        forward, [&](const std::string& line, std::size_t from) -> std::optional<std::size_t> {
            const std::optional<WordSpan> word =
                forward ? finder.NextIn(line, from) : finder.PreviousIn(line, from);
            if (!word) return std::nullopt;
            length = word->length;
            return word->start;
        });
    if (!found) {
        StatusBar1->showMessage(QStringLiteral("The text has no new words."), kMessageMs);
        return false;
    }
    // The word as the pass cuts it, which the reading aids mark as new: a click would
    // pick "casa\tfixa" over a tab, where the pass sees two words.
    const std::string line = fromQt(found->block.text());
    PickWordSpan(
        memMainTextBox->PositionToOffset(found->block.position() + static_cast<int>(found->column)),
        std::string_view(line).substr(found->column, length));
    if (found->wentRound) StatusBar1->showMessage(WentRound(forward), kMessageMs);
    return true;
}
