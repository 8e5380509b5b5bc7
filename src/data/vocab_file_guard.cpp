#include "data/vocab_file_guard.h"

#include "common/files.h"
#include "data/vocab_backup.h"
#include "data/vocab_merge.h"

#include <mutex>

namespace {

struct GuardState {
    std::mutex mutex;         // the writer's thread and the owner's both reach these
    FileStamp stamp;          // the file as last read or written
    std::size_t entries = 0;  // how many entries it held then
    VocabChanges pending;     // this run's changes not yet handed to a write (owner only)
    std::mutex listenerMutex; // held while the listener runs, so it can be replaced safely
    std::function<void(VocabFileEvent, const std::string&)> listener;
};

GuardState& State() {
    static GuardState state;
    return state;
}

void Tell(VocabFileEvent event, const std::string& detail) {
    GuardState& s = State();
    std::lock_guard lock(s.listenerMutex);
    if (s.listener) s.listener(event, detail);
}

} // namespace

void VocabFileLoaded(const std::string& path, VocabList& vocab) {
    GuardState& s = State();
    std::lock_guard lock(s.mutex);
    s.stamp = StampOf(path);
    s.entries = static_cast<std::size_t>(vocab.EntryCount());
    s.pending.clear();
    vocab.TakeChanges();
}

bool MergeVocabFileIfChanged(const std::string& path, VocabList& vocab) {
    GuardState& s = State();
    {
        std::lock_guard lock(s.mutex);
        AddChanges(s.pending, vocab.TakeChanges());
        const FileStamp now = StampOf(path);
        // A file removed meanwhile has nothing to merge: the next write puts it back whole.
        if (now == s.stamp || !now.exists) return false;
        VocabList theirs;
        theirs.LoadFromBytes(ReadWholeFile(path));
        vocab = MergeVocab(theirs, s.pending);
        s.stamp = now;
        s.entries = static_cast<std::size_t>(theirs.EntryCount());
    }
    Tell(VocabFileEvent::Merged, {});
    return true;
}

void PrepareVocabWrite(const std::string& path, VocabList& vocab, bool lookForChange) {
    // A file the write will refuse to replace needs no merge and no backups either.
    if (const std::string why = WhyNotReplaceable(path); !why.empty())
        throw FileError(path, "write", why);
    if (lookForChange) MergeVocabFileIfChanged(path, vocab);
    GuardState& s = State();
    std::lock_guard lock(s.mutex);
    // The write takes these changes to the file; a later merge starts from there.
    vocab.TakeChanges();
    s.pending.clear();
}

void KeepVocabBackups(const std::string& path, std::size_t entries, std::time_t now) {
    GuardState& s = State();
    std::size_t before;
    {
        std::lock_guard lock(s.mutex);
        before = s.entries;
    }
    try {
        KeepRunBackup(path);
        KeepDailyBackup(path, now);
        if (IsSuspiciousShrink(before, entries)) KeepShrinkBackup(path, now);
    } catch (const std::exception& e) {
        Tell(VocabFileEvent::BackupFailed, e.what());
    }
}

void VocabFileWritten(const std::string& path, std::size_t entries) {
    GuardState& s = State();
    std::lock_guard lock(s.mutex);
    s.stamp = StampOf(path);
    s.entries = entries;
}

void BeforeVocabWrite(const std::string& path, VocabList& vocab, std::time_t now) {
    PrepareVocabWrite(path, vocab);
    KeepVocabBackups(path, static_cast<std::size_t>(vocab.EntryCount()), now);
}

void SetVocabFileListener(std::function<void(VocabFileEvent, const std::string&)> listener) {
    GuardState& s = State();
    std::lock_guard lock(s.listenerMutex);
    s.listener = std::move(listener);
}
