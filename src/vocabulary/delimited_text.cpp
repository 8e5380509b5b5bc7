#include "vocabulary/delimited_text.h"

#include "common/cp1252.h"

#include <array>

namespace {

// The characters that make a field need quotes, by delimiter: a table lookup per byte.
using CharSet = std::array<bool, 256>;
constexpr CharSet QuoteSet(char delimiter) {
    CharSet set{};
    for (char c : {delimiter, '"', '\r', '\n'}) set[static_cast<unsigned char>(c)] = true;
    return set;
}
constexpr CharSet kQuoteWithTab = QuoteSet('\t'), kQuoteWithComma = QuoteSet(',');

template <bool Utf8> char* WriteFieldAs(char* out, std::string_view field, const CharSet& quote) {
    const auto put = [](char* p, char c) {
        if constexpr (Utf8) return WriteUtf8Char(p, c);
        *p = c;
        return p + 1;
    };
    // Written as it stands until a character that needs quotes turns up (rarely): then
    // written again, quoted.
    char* p = out;
    for (char c : field) {
        if (quote[static_cast<unsigned char>(c)]) {
            p = out;
            *p++ = '"';
            for (char d : field) {
                if (d == '"') *p++ = '"';
                p = put(p, d);
            }
            *p++ = '"';
            return p;
        }
        p = put(p, c);
    }
    return p;
}

} // namespace

char* WriteField(char* out, std::string_view field, char delimiter, bool utf8) {
    const auto write = [&](const CharSet& quote) {
        return utf8 ? WriteFieldAs<true>(out, field, quote)
                    : WriteFieldAs<false>(out, field, quote);
    };
    if (delimiter == '\t') return write(kQuoteWithTab);
    if (delimiter == ',') return write(kQuoteWithComma);
    return write(QuoteSet(delimiter));
}

void AppendField(std::string& out, std::string_view field, char delimiter, bool utf8) {
    const std::size_t at = out.size();
    out.resize(at + FieldRoom(field));
    out.resize(
        static_cast<std::size_t>(WriteField(out.data() + at, field, delimiter, utf8) - out.data()));
}

bool DelimitedReader::AtLineEnd() const {
    return pos_ < bytes_.size() && (bytes_[pos_] == '\r' || bytes_[pos_] == '\n');
}

void DelimitedReader::SkipLineEnd() {
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
}

bool DelimitedReader::Next(DelimitedRecord& record) {
    if (pos_ >= bytes_.size()) return false;
    record.line = line_;
    std::size_t count = 0; // fields keep their buffers from record to record
    for (;;) {
        if (count == record.fields.size()) record.fields.emplace_back();
        std::string& field = record.fields[count++];
        field.clear();
        if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
            ++pos_;
            while (pos_ < bytes_.size()) {
                const char c = bytes_[pos_];
                if (c == '"') {
                    if (pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '"') {
                        field += '"';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                if (c == '\n' ||
                    (c == '\r' && !(pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n')))
                    ++line_; // a line break inside the quotes
                field += c;
                ++pos_;
            }
        }
        const std::size_t start = pos_;
        while (pos_ < bytes_.size() && bytes_[pos_] != delimiter_ && !AtLineEnd()) ++pos_;
        field.append(bytes_.substr(start, pos_ - start));
        if (pos_ >= bytes_.size() || AtLineEnd()) {
            if (pos_ < bytes_.size()) SkipLineEnd();
            record.fields.resize(count);
            return true;
        }
        ++pos_; // the delimiter
    }
}

char DetectDelimiter(std::string_view bytes) {
    bool quoted = false;
    for (char c : bytes) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\r' || c == '\n'))
            break;
        else if (!quoted && c == '\t')
            return '\t';
    }
    return ',';
}
