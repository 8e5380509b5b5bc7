#pragma once
// Entries as the vocabulary window, the import and the export see them: a word and a
// translation. Every change goes through VocabList's own operations, so the list stays
// sorted and never holds two entries that differ only in letter case.
#include "data/vocab_entry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class VocabList;

// Why a word and a translation cannot become an entry.
enum class EntryProblem {
    None,
    EmptyWord,        // nothing but blanks
    EmptyTranslation, // an entry needs a translation: an empty one is of no use
    LineBreak,        // a CR or LF: the file holds one entry per line
    WordSeparator,    // the word holds "]=", so it would read back cut at that point
    Unmappable,       // a character Windows-1252 cannot hold (told by whoever decodes)
    TooLong,          // a field longer than an import takes (told by the import)
};
EntryProblem CheckEntry(std::string_view word, std::string_view translation);

// The entry for a word and a translation: the word in lower case, as every addition
// stores it; the translation as typed.
std::string MakeEntry(std::string_view word, std::string_view translation);

// Index of the entry that equals `entry` ignoring letter case, or -1.
int FindEntry(const VocabList& vocab, std::string_view entry);
// The first index at or after `from` whose entry does not sort before `entry`, for
// entries looked up in ascending order: the search gallops from `from`, so lookups
// that land close to each other stay close in memory.
int LowerBoundFrom(const VocabList& vocab, int from, std::string_view entry);
// Index of the first entry that is not empty: empty entries (left by removals) sort
// first and are shown nowhere.
int FirstShownEntry(const VocabList& vocab);

struct EntryChange {
    enum Outcome {
        Changed,
        Unchanged, // the new text equals the old one exactly
        Duplicate, // another entry equals the new one ignoring case
    } outcome = Unchanged;
    std::string conflict; // the other entry, for Duplicate
};

// Replaces the entry at `index` by `entry` and sorts it into place, unless another
// entry equals it ignoring case. A change of letter case alone is allowed.
EntryChange ReplaceEntry(VocabList& vocab, int index, std::string_view entry);
// Adds the entry unless one equal to it ignoring case is held already.
EntryChange AddNewEntry(VocabList& vocab, std::string_view entry);
// Empties the entries at the given indexes, as the translation panel's removal does:
// each becomes the empty entry, which sorts first and is saved as an empty line.
void EmptyEntries(VocabList& vocab, const std::vector<int>& indexes);
