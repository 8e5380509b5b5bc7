#pragma once
// Whole-file reading and atomic whole-file writing. Every failure of the file system
// becomes a FileError naming the file, what was attempted and the system's reason.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class FileError : public std::runtime_error {
public:
    FileError(std::string path, std::string operation, std::string reason);
    const std::string& path() const { return path_; }
    const std::string& operation() const { return operation_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_, operation_, reason_;
};

// True when a regular file (not a directory) of that name exists.
bool FileExists(const std::string& path);
// True when anything stands under that name: a file, a folder, a FIFO, a device...
bool PathExists(const std::string& path);

// The largest file read whole. A larger one is refused before anything is read, so a
// huge file never fills the memory.
inline constexpr std::uint64_t kMaxReadSize = std::uint64_t{1} << 30;

// Reads a regular file whole. Its type is checked before it is opened, and it is
// opened without blocking, so a FIFO, a device or a folder in its place is refused at
// once with a FileError that says what stands there; so is a file over kMaxReadSize.
std::string ReadWholeFile(const std::string& path);

// Why a save must not replace what stands at the path: a folder, FIFO, device or
// socket, or a file marked read-only (no write permission for anyone). Empty when a save may
// replace it, which includes nothing being there at all.
std::string WhyNotReplaceable(const std::string& path);

// What identifies one version of a file: a save by anyone changes at least one field.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

// The run's backup of a file is the file's name followed by this.
inline constexpr std::string_view kRunBackupSuffix = ".bak";
// Keeps the file as it is now in path + ".bak" (atomically, copied by the system without
// passing through memory), the first time this is asked for that path in this run;
// later calls do nothing. A missing file keeps none. Throws FileError when the backup
// cannot be kept (the next call tries again).
void KeepRunBackup(const std::string& path);
// The same where a backup that cannot be kept must not stop the save that follows.
void TryKeepRunBackup(const std::string& path) noexcept;
// Test-only: the next KeepRunBackup of every path keeps a backup again.
void ResetRunBackupsForTesting();

// Copies a file atomically (as WriteFileAtomic writes), its bytes moved by the system
// (copy_file_range) rather than read into memory.
void CopyFileAtomic(const std::string& from, const std::string& to);

// A whole file in one shared buffer of exactly its size, read straight into memory that
// is neither zero-filled before nor copied after (the vocabulary keeps its entries in it).
// The same checks as ReadWholeFile.
struct FileBytes {
    std::shared_ptr<const char[]> data;
    std::size_t size = 0;
    std::string_view View() const { return {data.get(), size}; }
};
// Told the bytes read so far and the file's size, now and then while a file is read.
using ReadProgress = std::function<void(std::size_t done, std::size_t total)>;
FileBytes ReadFileBytes(const std::string& path, const ReadProgress& progress = {});

// The mark of this program's temporary files: the target's name, this mark and six
// letters or digits ("default.tdv.tarvenor-tmp-Ab12Cd"). Only names with the mark are
// ever removed as left over; a user's "story.txt.backup" is the user's.
inline constexpr std::string_view kTempMark = ".tarvenor-tmp-";

// Reads a regular file piece by piece, with the same checks as ReadWholeFile: for a
// file whose content is taken in as it is read, never held whole.
class FileReader {
public:
    explicit FileReader(const std::string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    // The next piece (valid until the next call); empty at the end.
    std::string_view Next();
    std::size_t Size() const { return size_; } // when it was opened

private:
    std::string path_;
    int fd_ = -1;
    std::size_t size_ = 0;
    std::vector<char> buffer_;
};

// Writes through a temporary file in the same folder, flushed to disk and renamed over
// the target, so an interrupted save leaves the previous file whole. An existing
// target keeps its permissions. A target that must not be replaced (WhyNotReplaceable)
// is refused with a FileError before anything is written. Returns the stamp of the
// file written (taken before it replaced the target, so a change made right after by
// another program is never mistaken for this write).
//
// The temporary file carries kTempMark and is locked while it is written;
// RemoveStaleTempFiles removes those no writer holds.
FileStamp WriteFileAtomic(const std::string& path, std::string_view bytes);

// The same, for content written piece by piece. Without a commit the target is left as
// it was and the temporary file removed.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Small pieces are gathered into large writes; a large piece is written as it is.
    void Write(std::string_view bytes);
    // Adds the whole content of a file, moved by the system (copy_file_range).
    void WriteContentOf(const std::string& source);
    void Commit();

    // Replaces the target only while it still is the version `expected` (nothing there
    // when !expected.exists): a save never replaces a version it has not seen. When the
    // target changed, nothing is replaced, the temporary file goes and TargetChanged is
    // returned. The check holds right up to the replacement: the new file and the old
    // one trade places in one step (RENAME_EXCHANGE), and an old one found changed in
    // that instant is put back.
    //
    // Once replaced, the outgoing file is handed to keepOutgoing under a temporary name,
    // so it can become a backup (by a rename or a hard link, without a copy); whatever is
    // left under that name afterwards is removed.
    enum class Outcome { Replaced, TargetChanged };
    using KeepOutgoing = std::function<void(const std::string& outgoing)>;
    Outcome CommitIfUnchanged(const FileStamp& expected, const KeepOutgoing& keepOutgoing = {});

    // The file written, once committed.
    const FileStamp& Written() const { return written_; }

private:
    void Flush();
    void WriteOut(std::string_view bytes);
    void StartEarlySync();
    // Flushes, syncs and closes the temporary file and takes its stamp.
    void Finish();
    [[noreturn]] void Fail(int err);
    [[noreturn]] void FailReplacing(int err);
    void SyncFolder() const;

    std::string path_, target_, tmp_;
    int fd_ = -1;
    std::string buffer_;
    std::uint64_t bytesWritten_ = 0, bytesStarted_ = 0; // for the early writeback
    std::future<int> earlySync_;                        // its errno, 0 when it succeeded
    FileStamp written_;
};

// Test-only: called on the saving thread right before a save replaces its target, so a
// test can change the file from outside at that very moment.
void SetBeforeReplaceHookForTesting(std::function<void(const std::string& target)> hook);
// Test-only: saves act as on a file system without RENAME_EXCHANGE (some network and
// FUSE file systems) while this is false.
void SetRenameExchangeForTesting(bool available);

// Removes the temporary files of interrupted saves of the given files (full names):
// those of the target's pattern that no running writer holds locked. Returns how many.
int RemoveStaleTempFiles(const std::vector<std::string>& targets);
// The same in one folder, for every target name that isOurs accepts.
int RemoveStaleTempFilesIn(const std::string& folder,
                           const std::function<bool(std::string_view target)>& isOurs);

// Creates an empty file when none exists; an existing file is left untouched.
void CreateEmptyFileIfMissing(const std::string& path);

// The first CR or LF in [from, end), or end. Looks at eight bytes at a time.
const char* FindLineEnd(const char* from, const char* end);

// Splits at CR LF, lone LF or lone CR. A line end at the very end adds no empty line,
// and empty content gives no lines.
std::vector<std::string_view> SplitLines(std::string_view bytes);

// The content without one line end (CR LF, LF or CR) at its very end: a text file's
// final line end adds no empty line.
std::string_view WithoutFinalLineEnd(std::string_view bytes);

// The lines joined by CR LF, with no line break after the last one.
std::string JoinLines(const std::vector<std::string>& lines);
