#include "data/entry_store.h"

#include "common/big_buffer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

TextArena& TextArena::operator=(const TextArena& other) {
    if (this != &other) {
        blocks_ = other.blocks_;
        free_ = nullptr;
        freeSize_ = 0;
    }
    return *this;
}

TextArena::TextArena(TextArena&& other) noexcept
    : blocks_(std::move(other.blocks_)), free_(std::exchange(other.free_, nullptr)),
      freeSize_(std::exchange(other.freeSize_, 0)) {}

TextArena& TextArena::operator=(TextArena&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    free_ = std::exchange(other.free_, nullptr);
    freeSize_ = std::exchange(other.freeSize_, 0);
    return *this;
}

std::string_view TextArena::Add(std::string_view text) {
    if (text.empty()) return {};
    constexpr std::size_t kBlock = 64 * 1024;
    if (text.size() > freeSize_) {
        // A large text gets a block of its own, so the free space of the current one stays.
        const bool own = text.size() > kBlock / 4;
        auto block = std::make_shared_for_overwrite<char[]>(own ? text.size() : kBlock);
        char* at = block.get();
        blocks_.push_back(std::move(block));
        if (!own) {
            free_ = at;
            freeSize_ = kBlock;
        } else {
            std::copy(text.begin(), text.end(), at);
            return {at, text.size()};
        }
    }
    char* at = free_;
    std::copy(text.begin(), text.end(), at);
    free_ += text.size();
    freeSize_ -= text.size();
    return {at, text.size()};
}

void EntryChunk::Reserve(std::size_t n) {
    data_.reserve(n);
    size_.reserve(n);
}

namespace {
std::uint32_t Length(std::string_view text) {
    if (text.size() > UINT32_MAX) throw std::length_error("vocabulary entry too long");
    return static_cast<std::uint32_t>(text.size());
}
} // namespace

void EntryChunk::Append(std::string_view stored) {
    data_.push_back(stored.data());
    size_.push_back(Length(stored));
}

void EntryChunk::Insert(std::size_t i, std::string_view stored) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    data_.insert(data_.begin() + at, stored.data());
    size_.insert(size_.begin() + at, Length(stored));
}

void EntryChunk::Replace(std::size_t i, std::string_view stored) {
    data_[i] = stored.data();
    size_[i] = Length(stored);
}

void EntryChunk::Erase(std::size_t i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    data_.erase(data_.begin() + at);
    size_.erase(size_.begin() + at);
}

EntryChunk EntryChunk::SplitAt(std::size_t i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    EntryChunk tail;
    tail.data_.assign(data_.begin() + at, data_.end());
    tail.size_.assign(size_.begin() + at, size_.end());
    data_.erase(data_.begin() + at, data_.end());
    size_.erase(size_.begin() + at, size_.end());
    return tail;
}

std::size_t EntryStore::ChunkOf(std::size_t pos) const {
    if (lastChunk_ < chunks_.size() && starts_[lastChunk_] <= pos && pos < starts_[lastChunk_ + 1])
        return lastChunk_;
    lastChunk_ = static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), pos) -
                                          starts_.begin()) -
                 1;
    return lastChunk_;
}

std::string_view EntryStore::At(std::size_t pos) const {
    const std::size_t c = ChunkOf(pos);
    return chunks_[c]->At(pos - starts_[c]);
}

void EntryStore::Put(std::size_t c, EntryChunk chunk) {
    const auto at = static_cast<std::ptrdiff_t>(c);
    const auto delta = static_cast<std::ptrdiff_t>(chunk.Count()) -
                       static_cast<std::ptrdiff_t>(chunks_[c]->Count());
    std::size_t shiftFrom = c + 1; // the first chunk start that moves by delta
    if (chunk.Count() == 0) {
        chunks_.erase(chunks_.begin() + at);
        lastOf_.erase(lastOf_.begin() + at);
        starts_.erase(starts_.begin() + at + 1);
    } else if (chunk.Count() > kMaxChunk) {
        EntryChunk tail = chunk.SplitAt(chunk.Count() / 2);
        lastOf_[c] = chunk.At(chunk.Count() - 1);
        lastOf_.insert(lastOf_.begin() + at + 1, tail.At(tail.Count() - 1));
        starts_.insert(starts_.begin() + at + 1, starts_[c] + chunk.Count());
        chunks_[c] = std::make_shared<const EntryChunk>(std::move(chunk));
        chunks_.insert(chunks_.begin() + at + 1,
                       std::make_shared<const EntryChunk>(std::move(tail)));
        shiftFrom = c + 2;
    } else {
        lastOf_[c] = chunk.At(chunk.Count() - 1);
        chunks_[c] = std::make_shared<const EntryChunk>(std::move(chunk));
    }
    for (std::size_t i = shiftFrom; i < starts_.size(); ++i)
        starts_[i] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(starts_[i]) + delta);
}

void EntryStore::InsertStored(std::size_t pos, std::string_view stored) {
    if (chunks_.empty()) {
        EntryChunk first;
        first.Append(stored);
        lastOf_ = {stored};
        chunks_.push_back(std::make_shared<const EntryChunk>(std::move(first)));
        starts_ = {0, 1};
        return;
    }
    // At the very end: into the last chunk.
    const std::size_t c = pos == Size() ? chunks_.size() - 1 : ChunkOf(pos);
    EntryChunk chunk = CopyOf(c);
    chunk.Insert(pos - starts_[c], stored);
    Put(c, std::move(chunk));
}

void EntryStore::InsertMany(const std::vector<Placed>& entries) {
    if (entries.empty()) return;
    std::vector<std::shared_ptr<const EntryChunk>> chunks;
    chunks.reserve(chunks_.size() + entries.size() / kChunk + 1);
    // A chunk that grew past the largest size is cut into chunks of the usual size.
    const auto put = [&chunks](const EntryChunk& merged) {
        const std::size_t n = merged.Count();
        const std::size_t pieces = n <= kMaxChunk ? 1 : (n + kChunk - 1) / kChunk;
        for (std::size_t p = 0, from = 0; p < pieces; ++p) {
            const std::size_t to = n * (p + 1) / pieces;
            EntryChunk piece;
            piece.Reserve(to - from);
            for (; from < to; ++from) piece.Append(merged.At(from));
            chunks.push_back(std::make_shared<const EntryChunk>(std::move(piece)));
        }
    };
    std::size_t next = 0;
    if (chunks_.empty()) {
        EntryChunk all;
        for (const Placed& e : entries) all.Append(e.stored);
        put(all);
        next = entries.size();
    }
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        // Entries before the end of this chunk go into it; those at the very end of the
        // list into the last one.
        const bool last = c + 1 == chunks_.size();
        std::size_t to = next;
        while (to < entries.size() && (last || entries[to].at < starts_[c + 1])) ++to;
        if (to == next) {
            chunks.push_back(chunks_[c]);
            continue;
        }
        const EntryChunk& old = *chunks_[c];
        EntryChunk merged;
        merged.Reserve(old.Count() + (to - next));
        std::size_t i = 0;
        for (; next < to; ++next) {
            for (const std::size_t at = entries[next].at - starts_[c]; i < at; ++i)
                merged.Append(old.At(i));
            merged.Append(entries[next].stored);
        }
        for (; i < old.Count(); ++i) merged.Append(old.At(i));
        put(merged);
    }
    chunks_ = std::move(chunks);
    starts_.assign(chunks_.size() + 1, 0);
    lastOf_.resize(chunks_.size());
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        starts_[c + 1] = starts_[c] + chunks_[c]->Count();
        lastOf_[c] = chunks_[c]->At(chunks_[c]->Count() - 1);
    }
    lastChunk_ = 0;
}

void EntryStore::Insert(std::size_t pos, std::string_view text) {
    InsertStored(pos, arena_.Add(text));
}

void EntryStore::Replace(std::size_t pos, std::string_view text) {
    const std::string_view stored = arena_.Add(text);
    const std::size_t c = ChunkOf(pos);
    EntryChunk chunk = CopyOf(c);
    chunk.Replace(pos - starts_[c], stored);
    Put(c, std::move(chunk));
}

void EntryStore::Erase(std::size_t pos) {
    const std::size_t c = ChunkOf(pos);
    EntryChunk chunk = CopyOf(c);
    chunk.Erase(pos - starts_[c]);
    Put(c, std::move(chunk));
}

void EntryStore::Reorder(const std::vector<std::string_view>& stored) {
    Builder builder(arena_);
    for (std::string_view e : stored) builder.Append(e);
    *this = builder.Finish();
}

void* ChunkSlabs::do_allocate(std::size_t bytes, std::size_t alignment) {
    constexpr std::size_t kSlab = std::size_t{8} << 20;
    const auto skip =
        static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(free_)) & (alignment - 1);
    if (free_ == nullptr || skip + bytes > left_) {
        const std::size_t size = std::max(kSlab, bytes + alignment);
        slabs_.push_back(MakeBigBuffer(size));
        free_ = slabs_.back().get();
        left_ = size;
        return do_allocate(bytes, alignment);
    }
    void* at = free_ + skip;
    free_ += skip + bytes;
    left_ -= skip + bytes;
    return at;
}

void EntryStore::Builder::Append(std::string_view stored) {
    if (!current_) {
        current_.emplace(slabs_);
        current_->Reserve(kChunk);
    }
    current_->Append(stored);
    if (current_->Count() == kChunk) {
        chunks_.push_back(std::make_shared<const EntryChunk>(std::move(*current_)));
        current_.reset();
    }
}

EntryStore EntryStore::Builder::Finish() {
    if (current_ && current_->Count() > 0)
        chunks_.push_back(std::make_shared<const EntryChunk>(std::move(*current_)));
    EntryStore store;
    store.arena_ = std::move(arena_);
    store.chunks_ = std::move(chunks_);
    store.starts_.resize(store.chunks_.size() + 1);
    store.lastOf_.resize(store.chunks_.size());
    for (std::size_t i = 0; i < store.chunks_.size(); ++i) {
        const EntryChunk& chunk = *store.chunks_[i];
        store.starts_[i + 1] = store.starts_[i] + chunk.Count();
        store.lastOf_[i] = chunk.At(chunk.Count() - 1);
    }
    return store;
}

EntrySnapshot EntryStore::Snapshot() const {
    EntrySnapshot s;
    s.chunks_ = chunks_;
    s.blocks_ = arena_.Blocks();
    s.size_ = Size();
    return s;
}
