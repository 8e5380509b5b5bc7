#pragma once
// Whole-file reading and atomic whole-file writing. Every failure of the file system
// becomes a FileError naming the file, what was attempted and the system's reason.
#include <cstddef>
#include <functional>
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

std::string ReadWholeFile(const std::string& path);

// A whole file in one shared buffer of exactly its size, read straight into memory that
// is neither zero-filled before nor copied after (the vocabulary keeps its entries in it).
struct FileBytes {
    std::shared_ptr<const char[]> data;
    std::size_t size = 0;
    std::string_view View() const { return {data.get(), size}; }
};
// Told the bytes read so far and the file's size, now and then while a file is read.
using ReadProgress = std::function<void(std::size_t done, std::size_t total)>;
FileBytes ReadFileBytes(const std::string& path, const ReadProgress& progress = {});

// Writes through a temporary file in the same folder, flushed to disk and renamed over
// the target, so an interrupted save leaves the previous file whole. An existing
// target keeps its permissions.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// The same, for content written piece by piece. Without Commit the target is left as
// it was and the temporary file removed.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    void Flush();
    [[noreturn]] void Fail(int err);

    std::string path_, target_, tmp_;
    int fd_ = -1;
    std::string buffer_;
};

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
