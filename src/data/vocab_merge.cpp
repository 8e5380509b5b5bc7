#include "data/vocab_merge.h"

void AddChanges(VocabChanges& into, const VocabChanges& later) {
    for (const auto& [entry, present] : later) into[entry] = present;
}

VocabList MergeVocab(const VocabList& theirs, const VocabChanges& changes) {
    std::string kept;
    for (int i = 0; i < theirs.EntryCount(); ++i) {
        const std::string_view entry = theirs.EntryAt(i);
        const auto change = changes.find(entry);
        if (change != changes.end() && !change->second) continue; // removed here
        kept.append(entry);
        kept.append("\r\n");
    }
    VocabList merged;
    merged.LoadFromBytes(std::move(kept));
    for (const auto& [entry, present] : changes)
        if (present) merged.AddEntry(entry);
    merged.TakeChanges(); // the merge itself is no change of this run
    return merged;
}
