#pragma once
// A dictionary read in reverse: from its translations to its headwords, so that an
// English-Portuguese dictionary answers Portuguese words ("casa" finds "house" and
// "home"). Built once, when the dictionary is loaded, by reading every entry.
//
// Kept small: per pair of a translation and an entry, a 32-bit hash of the translation
// and the entry's id, 8 bytes. A lookup checks the entries it finds, so a hash shared
// by two translations never gives a wrong entry; Contains, which reads no entry, may
// say yes for a word that only shares a hash (about one word in 200,000 for an
// English-Portuguese dictionary).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class DictdDictionary;

class ReverseIndex {
public:
    // Reads every entry of the dictionary. Throws FileError when one cannot be read.
    static ReverseIndex Build(DictdDictionary& dictionary);

    // The entries that give `key` (a DictionaryKey) among their short translations, or
    // may (see above): those where it stands earliest in its sense come first, then
    // those where it stands in an earlier sense, then in headword order.
    std::vector<std::size_t> Candidates(std::string_view key) const;
    bool Contains(std::string_view key) const;
    std::size_t MemoryBytes() const;

private:
    static std::uint32_t Hash(std::string_view key);
    std::pair<std::size_t, std::size_t> Range(std::uint32_t hash) const;

    std::vector<std::uint32_t> hashes_;  // sorted
    std::vector<std::uint32_t> entries_; // beside each hash, best place first
};
