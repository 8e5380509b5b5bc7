#pragma once
// The vocabulary order and the sort helpers built on it.
//
// Entries compare first folded to lower case with accents removed, then folded to
// lower case (byte order). Two entries compare equal exactly when they differ only in
// letter case; the empty entry sorts first. The order never depends on the locale.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

// Negative, zero or positive as a sorts before, equal to or after b.
int VocabCompare(std::string_view a, std::string_view b);

// A 16-byte sort key: integers that order as their texts do, so most comparisons of a
// sort never touch the texts. Equal keys say nothing; the full comparison decides.
struct SortKey {
    std::uint64_t high = 0, low = 0;
    auto operator<=>(const SortKey&) const = default;
};

// The first sixteen weights of the vocabulary order's first level.
SortKey FoldKey(std::string_view text);

// Where an entry stands against the entries that begin like prefix, judged by the first
// level of the order (case and accents removed): negative before them, zero when its
// beginning folds like prefix, positive after them. The entries that begin with prefix
// itself all give zero, and the entries that give zero stand together in the list.
int CompareFoldedPrefix(std::string_view entry, std::string_view prefix);

// Sorts ids by their keys and, on equal keys, by compare(a, b) (negative, zero,
// positive); ties keep their current order. A stable sort that rarely needs compare.
template <class KeyOf, class Compare>
void SortByKey(std::vector<std::uint32_t>& ids, KeyOf keyOf, Compare compare) {
    struct Item {
        SortKey key;
        std::uint32_t rank, id;
    };
    std::vector<Item> items(ids.size());
    for (std::uint32_t i = 0; i < ids.size(); ++i) items[i] = {keyOf(ids[i]), i, ids[i]};
    std::sort(items.begin(), items.end(), [&compare](const Item& a, const Item& b) {
        if (a.key != b.key) return a.key < b.key;
        const int c = compare(a.id, b.id);
        return c != 0 ? c < 0 : a.rank < b.rank;
    });
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = items[i].id;
}
