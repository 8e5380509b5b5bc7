#include "widgets/text_box.h"

#include "widgets/win1252.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>

#include <string_view>

namespace {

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
}

std::string TextBox::Text() const { return FromRaw(document()->toRawText()); }

void TextBox::SetText(std::string_view text) {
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

void TextBox::ResetText(std::string_view text) { setPlainText(ToDocumentText(text)); }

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
