#include "data/vocab_order.h"

#include "common/text.h"

#include <cstring>

int VocabCompare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    // Equal bytes weigh the same on both levels: skip them eight at a time (neighbours in
    // the list share their word).
    std::size_t i = 0;
    for (std::uint64_t x, y; i + 8 <= n; i += 8) {
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) break;
    }
    int tieBreak = 0; // the first difference in lower case, used when the folds are equal
    for (; i < n; ++i) {
        const unsigned char fa = CollationFold(a[i]), fb = CollationFold(b[i]);
        if (fa != fb) return fa < fb ? -1 : 1;
        if (tieBreak == 0) {
            const auto la = static_cast<unsigned char>(LCaseChar(a[i]));
            const auto lb = static_cast<unsigned char>(LCaseChar(b[i]));
            if (la != lb) tieBreak = la < lb ? -1 : 1;
        }
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return tieBreak;
}

namespace {
void Push(SortKey& k, std::size_t i, std::uint64_t byte) {
    std::uint64_t& half = i < 8 ? k.high : k.low;
    half = (half << 8) | byte;
}
} // namespace

SortKey FoldKey(std::string_view text) {
    SortKey k;
    for (std::size_t i = 0; i < 16; ++i) Push(k, i, i < text.size() ? CollationFold(text[i]) : 0u);
    return k;
}

int CompareFoldedPrefix(std::string_view entry, std::string_view prefix) {
    const std::size_t n = std::min(entry.size(), prefix.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char fe = CollationFold(entry[i]), fp = CollationFold(prefix[i]);
        if (fe != fp) return fe < fp ? -1 : 1;
    }
    return entry.size() < prefix.size() ? -1 : 0;
}
