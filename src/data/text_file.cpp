#include "data/text_file.h"

#include "common/cp1252.h"
#include "common/files.h"
#include "common/text.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::optional<char> ToByte(char32_t c) {
    const int b = CodePointToCp1252(c);
    if (b < 0) return std::nullopt;
    return static_cast<char>(b);
}

// Reads one well-formed UTF-8 sequence at pos (no overlong forms, no surrogates,
// nothing beyond U+10FFFF) and moves pos past it; nothing when malformed.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    std::size_t length;
    char32_t c, min;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    if (pos + length > s.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    pos += length;
    return c;
}

// The length of the UTF-8 sequence a byte starts; 0 for a byte no sequence starts with.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

} // namespace

TextEncoding DetectTextEncoding(std::string_view bytes) {
    TextEncodingDetector detector;
    detector.Feed(bytes);
    return detector.Result();
}

void TextEncodingDetector::Feed(std::string_view piece) {
    if (!started_ && !piece.empty()) {
        started_ = true;
        bom_ = piece.starts_with(kBom);
    }
    if (bom_ || !valid_) return;
    if (!pending_.empty()) { // complete the sequence the last piece cut
        const std::size_t take =
            std::min(SequenceLength(static_cast<unsigned char>(pending_[0])) - pending_.size(),
                     piece.size());
        pending_.append(piece.substr(0, take));
        piece.remove_prefix(take);
        if (pending_.size() < SequenceLength(static_cast<unsigned char>(pending_[0]))) return;
        std::size_t pos = 0;
        valid_ = NextCodePoint(pending_, pos).has_value();
        pending_.clear();
        nonAscii_ = true;
    }
    for (std::size_t pos = 0; valid_ && pos < piece.size();) {
        const auto lead = static_cast<unsigned char>(piece[pos]);
        if (lead < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t length = SequenceLength(lead);
        if (length != 0 && pos + length > piece.size()) {
            pending_.assign(piece.substr(pos));
            return;
        }
        valid_ = NextCodePoint(piece, pos).has_value();
        nonAscii_ = true;
    }
}

TextEncoding TextEncodingDetector::Result() const {
    if (bom_) return TextEncoding::Utf8WithBom;
    if (valid_ && nonAscii_ && pending_.empty()) return TextEncoding::Utf8;
    return TextEncoding::Windows1252;
}

std::size_t Utf8ToCp1252(std::string_view utf8, std::string& out, char32_t* firstBad) {
    out.clear();
    out.reserve(utf8.size());
    std::size_t unmappable = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto c = NextCodePoint(utf8, pos);
        const auto b = c ? ToByte(*c) : std::nullopt;
        if (!c) ++pos; // skip the malformed byte
        if (!b && unmappable++ == 0 && firstBad) *firstBad = c.value_or(0xFFFD);
        out += b.value_or('?');
    }
    return unmappable;
}

LineEnd DetectLineEnd(std::string_view bytes) {
    const std::size_t at = bytes.find_first_of("\r\n");
    if (at == std::string_view::npos) return LineEnd::CrLf;
    if (bytes[at] == '\n') return LineEnd::Lf;
    return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
}

std::string WithLineEnds(std::string_view text, LineEnd lineEnd) {
    if (lineEnd == LineEnd::CrLf) return std::string(text);
    return Repl(text, "\r\n", lineEnd == LineEnd::Lf ? "\n" : "\r");
}

DecodedText DecodeText(std::string_view bytes) {
    DecodedText result;
    result.lineEnd = DetectLineEnd(bytes);
    result.encoding = DetectTextEncoding(bytes);
    if (result.encoding == TextEncoding::Windows1252) {
        result.text = bytes;
        return result;
    }
    if (result.encoding == TextEncoding::Utf8WithBom) bytes.remove_prefix(kBom.size());
    result.unmappable = Utf8ToCp1252(bytes, result.text);
    return result;
}

std::string EncodeText(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8 + kBom.size());
    if (encoding == TextEncoding::Utf8WithBom) out += kBom;
    AppendUtf8(out, text);
    return out;
}

char* WriteUtf8(char* out, std::string_view text) {
    for (char c : text) out = WriteUtf8Char(out, c);
    return out;
}

void AppendUtf8(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + kUtf8Room * text.size() + 1);
    out.resize(static_cast<std::size_t>(WriteUtf8(out.data() + at, text) - out.data()));
}

namespace {

std::string MiB(std::size_t bytes) {
    char out[32];
    std::snprintf(out, sizeof out, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return out;
}

std::string Limits() {
    return "the text box shows texts of up to " + MiB(kMaxTextBytes) + " with lines of up to " +
           std::to_string(kMaxTextLine) + " characters";
}

} // namespace

void CheckFileFitsTextBox(const std::string& path, std::size_t fileSize) {
    if (fileSize > kMaxTextBytes)
        throw FileError(path, "open", "the file is too large (" + MiB(fileSize) + "): " + Limits());
}

void CheckTextFitsTextBox(const std::string& path, std::string_view text) {
    CheckFileFitsTextBox(path, text.size());
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        const char* q = FindLineEnd(p, end);
        if (static_cast<std::size_t>(q - p) > kMaxTextLine)
            throw FileError(path, "open",
                            "the file has a line of " + std::to_string(q - p) +
                                " characters: " + Limits());
        p = q + 1;
    }
}

std::string ReadTextBoxFile(const std::string& path) {
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec)
        CheckFileFitsTextBox(path, static_cast<std::size_t>(size));
    std::string bytes = ReadWholeFile(path);
    CheckTextFitsTextBox(path, bytes);
    return bytes;
}

DecodedText ReadTextFile(const std::string& path) { return DecodeText(ReadTextBoxFile(path)); }

FileStamp WriteTextFile(const std::string& path, std::string_view text, TextEncoding encoding,
                        LineEnd lineEnd) {
    return WriteFileAtomic(path, EncodeText(WithLineEnds(text, lineEnd), encoding));
}
