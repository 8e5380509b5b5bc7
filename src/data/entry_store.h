#pragma once
// The bytes of vocabulary entries in one arena, each entry named by a stable id.
// Ids stay valid while entries are added; nothing is ever removed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class EntryStore {
public:
    using Id = std::uint32_t;

    std::string_view Text(Id id) const {
        const Span s = spans_[id];
        return std::string_view(arena_).substr(s.offset, s.length);
    }
    Id Add(std::string_view text);
    std::size_t Size() const { return spans_.size(); }

    // Takes the bytes of a vocabulary file as the arena, one entry per line (CR LF, LF
    // or CR; no entry for a final line end). The ids are the line numbers.
    void AdoptLines(std::string bytes);
    // Keeps only the given entries, copied in this order into a fresh arena; they get
    // the ids 0, 1, 2, ... in that order. Neighbours in the list become neighbours in
    // memory, which makes saving and lookups cache friendly.
    void Compact(const std::vector<Id>& keep);
    void Clear();

private:
    struct Span {
        std::uint32_t offset, length;
    };
    std::string arena_;
    std::vector<Span> spans_;
};
