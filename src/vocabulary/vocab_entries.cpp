#include "vocabulary/vocab_entries.h"

#include "common/text.h"
#include "data/vocab.h"

#include <algorithm>

EntryProblem CheckEntry(std::string_view word, std::string_view translation) {
    if (TrimView(word).empty()) return EntryProblem::EmptyWord;
    if (translation.empty()) return EntryProblem::EmptyTranslation;
    const auto hasBreak = [](std::string_view s) { return s.find_first_of("\r\n") != s.npos; };
    if (hasBreak(word) || hasBreak(translation)) return EntryProblem::LineBreak;
    if (word.find(kWordEnd) != std::string_view::npos) return EntryProblem::WordSeparator;
    return EntryProblem::None;
}

std::string MakeEntry(std::string_view word, std::string_view translation) {
    return TranslationEntry(LCase(word), translation);
}

namespace {
// The first index in [lo, hi) whose entry does not sort before `entry`.
int LowerBound(const VocabList& vocab, std::string_view entry, int lo, int hi) {
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (VocabList::Compare(vocab.EntryAt(mid), entry) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
} // namespace

int LowerBoundFrom(const VocabList& vocab, int from, std::string_view entry) {
    const int n = vocab.EntryCount();
    int step = 1, hi = from;
    while (hi < n && VocabList::Compare(vocab.EntryAt(hi), entry) < 0) {
        from = hi + 1;
        hi += step;
        step *= 2;
    }
    return LowerBound(vocab, entry, from, std::min(hi, n));
}

int FindEntry(const VocabList& vocab, std::string_view entry) {
    const int at = LowerBound(vocab, entry, 0, vocab.EntryCount());
    return at < vocab.EntryCount() && VocabList::Compare(vocab.EntryAt(at), entry) == 0 ? at : -1;
}

int FirstShownEntry(const VocabList& vocab) {
    int lo = 0, hi = vocab.EntryCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (vocab.EntryAt(mid).empty())
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

EntryChange ReplaceEntry(VocabList& vocab, int index, std::string_view entry) {
    if (vocab.EntryAt(index) == entry) return {};
    const int other = FindEntry(vocab, entry);
    if (other >= 0 && other != index)
        return {EntryChange::Duplicate, std::string(vocab.EntryAt(other))};
    vocab.SetSorting(false);
    vocab.PutEntry(index, entry);
    vocab.SetSorting(true);
    return {EntryChange::Changed, {}};
}

EntryChange AddNewEntry(VocabList& vocab, std::string_view entry) {
    const int other = FindEntry(vocab, entry);
    if (other >= 0) return {EntryChange::Duplicate, std::string(vocab.EntryAt(other))};
    vocab.AddEntry(entry);
    return {EntryChange::Changed, {}};
}

void EmptyEntries(VocabList& vocab, const std::vector<int>& indexes) {
    if (indexes.empty()) return;
    // With sorting off the indexes stay put; switching it on moves the emptied
    // entries to the front in one sort.
    vocab.SetSorting(false);
    for (int k : indexes) vocab.PutEntry(k, "");
    vocab.SetSorting(true);
}
