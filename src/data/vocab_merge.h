#pragma once
// Merging the vocabulary file as another program left it with the changes this run
// made since the file was last read or written: what was added here is added there,
// what was removed here is removed there, and the duplicate rule holds (of two
// entries that differ only in letter case, the one already in the file stays).
#include "data/vocab.h"

// Folds later changes into earlier ones: the last change of an entry counts.
void AddChanges(VocabChanges& into, const VocabChanges& later);

// The entries of `theirs` without those removed here, plus those added here.
VocabList MergeVocab(const VocabList& theirs, const VocabChanges& changes);
