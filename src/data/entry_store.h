#pragma once
// The vocabulary's entries in list order.
//
// The bytes live in blocks that are only ever appended to: the vocabulary file as it
// was read, then small blocks for text added later. The list itself is a sequence of
// chunks of consecutive entries, each entry a view into those blocks. A chunk never
// changes once built; a change builds a new chunk in its place. So inserting costs one
// chunk, not the whole list, and a snapshot (a copy of the chunk pointers) stays whole
// and unchanged for a writer on another thread while the list goes on changing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <vector>

// Append-only storage for entry text. Views of stored text stay valid while the arena,
// a copy of it or a snapshot holding its blocks lives.
class TextArena {
public:
    using Block = std::shared_ptr<const char[]>;

    TextArena() = default;
    // A copy shares the blocks but never writes into them: its own additions go to new
    // blocks, so neither copy changes bytes the other may be reading.
    TextArena(const TextArena& other) : blocks_(other.blocks_) {}
    TextArena& operator=(const TextArena& other);
    TextArena(TextArena&& other) noexcept;
    TextArena& operator=(TextArena&& other) noexcept;

    std::string_view Add(std::string_view text);
    // Keeps a buffer whose bytes entries refer to (the vocabulary file as read).
    void Adopt(Block bytes) { blocks_.push_back(std::move(bytes)); }
    const std::vector<Block>& Blocks() const { return blocks_; }

private:
    std::vector<Block> blocks_;
    char* free_ = nullptr; // the unused end of the last block, written only by this arena
    std::size_t freeSize_ = 0;
};

// Memory for the chunks of a list built at once (a load): large slabs in huge pages
// (common/big_buffer.h), where thousands of small arrays of their own would each cost
// the heap its page faults. Nothing is given back before the slabs go.
class ChunkSlabs : public std::pmr::memory_resource {
private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    std::vector<std::shared_ptr<char[]>> slabs_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
};

// Consecutive entries of the list: pointers and lengths in two arrays (12 bytes an
// entry), the bytes in a TextArena.
class EntryChunk {
public:
    EntryChunk() = default;
    // A chunk whose arrays live in the slabs, which it keeps.
    explicit EntryChunk(std::shared_ptr<ChunkSlabs> slabs)
        : slabs_(std::move(slabs)), data_(slabs_.get()), size_(slabs_.get()) {}
    // A copy (to be changed) lives on the heap.
    EntryChunk(const EntryChunk& other) : data_(other.data_), size_(other.size_) {}
    EntryChunk(EntryChunk&&) = default;
    EntryChunk& operator=(const EntryChunk&) = delete;
    EntryChunk& operator=(EntryChunk&&) = delete;

    std::size_t Count() const { return data_.size(); }
    std::string_view At(std::size_t i) const { return {data_[i], size_[i]}; }
    void Reserve(std::size_t n);
    void Append(std::string_view stored);
    void Insert(std::size_t i, std::string_view stored);
    void Replace(std::size_t i, std::string_view stored);
    void Erase(std::size_t i);
    // Moves the entries from i on into a new chunk.
    EntryChunk SplitAt(std::size_t i);

private:
    // First, so it goes last: the arrays give their memory back to the slabs.
    std::shared_ptr<ChunkSlabs> slabs_;
    std::pmr::vector<const char*> data_;
    std::pmr::vector<std::uint32_t> size_;
};

// A frozen copy of the list, safe to read on another thread while the list changes.
class EntrySnapshot {
public:
    std::size_t Size() const { return size_; }
    // The chunks in list order. A chunk never changes, and a change of the list makes
    // new chunks only where it changes: what was worked out for a chunk stays true
    // while the chunk is in the list.
    const std::vector<std::shared_ptr<const EntryChunk>>& Chunks() const { return chunks_; }
    template <class F> void ForEach(F f) const {
        for (const auto& chunk : chunks_)
            for (std::size_t i = 0; i < chunk->Count(); ++i) f(chunk->At(i));
    }

private:
    friend class EntryStore;
    std::vector<std::shared_ptr<const EntryChunk>> chunks_;
    std::vector<TextArena::Block> blocks_;
    std::size_t size_ = 0;
};

class EntryStore {
public:
    std::size_t Size() const { return starts_.back(); }
    // Sequential reads are cheap: the chunk of the last read is tried first.
    std::string_view At(std::size_t pos) const;

    void Insert(std::size_t pos, std::string_view text);
    void Replace(std::size_t pos, std::string_view text);
    void Erase(std::size_t pos);
    // Inserts an entry that is already stored (taken out of the list by Erase).
    void InsertStored(std::size_t pos, std::string_view stored);
    // An entry to insert before position `at` of the list as it is before the insertion.
    struct Placed {
        std::size_t at;
        std::string_view stored; // kept in this store (Store)
    };
    // Inserts many entries at once, in ascending order of `at` (those at the same place
    // in the order given). Only the chunks that receive entries are built anew, so the
    // cost follows the entries added, not the size of the list.
    void InsertMany(const std::vector<Placed>& entries);
    // The entries of this store in a new order; new ones must be stored with Store first.
    void Reorder(const std::vector<std::string_view>& stored);
    // Keeps the text in this store's arena, for an entry that Reorder or InsertMany will
    // put in.
    std::string_view Store(std::string_view text) { return arena_.Add(text); }

    // Builds a list from entries in order. The views must point into arena's blocks.
    class Builder {
    public:
        explicit Builder(TextArena arena) : arena_(std::move(arena)) {}
        void Append(std::string_view stored);
        EntryStore Finish();

    private:
        TextArena arena_;
        std::shared_ptr<ChunkSlabs> slabs_ = std::make_shared<ChunkSlabs>();
        std::vector<std::shared_ptr<const EntryChunk>> chunks_;
        std::optional<EntryChunk> current_;
    };

    // The first position whose entry is not `before` an entry searched for; `before`
    // must hold for a leading part of the list and for nothing after it.
    template <class Pred> std::size_t PartitionPoint(Pred before) const {
        std::size_t lo = 0, hi = chunks_.size(); // the first chunk not wholly before
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (before(lastOf_[mid]))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == chunks_.size()) return Size();
        const EntryChunk& c = *chunks_[lo];
        std::size_t a = 0, b = c.Count();
        while (a < b) {
            const std::size_t mid = (a + b) / 2;
            if (before(c.At(mid)))
                a = mid + 1;
            else
                b = mid;
        }
        return starts_[lo] + a;
    }

    // PartitionPoint for many entries searched for, in ascending order (`before(e, k)`:
    // the entry e stands before the k-th of them), in one walk over the chunks: a
    // batch costs a short search in each chunk it lands in, not a search of the list.
    template <class Before>
    std::vector<std::size_t> PartitionPoints(std::size_t count, Before before) const {
        std::vector<std::size_t> at(count);
        std::size_t c = 0;
        for (std::size_t k = 0; k < count; ++k) {
            while (c < chunks_.size() && before(lastOf_[c], k)) ++c;
            if (c == chunks_.size()) {
                at[k] = Size();
                continue;
            }
            const EntryChunk& chunk = *chunks_[c];
            std::size_t a = 0, b = chunk.Count();
            while (a < b) {
                const std::size_t mid = (a + b) / 2;
                if (before(chunk.At(mid), k))
                    a = mid + 1;
                else
                    b = mid;
            }
            at[k] = starts_[c] + a;
        }
        return at;
    }

    // Calls f with the entries from pos on, in order, until f returns false.
    template <class F> void VisitFrom(std::size_t pos, F f) const {
        if (pos >= Size()) return;
        std::size_t c = ChunkOf(pos), i = pos - starts_[c];
        for (; c < chunks_.size(); ++c, i = 0)
            for (; i < chunks_[c]->Count(); ++i)
                if (!f(chunks_[c]->At(i))) return;
    }

    EntrySnapshot Snapshot() const;

private:
    static constexpr std::size_t kChunk = 512;           // entries in a chunk built at once
    static constexpr std::size_t kMaxChunk = 2 * kChunk; // a chunk past this is split

    std::size_t ChunkOf(std::size_t pos) const; // the chunk holding pos (pos < Size())
    // A modifiable copy of chunk c, to be put back with Put.
    EntryChunk CopyOf(std::size_t c) const { return *chunks_[c]; }
    void Put(std::size_t c, EntryChunk chunk);

    TextArena arena_;
    std::vector<std::shared_ptr<const EntryChunk>> chunks_;
    // Beside the chunks, so a search and an insertion touch no chunk but the one they
    // need: each chunk's last entry, and the list position of each chunk's first entry
    // followed by the size.
    std::vector<std::string_view> lastOf_;
    std::vector<std::size_t> starts_ = {0};
    mutable std::size_t lastChunk_ = 0;
};
