#pragma once
// A text laid into a new document on a worker thread, for the text box to swap in.
// Replacing a large text inside the shown document holds the window for a second or
// more (Qt takes the text in line by line); a document built aside is swapped in at
// once. The text may come in pieces while the caller works out the rest (the
// translation pass), so the two go on side by side.
#include "widgets/answering_wait.h"

#include <QFont>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class QTextDocument;
class QThread;

class DocumentBuilder {
public:
    // An empty document with the font and margin of `like`, built for the thread
    // that calls Finish. The worker starts at once.
    explicit DocumentBuilder(const QTextDocument& like);
    // A document not finished is dropped.
    ~DocumentBuilder();
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;

    // Appends Windows-1252 text, lines separated by CR LF, LF or CR (a CR LF may be cut
    // between two pieces). Callable from any thread.
    void Append(std::string piece);
    // Waits, with the window answering (widgets/answering_wait.h; without `answering`,
    // before the window is shown, it simply waits), until everything appended is laid
    // in, and returns the document, with undo switched on and no history. `progress` is
    // told the share done now and then.
    std::unique_ptr<QTextDocument> Finish(const std::function<void(double)>& progress = {},
                                          bool answering = true);
    // After Finish: the whole text as appended, its line breaks CR LF, so whoever reads
    // the new document's text need not convert it back (the text box keeps it in step
    // with the document's edits).
    std::shared_ptr<std::string> Text() const { return text_; }

private:
    void Build();

    QFont font_;
    double margin_;
    QThread* owner_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> pieces_; // under mutex_
    bool ended_ = false;             // under mutex_: no more pieces
    bool dropped_ = false;           // under mutex_: the document is not wanted
    std::size_t appended_ = 0;       // under mutex_
    std::size_t laidIn_ = 0;         // under mutex_
    AnsweringWait finished_;
    std::unique_ptr<QTextDocument> document_;
    std::shared_ptr<std::string> text_ = std::make_shared<std::string>(); // the worker's
    std::exception_ptr error_;
    std::thread worker_;
};
