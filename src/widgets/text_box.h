#pragma once
// The main text box: a QPlainTextEdit that speaks in the units the program's rules
// are written in. The whole text separates lines by CR LF; selection start and length
// are 0-based counts in that CR LF text; lines are the logical lines between line
// breaks, never wrapped display lines. Offsets convert through the document's block
// structure, so nothing here copies the whole text for a caret or selection query.
//
// A command that rewrites a large text does it off the GUI thread: the new text is laid
// into a document of its own on a worker thread while the window keeps answering, and
// that document is swapped in. Qt's undo history belongs to one document, so the box
// keeps a record of its own of the documents a command replaced: Ctrl+Z in a document
// with nothing left to undo swaps the previous one back, as it stood, and Ctrl+Y goes
// forward again. Each command stays one step either way.
#include <QPlainTextEdit>
#include <QTextCursor>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DocumentBuilder;

class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    std::string Text() const;
    // The same, shared, for a command about to rewrite or search the text: a large text
    // is converted on a worker thread while the window keeps answering, and then kept in
    // step with the edits, so the next read costs no conversion.
    std::shared_ptr<const std::string> TextForCommand() const;
    // Replaces the whole text as one edit, so Ctrl+Z brings the previous text back.
    // Lines may be separated by CR LF, LF or CR.
    void SetText(std::string_view text);
    // SetText only when the text differs from current, the text box's text as the
    // caller read it: a command that leaves the text as it was adds no undo step and no
    // unsaved change. True when the text changed.
    bool ChangeText(std::string_view current, std::string_view text);
    // The text replaced by what `change` makes of it, as ChangeText does; for a large
    // text `change` runs on a worker thread. True when the text changed.
    bool ChangeWholeText(const std::function<std::string(const std::string&)>& change);
    // Replaces the whole text and starts a fresh undo history (a newly loaded text).
    void ResetText(std::string_view text);
    int TextLength() const; // length of the CR LF text

    // A text of this many bytes or more is changed off the GUI thread (some 30 ms of
    // Qt's work in place); below it a change is made in the shown document.
    static constexpr std::size_t kBackgroundTextFrom = std::size_t{512} << 10;
    static bool IsLargeText(std::size_t bytes);
    // Test-only: the size from which texts are changed off the GUI thread.
    static void SetBackgroundTextFromForTesting(std::size_t bytes);
    // Shows the document of a builder (widgets/document_builder.h) once it is built, as
    // one edit of the text: the one shown now stays in the record for Ctrl+Z. The
    // builder's progress is told by backgroundProgress.
    void ReplaceDocument(DocumentBuilder& builder);

    // Ctrl+Z and Ctrl+Y, through the documents that commands replaced too.
    void Undo();
    void Redo();
    bool IsUndoAvailable() const;
    bool IsRedoAvailable() const;
    // Changes whenever the text may have changed since it was last asked, including a
    // swap of documents (a document's own revision starts again with each document).
    int Revision() const;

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
    // The text of the shown document changed; when a document is swapped in, from 0:
    // all of the old one's characters removed and all of the new one's added.
    void contentsChange(int from, int charsRemoved, int charsAdded);
    // The share of a change that runs off the GUI thread, in percent, now and then while
    // it runs; -1 once it has ended.
    void backgroundProgress(int percent);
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

private:
    // One document of the record: the one shown, or one a command replaced (before it)
    // or that Ctrl+Z brought back (after it).
    struct Page {
        QTextDocument* document;
        QTextCursor cursor; // the caret and selection it had when it was left
        int scroll = 0;
        int undoSteps = 0; // its own undo steps when the next page replaced it
        // Its text while the document's revision is textRevision, so reading it back
        // costs no conversion: the text it was built from, kept in step with its edits.
        mutable std::shared_ptr<std::string> text = nullptr;
        mutable int textRevision = -1;
    };
    std::shared_ptr<const std::string> KnownText() const;
    std::shared_ptr<const std::string> Keep(std::shared_ptr<std::string> text, int revision) const;
    // Brings the kept text of the shown page in step with an edit of its document.
    void FollowEdit(Page& page, int from, int removed, int added);
    // Shows a built document as a new page: an edit of the text (Ctrl+Z goes back), or
    // a new text.
    void Push(DocumentBuilder& builder, bool edit);
    void Show(std::size_t page);
    void Watch(QTextDocument* document);
    void DropPagesAfterCurrent();
    void DropOtherPages();

    std::vector<Page> pages_;
    std::size_t current_ = 0;
    bool undoing_ = false; // Qt's undo or redo runs: not a new edit
    int shownRevision_ = 0;
    mutable const QTextDocument* revisionDocument_ = nullptr;
    mutable int revisionOfDocument_ = -1;
    mutable int revision_ = 0;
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
