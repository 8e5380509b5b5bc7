#pragma once
// The dictionaries the user chose, in their order, each read as it is or in reverse,
// and what they say about a word: the entries found, in order, and one merged list of
// suggestions.
//
// Loading is synchronous and touches nothing shared, so it may run on a worker thread
// (the window swaps the result in when it is done). After that, lookups come from one
// thread at a time: they fill each dictionary's small cache of inflated chunks.
#include "dictionary/dictd_dictionary.h"
#include "dictionary/dictionary_entry.h"
#include "dictionary/reverse_index.h"

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One chosen dictionary: its NAME.index, and whether it is read in reverse (an
// English-Portuguese dictionary used from its translations to its headwords).
struct DictionaryChoice {
    std::string indexPath;
    bool reverse = false;
    bool operator==(const DictionaryChoice&) const = default;
};

// One entry found.
struct DictionaryHit {
    std::size_t dictionary = 0; // its place in the set
    std::string lookedUp;       // the candidate that found it (Windows-1252)
    bool reverse = false;       // found among the translations of a reversed dictionary
    DictionaryEntry entry;
};

struct DictionaryLookup {
    std::vector<DictionaryHit> hits; // candidate by candidate, dictionary by dictionary
    // Windows-1252: a forward entry's short translations, sense by sense; a reversed
    // entry's headword. No two differ only in case; the first stays.
    std::vector<std::string> suggestions;
    // Entries that could not be read, one message per dictionary, naming its file.
    std::vector<std::string> errors;
};

class DictionarySet {
public:
    DictionarySet();
    ~DictionarySet();
    DictionarySet(DictionarySet&&) noexcept;
    DictionarySet& operator=(DictionarySet&&) noexcept;

    // Adds a dictionary after the others; for one read in reverse, reads all its
    // entries to build the reverse lookup. Throws FileError when they cannot be read.
    void Add(std::unique_ptr<DictdDictionary> dictionary, bool reverse);

    bool Empty() const { return members_.empty(); }
    std::size_t Size() const { return members_.size(); }
    const DictdDictionary& Dictionary(std::size_t i) const { return *members_[i].dictionary; }
    bool IsReversed(std::size_t i) const { return members_[i].reverse != nullptr; }

    // The entries for each candidate headword in turn (the word itself first, then its
    // base forms), each entry once. With `maxSuggestions`, the lookup stops after the
    // dictionary that brought the suggestions to that many.
    DictionaryLookup Lookup(std::span<const std::string> candidates,
                            std::size_t maxSuggestions = std::numeric_limits<std::size_t>::max());
    // Whether any dictionary has an entry for the word: the indexes alone, no entry read.
    bool HasEntry(std::string_view word) const;
    // Where the first entry for the word lies (its dictionary, its offset in the
    // definitions), from the indexes alone; nothing when there is none. Lookups of many
    // words in this order inflate each chunk about once.
    std::optional<std::pair<std::size_t, std::uint32_t>>
    FirstEntryPlace(std::string_view word) const;

    std::size_t MemoryBytes() const;

private:
    struct Member {
        std::unique_ptr<DictdDictionary> dictionary;
        std::unique_ptr<ReverseIndex> reverse; // for a dictionary read in reverse
    };
    std::vector<Member> members_;
};

struct LoadedDictionaries {
    DictionarySet set;
    // One message per dictionary that could not be loaded, naming its file; the others
    // are loaded all the same.
    std::vector<std::string> errors;
};
LoadedDictionaries LoadDictionaries(const std::vector<DictionaryChoice>& choice);
