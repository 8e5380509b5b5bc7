#include "widgets/text_box.h"

#include "widgets/answering_wait.h"
#include "widgets/document_builder.h"
#include "widgets/win1252.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <string_view>

namespace {

std::size_t gBackgroundTextFrom = TextBox::kBackgroundTextFrom;

// Raw text keeps no-break spaces (toPlainText would turn them into spaces); its
// paragraph separators become CR LF.
std::string FromRaw(const QString& raw) { return fromQt(raw, LineBreaks::TextBox); }

// Text for the document: CR LF, LF and CR become "\n".
QString ToDocumentText(std::string_view text) { return toQt(text, LineBreaks::TextBox); }

} // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pages_.push_back({document(), textCursor()});
    Watch(document());
}

bool TextBox::IsLargeText(std::size_t bytes) { return bytes >= gBackgroundTextFrom; }

void TextBox::SetBackgroundTextFromForTesting(std::size_t bytes) { gBackgroundTextFrom = bytes; }

std::shared_ptr<const std::string> TextBox::KnownText() const {
    const Page& shown = pages_[current_];
    return document()->revision() == shown.textRevision ? shown.text : nullptr;
}

// A large text is kept for the next read, unless the document changed while it was
// converted.
std::shared_ptr<const std::string> TextBox::Keep(std::shared_ptr<std::string> text,
                                                 int revision) const {
    if (IsLargeText(text->size()) && document()->revision() == revision) {
        const Page& shown = pages_[current_];
        shown.text = text;
        shown.textRevision = revision;
    }
    return text;
}

std::string TextBox::Text() const {
    if (const auto known = KnownText()) return *known;
    return *Keep(std::make_shared<std::string>(FromRaw(document()->toRawText())),
                 document()->revision());
}

std::shared_ptr<const std::string> TextBox::TextForCommand() const {
    if (auto known = KnownText()) return known;
    if (!IsLargeText(static_cast<std::size_t>(TextLength())))
        return std::make_shared<const std::string>(Text());
    const QString raw = document()->toRawText(); // shared, not copied
    const int revision = document()->revision();
    std::shared_ptr<std::string> text;
    RunWhileAnswering([&raw, &text] { text = std::make_shared<std::string>(FromRaw(raw)); });
    return Keep(std::move(text), revision);
}

void TextBox::SetText(std::string_view text) {
    if (IsLargeText(text.size() + static_cast<std::size_t>(TextLength()))) {
        DocumentBuilder builder(*document());
        builder.Append(std::string(text));
        ReplaceDocument(builder);
        return;
    }
    QTextCursor c(document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(ToDocumentText(text));
    c.endEditBlock();
    // The caret goes to the start of the new text; it is not scrolled to, which would
    // lay out the text around it for nothing: callers that need a caret place it.
    QTextCursor start(document());
    setTextCursor(start);
}

bool TextBox::ChangeText(std::string_view current, std::string_view text) {
    if (text == current) return false;
    SetText(text);
    return true;
}

bool TextBox::ChangeWholeText(const std::function<std::string(const std::string&)>& change) {
    if (!IsLargeText(static_cast<std::size_t>(TextLength()))) {
        const std::string text = Text();
        return ChangeText(text, change(text));
    }
    const std::shared_ptr<const std::string> known = KnownText();
    const QString raw = known ? QString() : document()->toRawText();
    DocumentBuilder builder(*document());
    bool changed = false;
    RunWhileAnswering([&] {
        const std::string converted = known ? std::string() : FromRaw(raw);
        const std::string& before = known ? *known : converted;
        std::string after = change(before);
        changed = after != before;
        if (changed) builder.Append(std::move(after));
    });
    if (changed) ReplaceDocument(builder);
    return changed;
}

void TextBox::ResetText(std::string_view text) {
    if (!IsLargeText(text.size() + static_cast<std::size_t>(TextLength()))) {
        DropOtherPages();
        setPlainText(ToDocumentText(text));
        return;
    }
    DocumentBuilder builder(*document());
    builder.Append(std::string(text));
    Push(builder, false);
    DropOtherPages(); // a new text: no way back
}

void TextBox::ReplaceDocument(DocumentBuilder& builder) { Push(builder, true); }

void TextBox::Push(DocumentBuilder& builder, bool edit) {
    std::unique_ptr<QTextDocument> built;
    {
        struct Ended {
            TextBox* box;
            ~Ended() { emit box->backgroundProgress(-1); }
        } ended{this};
        // At start-up, before the window is shown, the default text is laid in without
        // running the event loop: the windows are still being made.
        built = builder.Finish(
            [this](double share) { emit backgroundProgress(static_cast<int>(share * 100)); },
            window()->isVisible());
    }
    DropPagesAfterCurrent();
    pages_[current_].undoSteps = document()->availableUndoSteps();
    QTextDocument* shown = built.release();
    shown->setParent(this);
    shown->setModified(edit);
    Watch(shown);
    // An edit keeps the view where it was, as an edit in place does; the caret goes to
    // the start either way.
    pages_.push_back({shown, QTextCursor(shown), edit ? verticalScrollBar()->value() : 0, 0,
                      builder.Text(), shown->revision()});
    Show(pages_.size() - 1);
}

void TextBox::Watch(QTextDocument* doc) {
    connect(doc, &QTextDocument::contentsChange, this,
            [this, doc](int from, int removed, int added) {
                if (doc != document()) return;
                FollowEdit(pages_[current_], from, removed, added);
                // Marks drawn over the text touch the document but not its revision.
                if (doc->revision() != shownRevision_) {
                    shownRevision_ = doc->revision();
                    // A new edit: the documents that Ctrl+Z went back from are gone for good.
                    if (!undoing_) DropPagesAfterCurrent();
                }
                emit contentsChange(from, removed, added);
            });
    connect(doc, &QTextDocument::modificationChanged, this, [this, doc](bool modified) {
        if (modified || doc != document()) return;
        // Saved: every other document of the record now differs from the file.
        for (const Page& page : pages_)
            if (page.document != doc) page.document->setModified(true);
    });
}

void TextBox::FollowEdit(Page& page, int from, int removed, int added) {
    if (!page.text) return;
    QTextDocument* doc = page.document;
    // Qt may count the document's closing separator, which the text does not hold.
    const int length = doc->characterCount() - 1;
    from = std::clamp(from, 0, length);
    added = std::clamp(added, 0, length - from);
    // Whoever holds the text as it was (a command on a worker) keeps it unchanged.
    if (page.text.use_count() > 1) page.text = std::make_shared<std::string>(*page.text);
    std::string& text = *page.text;
    // The lines before `from` are as they were, so its CR LF offset is found in the
    // edited document; the removed characters are counted in the text, a CR LF as one.
    const auto at =
        std::min(static_cast<std::size_t>(from + doc->findBlock(from).blockNumber()), text.size());
    std::size_t end = at;
    for (int n = 0; n < removed && end < text.size(); ++n)
        end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    QTextCursor range(doc);
    range.setPosition(from);
    range.setPosition(from + added, QTextCursor::KeepAnchor);
    text.replace(at, end - at, FromRaw(range.selectedText()));
    const auto expected = static_cast<std::size_t>(length + doc->blockCount() - 1);
    if (text.size() != expected) { // an edit not told as expected: read the document again
        page.text = nullptr;
        return;
    }
    page.textRevision = doc->revision();
}

void TextBox::Show(std::size_t page) {
    Page& leaving = pages_[current_];
    leaving.cursor = textCursor();
    leaving.scroll = verticalScrollBar()->value();
    const int removed = document()->characterCount() - 1;
    const bool wasModified = document()->isModified();
    // The text control deletes a document of its own when another one replaces it.
    leaving.document->setParent(this);
    current_ = page;
    const Page& shown = pages_[page];
    setDocument(shown.document);
    shownRevision_ = shown.document->revision();
    setTextCursor(shown.cursor);
    verticalScrollBar()->setValue(shown.scroll);
    emit contentsChange(0, removed, shown.document->characterCount() - 1);
    if (shown.document->isModified() != wasModified)
        emit modificationChanged(shown.document->isModified());
}

void TextBox::DropPagesAfterCurrent() {
    while (pages_.size() > current_ + 1) {
        delete pages_.back().document;
        pages_.pop_back();
    }
}

void TextBox::DropOtherPages() {
    DropPagesAfterCurrent();
    for (std::size_t i = 0; i < current_; ++i) delete pages_[i].document;
    pages_.erase(pages_.begin(), pages_.begin() + static_cast<std::ptrdiff_t>(current_));
    current_ = 0;
}

void TextBox::Undo() {
    if (document()->isUndoAvailable()) {
        QScopedValueRollback own(undoing_, true);
        undo();
    } else if (current_ > 0) {
        Show(current_ - 1);
    }
}

void TextBox::Redo() {
    if (current_ + 1 < pages_.size() &&
        document()->availableUndoSteps() == pages_[current_].undoSteps) {
        Show(current_ + 1);
    } else {
        QScopedValueRollback own(undoing_, true);
        redo();
    }
}

bool TextBox::IsUndoAvailable() const { return document()->isUndoAvailable() || current_ > 0; }

bool TextBox::IsRedoAvailable() const {
    return (current_ + 1 < pages_.size() &&
            document()->availableUndoSteps() == pages_[current_].undoSteps) ||
           document()->isRedoAvailable();
}

int TextBox::Revision() const {
    if (document() != revisionDocument_ || document()->revision() != revisionOfDocument_) {
        revisionDocument_ = document();
        revisionOfDocument_ = document()->revision();
        ++revision_;
    }
    return revision_;
}

int TextBox::TextLength() const {
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + (doc->blockCount() - 1);
}

int TextBox::LineCount() const { return document()->blockCount(); }

std::string TextBox::Line(int index) const {
    return fromQt(document()->findBlockByNumber(index).text());
}

int TextBox::PositionToOffset(int position) const {
    return position + document()->findBlock(position).blockNumber();
}

int TextBox::OffsetToPosition(int offset) const {
    const QTextDocument* doc = document();
    offset = std::clamp(offset, 0, TextLength());
    // The last block whose CR LF start (position + number of earlier line breaks,
    // each one character longer in CR LF) is not after the offset.
    int lo = 0, hi = doc->blockCount() - 1;
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= offset)
            lo = mid;
        else
            hi = mid - 1;
    }
    QTextBlock b = doc->findBlockByNumber(lo);
    int column = offset - (b.position() + lo);
    return b.position() + std::min(column, b.length() - 1); // inside CR LF: end of line
}

int TextBox::SelStart() const { return PositionToOffset(textCursor().selectionStart()); }

int TextBox::SelLength() const {
    QTextCursor c = textCursor();
    return PositionToOffset(c.selectionEnd()) - PositionToOffset(c.selectionStart());
}

std::string TextBox::SelText() const { return FromRaw(textCursor().selectedText()); }

void TextBox::SetSelStart(int offset) {
    QTextCursor c = textCursor();
    c.setPosition(OffsetToPosition(offset));
    setTextCursor(c);
    ensureCursorVisible();
}

void TextBox::SetSelLength(int length) {
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    const int startOffset = PositionToOffset(start);
    c.setPosition(start);
    c.setPosition(OffsetToPosition(startOffset + std::max(length, 0)), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TextBox::SetSelText(std::string_view text) {
    QTextCursor c = textCursor();
    c.beginEditBlock();
    c.insertText(ToDocumentText(text));
    c.endEditBlock();
    setTextCursor(c);
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // A right press moves the caret to the pressed character, unless it falls
        // inside the selection, so the context menu is for the word under the pointer.
        QTextCursor at = cursorForPosition(event->position().toPoint());
        QTextCursor sel = textCursor();
        bool insideSelection = sel.hasSelection() && at.position() >= sel.selectionStart() &&
                               at.position() <= sel.selectionEnd();
        if (!insideSelection) setTextCursor(at);
    }
    if (event->button() == Qt::LeftButton) {
        // Qt's own left press looks at every line of the document for a list marker,
        // which makes a click in a long text slow; plain text has none, so the caret is
        // placed here (Shift extends the selection).
        QTextCursor c = textCursor();
        c.setPosition(cursorForPosition(event->position().toPoint()).position(),
                      event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor
                                                             : QTextCursor::MoveAnchor);
        setTextCursor(c);
        event->accept();
    } else {
        QPlainTextEdit::mousePressEvent(event);
    }
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

// Dragging with the left button selects, as Qt would after its own press.
void TextBox::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QPlainTextEdit::mouseMoveEvent(event);
        return;
    }
    QTextCursor c = textCursor();
    c.setPosition(cursorForPosition(event->position().toPoint()).position(),
                  QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
    event->accept();
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    emit contextMenu(event->globalPos(), event->reason() == QContextMenuEvent::Keyboard);
    event->accept();
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        if (!isReadOnly()) event->matches(QKeySequence::Undo) ? Undo() : Redo();
        event->accept();
        return;
    }
    // The toolkit turns the context-menu key into a context menu event; Shift+F10,
    // the other key for it, is left to the widget.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        emit contextMenu(viewport()->mapToGlobal(cursorRect().center()), true);
        event->accept();
        return;
    }
    // Tab types a tab, as a text needs; Ctrl+Tab and Ctrl+Shift+Tab leave the box, so
    // the keyboard alone reaches the other controls. (QPlainTextEdit's own
    // focusNextPrevChild refuses while Tab types.)
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        QWidget::focusNextPrevChild(!back);
        event->accept();
        return;
    }
    const QString clean = Cp1252Only(event->text());
    // Shift+Enter would insert a line separator inside a line; a line break is a line
    // break here, so it ends the line like Enter.
    const bool shiftEnter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                            (event->modifiers() & Qt::ShiftModifier);
    if (clean == event->text() && !shiftEnter) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers =
        shiftEnter ? event->modifiers() & ~Qt::ShiftModifier : event->modifiers();
    QKeyEvent replaced(event->type(), event->key(), modifiers, clean, event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
    QPlainTextEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) {
    const QString clean = Cp1252Only(event->commitString());
    if (clean == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(clean, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&replaced);
}

void TextBox::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) return;
    QMimeData clean;
    clean.setText(Cp1252Only(source->text()));
    QPlainTextEdit::insertFromMimeData(&clean);
}
