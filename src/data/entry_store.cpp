#include "data/entry_store.h"

EntryStore::Id EntryStore::Add(std::string_view text) {
    spans_.push_back({static_cast<std::uint32_t>(arena_.size()), static_cast<std::uint32_t>(text.size())});
    arena_.append(text);
    return static_cast<Id>(spans_.size() - 1);
}

void EntryStore::AdoptLines(std::string bytes) {
    arena_ = std::move(bytes); // line ends stay in the arena, unused
    spans_.clear();
    const std::size_t n = arena_.size();
    for (std::size_t start = 0, i = 0; start < n; start = i) {
        while (i < n && arena_[i] != '\r' && arena_[i] != '\n') ++i;
        spans_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i - start)});
        if (i < n) i += (arena_[i] == '\r' && i + 1 < n && arena_[i + 1] == '\n') ? 2 : 1;
    }
}

void EntryStore::Compact(const std::vector<Id>& keep) {
    std::size_t total = 0;
    for (Id id : keep) total += spans_[id].length;
    std::string arena;
    arena.reserve(total);
    std::vector<Span> spans;
    spans.reserve(keep.size());
    for (Id id : keep) {
        spans.push_back({static_cast<std::uint32_t>(arena.size()), spans_[id].length});
        arena.append(Text(id));
    }
    arena_ = std::move(arena);
    spans_ = std::move(spans);
}

void EntryStore::Clear() {
    arena_.clear();
    spans_.clear();
}
