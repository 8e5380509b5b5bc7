#include "common/files.h"

#include "common/big_buffer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// Thread-safe, unlike strerror: files are written on a worker thread too.
std::string OsReason(int err) { return std::generic_category().message(err); }

// The file a save really replaces: a symbolic link is followed, so the link stays.
std::string ResolveTarget(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec) return resolved.string();
    }
    return path;
}

struct Fd {
    int fd = -1;
    Fd() = default;
    Fd(Fd&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Fd& operator=(Fd&&) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Holds a large file open across the step that takes its last name away, and lets go of
// it on a thread of its own: the file system frees a file's blocks when the last of its
// names and users goes, and for tens of MB that takes tens of ms nobody needs to wait
// for. Should the program end first, the system lets go of it as it ends.
class ReleasedLater {
public:
    explicit ReleasedLater(const std::string& path) {
        constexpr off_t kLarge = off_t{8} << 20;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= kLarge)
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    ~ReleasedLater() {
        if (fd_ >= 0) std::thread([fd = fd_] { ::close(fd); }).detach();
    }
    ReleasedLater(const ReleasedLater&) = delete;
    ReleasedLater& operator=(const ReleasedLater&) = delete;

private:
    int fd_ = -1;
};

// What stands at a path instead of a regular file; empty for a regular file.
std::string NotAFileReason(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a FIFO (named pipe), not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
    if (S_ISSOCK(mode)) return "it is a socket, not a file";
    return "it is not a regular file";
}

constexpr const char* kTooLarge = "it is larger than 1 GiB";

// Throws when the file is no regular file or too large to read whole.
void CheckReadable(const std::string& path, const struct stat& st) {
    if (const std::string why = NotAFileReason(st.st_mode); !why.empty())
        throw FileError(path, "read", why);
    if (static_cast<std::uint64_t>(st.st_size) > kMaxReadSize)
        throw FileError(path, "read", kTooLarge);
}

constexpr std::size_t kTempRandomLength = 6;
constexpr std::size_t kMaxNameLength = 255; // NAME_MAX of the usual file systems

bool IsTempRandomChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string TempNameFor(const std::string& target) {
    static std::atomic<std::uint64_t> serial{0};
    // splitmix64 of the process, the time and a counter: names differ between threads
    // and between copies of the program; O_EXCL settles the rare clash.
    std::uint64_t x =
        (static_cast<std::uint64_t>(::getpid()) << 32) ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (serial.fetch_add(1) * 0x9E3779B97F4A7C15u);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    x ^= x >> 31;
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // A very long name is shortened so the mark still fits in a name.
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t room = kMaxNameLength - kTempMark.size() - kTempRandomLength;
    std::string name = target.substr(0, nameStart + std::min(target.size() - nameStart, room));
    name += kTempMark;
    for (std::size_t i = 0; i < kTempRandomLength; ++i, x /= kAlphabet.size())
        name += kAlphabet[x % kAlphabet.size()];
    return name;
}

// The target's name when `name` is one of this program's temporary names, else nothing.
std::optional<std::string_view> TempTargetOf(std::string_view name) {
    if (name.size() < kTempMark.size() + kTempRandomLength + 1) return std::nullopt;
    const std::size_t mark = name.size() - kTempRandomLength - kTempMark.size();
    if (name.substr(mark, kTempMark.size()) != kTempMark) return std::nullopt;
    for (char c : name.substr(mark + kTempMark.size()))
        if (!IsTempRandomChar(c)) return std::nullopt;
    return name.substr(0, mark);
}

// A rename flag the file system does not offer (RENAME_EXCHANGE, RENAME_NOREPLACE).
bool Unsupported(int err) { return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP; }

int RenameWith(const std::string& from, const std::string& to, unsigned flags) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
}

} // namespace

FileError::FileError(std::string path, std::string operation, std::string reason)
    : std::runtime_error("Cannot " + operation + " \"" + path + "\": " + reason),
      path_(std::move(path)), operation_(std::move(operation)), reason_(std::move(reason)) {}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

namespace {

struct OpenedFile {
    Fd f;
    std::size_t size = 0; // at opening
};

OpenedFile OpenForReading(const std::string& path) {
    // The type first: opening a FIFO waits for a writer, and a device may never end.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw FileError(path, "read", OsReason(errno));
    CheckReadable(path, st);
    OpenedFile file;
    file.f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.f.fd < 0) throw FileError(path, "read", OsReason(errno));
    if (::fstat(file.f.fd, &st) != 0) throw FileError(path, "read", OsReason(errno));
    CheckReadable(path, st); // what was opened may not be what was checked
    file.size = static_cast<std::size_t>(st.st_size);
    return file;
}

// Reads up to size bytes into buffer; fewer when the file shrank meanwhile.
std::size_t ReadInto(const OpenedFile& file, const std::string& path, char* buffer,
                     std::size_t size, const ReadProgress& progress) {
    constexpr std::size_t kPiece = std::size_t{8} << 20; // progress between pieces
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(file.f.fd, buffer + got, std::min(size - got, kPiece));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(path, "read", OsReason(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (progress) progress(got, size);
    }
    return got;
}

// What the file holds beyond the size it had at opening (it grew meanwhile); usually
// nothing, found with one small read instead of a larger buffer.
std::string ReadRest(const OpenedFile& file, const std::string& path) {
    std::string rest;
    char piece[65536];
    for (;;) {
        const ssize_t n = ::read(file.f.fd, piece, sizeof piece);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(path, "read", OsReason(errno));
        }
        if (n == 0) return rest;
        rest.append(piece, static_cast<std::size_t>(n));
        if (file.size + rest.size() > kMaxReadSize) throw FileError(path, "read", kTooLarge);
    }
}

} // namespace

std::string ReadWholeFile(const std::string& path) {
    const OpenedFile file = OpenForReading(path);
    std::string data(file.size, '\0');
    data.resize(ReadInto(file, path, data.data(), data.size(), {}));
    if (data.size() == file.size) data += ReadRest(file, path);
    return data;
}

FileBytes ReadFileBytes(const std::string& path, const ReadProgress& progress) {
    const OpenedFile file = OpenForReading(path);
    std::shared_ptr<char[]> buffer = MakeBigBuffer(file.size);
    std::size_t size = ReadInto(file, path, buffer.get(), file.size, progress);
    if (size == file.size) {
        if (const std::string rest = ReadRest(file, path); !rest.empty()) {
            auto grown = std::make_shared_for_overwrite<char[]>(size + rest.size());
            std::copy_n(buffer.get(), size, grown.get());
            std::copy(rest.begin(), rest.end(), grown.get() + size);
            buffer = std::move(grown);
            size += rest.size();
        }
    }
    return {std::move(buffer), size};
}

FileReader::FileReader(const std::string& path) : path_(path) {
    OpenedFile file = OpenForReading(path);
    fd_ = std::exchange(file.f.fd, -1);
    size_ = file.size;
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::string_view FileReader::Next() {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    buffer_.resize(kPiece);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n >= 0) return {buffer_.data(), static_cast<std::size_t>(n)};
        if (errno != EINTR) throw FileError(path_, "read", OsReason(errno));
    }
}

std::string WhyNotReplaceable(const std::string& path) {
    const std::string target = ResolveTarget(path);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) return {}; // nothing there: a save creates it
    if (std::string why = NotAFileReason(st.st_mode); !why.empty()) return why;
    // Marked read-only (no write permission for anyone): the owner's "do not change",
    // which a rename into the folder would otherwise ignore.
    if ((st.st_mode & 0222) == 0) return "it is read-only, so it is not replaced";
    return {};
}

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true,
            static_cast<std::uint64_t>(st.st_dev),
            static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

namespace {
std::mutex gRunBackupsMutex;
std::set<std::string> gRunBackups; // paths whose backup this run already kept
} // namespace

void KeepRunBackup(const std::string& path) {
    {
        std::lock_guard lock(gRunBackupsMutex);
        if (!gRunBackups.insert(path).second) return;
    }
    if (!FileExists(path)) return;
    try {
        CopyFileAtomic(path, path + std::string(kRunBackupSuffix));
    } catch (...) {
        std::lock_guard lock(gRunBackupsMutex);
        gRunBackups.erase(path); // tried again at the next save
        throw;
    }
}

void TryKeepRunBackup(const std::string& path) noexcept {
    try {
        KeepRunBackup(path);
    } catch (...) {
    }
}

void ResetRunBackupsForTesting() {
    std::lock_guard lock(gRunBackupsMutex);
    gRunBackups.clear();
}

void CopyFileAtomic(const std::string& from, const std::string& to) {
    AtomicFileWriter out(to);
    out.WriteContentOf(from);
    out.Commit();
}

AtomicFileWriter::AtomicFileWriter(std::string path)
    : path_(std::move(path)), target_(ResolveTarget(path_)) {
    if (const std::string why = WhyNotReplaceable(target_); !why.empty())
        throw FileError(path_, "write", why);
    // Created with the permissions of a new file: the system takes the umask off (the
    // umask is never changed to be read, which would race with files created on other
    // threads). An existing target's permissions are copied below.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        tmp_ = TempNameFor(target_);
        fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100))
            throw FileError(path_, "write", OsReason(errno));
    }
    // Held until the file is renamed or removed, and dropped by the system when the
    // process dies: a temporary file nobody holds is left over from an interrupted save.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && ::fchmod(fd_, st.st_mode & 07777) != 0) Fail(errno);
    buffer_.reserve(1 << 20);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!tmp_.empty()) ::unlink(tmp_.c_str());
}

void AtomicFileWriter::Fail(int err) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(tmp_.c_str());
    tmp_.clear();
    throw FileError(path_, "write", OsReason(err));
}

void AtomicFileWriter::Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > buffer_.capacity()) Flush();
    if (bytes.size() >= buffer_.capacity())
        WriteOut(bytes); // a large piece goes out as it is, without a copy
    else
        buffer_.append(bytes);
}

void AtomicFileWriter::WriteOut(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
        bytesWritten_ += static_cast<std::uint64_t>(n);
    }
    // A large file's pages start for the disk while the rest is being written, so the
    // fsync at the end waits for a little, not for the whole file. Only a hint: its
    // failure is the fsync's to report.
    constexpr std::uint64_t kWritebackStep = 8u << 20;
    if (bytesWritten_ - bytesStarted_ >= kWritebackStep) {
        ::sync_file_range(fd_, static_cast<off_t>(bytesStarted_),
                          static_cast<off_t>(bytesWritten_ - bytesStarted_), SYNC_FILE_RANGE_WRITE);
        bytesStarted_ = bytesWritten_;
        StartEarlySync();
    }
}

// What is written so far is made durable on a thread of its own, through a descriptor of
// its own: the file system records where a large file's blocks went as it goes, and the
// sync at the end waits for the last part only (for 44 MB, 3 ms instead of 30). A sync
// still running is left to finish; one that failed fails the save.
void AtomicFileWriter::StartEarlySync() {
    if (earlySync_.valid()) {
        if (earlySync_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        if (const int err = earlySync_.get(); err != 0) Fail(err);
    }
    // Only a head start: without a descriptor or a thread, the sync at the end does it all.
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return;
    try {
        earlySync_ = std::async(std::launch::async, [fd] {
            const int err = ::fdatasync(fd) == 0 ? 0 : errno;
            ::close(fd);
            return err;
        });
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

void AtomicFileWriter::Flush() {
    WriteOut(buffer_);
    buffer_.clear();
}

void AtomicFileWriter::WriteContentOf(const std::string& source) {
    Flush();
    const OpenedFile in = OpenForReading(source);
    // The system moves the bytes (sharing them where the file system can); where it
    // cannot, they go through a small buffer.
    for (;;) {
        const ssize_t n =
            ::copy_file_range(in.f.fd, nullptr, fd_, nullptr, std::size_t{1} << 30, 0);
        if (n > 0) {
            bytesWritten_ += static_cast<std::uint64_t>(n); // where later writes start
            continue;
        }
        if (n == 0) return;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            Fail(errno);
        break;
    }
    char piece[65536];
    for (;;) {
        const ssize_t n = ::read(in.f.fd, piece, sizeof piece);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(source, "read", OsReason(errno)); // the temporary file goes
        }
        if (n == 0) return;
        WriteOut({piece, static_cast<std::size_t>(n)});
    }
}

void AtomicFileWriter::Finish() {
    Flush();
    // An error the early sync met is reported to it alone, not to the sync below.
    if (earlySync_.valid())
        if (const int err = earlySync_.get(); err != 0) Fail(err);
    if (::fsync(fd_) != 0) Fail(errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) Fail(errno);
    written_ = {true,
                static_cast<std::uint64_t>(st.st_dev),
                static_cast<std::uint64_t>(st.st_ino),
                static_cast<std::uint64_t>(st.st_size),
                static_cast<std::int64_t>(st.st_mtim.tv_sec),
                static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) Fail(errno);
}

void AtomicFileWriter::FailReplacing(int err) {
    ::unlink(tmp_.c_str());
    tmp_.clear();
    throw FileError(path_, "write", OsReason(err));
}

void AtomicFileWriter::SyncFolder() const {
    // Makes the rename itself durable.
    const std::string dir = std::filesystem::path(target_).parent_path().string();
    Fd d;
    d.fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d.fd >= 0) ::fsync(d.fd);
}

namespace {
std::function<void(const std::string&)> gBeforeReplaceHook;
std::atomic<bool> gRenameExchange{true};

int Exchange(const std::string& a, const std::string& b) {
    if (gRenameExchange) return RenameWith(a, b, RENAME_EXCHANGE);
    errno = EINVAL;
    return -1;
}
} // namespace

void SetBeforeReplaceHookForTesting(std::function<void(const std::string&)> hook) {
    gBeforeReplaceHook = std::move(hook);
}

void SetRenameExchangeForTesting(bool available) { gRenameExchange = available; }

void AtomicFileWriter::Commit() {
    Finish();
    if (gBeforeReplaceHook) gBeforeReplaceHook(target_);
    const ReleasedLater replaced(target_);
    if (::rename(tmp_.c_str(), target_.c_str()) != 0) FailReplacing(errno);
    tmp_.clear();
    SyncFolder();
}

AtomicFileWriter::Outcome AtomicFileWriter::CommitIfUnchanged(const FileStamp& expected,
                                                              const KeepOutgoing& keepOutgoing) {
    Finish();
    if (gBeforeReplaceHook) gBeforeReplaceHook(target_);
    const auto changed = [this] {
        ::unlink(tmp_.c_str());
        tmp_.clear();
        return Outcome::TargetChanged;
    };
    if (!(StampOf(target_) == expected)) return changed();
    const std::string fresh = std::exchange(tmp_, {});
    std::string outgoing;
    if (!expected.exists) {
        // Nothing to replace: a file that appears meanwhile is another program's.
        if (RenameWith(fresh, target_, RENAME_NOREPLACE) != 0) {
            tmp_ = fresh;
            if (errno == EEXIST) return changed();
            if (!Unsupported(errno) || ::rename(fresh.c_str(), target_.c_str()) != 0)
                FailReplacing(errno);
            tmp_.clear();
        }
    } else if (Exchange(fresh, target_) == 0) {
        outgoing = fresh; // the old file now stands under the temporary name
        if (!(StampOf(outgoing) == expected)) {
            // Changed in the very instant before: the other program's file goes back.
            tmp_ = fresh;
            if (Exchange(fresh, target_) != 0) FailReplacing(errno);
            return changed();
        }
    } else {
        tmp_ = fresh;
        if (!Unsupported(errno)) FailReplacing(errno);
        // No exchange on this file system: the old file is set aside first, by a hard
        // link, or by a copy where there are none (and only when it is wanted).
        outgoing = TempNameFor(target_);
        if (::link(target_.c_str(), outgoing.c_str()) != 0) {
            if (keepOutgoing) {
                CopyFileAtomic(target_, outgoing);
            } else {
                outgoing.clear();
            }
        }
        if (!outgoing.empty() && !(StampOf(target_) == expected)) {
            ::unlink(outgoing.c_str());
            return changed();
        }
        if (::rename(fresh.c_str(), target_.c_str()) != 0) {
            const int err = errno;
            if (!outgoing.empty()) ::unlink(outgoing.c_str());
            FailReplacing(err);
        }
        tmp_.clear();
    }
    SyncFolder();
    if (!outgoing.empty()) {
        const ReleasedLater replaced(outgoing);
        struct Remove {
            const std::string& name;
            ~Remove() { ::unlink(name.c_str()); } // whatever keepOutgoing left
        } remove{outgoing};
        if (keepOutgoing) keepOutgoing(outgoing);
    }
    return Outcome::Replaced;
}

FileStamp WriteFileAtomic(const std::string& path, std::string_view bytes) {
    AtomicFileWriter out(path);
    out.Write(bytes);
    out.Commit();
    return out.Written();
}

int RemoveStaleTempFilesIn(const std::string& folder,
                           const std::function<bool(std::string_view target)>& isOurs) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const std::optional<std::string_view> target = TempTargetOf(name);
        std::error_code typeEc;
        if (!target || !isOurs(*target) || entry.is_symlink(typeEc) ||
            !entry.is_regular_file(typeEc))
            continue;
        Fd f;
        f.fd = ::open(entry.path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (f.fd < 0 || ::flock(f.fd, LOCK_EX | LOCK_NB) != 0) continue; // a writer holds it
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

int RemoveStaleTempFiles(const std::vector<std::string>& targets) {
    std::map<std::string, std::set<std::string, std::less<>>> byFolder;
    for (const std::string& target : targets) {
        const std::filesystem::path t(target);
        byFolder[t.parent_path().string()].insert(t.filename().string());
    }
    int removed = 0;
    for (const auto& folder : byFolder) {
        const auto& names = folder.second;
        removed +=
            RemoveStaleTempFilesIn(folder.first.empty() ? "." : folder.first,
                                   [&names](std::string_view n) { return names.contains(n); });
    }
    return removed;
}

void CreateEmptyFileIfMissing(const std::string& path) {
    if (FileExists(path)) return;
    Fd f;
    f.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // EEXIST is fine only when a file appeared meanwhile: a folder or a dangling link in
    // the way leaves no file to use.
    if (f.fd < 0) {
        const int err = errno;
        if (err != EEXIST || !FileExists(path)) throw FileError(path, "create", OsReason(err));
    }
}

const char* FindLineEnd(const char* from, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        // A byte equal to CR or LF becomes a zero byte after the xor; the lowest high bit
        // of (x - 0x01..) & ~x marks the first zero byte exactly.
        constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
        constexpr std::uint64_t crs = ones * '\r', lfs = ones * '\n';
        for (; end - from >= 8; from += 8) {
            std::uint64_t v;
            std::memcpy(&v, from, 8);
            const std::uint64_t a = v ^ crs, b = v ^ lfs;
            const std::uint64_t hit = (((a - ones) & ~a) | ((b - ones) & ~b)) & highs;
            if (hit != 0) return from + std::countr_zero(hit) / 8;
        }
    }
    while (from < end && *from != '\r' && *from != '\n') ++from;
    return from;
}

std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* q = FindLineEnd(p, end);
        lines.emplace_back(p, static_cast<std::size_t>(q - p));
        if (q == end) break;
        p = q + ((*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1);
    }
    return lines;
}

std::string_view WithoutFinalLineEnd(std::string_view bytes) {
    if (bytes.ends_with("\r\n"))
        bytes.remove_suffix(2);
    else if (bytes.ends_with('\n') || bytes.ends_with('\r'))
        bytes.remove_suffix(1);
    return bytes;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    std::size_t total = 0;
    for (const auto& l : lines) total += l.size() + 2;
    out.reserve(total);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += "\r\n";
        out += lines[i];
    }
    return out;
}
