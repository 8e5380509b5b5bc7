#include "dictionary/reverse_index.h"

#include "dictionary/dictd_dictionary.h"
#include "dictionary/dictionary_entry.h"
#include "dictionary/dictionary_keys.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <tuple>

namespace {

struct Pair {
    std::uint32_t hash;
    std::uint32_t place; // the position in its sense, then the sense, 16 bits each
    std::uint32_t entry;
    auto operator<=>(const Pair&) const = default;
};

std::uint32_t Place(std::size_t position, std::size_t sense) {
    const auto clamp = [](std::size_t v) {
        return static_cast<std::uint32_t>(std::min<std::size_t>(v, 0xFFFF));
    };
    return clamp(position) << 16 | clamp(sense);
}

} // namespace

std::uint32_t ReverseIndex::Hash(std::string_view key) {
    std::uint64_t h = 0xCBF29CE484222325u; // FNV-1a, 64 bits, folded
    for (char c : key) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3u;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

ReverseIndex ReverseIndex::Build(DictdDictionary& dictionary) {
    const DictdIndex& index = dictionary.Index();
    // Read in the order of the definitions, so each chunk is inflated once; an entry
    // listed under several headwords is read once.
    std::vector<std::uint32_t> order(index.Size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return index.LocationAt(a).offset < index.LocationAt(b).offset ||
               (index.LocationAt(a).offset == index.LocationAt(b).offset && a < b);
    });
    std::vector<Pair> pairs;
    std::optional<DictdLocation> lastRead;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const DictdLocation at = index.LocationAt(order[i]);
        if (IsDictdMetadata(index.KeyAt(order[i])) ||
            (lastRead && lastRead->offset == at.offset && lastRead->length == at.length))
            continue;
        lastRead = at;
        const DictionaryEntry entry = ParseDictionaryEntry(dictionary.ReadEntry(order[i]));
        for (std::size_t sense = 0; sense < entry.senses.size(); ++sense) {
            const auto& translations = entry.senses[sense].shortTranslations;
            for (std::size_t position = 0; position < translations.size(); ++position)
                pairs.push_back({Hash(DictionaryKey(translations[position])),
                                 Place(position, sense), order[i]});
        }
    }
    // One pair per translation and entry, at its best place; then the best places first.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
        return std::tie(a.hash, a.entry, a.place) < std::tie(b.hash, b.entry, b.place);
    });
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const Pair& a, const Pair& b) {
                                return a.hash == b.hash && a.entry == b.entry;
                            }),
                pairs.end());
    std::sort(pairs.begin(), pairs.end());
    ReverseIndex reverse;
    reverse.hashes_.reserve(pairs.size());
    reverse.entries_.reserve(pairs.size());
    for (const Pair& p : pairs) {
        reverse.hashes_.push_back(p.hash);
        reverse.entries_.push_back(p.entry);
    }
    return reverse;
}

std::pair<std::size_t, std::size_t> ReverseIndex::Range(std::uint32_t hash) const {
    const auto [first, last] = std::equal_range(hashes_.begin(), hashes_.end(), hash);
    return {static_cast<std::size_t>(first - hashes_.begin()),
            static_cast<std::size_t>(last - hashes_.begin())};
}

std::vector<std::size_t> ReverseIndex::Candidates(std::string_view key) const {
    const auto [first, last] = Range(Hash(key));
    return std::vector<std::size_t>(entries_.begin() + static_cast<std::ptrdiff_t>(first),
                                    entries_.begin() + static_cast<std::ptrdiff_t>(last));
}

bool ReverseIndex::Contains(std::string_view key) const {
    const auto [first, last] = Range(Hash(key));
    return first < last;
}

std::size_t ReverseIndex::MemoryBytes() const {
    return (hashes_.capacity() + entries_.capacity()) * sizeof(std::uint32_t);
}
