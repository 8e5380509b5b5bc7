#pragma once
// The main text box: a QPlainTextEdit that speaks in the units the program's rules
// are written in. The whole text separates lines by CR LF; selection start and length
// are 0-based counts in that CR LF text; lines are the logical lines between line
// breaks, never wrapped display lines. Offsets convert through the document's block
// structure, so nothing here copies the whole text for a caret or selection query.
#include <QPlainTextEdit>
#include <string>
#include <string_view>
#include <vector>

class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    std::string Text() const;
    // Replaces the whole text as one edit, so Ctrl+Z brings the previous text back.
    // Lines may be separated by CR LF, LF or CR.
    void SetText(std::string_view text);
    // SetText only when the text differs from current, the text box's text as the
    // caller read it: a command that leaves the text as it was adds no undo step and no
    // unsaved change. True when the text changed.
    bool ChangeText(std::string_view current, std::string_view text);
    // Replaces the whole text and starts a fresh undo history (a newly loaded text).
    void ResetText(std::string_view text);
    int TextLength() const; // length of the CR LF text

    int LineCount() const;
    std::string Line(int index) const;

    int SelStart() const;
    int SelLength() const;
    std::string SelText() const;
    // Places the caret (nothing selected) and scrolls it into view.
    void SetSelStart(int offset);
    // Selects length characters from the selection start.
    void SetSelLength(int length);
    // Replaces the selection as one edit; the caret follows the inserted text.
    void SetSelText(std::string_view text);

    // Conversions between CR LF offsets and document positions.
    int OffsetToPosition(int offset) const;
    int PositionToOffset(int position) const;

signals:
    // Raised for every mouse press, after the text box itself has moved the caret.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    // Raised instead of showing the toolkit's own context menu: by a right press (at the
    // pointer, globalPos) or from the keyboard (the context-menu key, Shift+F10).
    void contextMenu(QPoint globalPos, bool byKeyboard);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

// Hides a widget while a command works and shows it again however the command ends.
class HiddenTextBox {
public:
    explicit HiddenTextBox(QWidget* box) : box_(box) { box_->hide(); }
    ~HiddenTextBox() { box_->show(); }
    HiddenTextBox(const HiddenTextBox&) = delete;
    HiddenTextBox& operator=(const HiddenTextBox&) = delete;

private:
    QWidget* box_;
};
