#include "vocabulary/delimited_text.h"

#include "common/cp1252.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The characters that make a field need quotes, by delimiter: a table lookup per byte.
using CharSet = std::array<bool, 256>;
constexpr CharSet QuoteSet(char delimiter) {
    CharSet set{};
    for (char c : {delimiter, '"', '\r', '\n'}) set[static_cast<unsigned char>(c)] = true;
    return set;
}
constexpr CharSet kQuoteWithTab = QuoteSet('\t'), kQuoteWithComma = QuoteSet(',');

template <bool Utf8>
char* WriteFieldAs(char* out, std::string_view field, const CharSet& quote, bool alwaysQuote) {
    const auto put = [](char* p, char c) {
        if constexpr (Utf8) return WriteUtf8Char(p, c);
        *p = c;
        return p + 1;
    };
    const auto quoted = [&] {
        char* p = out;
        *p++ = '"';
        for (char d : field) {
            if (d == '"') *p++ = '"';
            p = put(p, d);
        }
        *p++ = '"';
        return p;
    };
    if (alwaysQuote) return quoted();
    // Written as it stands until a character that needs quotes turns up (rarely): then
    // written again, quoted.
    char* p = out;
    for (char c : field) {
        if (quote[static_cast<unsigned char>(c)]) return quoted();
        p = put(p, c);
    }
    return p;
}

} // namespace

char* WriteField(char* out, std::string_view field, char delimiter, bool utf8, bool alwaysQuote) {
    const auto write = [&](const CharSet& quote) {
        return utf8 ? WriteFieldAs<true>(out, field, quote, alwaysQuote)
                    : WriteFieldAs<false>(out, field, quote, alwaysQuote);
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

DelimitedReader::DelimitedReader(std::string_view bytes, char delimiter)
    : DelimitedReader(
          [bytes, given = false]() mutable {
              return std::exchange(given, true) ? std::string_view() : bytes;
          },
          delimiter) {}

DelimitedReader::DelimitedReader(ByteSource source, char delimiter, std::size_t maxField)
    : source_(std::move(source)), delimiter_(delimiter), maxField_(maxField) {}

int DelimitedReader::Peek() {
    while (pos_ >= piece_.size()) {
        if (!source_) return -1;
        before_ += piece_.size();
        piece_ = source_();
        pos_ = 0;
        if (piece_.empty()) {
            source_ = nullptr; // the end
            return -1;
        }
    }
    return static_cast<unsigned char>(piece_[pos_]);
}

void DelimitedReader::SkipLineEnd() {
    const bool cr = Peek() == '\r';
    ++pos_;
    if (cr && Peek() == '\n') ++pos_;
    ++line_;
}

void DelimitedReader::Take(std::string& field, std::string_view bytes) {
    const std::size_t room = maxField_ - std::min(maxField_, field.size());
    if (bytes.size() > room) cut_ = true;
    field.append(bytes.substr(0, room));
}

bool DelimitedReader::Next(DelimitedRecord& record) {
    if (Peek() < 0) return false;
    record.line = line_;
    cut_ = false;
    std::size_t count = 0; // fields keep their buffers from record to record
    for (;;) {
        if (count == record.fields.size()) record.fields.emplace_back();
        std::string& field = record.fields[count++];
        field.clear();
        if (Peek() == '"') {
            ++pos_;
            for (int c = Peek(); c >= 0; c = Peek()) {
                ++pos_;
                if (c == '"') {
                    if (Peek() != '"') break;
                    ++pos_;
                } else if (c == '\n' || (c == '\r' && Peek() != '\n')) {
                    ++line_; // a line break inside the quotes
                }
                const char byte = static_cast<char>(c);
                Take(field, std::string_view(&byte, 1));
            }
        }
        // Up to the delimiter or the line end, a piece at a time.
        for (int c = Peek(); c >= 0 && c != delimiter_ && c != '\r' && c != '\n'; c = Peek()) {
            std::size_t end = pos_;
            while (end < piece_.size() && piece_[end] != delimiter_ && piece_[end] != '\r' &&
                   piece_[end] != '\n')
                ++end;
            Take(field, piece_.substr(pos_, end - pos_));
            pos_ = end;
        }
        const int c = Peek();
        if (c != delimiter_) {
            if (c >= 0) SkipLineEnd();
            record.fields.resize(count);
            record.cut = cut_;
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
