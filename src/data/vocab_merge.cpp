#include "data/vocab_merge.h"

#include <vector>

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

bool LacksChanges(const VocabList& theirs, const VocabChanges& changes) {
    for (const auto& [entry, present] : changes) {
        const auto held = theirs.Find(entry);
        if (present ? !held : held && *held == entry) return true;
    }
    return false;
}

VocabDamage AssessVocabFile(std::string_view bytes, std::size_t entries, std::size_t soundEntries) {
    if (bytes.empty()) return soundEntries > 0 ? VocabDamage::Emptied : VocabDamage::None;
    if (bytes.back() != '\n' && bytes.back() != '\r') return VocabDamage::CutMidLine;
    // A hand edit that removes an entry or two is believed, also in a small vocabulary.
    if (entries * 10 < soundEntries * 9 && entries + 2 < soundEntries)
        return VocabDamage::LostEntries;
    return VocabDamage::None;
}

std::string_view CompleteLines(std::string_view bytes) {
    const std::size_t end = bytes.find_last_of("\r\n");
    return end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
}

VocabList KeepOursAndAdd(const VocabList& ours, const VocabList& theirs,
                         const VocabChanges& changes) {
    std::vector<std::string> added;
    for (int i = 0; i < theirs.EntryCount(); ++i) {
        const std::string_view entry = theirs.EntryAt(i);
        const auto change = changes.find(entry);
        if (change == changes.end() || change->second) added.emplace_back(entry);
    }
    VocabList kept = ours;
    kept.AddEntries(added);
    kept.TakeChanges(); // what the file brought is no change of this run
    return kept;
}

std::string DamageNotice(const std::string& path, VocabDamage damage, std::size_t entries,
                         std::size_t soundEntries, std::size_t kept, const std::string& copyKept) {
    std::string found;
    switch (damage) {
    case VocabDamage::Emptied:
        found = "it is empty";
        break;
    case VocabDamage::CutMidLine:
        found = "its last line is cut off";
        break;
    case VocabDamage::LostEntries:
    case VocabDamage::None:
        found = "it holds only " + std::to_string(entries) + " of its " +
                std::to_string(soundEntries) + " entries";
        break;
    }
    std::string text = "The vocabulary file \"" + path +
                       "\" was changed by another program and looks damaged: " + found +
                       ". This session keeps its own " + std::to_string(kept) +
                       " entries and writes them back, with those the file brought.";
    if (!copyKept.empty()) text += " The file as it was found is kept in \"" + copyKept + "\".";
    return text;
}
