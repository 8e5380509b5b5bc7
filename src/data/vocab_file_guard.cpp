#include "data/vocab_file_guard.h"

#include "common/files.h"
#include "data/vocab_backup.h"
#include "data/vocab_merge.h"

#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// One version of the file.
struct Version {
    FileStamp stamp;
    std::size_t entries = 0;
};

struct GuardState {
    std::mutex mutex; // the writer's thread and the owner's both reach these
    // The file as last read (loaded or merged) or written here: a write replaces only
    // this version. Its entries count as of the last version that looked sound.
    Version seen;
    // The file as loaded at start-up or last written here, and its entries: what the
    // backups hold.
    Version ours;
    VocabSnapshot oursEntries;
    bool runBackupDue = false;
    VocabChanges journal; // this run's additions and removals since the load (owner only)
    // A version another program wrote into the outgoing file after a write replaced it.
    std::string lateOutside;
    bool behind = false;      // the last merge left the list holding what the file lacks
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

// Every entry followed by CR LF. Entries still standing where the file's buffer held
// them follow each other there, each line ended by CR LF as the program writes it: such a
// run goes out in one write straight from that buffer, and only what was added or
// changed since is copied.
void WriteEntries(AtomicFileWriter& out, const VocabSnapshot& entries) {
    const char* run = nullptr; // the run's first byte
    const char* end = nullptr; // the end of its last entry
    const auto flush = [&] {
        if (!run) return;
        out.Write({run, static_cast<std::size_t>(end - run)});
        out.Write("\r\n");
        run = end = nullptr;
    };
    entries.ForEach([&](std::string_view e) {
        // Two bytes between entries of one buffer are that buffer's own (separate
        // allocations lie further apart).
        if (run && !e.empty() && e.data() == end + 2 && end[0] == '\r' && end[1] == '\n') {
            end = e.data() + e.size();
            return;
        }
        flush();
        if (e.empty()) {
            out.Write("\r\n");
            return;
        }
        run = e.data();
        end = run + e.size();
    });
    flush();
}

// The bytes of an open file, read from its start.
std::string ReadAll(int fd) {
    std::string bytes;
    char piece[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, piece, sizeof piece, at);
        if (n <= 0) return bytes;
        bytes.append(piece, static_cast<std::size_t>(n));
        at += n;
    }
}

bool SameVersion(int fd, const FileStamp& stamp) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) == stamp.size &&
           st.st_mtim.tv_sec == stamp.mtimeSec && st.st_mtim.tv_nsec == stamp.mtimeNsec;
}

} // namespace

void VocabFileLoaded(const std::string&, const FileStamp& read, VocabList& vocab) {
    GuardState& s = State();
    std::lock_guard lock(s.mutex);
    s.seen = {read, static_cast<std::size_t>(vocab.EntryCount())};
    s.ours = s.seen;
    s.oursEntries = vocab.Snapshot();
    s.runBackupDue = read.exists;
    s.journal.clear();
    s.lateOutside.clear();
    s.behind = false;
    vocab.TakeChanges();
}

bool MergeVocabFileIfChanged(const std::string& path, VocabList& vocab) {
    GuardState& s = State();
    VocabFileEvent event = VocabFileEvent::Merged;
    std::string notice;
    {
        std::lock_guard lock(s.mutex);
        AddChanges(s.journal, vocab.TakeChanges());
        bool merged = false;
        if (!s.lateOutside.empty()) {
            // The old file grew after a write replaced it: what it brought joins the list.
            VocabList late;
            late.LoadFromBytes(std::string(CompleteLines(std::exchange(s.lateOutside, {}))));
            vocab = KeepOursAndAdd(vocab, late, s.journal);
            merged = true;
            s.behind = true;
        }
        const FileStamp now = StampOf(path);
        if (!(now == s.seen.stamp)) {
            if (!now.exists) {
                // Removed meanwhile: nothing to merge, the next write puts it back whole.
                s.seen.stamp = now;
                s.behind = true;
            } else {
                const std::string bytes = ReadWholeFile(path);
                VocabList theirs;
                theirs.LoadFromBytes(bytes);
                const auto found = static_cast<std::size_t>(theirs.EntryCount());
                const VocabDamage damage = AssessVocabFile(bytes, found, s.seen.entries);
                if (damage == VocabDamage::None) {
                    vocab = MergeVocab(theirs, s.journal);
                    s.seen.entries = found;
                    s.behind = s.behind || LacksChanges(theirs, s.journal);
                } else {
                    s.behind = true;
                    VocabList complete;
                    complete.LoadFromBytes(std::string(CompleteLines(bytes)));
                    vocab = KeepOursAndAdd(vocab, complete, s.journal);
                    std::string copy;
                    if (!bytes.empty()) {
                        try {
                            copy = KeepDamagedCopy(path, bytes, std::time(nullptr));
                        } catch (const std::exception&) {
                            // The notice says nothing of a copy; the file stays as it is
                            // until the next write.
                        }
                    }
                    event = VocabFileEvent::Damaged;
                    notice = DamageNotice(path, damage, found, s.seen.entries,
                                          static_cast<std::size_t>(vocab.EntryCount()), copy);
                }
                s.seen.stamp = now;
                merged = true;
            }
        }
        if (!merged) return false;
    }
    Tell(event, notice);
    return true;
}

bool VocabFileBehind() {
    GuardState& s = State();
    std::lock_guard lock(s.mutex);
    return s.behind;
}

void PrepareVocabWrite(const std::string& path, VocabList& vocab, bool lookForChange) {
    // A file the write will refuse to replace needs no merge and no backups either.
    if (const std::string why = WhyNotReplaceable(path); !why.empty())
        throw FileError(path, "write", why);
    if (lookForChange) MergeVocabFileIfChanged(path, vocab);
    GuardState& s = State();
    std::lock_guard lock(s.mutex);
    // The journal keeps the whole run: a later merge with a file changed elsewhere must
    // keep what this run did, written already or not.
    AddChanges(s.journal, vocab.TakeChanges());
}

VocabWrite WriteVocabFileGuarded(const std::string& path, const VocabSnapshot& entries,
                                 std::time_t now) {
    GuardState& s = State();
    Version seen, ours;
    VocabSnapshot oursEntries;
    bool runBackupDue;
    {
        std::lock_guard lock(s.mutex);
        seen = s.seen;
        ours = s.ours;
        oursEntries = s.oursEntries;
        runBackupDue = s.runBackupDue;
    }
    VocabBackupPlan plan;
    if (ours.stamp.exists)
        plan = PlanVocabBackups(path, runBackupDue, ours.entries, entries.Size(), now);
    std::string backupProblem, late;
    bool backupsKept = !plan.Any();

    // The outgoing file is the version the backups want when it is the one this program
    // read at start-up or wrote: then it becomes them, without a copy.
    const auto keepOutgoing = [&](const std::string& outgoing) {
        const int fd = ::open(outgoing.c_str(), O_RDONLY | O_CLOEXEC);
        try {
            if (plan.Any() && seen.stamp == ours.stamp) {
                KeepVocabBackupsFrom(path, outgoing, plan, now);
                backupsKept = true;
            }
        } catch (const std::exception& e) {
            backupProblem = e.what();
        }
        // A program that had the old file open may have written to it after it was
        // replaced: what it wrote is merged, and the backups are not that version.
        if (fd >= 0 && !SameVersion(fd, seen.stamp)) {
            late = ReadAll(fd);
            backupsKept = !plan.Any();
        }
        if (fd >= 0) ::close(fd);
    };
    AtomicFileWriter out(path);
    WriteEntries(out, entries);
    if (out.CommitIfUnchanged(seen.stamp, keepOutgoing) ==
        AtomicFileWriter::Outcome::TargetChanged) {
        Tell(VocabFileEvent::ChangedOutside, {});
        return VocabWrite::NotWritten;
    }
    if (!backupsKept && ours.stamp.exists) {
        // The version the run found is no file any more (changed in place, or replaced):
        // the backups are written from the entries as that version held them.
        try {
            KeepVocabBackupsWritten(
                path, [&oursEntries](AtomicFileWriter& w) { WriteEntries(w, oursEntries); }, plan,
                now);
            backupProblem.clear();
            backupsKept = true;
        } catch (const std::exception& e) {
            backupProblem = e.what();
        }
    }
    bool changedSince;
    {
        std::lock_guard lock(s.mutex);
        s.seen = {out.Written(), entries.Size()};
        s.ours = s.seen;
        s.oursEntries = entries;
        if (backupsKept) s.runBackupDue = false;
        s.behind = false;
        if (!late.empty()) s.lateOutside += late;
        changedSince = !s.lateOutside.empty() || !(StampOf(path) == s.seen.stamp);
    }
    if (!backupProblem.empty()) Tell(VocabFileEvent::BackupFailed, backupProblem);
    if (!changedSince) return VocabWrite::Written;
    Tell(VocabFileEvent::ChangedOutside, {});
    return VocabWrite::WrittenButChanged;
}

void SetVocabFileListener(std::function<void(VocabFileEvent, const std::string&)> listener) {
    GuardState& s = State();
    std::lock_guard lock(s.listenerMutex);
    s.listener = std::move(listener);
}
