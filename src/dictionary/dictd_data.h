#pragma once
// The definitions of a dictd dictionary: a plain NAME.dict, or NAME.dict.dz, a gzip file
// whose header's extra field holds dictzip's chunk table (subfield "RA": version 1, the
// chunk length, the chunk count and each chunk's compressed size). Every chunk inflates
// on its own, so an entry is read by inflating only the chunks it lies in; the last few
// inflated chunks are kept.
//
// Every size and offset of the header is checked against the file's length before it is
// used; a broken file gives a FileError that names it and says what is wrong. Not
// thread-safe: one reader at a time.
#include "common/files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The largest entry read: far beyond any dictionary's, and a bound on what a broken
// index can make the program allocate.
inline constexpr std::uint64_t kMaxDictdEntryBytes = std::uint64_t{4} << 20;

class DictdData {
public:
    // Opens the file: dictzip when its name ends in ".dz", plain otherwise. Keeps it
    // open. Throws FileError when it cannot be read or its header is broken.
    static std::unique_ptr<DictdData> OpenFile(const std::string& path);
    // The same on bytes in memory; `path` names them in messages.
    static std::unique_ptr<DictdData> FromBytes(std::string bytes, bool dictzip, std::string path);

    virtual ~DictdData() = default;
    const std::string& Path() const { return path_; }
    // The size of the definitions, uncompressed.
    std::uint64_t Size() const { return size_; }
    // The bytes [offset, offset + length). Throws FileError when they lie past the end,
    // are longer than kMaxDictdEntryBytes or cannot be read or inflated.
    std::string Read(std::uint64_t offset, std::uint64_t length);
    // Memory held beyond the object itself (chunk table, inflated chunks).
    virtual std::size_t MemoryBytes() const = 0;
    // Frees the inflater (zlib's state and window, the chunk's compressed bytes), which a
    // run of reads keeps so that it goes on where the last read stopped. The inflated
    // chunk stays cached. For between lookups, so an idle dictionary keeps little.
    virtual void FreeInflater() {}

protected:
    explicit DictdData(std::string path) : path_(std::move(path)) {}
    [[noreturn]] void Fail(const std::string& reason) const;
    // Appends [offset, offset + length), already checked against Size().
    virtual void ReadChecked(std::uint64_t offset, std::uint64_t length, std::string& out) = 0;

    std::string path_;
    std::uint64_t size_ = 0;
};
