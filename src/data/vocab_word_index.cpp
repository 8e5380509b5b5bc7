#include "data/vocab_word_index.h"

#include "data/vocab_order.h"

#include <algorithm>
#include <bit>
#include <functional>

bool VocabWordIndex::WordOf(std::string_view entry, std::string_view& word) {
    if (entry.empty() || entry[0] != '[') return false;
    const auto end = entry.find("]=", 1);
    if (end == std::string_view::npos) return false;
    word = entry.substr(1, end - 1);
    return true;
}

std::string_view VocabWordIndex::WordAt(std::size_t position) const {
    std::string_view word;
    WordOf(store_.Text(byWord_[position]), word);
    return word;
}

std::size_t VocabWordIndex::RunEnd(std::size_t start) const {
    const std::string_view word = WordAt(start);
    std::size_t end = start + 1;
    while (end < byWord_.size() && WordAt(end) == word) ++end;
    return end;
}

std::size_t VocabWordIndex::FindSlot(std::string_view word) const {
    const std::size_t mask = table_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(word) & mask;
    while (table_[slot] != 0 && WordAt(table_[slot] - 1) != word) slot = (slot + 1) & mask;
    return slot;
}

void VocabWordIndex::RebuildTable() {
    words_ = 0;
    for (std::size_t start = 0; start < byWord_.size(); start = RunEnd(start)) ++words_;
    table_.assign(std::bit_ceil(std::max<std::size_t>(16, words_ * 2 + 1)), 0);
    for (std::size_t start = 0; start < byWord_.size(); start = RunEnd(start))
        table_[FindSlot(WordAt(start))] = static_cast<std::uint32_t>(start + 1);
}

void VocabWordIndex::Rebuild(const std::vector<Id>& ids) {
    byWord_.clear();
    std::string_view word;
    for (Id id : ids)
        if (WordOf(store_.Text(id), word)) byWord_.push_back(id);
    // Sorting by word keeps the vocabulary order within each word.
    const auto wordOf = [this](Id id) {
        std::string_view w;
        WordOf(store_.Text(id), w);
        return w;
    };
    SortByKey(byWord_, [&wordOf](Id id) { return WordKey(wordOf(id)); },
              [&wordOf](Id a, Id b) {
                  const std::string_view wa = wordOf(a), wb = wordOf(b);
                  return wa.size() < 16 ? 0 : wa.compare(wb); // equal keys: equal short words
              });
    RebuildTable();
}

void VocabWordIndex::Insert(Id id) {
    std::string_view word;
    const std::string_view text = store_.Text(id);
    if (!WordOf(text, word)) return;
    const std::size_t slot = FindSlot(word);
    const bool known = table_[slot] != 0;
    std::size_t at;
    if (known) {
        const std::size_t start = table_[slot] - 1;
        at = static_cast<std::size_t>(
            std::lower_bound(byWord_.begin() + static_cast<std::ptrdiff_t>(start),
                             byWord_.begin() + static_cast<std::ptrdiff_t>(RunEnd(start)), text,
                             [this](Id other, std::string_view t) {
                                 return VocabCompare(store_.Text(other), t) < 0;
                             }) -
            byWord_.begin());
    } else {
        std::size_t lo = 0, hi = byWord_.size(); // where the new word's run goes
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (WordAt(mid) < word) lo = mid + 1; else hi = mid;
        }
        at = lo;
    }
    byWord_.insert(byWord_.begin() + static_cast<std::ptrdiff_t>(at), id);
    // Runs starting at or after the insertion move one place; this word's own run
    // keeps its start, which may now be the new entry.
    const std::uint32_t own = known ? table_[slot] : 0;
    for (std::uint32_t& v : table_)
        if (v != 0 && v - 1 >= at) ++v;
    if (known) {
        table_[slot] = std::min<std::uint32_t>(own, static_cast<std::uint32_t>(at + 1));
    } else {
        table_[slot] = static_cast<std::uint32_t>(at + 1);
        if (++words_ * 2 >= table_.size()) RebuildTable();
    }
}

void VocabWordIndex::InsertMany(std::vector<Id> ids) {
    // The index's order: by word (bytes), then in vocabulary order.
    const auto wordOf = [this](Id id) {
        std::string_view w;
        WordOf(store_.Text(id), w);
        return w;
    };
    const auto before = [&](Id a, Id b) {
        const int c = wordOf(a).compare(wordOf(b));
        return c != 0 ? c < 0 : VocabCompare(store_.Text(a), store_.Text(b)) < 0;
    };
    std::erase_if(ids, [this](Id id) {
        std::string_view w;
        return !WordOf(store_.Text(id), w);
    });
    if (ids.empty()) return;
    SortByKey(ids, [&wordOf](Id id) { return WordKey(wordOf(id)); }, [&](Id a, Id b) {
        const int c = wordOf(a).compare(wordOf(b));
        return c != 0 ? c : VocabCompare(store_.Text(a), store_.Text(b));
    });

    // Merge, galloping through the held ids; note where new ids went in, in the old
    // positions (to move the runs' starts) and in the new ones (runs they may start).
    std::vector<Id> merged;
    merged.reserve(byWord_.size() + ids.size());
    // shift[q]: how many new ids went in before the held id at old position q.
    std::vector<std::uint32_t> shift(byWord_.size() + 1, 0), placed;
    auto held = byWord_.begin();
    for (Id id : ids) {
        std::size_t step = 1;
        auto lo = held, hi = held;
        while (hi != byWord_.end() && before(*hi, id)) {
            lo = hi + 1;
            hi = step < static_cast<std::size_t>(byWord_.end() - hi) ? hi + static_cast<std::ptrdiff_t>(step) : byWord_.end();
            step *= 2;
        }
        const auto at = std::lower_bound(lo, hi, id, before);
        merged.insert(merged.end(), held, at);
        held = at;
        ++shift[static_cast<std::size_t>(held - byWord_.begin())];
        placed.push_back(static_cast<std::uint32_t>(merged.size()));
        merged.push_back(id);
    }
    merged.insert(merged.end(), held, byWord_.end());
    byWord_ = std::move(merged);

    for (std::size_t q = 1; q < shift.size(); ++q) shift[q] += shift[q - 1];
    for (std::uint32_t& v : table_)
        if (v != 0) v += shift[v - 1];
    for (std::uint32_t at : placed) {
        const std::string_view word = WordAt(at);
        if (at > 0 && WordAt(at - 1) == word) continue; // inside a run
        const std::size_t slot = FindSlot(word);
        if (table_[slot] == 0 && ++words_ * 2 >= table_.size()) {
            RebuildTable(); // a larger table, with every run of the merged index
            return;
        }
        table_[slot] = at + 1; // a new run, or one that now starts here
    }
}

void VocabWordIndex::Erase(Id id) {
    std::string_view word;
    if (!WordOf(store_.Text(id), word)) return;
    const std::size_t slot = FindSlot(word);
    if (table_[slot] == 0) return;
    const std::size_t start = table_[slot] - 1, end = RunEnd(start);
    auto it = std::find(byWord_.begin() + static_cast<std::ptrdiff_t>(start),
                        byWord_.begin() + static_cast<std::ptrdiff_t>(end), id);
    if (it == byWord_.begin() + static_cast<std::ptrdiff_t>(end)) return;
    const std::size_t at = static_cast<std::size_t>(it - byWord_.begin());
    byWord_.erase(it);
    if (end - start == 1) { // the word's last entry: its slot goes
        RebuildTable();
        return;
    }
    for (std::uint32_t& v : table_)
        if (v != 0 && v - 1 > at) --v;
}

std::span<const VocabWordIndex::Id> VocabWordIndex::EntriesOf(std::string_view word) const {
    if (table_.empty()) return {};
    const std::size_t slot = FindSlot(word);
    if (table_[slot] == 0) return {};
    const std::size_t start = table_[slot] - 1;
    return std::span<const Id>(byWord_).subspan(start, RunEnd(start) - start);
}
