#pragma once
// A dictd index (NAME.index): one line per entry, "headword TAB offset TAB length"
// (offset and length in dictd's base64; a fourth column, the headword as written, is
// allowed), held compactly for lookups: the keys sorted in one block of text, and per
// entry where its key starts and where its definition lies.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Where an entry's definition lies in the data, uncompressed.
struct DictdLocation {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

class DictdIndex {
public:
    // Parses the index. Each headword is keyed by the program's lower-casing of its
    // Windows-1252 form, in dictd's search form unless `allCharacters` (see
    // dictionary_keys.h); a headword Windows-1252 cannot hold is left out. Throws
    // FileError naming `path` and the line at fault: a line without its three columns,
    // a number that is not dictd's base64, an entry past `dataSize`.
    static DictdIndex Parse(std::string_view bytes, const std::string& path, std::uint64_t dataSize,
                            bool allCharacters);
    // True when the index holds an entry that says the dictionary keeps every character
    // of its headwords ("00-database-allchars").
    static bool SaysAllCharacters(std::string_view bytes);

    std::size_t Size() const { return locations_.size(); }
    std::string_view KeyAt(std::size_t id) const {
        return std::string_view(keys_).substr(keyStarts_[id], keyStarts_[id + 1] - keyStarts_[id]);
    }
    DictdLocation LocationAt(std::size_t id) const { return locations_[id]; }
    // The ids [first, last) of the entries whose key is `key`, in file order.
    std::pair<std::size_t, std::size_t> Find(std::string_view key) const;
    std::size_t MemoryBytes() const;
    // Drops the keys, for a dictionary read only in reverse: the locations stay, Find
    // finds nothing any more.
    void ForgetKeys();

private:
    DictdIndex SortedByKey() &&;

    std::string keys_;                     // every key, in key order
    std::vector<std::uint32_t> keyStarts_; // per entry, and the end of the last
    std::vector<DictdLocation> locations_; // per entry
};
