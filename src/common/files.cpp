#include "common/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string OsReason(int err) { return std::strerror(err); }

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
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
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

// Throws when the file is no regular file or too large to read whole.
void CheckReadable(const std::string& path, const struct stat& st) {
    if (const std::string why = NotAFileReason(st.st_mode); !why.empty())
        throw FileError(path, "read", why);
    if (static_cast<std::uint64_t>(st.st_size) > kMaxReadSize)
        throw FileError(path, "read", "it is larger than 1 GiB");
}

constexpr std::size_t kTempRandomLength = 6; // the characters mkstemp puts for "XXXXXX"

} // namespace

FileError::FileError(std::string path, std::string operation, std::string reason)
    : std::runtime_error("Cannot " + operation + " \"" + path + "\": " + reason),
      path_(std::move(path)), operation_(std::move(operation)), reason_(std::move(reason)) {}

bool FileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string ReadWholeFile(const std::string& path) {
    // The type first: opening a FIFO waits for a writer, and a device may never end.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) throw FileError(path, "read", OsReason(errno));
    CheckReadable(path, st);
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (f.fd < 0) throw FileError(path, "read", OsReason(errno));
    if (::fstat(f.fd, &st) != 0) throw FileError(path, "read", OsReason(errno));
    CheckReadable(path, st); // what was opened may not be what was checked
    std::string data;
    data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == data.size()) { // the file grew meanwhile
            if (got >= kMaxReadSize) throw FileError(path, "read", "it is larger than 1 GiB");
            data.resize(data.size() + 65536);
        }
        ssize_t n = ::read(f.fd, data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(path, "read", OsReason(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    return data;
}

std::string WhyNotReplaceable(const std::string& path) {
    const std::string target = ResolveTarget(path);
    struct stat st{};
    if (::stat(target.c_str(), &st) != 0) return {}; // nothing there: a save creates it
    if (std::string why = NotAFileReason(st.st_mode); !why.empty()) return why;
    // Marked read-only (no write permission for anyone): the owner's "do not change",
    // which a rename into the folder would otherwise ignore.
    if ((st.st_mode & 0222) == 0) return "it is read-only, so it is not replaced";
    return {};
}

FileStamp StampOf(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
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
        WriteFileAtomic(path + ".bak", ReadWholeFile(path));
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

AtomicFileWriter::AtomicFileWriter(std::string path)
    : path_(std::move(path)), target_(ResolveTarget(path_)), tmp_(target_ + ".XXXXXX") {
    if (const std::string why = WhyNotReplaceable(target_); !why.empty())
        throw FileError(path_, "write", why);
    fd_ = ::mkstemp(tmp_.data());
    if (fd_ < 0) throw FileError(path_, "write", OsReason(errno));
    // Held until the file is renamed or removed, and dropped by the system when the
    // process dies: a temporary file nobody holds is left over from an interrupted save.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    struct stat st{};
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) Fail(errno);
    buffer_.reserve(1 << 20);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(tmp_.c_str());
    }
}

void AtomicFileWriter::Fail(int err) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(tmp_.c_str());
    throw FileError(path_, "write", OsReason(err));
}

void AtomicFileWriter::Write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > buffer_.capacity()) Flush();
    if (bytes.size() >= buffer_.capacity()) {
        buffer_ = bytes; // a large piece goes out at once
        Flush();
    } else {
        buffer_.append(bytes);
    }
}

void AtomicFileWriter::Flush() {
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void AtomicFileWriter::Commit() {
    Flush();
    if (::fsync(fd_) != 0) Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        ::unlink(tmp_.c_str());
        throw FileError(path_, "write", OsReason(errno));
    }
    if (::rename(tmp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp_.c_str());
        throw FileError(path_, "write", OsReason(err));
    }
    // Make the rename itself durable.
    const std::string dir = std::filesystem::path(target_).parent_path().string();
    Fd d;
    d.fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d.fd >= 0) ::fsync(d.fd);
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
    AtomicFileWriter out(path);
    out.Write(bytes);
    out.Commit();
}

int RemoveStaleTempFilesIn(const std::string& folder,
                           const std::function<bool(std::string_view target)>& isOurs) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= kTempRandomLength + 1) continue;
        const std::size_t dot = name.size() - kTempRandomLength - 1;
        bool mkstempLike = name[dot] == '.';
        for (std::size_t i = dot + 1; i < name.size(); ++i) {
            const char c = name[i];
            mkstempLike = mkstempLike && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                          (c >= '0' && c <= '9'));
        }
        std::error_code typeEc;
        if (!mkstempLike || !isOurs(std::string_view(name).substr(0, dot)) ||
            entry.is_symlink(typeEc) || !entry.is_regular_file(typeEc))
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
        removed += RemoveStaleTempFilesIn(folder.first.empty() ? "." : folder.first,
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

std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0, i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(bytes.substr(start, i - start));
            i += (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) lines.push_back(bytes.substr(start));
    return lines;
}

std::string_view WithoutFinalLineEnd(std::string_view bytes) {
    if (bytes.ends_with("\r\n")) bytes.remove_suffix(2);
    else if (bytes.ends_with('\n') || bytes.ends_with('\r')) bytes.remove_suffix(1);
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
