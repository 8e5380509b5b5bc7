#include "dictionary/dictd_index.h"

#include "common/files.h"
#include "dictionary/dictd_number.h"
#include "dictionary/dictionary_keys.h"

#include <algorithm>
#include <numeric>

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s.substr(0, 60)) + "\""; }

} // namespace

bool DictdIndex::SaysAllCharacters(std::string_view bytes) {
    for (std::string_view name : {"00-database-allchars\t", "00databaseallchars\t"}) {
        const std::size_t at = bytes.find(name);
        if (at != std::string_view::npos && (at == 0 || bytes[at - 1] == '\n')) return true;
    }
    return false;
}

DictdIndex DictdIndex::Parse(std::string_view bytes, const std::string& path,
                             std::uint64_t dataSize, bool allCharacters) {
    // The final arrays are reserved from a first count, and filled in file order, which
    // is key order in dictd's own files; only an index in another order is copied once
    // more, sorted. So loading keeps about what the index needs, and no more.
    std::size_t lineCount = 0, headwordBytes = 0;
    for (std::size_t pos = 0; pos < bytes.size(); ++lineCount) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        headwordBytes += std::min(bytes.find('\t', pos), end) - pos;
        pos = end + 1;
    }
    DictdIndex index;
    index.keys_.reserve(headwordBytes);
    index.keyStarts_.reserve(lineCount + 1);
    index.locations_.reserve(lineCount);

    std::size_t lineNumber = 0;
    auto fail = [&](const std::string& reason) {
        throw FileError(path, "read", "line " + std::to_string(lineNumber) + ": " + reason);
    };
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;

        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) fail("it is not \"headword TAB offset TAB length\"");
        const std::size_t tab3 = line.find('\t', tab2 + 1);
        const std::string_view headword = line.substr(0, tab1);
        const std::string_view offsetDigits = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const std::string_view lengthDigits =
            line.substr(tab2 + 1, tab3 == std::string_view::npos ? tab3 : tab3 - tab2 - 1);
        const auto offset = DecodeDictdNumber(offsetDigits);
        if (!offset) fail("the offset " + Quoted(offsetDigits) + " is not a dictd number");
        const auto length = DecodeDictdNumber(lengthDigits);
        if (!length) fail("the length " + Quoted(lengthDigits) + " is not a dictd number");
        if (*offset > dataSize || *length > dataSize - *offset)
            fail("the entry " + Quoted(headword) + " (byte " + std::to_string(*offset) + ", " +
                 std::to_string(*length) + " bytes) lies past the end of the definitions (" +
                 std::to_string(dataSize) + " bytes)");

        const auto cp1252 = Cp1252FromUtf8(headword);
        if (!cp1252) continue; // not reachable from the program's words
        const std::string key =
            allCharacters ? DictionaryKey(*cp1252) : DictdSearchForm(DictionaryKey(*cp1252));
        if (key.empty()) continue; // nor is a headword of punctuation alone
        index.keyStarts_.push_back(static_cast<std::uint32_t>(index.keys_.size()));
        index.keys_ += key;
        index.locations_.push_back(
            {static_cast<std::uint32_t>(*offset), static_cast<std::uint32_t>(*length)});
    }
    index.keyStarts_.push_back(static_cast<std::uint32_t>(index.keys_.size()));
    return std::move(index).SortedByKey();
}

DictdIndex DictdIndex::SortedByKey() && {
    std::vector<std::uint32_t> order(Size());
    std::iota(order.begin(), order.end(), 0u);
    const auto before = [this](std::uint32_t a, std::uint32_t b) { return KeyAt(a) < KeyAt(b); };
    if (std::is_sorted(order.begin(), order.end(), before)) return std::move(*this);
    std::stable_sort(order.begin(), order.end(), before); // one key's entries keep file order
    DictdIndex sorted;
    sorted.keys_.reserve(keys_.size());
    sorted.keyStarts_.reserve(keyStarts_.size());
    sorted.locations_.reserve(locations_.size());
    for (std::uint32_t id : order) {
        sorted.keyStarts_.push_back(static_cast<std::uint32_t>(sorted.keys_.size()));
        sorted.keys_ += KeyAt(id);
        sorted.locations_.push_back(locations_[id]);
    }
    sorted.keyStarts_.push_back(static_cast<std::uint32_t>(sorted.keys_.size()));
    return sorted;
}

void DictdIndex::ForgetKeys() {
    std::string().swap(keys_); // swapped, so their memory goes too
    std::vector<std::uint32_t>().swap(keyStarts_);
}

std::pair<std::size_t, std::size_t> DictdIndex::Find(std::string_view key) const {
    if (keyStarts_.empty()) return {0, 0};
    std::size_t first = 0, count = Size();
    while (count > 0) { // the first entry whose key is not below `key`
        const std::size_t half = count / 2;
        if (KeyAt(first + half) < key) {
            first += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    std::size_t last = first;
    while (last < Size() && KeyAt(last) == key) ++last;
    return {first, last};
}

std::size_t DictdIndex::MemoryBytes() const {
    return keys_.capacity() + keyStarts_.capacity() * sizeof(std::uint32_t) +
           locations_.capacity() * sizeof(DictdLocation);
}
