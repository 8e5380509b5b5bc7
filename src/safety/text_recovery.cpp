#include "safety/text_recovery.h"

#include "common/app_path.h"
#include "common/files.h"
#include "widgets/text_box.h"

#include <QTextDocument>
#include <cstdio>
#include <unistd.h>

TextRecovery::TextRecovery(TextBox* box, std::function<RecoveryCopy()> current, QObject* parent)
    : QObject(parent), box_(box), current_(std::move(current)) {
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &TextRecovery::Tick);
}

TextRecovery::~TextRecovery() { Wait(); }

RecoveryCopy TextRecovery::Snapshot() const {
    RecoveryCopy copy = current_();
    copy.text = box_->Text();
    return copy;
}

void TextRecovery::Wait() {
    if (!writing_.valid()) return;
    try {
        writing_.get();
    } catch (const std::exception& e) {
        // A copy that could not be written leaves the last one; the close saves the text.
        std::fprintf(stderr, "%s\n", e.what());
    }
}

void TextRecovery::RemoveOwned() {
    if (!owned_.empty()) ::unlink(owned_.c_str());
    owned_.clear();
    writtenRevision_ = -1;
}

std::string TextRecovery::PathFor(const std::string& origin) const {
    for (int n = 1;; ++n) {
        const std::string path = RecoveryCopyPath(AppPath(), origin, n);
        if (path == owned_ || !PathExists(path)) return path;
    }
}

void TextRecovery::Adopt(const std::string& path) {
    owned_ = path;
    writtenRevision_ = box_->Revision();
}

void TextRecovery::Tick() {
    if (writing_.valid() && writing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return; // the last copy is still being written: the next turn catches up
    Wait();
    if (!box_->document()->isModified()) {
        RemoveOwned(); // saved, or opened afresh
        return;
    }
    const std::string path = PathFor(current_().origin);
    const int revision = box_->Revision();
    if (revision == writtenRevision_ && path == owned_) return;
    RecoveryCopy copy = Snapshot();
    if (path != owned_) RemoveOwned(); // the text now belongs to another file
    owned_ = path;
    writtenRevision_ = revision;
    writing_ = std::async(std::launch::async,
                          [path, copy = std::move(copy)] { WriteRecoveryCopy(path, copy); });
}

void TextRecovery::WriteNow() {
    Wait();
    const RecoveryCopy copy = Snapshot();
    const std::string path = PathFor(copy.origin);
    if (path != owned_) RemoveOwned();
    WriteRecoveryCopy(path, copy);
    owned_ = path;
    writtenRevision_ = box_->Revision();
}

void TextRecovery::Remove() {
    Wait();
    RemoveOwned();
}
