// Moving through the text by its words: the Edit menu (also on the context menu where
// no word is picked), Find with F3 and Shift+F3, and the next and previous new word
// with F8 and Shift+F8.
#include "data/vocab.h"
#include "mainwindow/main_window.h"
#include "widgets/error_report.h"
#include "widgets/text_box.h"
#include "widgets/vocab_events.h"
#include "widgets/win1252.h"
#include "workbench/find_dialog.h"
#include "workbench/new_word_lines.h"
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
#include <algorithm>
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

// Goes through the lines of a whole text (CR LF) once, from the line of `offset` in the
// direction asked, on from the other end, and back to that line: at(line, number, from)
// looks in one line from a column on (forward) or before it (backward) and returns the
// column it found, if any. The line of `offset` (number `lineNumber` of `lineCount`) is
// looked at twice: first on the caret's side of it, last as a whole.
struct Found {
    std::size_t offset = 0;
    bool wentRound = false; // found after going on from the other end
};
template <class At>
std::optional<Found> SearchLines(std::string_view text, std::size_t offset, int lineNumber,
                                 int lineCount, bool forward, At at) {
    const auto startOf = [&](std::size_t o) {
        const std::size_t breakBefore = o == 0 ? text.npos : text.rfind('\n', o - 1);
        return breakBefore == text.npos ? 0 : breakBefore + 1;
    };
    const auto endOf = [&](std::size_t start) {
        const std::size_t lineBreak = text.find('\n', start);
        return lineBreak == text.npos ? text.size() : lineBreak - 1; // before its CR
    };
    std::size_t start = startOf(offset);
    bool wentRound = false;
    for (int n = 0; n <= lineCount; ++n) {
        const std::size_t end = endOf(start);
        const std::string_view line = text.substr(start, end - start);
        const std::size_t from = n == 0 ? offset - start : forward ? 0 : line.size() + 1;
        if (const std::optional<std::size_t> column = at(line, lineNumber, from))
            return Found{start + *column, wentRound};
        if (forward) {
            const bool last = end == text.size();
            start = last ? 0 : end + 2;
            lineNumber = last ? 0 : lineNumber + 1;
            wentRound = wentRound || last;
        } else {
            const bool first = start == 0;
            start = first ? startOf(text.size()) : startOf(start - 2);
            lineNumber = first ? lineCount - 1 : lineNumber - 1;
            wentRound = wentRound || first;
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
    newWordLines_ = std::make_shared<NewWordLines>();
    on(memMainTextBox, &TextBox::contentsChange,
       [this](int from, int, int added) { ForgetEditedLines(from, added); });
    // A translation added makes no word new; any other change may.
    on(&VocabEvents::Instance(), &VocabEvents::changed, [this] {
        if (!VocabEvents::Instance().OnlyAdded()) newWordLines_->Forget(0);
    });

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

void TfrmMain::ForgetEditedLines(int from, int added) {
    if (newWordLines_->Count() == 0) return; // nothing learnt
    const QTextDocument* doc = memMainTextBox->document();
    const int length = doc->characterCount() - 1; // Qt may count the closing separator
    from = std::clamp(from, 0, length);
    const int first = doc->findBlock(from).blockNumber();
    const int last = doc->findBlock(std::min(from + std::max(added, 0), length)).blockNumber();
    const int linesNow = doc->blockCount();
    const int removed = last - first + 1 - (linesNow - newWordLines_->Count());
    newWordLines_->Replace(first, removed, last - first + 1, linesNow);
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
    const std::shared_ptr<const std::string> text = memMainTextBox->TextForCommand();
    const auto from = static_cast<std::size_t>(
        memMainTextBox->PositionToOffset(forward ? caret.selectionEnd() : caret.selectionStart()));
    // On from the other end: the first place there is before the caret, or it would have
    // been found on the caret's side.
    std::optional<Found> found;
    for (const bool round : {false, true}) {
        const std::size_t at =
            forward ? FindInText(*text, what, round ? 0 : from, options)
                    : FindLastInText(*text, what, round ? text->size() : from, options);
        if (at != std::string::npos) {
            found = Found{at, round};
            break;
        }
    }
    if (!found) {
        const QString notFound = QStringLiteral("\"%1\" is not in the text.").arg(toQt(what));
        frmFind->ShowResult(notFound);
        StatusBar1->showMessage(notFound, kMessageMs);
        return false;
    }
    const int start = memMainTextBox->OffsetToPosition(static_cast<int>(found->offset));
    QTextCursor select(memMainTextBox->document());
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
    NewWordLines& lines = *newWordLines_;
    if (lines.Count() != memMainTextBox->LineCount()) lines.Forget(memMainTextBox->LineCount());
    std::size_t length = 0;
    const QTextCursor caret = memMainTextBox->textCursor();
    const int position = forward ? caret.selectionEnd() : caret.selectionStart();
    const std::shared_ptr<const std::string> text = memMainTextBox->TextForCommand();
    const std::optional<Found> found = SearchLines(
        *text, static_cast<std::size_t>(memMainTextBox->PositionToOffset(position)),
        memMainTextBox->document()->findBlock(position).blockNumber(), lines.Count(), forward,
        [&](std::string_view line, int number, std::size_t from) -> std::optional<std::size_t> {
            const bool wholeLine = from == 0 || from > line.size();
            if (wholeLine && !lines.MayHoldNew(number)) return std::nullopt;
            const std::optional<WordSpan> word =
                forward ? finder.NextIn(line, from) : finder.PreviousIn(line, from);
            if (word || wholeLine) lines.Learn(number, word.has_value());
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
    PickWordSpan(static_cast<int>(found->offset),
                 std::string_view(*text).substr(found->offset, length));
    if (found->wentRound) StatusBar1->showMessage(WentRound(forward), kMessageMs);
    return true;
}
