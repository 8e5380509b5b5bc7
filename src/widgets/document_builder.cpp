#include "widgets/document_builder.h"

#include "widgets/answering_wait.h"
#include "widgets/win1252.h"

#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <utility>

DocumentBuilder::DocumentBuilder(const QTextDocument& like)
    : font_(like.defaultFont()), margin_(like.documentMargin()),
      owner_(QThread::currentThread()), worker_([this] { Build(); }) {}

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
            std::string carried; // a CR that ends a piece: its LF may start the next one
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
                piece.insert(0, std::exchange(carried, {}));
                if (!piece.empty() && piece.back() == '\r') {
                    piece.pop_back();
                    carried = "\r";
                }
                end.insertText(toQt(piece, LineBreaks::TextBox));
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

std::unique_ptr<QTextDocument> DocumentBuilder::Finish(const std::function<void(double)>& progress) {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    wake_.notify_one();
    finished_.Wait([this, &progress] {
        if (!progress) return;
        std::lock_guard lock(mutex_);
        progress(appended_ == 0 ? 1.0
                                : static_cast<double>(laidIn_) / static_cast<double>(appended_));
    });
    if (error_) std::rethrow_exception(error_);
    if (document_->blockCount() == 1)
        document_->setDocumentLayout(new QPlainTextDocumentLayout(document_.get()));
    return std::move(document_);
}
