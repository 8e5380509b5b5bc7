#include "data/vocab.h"
#include "data/vocab_entry.h"

#include "common/files.h"
#include "common/line_scan.h"
#include "data/vocab_order.h"

#include <algorithm>
#include <stdexcept>

int VocabList::Compare(std::string_view a, std::string_view b) { return VocabCompare(a, b); }

void VocabList::LoadFromBytes(std::string bytes) {
    auto holder = std::make_shared<std::string>(std::move(bytes));
    LoadFromFile({std::shared_ptr<const char[]>(holder, holder->data()), holder->size()});
}

void VocabList::LoadFromFile(FileBytes file, const std::function<void(double)>& progress) {
    changed_.clear();
    changes_.clear();
    sorted_ = true;
    TextArena arena;
    arena.Adopt(file.data);
    const std::string_view bytes = file.View();

    // A file the program wrote is in vocabulary order: then adding its lines one by one
    // only ever appends, or drops a line equal to the one before it (an equal line
    // further back would be equal to every line in between). One look at each pair of
    // neighbours builds the same list as the one-by-one additions.
    EntryStore::Builder builder(arena);
    std::string_view previous;
    bool first = true, inOrder = true;
    std::size_t lines = 0;
    ForEachLine(bytes, [&](std::string_view line) {
        if (!first) {
            const int c = VocabCompare(previous, line);
            if (c > 0) return inOrder = false;
            if (c == 0) return true;
        }
        builder.Append(line);
        previous = line;
        first = false;
        if (progress && ++lines % 65536 == 0)
            progress(static_cast<double>(line.data() - bytes.data()) /
                     static_cast<double>(bytes.size()));
        return true;
    });
    loadedInFileOrder_ = inOrder;
    if (inOrder) {
        store_ = builder.Finish();
        return;
    }

    // A file edited by hand: sorted, the first of equal lines kept.
    std::vector<std::string_view> all;
    ForEachLine(bytes, [&all](std::string_view line) {
        all.push_back(line);
        return true;
    });
    std::vector<std::uint32_t> ids(all.size());
    for (std::uint32_t i = 0; i < ids.size(); ++i) ids[i] = i;
    // Ties keep file order, so the first of several equal lines survives unique.
    SortByKey(
        ids, [&all](std::uint32_t id) { return FoldKey(all[id]); },
        [&all](std::uint32_t a, std::uint32_t b) { return VocabCompare(all[a], all[b]); });
    ids.erase(std::unique(ids.begin(), ids.end(),
                          [&all](std::uint32_t a, std::uint32_t b) {
                              return VocabCompare(all[a], all[b]) == 0;
                          }),
              ids.end());
    // The kept entries move into one block in list order, so saves and lookups walk
    // memory in sequence, and the file's buffer goes.
    std::size_t total = 0;
    for (std::uint32_t id : ids) total += all[id].size();
    auto block = std::make_shared_for_overwrite<char[]>(std::max<std::size_t>(total, 1));
    TextArena compact;
    compact.Adopt(block);
    EntryStore::Builder sorted(std::move(compact));
    char* at = block.get();
    for (std::uint32_t id : ids) {
        at = std::copy(all[id].begin(), all[id].end(), at);
        sorted.Append(std::string_view(at - all[id].size(), all[id].size()));
    }
    store_ = sorted.Finish();
}

std::string VocabList::ToBytes() const {
    std::string out;
    store_.VisitFrom(0, [&out](std::string_view e) {
        out.append(e);
        out.append("\r\n");
        return true;
    });
    return out;
}

void VocabList::AddEntry(std::string_view entry) {
    const std::size_t pos =
        store_.PartitionPoint([entry](std::string_view e) { return VocabCompare(e, entry) < 0; });
    if (pos < store_.Size() && VocabCompare(store_.At(pos), entry) == 0) return;
    store_.Insert(pos, entry);
    changes_[std::string(entry)] = true;
}

void VocabList::AddEntries(const std::vector<std::string>& entries) {
    // Of several new entries that compare equal the first stays, as it would one by one.
    std::vector<std::uint32_t> ids(entries.size());
    for (std::uint32_t i = 0; i < ids.size(); ++i) ids[i] = i;
    SortByKey(
        ids, [&entries](std::uint32_t id) { return FoldKey(entries[id]); },
        [&entries](std::uint32_t a, std::uint32_t b) {
            return VocabCompare(entries[a], entries[b]);
        });
    ids.erase(std::unique(ids.begin(), ids.end(),
                          [&entries](std::uint32_t a, std::uint32_t b) {
                              return VocabCompare(entries[a], entries[b]) == 0;
                          }),
              ids.end());
    // Each new entry's place, found in one walk; one equal to a held entry is dropped,
    // as AddEntry would drop it. In order, the places only grow.
    const std::vector<std::size_t> places =
        store_.PartitionPoints(ids.size(), [&](std::string_view e, std::size_t k) {
            return VocabCompare(e, entries[ids[k]]) < 0;
        });
    std::vector<EntryStore::Placed> placed;
    placed.reserve(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const std::string& fresh = entries[ids[k]];
        const std::size_t at = places[k];
        if (at < store_.Size() && VocabCompare(store_.At(at), fresh) == 0) continue;
        placed.push_back({at, store_.Store(fresh)});
        changes_[fresh] = true;
    }
    store_.InsertMany(placed);
}

void VocabList::AddEntriesAt(const std::vector<std::string>& entries,
                             const std::vector<std::uint32_t>& inOrder,
                             const std::vector<std::size_t>& places) {
    // Each place checked against its neighbours in the list as it is now, each entry
    // against the one before it: two comparisons an entry, where finding the places
    // again walks the list.
    const auto placesHold = [&] {
        if (!sorted_ || inOrder.size() != entries.size() || places.size() != entries.size())
            return false;
        for (std::size_t k = 0; k < inOrder.size(); ++k) {
            if (inOrder[k] >= entries.size()) return false;
            const std::string& fresh = entries[inOrder[k]];
            const std::size_t at = places[k];
            if (at > store_.Size()) return false;
            if (k > 0 && (places[k - 1] > at || VocabCompare(entries[inOrder[k - 1]], fresh) >= 0))
                return false;
            if (at > 0 && VocabCompare(store_.At(at - 1), fresh) >= 0) return false;
            if (at < store_.Size() && VocabCompare(store_.At(at), fresh) <= 0) return false;
        }
        return true;
    };
    if (!placesHold()) {
        AddEntries(entries);
        return;
    }
    std::vector<EntryStore::Placed> placed;
    placed.reserve(inOrder.size());
    for (std::size_t k = 0; k < inOrder.size(); ++k) {
        const std::string& fresh = entries[inOrder[k]];
        placed.push_back({places[k], store_.Store(fresh)});
        changes_[fresh] = true;
    }
    store_.InsertMany(placed);
}

std::vector<int> VocabList::LowerBounds(const std::vector<std::string_view>& sorted) const {
    const std::vector<std::size_t> places =
        store_.PartitionPoints(sorted.size(), [&sorted](std::string_view e, std::size_t k) {
            return VocabCompare(e, sorted[k]) < 0;
        });
    std::vector<int> bounds(places.size());
    for (std::size_t k = 0; k < places.size(); ++k) bounds[k] = static_cast<int>(places[k]);
    return bounds;
}

VocabList VocabList::Lookups() const {
    VocabList copy;
    copy.store_ = store_;
    copy.sorted_ = sorted_;
    return copy;
}

std::optional<std::string_view> VocabList::Find(std::string_view entry) const {
    const std::size_t pos =
        store_.PartitionPoint([entry](std::string_view e) { return VocabCompare(e, entry) < 0; });
    if (pos < store_.Size() && VocabCompare(store_.At(pos), entry) == 0) return store_.At(pos);
    return std::nullopt;
}

int VocabList::EntryCount() const { return static_cast<int>(store_.Size()); }

std::string_view VocabList::EntryAt(int index) const {
    if (index < 0 || index >= EntryCount())
        throw std::out_of_range("vocabulary index out of range");
    return store_.At(static_cast<std::size_t>(index));
}

void VocabList::PutEntry(int index, std::string_view text) {
    if (index < 0 || index >= EntryCount())
        throw std::out_of_range("vocabulary index out of range");
    changes_[std::string(store_.At(static_cast<std::size_t>(index)))] = false;
    changes_[std::string(text)] = true;
    store_.Replace(static_cast<std::size_t>(index), text);
    changed_.push_back(index);
}

void VocabList::SetSorting(bool on) {
    if (on == sorted_) return;
    sorted_ = on;
    if (!on) {
        changed_.clear();
        return;
    }
    std::sort(changed_.begin(), changed_.end());
    changed_.erase(std::unique(changed_.begin(), changed_.end()), changed_.end());
    if (changed_.size() == 1) {
        // Only one entry moved: put it where a stable sort would, after the equal
        // entries that stood before it and before those that stood after it.
        const auto k = static_cast<std::size_t>(changed_.front());
        const std::string_view moved = store_.At(k);
        store_.Erase(k);
        const std::size_t lo = store_.PartitionPoint(
            [moved](std::string_view e) { return VocabCompare(e, moved) < 0; });
        const std::size_t hi = store_.PartitionPoint(
            [moved](std::string_view e) { return VocabCompare(e, moved) <= 0; });
        store_.InsertStored(std::clamp(k, lo, hi), moved);
    } else if (!changed_.empty()) {
        std::vector<std::string_view> all;
        all.reserve(store_.Size());
        store_.VisitFrom(0, [&all](std::string_view e) {
            all.push_back(e);
            return true;
        });
        std::stable_sort(all.begin(), all.end(), [](std::string_view a, std::string_view b) {
            return VocabCompare(a, b) < 0;
        });
        store_.Reorder(all);
    }
    changed_.clear();
}

std::vector<std::string> VocabList::TranslationsOf(std::string_view word) const {
    const std::string prefix = EntryPrefix(word);
    std::vector<std::string> result;
    const auto take = [&prefix, &result](std::string_view e) {
        if (e.starts_with(prefix)) result.emplace_back(SplitEntry(e)->translation);
    };
    if (!sorted_) { // between the calls of a removal: no order to rely on
        store_.VisitFrom(0, [&take](std::string_view e) {
            take(e);
            return true;
        });
        return result;
    }
    // The entries that begin with the prefix stand among those that fold like it, which
    // stand together: found by binary search, then walked in list order.
    const std::size_t from = store_.PartitionPoint(
        [&prefix](std::string_view e) { return CompareFoldedPrefix(e, prefix) < 0; });
    store_.VisitFrom(from, [&prefix, &take](std::string_view e) {
        if (CompareFoldedPrefix(e, prefix) != 0) return false;
        take(e);
        return true;
    });
    return result;
}
