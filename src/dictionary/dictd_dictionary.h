#pragma once
// One dictd dictionary: its index, its definitions and its name. Lookups use the
// index alone; a definition is read (and its chunk inflated) when asked for.
//
// Not thread-safe: open it on any thread, then use it from one thread at a time.
#include "dictionary/dictd_data.h"
#include "dictionary/dictd_index.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

class DictdDictionary {
public:
    // Opens NAME.index with NAME.dict.dz, or NAME.dict when there is no .dict.dz, reads
    // the index whole and the dictionary's name. Throws FileError naming the file at
    // fault and what is wrong with it.
    static std::unique_ptr<DictdDictionary> Open(const std::string& indexPath);
    // The same on bytes in memory; `indexPath` names them in messages (the data as
    // indexPath without ".index" plus ".dict.dz" or ".dict").
    static std::unique_ptr<DictdDictionary> FromBytes(std::string_view index, std::string data,
                                                      bool dictzip, const std::string& indexPath);

    const std::string& IndexPath() const { return indexPath_; }
    const std::string& DataPath() const { return data_->Path(); }
    // The dictionary's own short name ("00-database-short"), or else its file name.
    const std::string& NameUtf8() const { return nameUtf8_; }

    const DictdIndex& Index() const { return index_; }
    // The entries for a word of the text, in file order (see dictionary_keys.h).
    std::pair<std::size_t, std::size_t> Find(std::string_view word) const;
    // The text of an entry, UTF-8. Throws FileError when it cannot be read.
    std::string ReadEntry(std::size_t id);
    // Between lookups: see DictdData::FreeInflater.
    void FreeInflater() { data_->FreeInflater(); }
    // For a dictionary read only in reverse, whose headwords are never looked up.
    void ForgetHeadwords() { index_.ForgetKeys(); }

    std::size_t MemoryBytes() const { return index_.MemoryBytes() + data_->MemoryBytes(); }

private:
    DictdDictionary(std::string indexPath, std::unique_ptr<DictdData> data, std::string_view index);

    std::string indexPath_;
    std::unique_ptr<DictdData> data_;
    bool allCharacters_ = false;
    DictdIndex index_;
    std::string nameUtf8_;
};

// The name an entry of "00-database-short" gives: its first line that is not the
// entry's own headword, trimmed.
std::string DictionaryNameFromEntry(std::string_view textUtf8);
// The name of a dictionary for a list, read cheaply: the index is read only as far as
// its "00-database-short" line. The file name (without ".index") when it has none or
// it cannot be read.
std::string ReadDictionaryName(const std::string& indexPath);
// NAME.dict.dz beside NAME.index when it exists, else NAME.dict.
std::string DataPathFor(const std::string& indexPath);
