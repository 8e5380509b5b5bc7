/*
 * Finds which vocabulary entries a filter shows. Word filters binary-search the sorted list
 * through PartitionPoint and ComparePrefix, folding each entry byte by byte as they compare.
 * "Contains" filters either scan every entry with FoldedQuery or search a ContainsIndex. The index
 * folds the list's chunks into one shared block and reuses a folded chunk for as long as the list
 * keeps that chunk. Every path gives indexes in ascending vocabulary order, which VocabRows::RowOf
 * relies on for its binary search.
 */
#include "vocabulary/vocab_search.h"

#include "common/big_buffer.h"
#include "common/text.h"
#include "data/vocab.h"
#include "vocabulary/vocab_entries.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

// A range maps by subtraction; a list is binary-searched, which needs its indexes ascending, as
// FilterVocab and ContainsIndex::Find both give them.
int VocabRows::RowOf(int index) const {
    if (!listed_) return index >= first_ && index < end_ ? index - first_ : -1;
    const auto it = std::lower_bound(indexes_.begin(), indexes_.end(), index);
    return it != indexes_.end() && *it == index ? static_cast<int>(it - indexes_.begin()) : -1;
}

namespace {

std::string Folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(CollationFold(c));
    return out;
}

// Negative when the folded text sorts before the folded prefix, zero when it begins
// with it, positive when it sorts after. The list is sorted by its folded entries
// first, so this never decreases along the list.
int ComparePrefix(std::string_view text, std::string_view foldedPrefix) {
    const std::size_t n = std::min(text.size(), foldedPrefix.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char a = CollationFold(text[i]);
        const auto b = static_cast<unsigned char>(foldedPrefix[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    // A text that matches as far as it goes but is shorter than the prefix sorts before it, so
    // "[a" comes before the prefix "[ab".
    return text.size() < foldedPrefix.size() ? -1 : 0;
}

// The first index in [lo, hi) where ComparePrefix is at least `bound`.
int PartitionPoint(const VocabList& vocab, int lo, int hi, std::string_view prefix, int bound) {
    // With bound 0 this finds the first entry that begins with the prefix or sorts after it; with
    // bound 1, the first that sorts after it. For prefix "[ab" and entries "[aa]=x", "[ab]=y",
    // "[abc]=z", "[b]=w" at indexes 0 to 3, those are 1 and 3.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (ComparePrefix(vocab.EntryAt(mid), prefix) < bound)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// A folded query, with the bytes whose fold is its first byte, so the scan tests one
// table entry per byte until a match can start.
class FoldedQuery {
public:
    // A byte is marked when its fold equals the query's first folded byte. The query is not empty
    // here, since FilterVocab returns before building one for an empty query.
    explicit FoldedQuery(std::string_view query) : folded_(Folded(query)) {
        for (int b = 0; b < 256; ++b)
            starts_[static_cast<std::size_t>(b)] =
                CollationFold(static_cast<char>(b)) == static_cast<unsigned char>(folded_[0]);
    }
    bool FoundIn(std::string_view text) const {
        const std::size_t n = folded_.size();
        if (text.size() < n) return false;
        const std::size_t last = text.size() - n;
        // The table skips bytes that cannot start a match; from a marked byte the rest is compared
        // folded, byte by byte.
        for (std::size_t i = 0; i <= last; ++i) {
            if (!starts_[static_cast<unsigned char>(text[i])]) continue;
            std::size_t k = 1;
            while (k < n && CollationFold(text[i + k]) == static_cast<unsigned char>(folded_[k]))
                ++k;
            if (k == n) return true;
        }
        return false;
    }

private:
    std::string folded_;
    std::array<bool, 256> starts_{};
};

} // namespace

void ContainsIndex::Update(const VocabList& vocab) {
    const VocabSnapshot snapshot = vocab.Snapshot();
    // Folded chunks from the last update, keyed by the address of the chunk they fold, so a chunk
    // still in the snapshot is reused without folding again.
    std::unordered_map<const EntryChunk*, std::shared_ptr<const FoldedChunk>> known;
    for (const auto& folded : chunks_) known.emplace(folded->chunk.get(), folded);
    // The chunks to fold share one block: their texts, then where their entries end.
    std::size_t textRoom = 0, entries = 0;
    for (const auto& chunk : snapshot.Chunks()) {
        if (known.contains(chunk.get())) continue;
        // Two bytes for the line feeds after each entry's two texts. A word and translation
        // together are shorter than their entry, so this is an upper bound.
        for (std::size_t i = 0; i < chunk->Count(); ++i) textRoom += chunk->At(i).size() + 2;
        entries += chunk->Count();
    }
    // Rounded up to a multiple of 4, so the uint32_t ends placed after the texts are aligned.
    textRoom = (textRoom + 3) / 4 * 4;
    const std::shared_ptr<char[]> storage =
        entries == 0 ? nullptr : MakeBigBuffer(textRoom + 4 * entries);
    char* out = storage.get();
    auto* ends = reinterpret_cast<std::uint32_t*>(storage.get() + textRoom);

    std::vector<std::shared_ptr<const FoldedChunk>> chunks;
    std::vector<int> starts;
    chunks.reserve(snapshot.Chunks().size());
    int start = 0;
    for (const auto& chunk : snapshot.Chunks()) {
        starts.push_back(start);
        start += static_cast<int>(chunk->Count());
        if (const auto it = known.find(chunk.get()); it != known.end()) {
            chunks.push_back(it->second);
            continue;
        }
        char* const begin = out;
        const auto append = [&out](std::string_view text) {
            for (char c : text) *out++ = static_cast<char>(CollationFold(c));
            *out++ = '\n';
        };
        for (std::size_t i = 0; i < chunk->Count(); ++i) {
            const std::string_view entry = chunk->At(i);
            const auto parts = SplitEntry(entry);
            append(parts ? parts->word : entry);
            append(parts ? parts->translation : std::string_view());
            // An offset into this chunk's own text, so Find can compare it with positions found in
            // that text.
            ends[i] = static_cast<std::uint32_t>(out - begin);
        }
        // Each new FoldedChunk holds the shared block, which lives until the last chunk folded
        // into it is dropped.
        chunks.push_back(std::make_shared<const FoldedChunk>(FoldedChunk{
            chunk, storage, std::string_view(begin, static_cast<std::size_t>(out - begin)), ends}));
        ends += chunk->Count();
    }
    chunks_ = std::move(chunks);
    starts_ = std::move(starts);
}

std::vector<int> ContainsIndex::Find(std::string_view query) const {
    std::vector<int> found;
    const std::string q = Folded(query);
    if (q.find('\n') != std::string::npos) return found; // no entry holds one
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        const std::string_view text = chunks_[c]->text;
        const std::uint32_t* ends = chunks_[c]->ends;
        std::size_t k = 0; // the entry of the last match
        // After a match, the search resumes at the end of that entry, so each entry is listed at
        // most once. Because matches come in order, k only moves forward.
        for (std::size_t at = text.find(q); at != std::string_view::npos;
             at = text.find(q, ends[k])) {
            while (ends[k] <= at) ++k;
            found.push_back(starts_[c] + static_cast<int>(k));
            // The match was in the chunk's last entry, so there is nothing left to search.
            if (ends[k] >= text.size()) break;
        }
    }
    return found;
}

VocabRows FilterVocab(const VocabList& vocab, std::string_view query, VocabMatch match,
                      const ContainsIndex* index) {
    const int first = FirstShownEntry(vocab), end = vocab.EntryCount();
    if (query.empty()) return VocabRows::Range(first, end);

    if (match == VocabMatch::Contains && index) return VocabRows::Listed(index->Find(query));
    if (match == VocabMatch::Contains) {
        const FoldedQuery q(query);
        std::vector<int> shown;
        for (int i = first; i < end; ++i) {
            const std::string_view entry = vocab.EntryAt(i);
            // The word and the translation separately: a match never spans the "]=".
            const auto parts = SplitEntry(entry);
            if (parts ? q.FoundIn(parts->word) || q.FoundIn(parts->translation) : q.FoundIn(entry))
                shown.push_back(i);
        }
        return VocabRows::Listed(std::move(shown));
    }

    // Both word filters become a prefix of the stored entry form, and the entries that begin with
    // it form one contiguous range. The second search starts at from, because everything before it
    // sorts lower.
    const std::string folded = Folded(query);
    const std::string prefix =
        match == VocabMatch::WordIs ? EntryPrefix(folded) : std::string(kEntryStart) + folded;
    const int from = PartitionPoint(vocab, first, end, prefix, 0);
    return VocabRows::Range(from, PartitionPoint(vocab, from, end, prefix, 1));
}
