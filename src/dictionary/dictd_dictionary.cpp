#include "dictionary/dictd_dictionary.h"

#include "common/files.h"
#include "common/text.h"
#include "dictionary/dictd_number.h"
#include "dictionary/dictionary_keys.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The headwords of the name entry: as dictfmt writes them, and in dictd's search form.
constexpr std::array<std::string_view, 2> kShortNameHeadwords = {"00-database-short",
                                                                 "00databaseshort"};

std::string BareName(const std::string& indexPath) {
    std::string name = std::filesystem::path(indexPath).filename().string();
    if (name.ends_with(".index")) name.resize(name.size() - 6);
    return name;
}

std::string WithoutIndexSuffix(const std::string& indexPath) {
    return indexPath.ends_with(".index") ? indexPath.substr(0, indexPath.size() - 6) : indexPath;
}

// The index file mapped into memory while it is parsed: its pages are the page cache's,
// so they leave the process with the mapping and a loaded dictionary keeps only what
// it built.
class MappedFile {
public:
    explicit MappedFile(const std::string& path) {
        // Without blocking, so a FIFO in its place cannot hang the load.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) throw FileError(path, "open", std::strerror(errno));
        struct stat st {};
        const bool statted = ::fstat(fd, &st) == 0;
        std::string why = !statted ? std::strerror(errno) : "it is not a regular file";
        if (statted && S_ISREG(st.st_mode)) {
            size_ = static_cast<std::size_t>(st.st_size);
            why = static_cast<std::uint64_t>(st.st_size) > kMaxReadSize ? "it is larger than 1 GiB"
                                                                        : "";
        }
        if (why.empty() && size_ > 0) {
            void* at = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
            if (at == MAP_FAILED)
                why = std::strerror(errno);
            else
                data_ = static_cast<const char*>(at);
        }
        ::close(fd);
        if (!why.empty()) throw FileError(path, "read", why);
    }
    ~MappedFile() {
        if (data_) ::munmap(const_cast<char*>(data_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    std::string_view View() const {
        return data_ ? std::string_view(data_, size_) : std::string_view();
    }

private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace

std::string DataPathFor(const std::string& indexPath) {
    const std::string base = WithoutIndexSuffix(indexPath);
    if (FileExists(base + ".dict.dz") || !FileExists(base + ".dict")) return base + ".dict.dz";
    return base + ".dict";
}

std::string DictionaryNameFromEntry(std::string_view textUtf8) {
    for (std::size_t pos = 0; pos < textUtf8.size();) {
        std::size_t end = textUtf8.find('\n', pos);
        if (end == std::string_view::npos) end = textUtf8.size();
        const std::string_view line = TrimView(textUtf8.substr(pos, end - pos));
        pos = end + 1;
        if (!line.empty() && line != kShortNameHeadwords[0] && line != kShortNameHeadwords[1])
            return std::string(line);
    }
    return {};
}

DictdDictionary::DictdDictionary(std::string indexPath, std::unique_ptr<DictdData> data,
                                 std::string_view index)
    : indexPath_(std::move(indexPath)), data_(std::move(data)),
      allCharacters_(DictdIndex::SaysAllCharacters(index)),
      index_(DictdIndex::Parse(index, indexPath_, data_->Size(), allCharacters_)) {
    for (std::string_view headword : kShortNameHeadwords) {
        const auto [first, last] = Find(headword);
        if (first < last) {
            nameUtf8_ = DictionaryNameFromEntry(ReadEntry(first));
            break;
        }
    }
    if (nameUtf8_.empty()) nameUtf8_ = BareName(indexPath_);
    data_->FreeInflater();
}

std::unique_ptr<DictdDictionary> DictdDictionary::Open(const std::string& indexPath) {
    const MappedFile index(indexPath);
    auto data = DictdData::OpenFile(DataPathFor(indexPath));
    return std::unique_ptr<DictdDictionary>(
        new DictdDictionary(indexPath, std::move(data), index.View()));
}

std::unique_ptr<DictdDictionary> DictdDictionary::FromBytes(std::string_view index,
                                                            std::string data, bool dictzip,
                                                            const std::string& indexPath) {
    const std::string dataPath = WithoutIndexSuffix(indexPath) + (dictzip ? ".dict.dz" : ".dict");
    auto reader = DictdData::FromBytes(std::move(data), dictzip, dataPath);
    return std::unique_ptr<DictdDictionary>(
        new DictdDictionary(indexPath, std::move(reader), index));
}

std::pair<std::size_t, std::size_t> DictdDictionary::Find(std::string_view word) const {
    const std::string key =
        allCharacters_ ? DictionaryKey(word) : DictdSearchForm(DictionaryKey(word));
    if (key.empty()) return {0, 0}; // a word of punctuation alone is no headword
    return index_.Find(key);
}

std::string DictdDictionary::ReadEntry(std::size_t id) {
    const DictdLocation at = index_.LocationAt(id);
    return data_->Read(at.offset, at.length);
}

std::string ReadDictionaryName(const std::string& indexPath) {
    try {
        std::ifstream in(indexPath, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t tab1 = line.find('\t');
            const std::string_view headword = std::string_view(line).substr(0, tab1);
            if (tab1 == std::string::npos ||
                (headword != kShortNameHeadwords[0] && headword != kShortNameHeadwords[1]))
                continue;
            const std::size_t tab2 = line.find('\t', tab1 + 1);
            if (tab2 == std::string::npos) break;
            std::string_view lengthDigits = std::string_view(line).substr(tab2 + 1);
            lengthDigits = lengthDigits.substr(0, lengthDigits.find_first_of("\t\r"));
            const auto offset =
                DecodeDictdNumber(std::string_view(line).substr(tab1 + 1, tab2 - tab1 - 1));
            const auto length = DecodeDictdNumber(lengthDigits);
            if (!offset || !length) break;
            const std::string name = DictionaryNameFromEntry(
                DictdData::OpenFile(DataPathFor(indexPath))->Read(*offset, *length));
            if (!name.empty()) return name;
            break;
        }
    } catch (const FileError&) {
        // A list of dictionaries still shows this one, by its file name; loading it
        // will say what is wrong.
    }
    return BareName(indexPath);
}
