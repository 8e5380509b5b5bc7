#include "data/vocab_file_guard.h"

#include "common/files.h"
#include "data/vocab_backup.h"
#include "data/vocab_merge.h"

namespace {

struct GuardState {
    FileStamp stamp;         // the file as last read or written
    std::size_t entries = 0; // how many entries it held then
    VocabChanges pending;    // this run's changes not yet in the file
    std::function<void(VocabFileEvent, const std::string&)> listener;
};

GuardState& State() {
    static GuardState state;
    return state;
}

} // namespace

void VocabFileLoaded(const std::string& path, VocabList& vocab) {
    GuardState& s = State();
    s.stamp = StampOf(path);
    s.entries = static_cast<std::size_t>(vocab.EntryCount());
    s.pending.clear();
    vocab.TakeChanges();
}

bool MergeVocabFileIfChanged(const std::string& path, VocabList& vocab) {
    GuardState& s = State();
    AddChanges(s.pending, vocab.TakeChanges());
    const FileStamp now = StampOf(path);
    // A file removed meanwhile has nothing to merge: the next write puts it back whole.
    if (now == s.stamp || !now.exists) return false;
    VocabList theirs;
    theirs.LoadFromBytes(ReadWholeFile(path));
    vocab = MergeVocab(theirs, s.pending);
    s.stamp = now;
    s.entries = static_cast<std::size_t>(theirs.EntryCount());
    if (s.listener) s.listener(VocabFileEvent::Merged, {});
    return true;
}

void BeforeVocabWrite(const std::string& path, VocabList& vocab, std::time_t now) {
    // A file the write will refuse to replace needs no backups either.
    if (const std::string why = WhyNotReplaceable(path); !why.empty()) throw FileError(path, "write", why);
    MergeVocabFileIfChanged(path, vocab);
    GuardState& s = State();
    try {
        KeepRunBackup(path);
        KeepDailyBackup(path, now);
        if (IsSuspiciousShrink(s.entries, static_cast<std::size_t>(vocab.EntryCount())))
            KeepShrinkBackup(path, now);
    } catch (const std::exception& e) {
        if (s.listener) s.listener(VocabFileEvent::BackupFailed, e.what());
    }
}

void VocabFileWritten(const std::string& path, const VocabList& vocab) {
    GuardState& s = State();
    s.stamp = StampOf(path);
    s.entries = static_cast<std::size_t>(vocab.EntryCount());
    s.pending.clear();
}

void SetVocabFileListener(std::function<void(VocabFileEvent, const std::string&)> listener) {
    State().listener = std::move(listener);
}
