#include "widgets/document_builder.h"

#include "widgets/answering_wait.h"
#include "widgets/win1252.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <utility>

namespace {

// Appends the piece with every line break as the text box gives it back: CR LF.
// `afterCr` carries a CR at the end of one piece over to the next.
void AppendWithCrLf(std::string& out, std::string_view piece, bool& afterCr) {
    std::size_t from = 0;
    for (std::size_t at = piece.find_first_of("\r\n"); at != std::string_view::npos;
         at = piece.find_first_of("\r\n", from)) {
        out.append(piece, from, at - from);
        if (at > from) afterCr = false;
        if (piece[at] == '\r' || !afterCr) out += "\r\n"; // a lone LF, or any CR
        afterCr = piece[at] == '\r';
        from = at + 1;
    }
    if (from < piece.size()) afterCr = false;
    out.append(piece, from);
}

// Every line break of the piece is already CR LF.
bool LineBreaksAreCrLf(std::string_view piece) {
    for (std::size_t at = piece.find_first_of("\r\n"); at != std::string_view::npos;
         at = piece.find_first_of("\r\n", at + 2))
        if (piece[at] != '\r' || at + 1 == piece.size() || piece[at + 1] != '\n') return false;
    return true;
}

} // namespace

DocumentBuilder::DocumentBuilder(const QTextDocument& like)
    : font_(like.defaultFont()), margin_(like.documentMargin()), owner_(QThread::currentThread()),
      worker_([this] { Build(); }) {}

DocumentBuilder::~DocumentBuilder() {
    {
        std::lock_guard lock(mutex_);
        ended_ = dropped_ = true;
        pieces_.clear();
    }
    wake_.notify_one();
    worker_.join();
}

void DocumentBuilder::Append(std::string piece) {
    {
        std::lock_guard lock(mutex_);
        appended_ += piece.size();
        pieces_.push_back(std::move(piece));
    }
    wake_.notify_one();
}

void DocumentBuilder::Build() {
    try {
        auto document = std::make_unique<QTextDocument>();
        // The history starts when the document is shown.
        document->setUndoRedoEnabled(false);
        document->setDefaultFont(font_);
        document->setDocumentMargin(margin_);
        {
            QTextCursor end(document.get());
            // Each line gets its layout object here: the text box makes one for every
            // line when it shows the document, a cost it would pay on the GUI thread.
            // Nothing is laid out yet (that needs fonts, which belong to the GUI thread).
            QTextBlock withLayout = document->firstBlock();
            withLayout.layout();
            std::string carried; // a CR that ends a piece: its LF may start the next one
            bool afterCr = false;
            for (;;) {
                std::string piece;
                {
                    std::unique_lock lock(mutex_);
                    wake_.wait(lock, [this] { return !pieces_.empty() || ended_; });
                    if (pieces_.empty()) break;
                    piece = std::move(pieces_.front());
                    pieces_.pop_front();
                }
                const std::size_t size = piece.size();
                std::string_view laid = piece;
                if (text_->empty() && carried.empty() && LineBreaksAreCrLf(piece)) {
                    // The text as it came (a whole-text command's, in one piece): kept
                    // without a copy.
                    *text_ = std::move(piece);
                    laid = *text_;
                } else {
                    AppendWithCrLf(*text_, piece, afterCr);
                    piece.insert(0, std::exchange(carried, {}));
                    if (!piece.empty() && piece.back() == '\r') {
                        piece.pop_back();
                        carried = "\r";
                    }
                    laid = piece;
                }
                end.insertText(toQt(laid, LineBreaks::TextBox));
                for (QTextBlock b = withLayout.next(); b.isValid(); b = b.next())
                    (withLayout = b).layout();
                std::lock_guard lock(mutex_);
                laidIn_ += size;
            }
            if (!carried.empty()) end.insertText(toQt(carried, LineBreaks::TextBox));
        }
        {
            std::lock_guard lock(mutex_);
            if (dropped_) return; // the document goes with this thread
        }
        // Set last: a plain text layout follows every insertion, which costs nothing
        // while no view shows the document but is not needed before. A document of one
        // line gets it on the thread that shows it: the layout lays a lone line out at
        // once, and text laid out here would keep fonts of this thread, which go with it.
        if (document->blockCount() > 1)
            document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
        document->setUndoRedoEnabled(true);
        document->setModified(false);
        document->moveToThread(owner_);
        document_ = std::move(document);
    } catch (...) {
        error_ = std::current_exception();
    }
    finished_.Done();
}

std::unique_ptr<QTextDocument> DocumentBuilder::Finish(const std::function<void(double)>& progress,
                                                       bool answering) {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    wake_.notify_one();
    finished_.Wait(
        [this, &progress] {
            if (!progress) return;
            std::lock_guard lock(mutex_);
            progress(appended_ == 0
                         ? 1.0
                         : static_cast<double>(laidIn_) / static_cast<double>(appended_));
        },
        answering);
    if (error_) std::rethrow_exception(error_);
    if (document_->blockCount() == 1)
        document_->setDocumentLayout(new QPlainTextDocumentLayout(document_.get()));
    return std::move(document_);
}
