#pragma once
// Small dictd dictionaries made by the tests: an index, and the definitions plain or
// dictzipped with zlib (each chunk deflated on its own, ended by a full flush, and the
// chunk table in the gzip header's extra field).
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <zlib.h>

namespace dictd_files {

// dictd's base64 digits, the most significant first.
inline std::string Number(std::uint64_t value) {
    static constexpr std::string_view digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % 64]);
        value /= 64;
    } while (value > 0);
    return out;
}

inline void PutLe16(std::string& out, std::size_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void PutLe32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The definitions as a dictzip file with chunks of `chunkLength` bytes.
inline std::string Dictzip(std::string_view data, std::size_t chunkLength = 58315) {
    std::vector<std::string> chunks;
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    for (std::size_t at = 0; at < data.size(); at += chunkLength) {
        const std::string_view part = data.substr(at, chunkLength);
        const bool last = at + chunkLength >= data.size();
        std::string out(deflateBound(&z, static_cast<uLong>(part.size())) + 64, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(part.data()));
        z.avail_in = static_cast<uInt>(part.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, last ? Z_FINISH : Z_FULL_FLUSH);
        out.resize(out.size() - z.avail_out);
        chunks.push_back(std::move(out));
    }
    deflateEnd(&z);

    std::string ra;
    PutLe16(ra, 1);
    PutLe16(ra, chunkLength);
    PutLe16(ra, chunks.size());
    for (const std::string& c : chunks) PutLe16(ra, c.size());
    std::string file = "\x1F\x8B\x08\x04"; // magic, deflate, FEXTRA
    file += std::string(4, '\0') + "\x02\x03";
    PutLe16(file, ra.size() + 4);
    file += "RA";
    PutLe16(file, ra.size());
    file += ra;
    for (const std::string& c : chunks) file += c;
    PutLe32(file, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()),
                                                   static_cast<uInt>(data.size()))));
    PutLe32(file, static_cast<std::uint32_t>(data.size()));
    return file;
}

// A dictionary's two files in memory: entries (headword as the index has it, text)
// one after the other in the definitions, the index in the given order.
struct Dictionary {
    std::string index, data;
};
inline Dictionary Make(const std::vector<std::pair<std::string, std::string>>& entries) {
    Dictionary d;
    for (const auto& [headword, text] : entries) {
        d.index += headword + "\t" + Number(d.data.size()) + "\t" + Number(text.size()) + "\n";
        d.data += text;
    }
    return d;
}

inline void Write(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes NAME.index and NAME.dict.dz (or NAME.dict) into the folder; returns the
// index's path.
inline std::string WriteDictionary(const std::string& folder, const std::string& name,
                                   const Dictionary& d, bool dictzip = true,
                                   std::size_t chunkLength = 58315) {
    const std::string base = folder + "/" + name;
    Write(base + ".index", d.index);
    Write(base + (dictzip ? ".dict.dz" : ".dict"), dictzip ? Dictzip(d.data, chunkLength) : d.data);
    return base + ".index";
}

} // namespace dictd_files
