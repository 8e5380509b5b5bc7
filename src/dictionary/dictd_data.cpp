#include "dictionary/dictd_data.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// Where the bytes come from: an open file or a buffer.
class ByteSource {
public:
    ByteSource(std::string path, std::string bytes)
        : path_(std::move(path)), bytes_(std::move(bytes)) {
        size_ = bytes_.size();
    }
    explicit ByteSource(std::string path) : path_(std::move(path)) {
        // Without blocking, so a FIFO in its place cannot hang the load.
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) throw FileError(path_, "open", std::strerror(errno));
        struct stat st {};
        const bool statted = ::fstat(fd_, &st) == 0;
        const std::string why = !statted ? std::strerror(errno) : "it is not a regular file";
        if (!statted || !S_ISREG(st.st_mode)) {
            ::close(fd_);
            throw FileError(path_, "open", why);
        }
        size_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~ByteSource() {
        if (fd_ >= 0) ::close(fd_);
    }
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    std::uint64_t Size() const { return size_; }
    // Reads exactly n bytes at offset, which the caller checked against Size().
    void ReadAt(std::uint64_t offset, char* out, std::size_t n) const {
        if (n == 0) return; // `out` may be null then
        if (fd_ < 0) {
            std::memcpy(out, bytes_.data() + offset, n);
            return;
        }
        while (n > 0) {
            const ssize_t got = ::pread(fd_, out, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw FileError(path_, "read", std::strerror(errno));
            if (got == 0) throw FileError(path_, "read", "the file became shorter while read");
            out += got, n -= static_cast<std::size_t>(got),
                offset += static_cast<std::uint64_t>(got);
        }
    }

private:
    std::string path_, bytes_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Offsets are kept in 32 bits, which holds any dictzip file (at most 65535 chunks of
// at most 65535 bytes) and any plain file below 4 GiB.
constexpr std::uint64_t kMaxDataSize = std::numeric_limits<std::uint32_t>::max();

class PlainData final : public DictdData {
public:
    PlainData(std::string path, std::unique_ptr<ByteSource> source)
        : DictdData(std::move(path)), source_(std::move(source)) {
        size_ = source_->Size();
        if (size_ > kMaxDataSize) Fail("it is larger than 4 GiB");
    }
    std::size_t MemoryBytes() const override { return 0; }

private:
    void ReadChecked(std::uint64_t offset, std::uint64_t length, std::string& out) override {
        const std::size_t at = out.size();
        out.resize(at + length);
        source_->ReadAt(offset, out.data() + at, length);
    }
    std::unique_ptr<ByteSource> source_;
};

std::uint16_t Le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

class DictzipData final : public DictdData {
public:
    DictzipData(std::string path, std::unique_ptr<ByteSource> source)
        : DictdData(std::move(path)), source_(std::move(source)) {
        ReadHeader();
    }
    ~DictzipData() override { FreeInflater(); }
    void FreeInflater() override {
        if (inflating_) inflateEnd(&stream_);
        inflating_ = false;
        streamChunk_ = kNone;
        std::string().swap(input_);
    }
    std::size_t MemoryBytes() const override {
        std::size_t bytes = chunkStarts_.capacity() * sizeof(std::uint64_t) + input_.capacity();
        for (const Cached& c : cache_) bytes += c.bytes.capacity();
        return bytes;
    }

private:
    struct Cached {
        std::size_t chunk;
        std::string bytes; // the chunk's size
        std::size_t ready; // how much of it is inflated
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // One chunk: a run of lookups in one region inflates nothing again, and a dictionary
    // keeps little more than its index. (An entry across a chunk boundary, rare, inflates
    // both chunks each time it is read.)
    static constexpr std::size_t kCachedChunks = 1;

    void ReadHeader() {
        // The gzip header: magic, method 8 (deflate), flags, time, extra flags, system;
        // then the extra field, and a name and comment, each ended by a zero byte.
        const std::uint64_t fileSize = source_->Size();
        // The extra field holds at most 64 KiB; a name or comment beyond the window read here
        // is refused as if the header ended there.
        std::vector<unsigned char> head(
            static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, 1 << 17)));
        source_->ReadAt(0, reinterpret_cast<char*>(head.data()), head.size());
        std::size_t pos = 0;
        auto need = [&](std::size_t n, const char* what) {
            if (head.size() - pos < n)
                Fail(std::string("the file ends inside its gzip header (") + what + ")");
        };
        need(10, "the fixed part");
        if (head[0] != 0x1F || head[1] != 0x8B) Fail("it is not a gzip file");
        if (head[2] != 8) Fail("its gzip compression method is not deflate");
        const unsigned flags = head[3];
        if (flags & 0xE0) Fail("its gzip header has unknown flags");
        pos = 10;
        if (!(flags & 0x04)) Fail("it has no dictzip chunk table (a plain gzip file)");
        need(2, "the extra field's length");
        const std::size_t extraLength = Le16(&head[pos]);
        pos += 2;
        need(extraLength, "the extra field");
        ReadChunkTable(&head[pos], extraLength);
        pos += extraLength;
        for (unsigned flag : {0x08u, 0x10u}) { // the original name, the comment
            if (!(flags & flag)) continue;
            const auto end =
                std::find(head.begin() + static_cast<std::ptrdiff_t>(pos), head.end(), 0);
            if (end == head.end()) Fail("the file ends inside its gzip header (a name or comment)");
            pos = static_cast<std::size_t>(end - head.begin()) + 1;
        }
        if (flags & 0x02) { // the header's CRC
            need(2, "the header's CRC");
            pos += 2;
        }

        // The chunks follow the header back to back; the gzip trailer (CRC and size)
        // closes the file.
        std::uint64_t at = pos;
        chunkStarts_.reserve(chunkSizes_.size() + 1);
        for (std::uint16_t compressed : chunkSizes_) {
            chunkStarts_.push_back(at);
            at += compressed;
        }
        chunkStarts_.push_back(at);
        std::vector<std::uint16_t>().swap(chunkSizes_);
        if (at + 8 > fileSize)
            Fail("the file is shorter than its chunk table says (" + std::to_string(fileSize) +
                 " bytes, the chunks and trailer need " + std::to_string(at + 8) + ")");
        unsigned char trailer[8];
        source_->ReadAt(fileSize - 8, reinterpret_cast<char*>(trailer), 8);
        const std::uint64_t stated = Le32(trailer + 4);
        const std::uint64_t chunks = ChunkCount();
        if (chunks == 0 ? stated != 0
                        : (stated <= (chunks - 1) * chunkLength_ || stated > chunks * chunkLength_))
            Fail("its gzip trailer's size (" + std::to_string(stated) +
                 " bytes) does not fit its chunk table (" + std::to_string(chunks) + " chunks of " +
                 std::to_string(chunkLength_) + " bytes)");
        size_ = stated;
    }

    void ReadChunkTable(const unsigned char* extra, std::size_t length) {
        // Subfields: two id bytes, a length, the data.
        for (std::size_t pos = 0; pos + 4 <= length;) {
            const std::size_t size = Le16(extra + pos + 2);
            if (size > length - pos - 4) Fail("its gzip extra field is broken");
            if (extra[pos] == 'R' && extra[pos + 1] == 'A') {
                const unsigned char* ra = extra + pos + 4;
                if (size < 6) Fail("its dictzip chunk table is cut short");
                if (Le16(ra) != 1) Fail("its dictzip chunk table has an unknown version");
                chunkLength_ = Le16(ra + 2);
                const std::size_t count = Le16(ra + 4);
                if (chunkLength_ == 0) Fail("its dictzip chunks have a length of 0");
                if (size < 6 + 2 * count)
                    Fail("its dictzip chunk table lists " + std::to_string(count) +
                         " chunks but holds the sizes of fewer");
                chunkSizes_.resize(count);
                for (std::size_t i = 0; i < count; ++i) chunkSizes_[i] = Le16(ra + 6 + 2 * i);
                return;
            }
            pos += 4 + size;
        }
        Fail("it has no dictzip chunk table (a plain gzip file)");
    }

    std::size_t ChunkCount() const { return chunkStarts_.size() - 1; }
    std::size_t ChunkSize(std::size_t chunk) const {
        return chunk + 1 < ChunkCount() ? chunkLength_ : size_ - chunk * chunkLength_;
    }

    void ReadChecked(std::uint64_t offset, std::uint64_t length, std::string& out) override {
        while (length > 0) {
            const std::size_t chunk = static_cast<std::size_t>(offset / chunkLength_);
            const std::size_t within = offset - chunk * chunkLength_;
            const std::size_t end = std::min<std::uint64_t>(ChunkSize(chunk), within + length);
            out.append(Chunk(chunk, end), within, end - within);
            offset += end - within, length -= end - within;
        }
    }

    // The chunk inflated at least up to `needed` bytes, from the cache or inflated now;
    // the most recent stays first. A chunk is inflated only as far as a read needs, and
    // the inflation of the chunk read last goes on where it stopped.
    const std::string& Chunk(std::size_t chunk, std::size_t needed) {
        auto hit = std::find_if(cache_.begin(), cache_.end(),
                                [chunk](const Cached& c) { return c.chunk == chunk; });
        if (hit == cache_.end()) {
            if (cache_.size() == kCachedChunks) {
                if (streamChunk_ == cache_.back().chunk) streamChunk_ = kNone;
                cache_.pop_back();
            }
            cache_.push_back(Cached{chunk, std::string(ChunkSize(chunk), '\0'), 0});
            hit = cache_.end() - 1;
        }
        std::rotate(cache_.begin(), hit, hit + 1);
        Cached& cached = cache_.front();
        if (cached.ready < needed) Inflate(cached, needed);
        return cached.bytes;
    }

    // Inflates the chunk up to `needed` rounded up to a whole 4 KiB (or its end), going on
    // from where the inflation stopped when it still stands in this chunk. What a read
    // finds broken thus depends only on how far it reads: a read that succeeded once
    // succeeds again, in any order of reads.
    void Inflate(Cached& cached, std::size_t needed) {
        const auto broken = [&](const std::string& what) {
            cached.ready = 0; // the next read starts again, and finds the same
            streamChunk_ = kNone;
            Fail("chunk " + std::to_string(cached.chunk + 1) + " of " +
                 std::to_string(ChunkCount()) + what);
        };
        if (streamChunk_ != cached.chunk) {
            input_.resize(chunkStarts_[cached.chunk + 1] - chunkStarts_[cached.chunk]);
            source_->ReadAt(chunkStarts_[cached.chunk], input_.data(), input_.size());
            if (!inflating_) {
                stream_ = {};
                if (inflateInit2(&stream_, -15) != Z_OK) Fail("zlib could not start inflating");
                inflating_ = true;
            } else {
                inflateReset(&stream_);
            }
            stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
            stream_.avail_in = static_cast<uInt>(input_.size());
            streamChunk_ = cached.chunk;
            cached.ready = 0;
        }
        constexpr std::size_t kStep = 4096;
        const std::size_t target =
            std::min(cached.bytes.size(), (needed + kStep - 1) / kStep * kStep);
        stream_.next_out = reinterpret_cast<Bytef*>(cached.bytes.data() + cached.ready);
        stream_.avail_out = static_cast<uInt>(target - cached.ready);
        const int result = inflate(&stream_, Z_SYNC_FLUSH);
        cached.ready = target - stream_.avail_out;
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            broken(" is not valid deflate data" +
                   (stream_.msg ? std::string(" (") + stream_.msg + ")" : std::string()));
        if (cached.ready < target)
            broken(" inflates to " + std::to_string(cached.ready) + " bytes instead of " +
                   std::to_string(cached.bytes.size()));
        if (cached.ready == cached.bytes.size() && result != Z_STREAM_END && stream_.avail_in > 0) {
            // What is left must be the chunk's closing flush, which adds nothing.
            char extra;
            stream_.next_out = reinterpret_cast<Bytef*>(&extra);
            stream_.avail_out = 1;
            inflate(&stream_, Z_SYNC_FLUSH);
            if (stream_.avail_out == 0)
                broken(" inflates to more than " + std::to_string(cached.bytes.size()) + " bytes");
        }
    }

    std::unique_ptr<ByteSource> source_;
    std::uint64_t chunkLength_ = 0;
    std::vector<std::uint16_t> chunkSizes_; // compressed, as the table gives them
    // Where each chunk starts in the file, and at the end where the last one ends.
    std::vector<std::uint64_t> chunkStarts_;
    std::vector<Cached> cache_;
    z_stream stream_{};
    bool inflating_ = false;
    std::size_t streamChunk_ = kNone; // the chunk the stream stands in
    std::string input_;               // its compressed bytes
};

} // namespace

std::unique_ptr<DictdData> DictdData::OpenFile(const std::string& path) {
    auto source = std::make_unique<ByteSource>(path);
    if (path.ends_with(".dz")) return std::make_unique<DictzipData>(path, std::move(source));
    return std::make_unique<PlainData>(path, std::move(source));
}

std::unique_ptr<DictdData> DictdData::FromBytes(std::string bytes, bool dictzip, std::string path) {
    auto source = std::make_unique<ByteSource>(path, std::move(bytes));
    if (dictzip) return std::make_unique<DictzipData>(std::move(path), std::move(source));
    return std::make_unique<PlainData>(std::move(path), std::move(source));
}

void DictdData::Fail(const std::string& reason) const { throw FileError(path_, "read", reason); }

std::string DictdData::Read(std::uint64_t offset, std::uint64_t length) {
    if (offset > size_ || length > size_ - offset)
        Fail("an entry at byte " + std::to_string(offset) + " of " + std::to_string(length) +
             " bytes lies past the end of the definitions (" + std::to_string(size_) + " bytes)");
    if (length > kMaxDictdEntryBytes)
        Fail("an entry of " + std::to_string(length) + " bytes is larger than any dictionary's");
    std::string out;
    ReadChecked(offset, length, out);
    return out;
}
