#include "common/files.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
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

} // namespace

FileError::FileError(std::string path, std::string operation, std::string reason)
    : std::runtime_error("Cannot " + operation + " \"" + path + "\": " + reason),
      path_(std::move(path)), operation_(std::move(operation)), reason_(std::move(reason)) {}

bool FileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

struct OpenedFile {
    Fd f;
    std::size_t size = 0; // at opening
};

OpenedFile OpenForReading(const std::string& path) {
    OpenedFile file;
    file.f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file.f.fd < 0) throw FileError(path, "read", OsReason(errno));
    struct stat st{};
    if (::fstat(file.f.fd, &st) != 0) throw FileError(path, "read", OsReason(errno));
    if (S_ISDIR(st.st_mode)) throw FileError(path, "read", OsReason(EISDIR));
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
    auto buffer = std::make_shared_for_overwrite<char[]>(std::max<std::size_t>(file.size, 1));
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

AtomicFileWriter::AtomicFileWriter(std::string path)
    : path_(std::move(path)), target_(ResolveTarget(path_)) {
    // Created with the permissions of a new file (the system takes the umask off; it is
    // never changed to be read, which would race with files created on other threads).
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; fd_ < 0; ++attempt) {
        tmp_ = target_ + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
        fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt == 100)) throw FileError(path_, "write", OsReason(errno));
    }
    struct stat st{};
    if (::stat(target_.c_str(), &st) == 0 && ::fchmod(fd_, st.st_mode & 07777) != 0) Fail(errno);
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
