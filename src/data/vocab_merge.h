#pragma once
// Merging the vocabulary file as another program left it with the changes this run
// made: what was added here is added there, what was removed here is removed there,
// and the duplicate rule holds (of two entries that differ only in letter case, the
// one already in the file stays).
//
// A file that looks damaged (emptied, cut off in the middle of a line, or lacking many
// of its entries, as a program caught rewriting it in place leaves it) is never taken
// for the other program's removals: the run keeps its own list and adds only the
// complete entries the file brought.
#include "data/vocab.h"

#include <cstddef>
#include <string>
#include <string_view>

// Folds later changes into earlier ones: the last change of an entry counts.
void AddChanges(VocabChanges& into, const VocabChanges& later);

// The entries of `theirs` without those removed here, plus those added here.
VocabList MergeVocab(const VocabList& theirs, const VocabChanges& changes);
// True when `theirs` lacks something of the changes: an entry added here (in any letter
// case), or holds one removed here; the merge then differs from that file.
bool LacksChanges(const VocabList& theirs, const VocabChanges& changes);

// Why a vocabulary file changed elsewhere looks damaged.
enum class VocabDamage {
    None,
    Emptied,     // no bytes left
    CutMidLine,  // the last line has no line end, as every line the program writes has
    LostEntries, // more than a tenth of the entries it held are gone (and more than two)
};
// `bytes` as found, holding `entries` entries; `soundEntries` is what the file held
// when this run last found it sound.
VocabDamage AssessVocabFile(std::string_view bytes, std::size_t entries, std::size_t soundEntries);
// The bytes up to the end of the last complete line.
std::string_view CompleteLines(std::string_view bytes);

// `ours` plus the entries of `theirs` that this run did not remove.
VocabList KeepOursAndAdd(const VocabList& ours, const VocabList& theirs,
                         const VocabChanges& changes);

// What the window tells the user about a damaged file: what was found, what is kept.
std::string DamageNotice(const std::string& path, VocabDamage damage, std::size_t entries,
                         std::size_t soundEntries, std::size_t kept, const std::string& copyKept);
