#include "vocabulary/delimited_text.h"

#include "data/text_file.h"

#include <algorithm>
#include <cstring>

char* WriteField(char* out, std::string_view field, char delimiter, bool utf8) {
    const auto write = [utf8](char* p, std::string_view text) {
        if (utf8) return WriteUtf8(p, text);
        std::memcpy(p, text.data(), text.size());
        return p + text.size();
    };
    // One pass with plain comparisons: find_first_of would search the set per byte.
    const bool plain = std::none_of(field.begin(), field.end(), [delimiter](char c) {
        return c == delimiter || c == '"' || c == '\r' || c == '\n';
    });
    if (plain) return write(out, field);
    *out++ = '"';
    for (std::size_t quote; (quote = field.find('"')) != std::string_view::npos; field.remove_prefix(quote + 1)) {
        out = write(out, field.substr(0, quote + 1));
        *out++ = '"';
    }
    out = write(out, field);
    *out++ = '"';
    return out;
}

void AppendField(std::string& out, std::string_view field, char delimiter, bool utf8) {
    const std::size_t at = out.size();
    out.resize(at + FieldRoom(field));
    out.resize(static_cast<std::size_t>(WriteField(out.data() + at, field, delimiter, utf8) - out.data()));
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
                if (c == '\n' || (c == '\r' && !(pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n')))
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
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == '\r' || c == '\n')) break;
        else if (!quoted && c == '\t') return '\t';
    }
    return ',';
}
