#include "vocabulary/delimited_text.h"

void AppendField(std::string& out, std::string_view field, char delimiter) {
    const char special[] = {delimiter, '"', '\r', '\n'};
    if (field.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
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
    record.fields.assign(1, std::string());
    for (;;) {
        std::string& field = record.fields.back();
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
        while (pos_ < bytes_.size() && bytes_[pos_] != delimiter_ && !AtLineEnd()) field += bytes_[pos_++];
        if (pos_ >= bytes_.size()) return true;
        if (AtLineEnd()) {
            SkipLineEnd();
            return true;
        }
        ++pos_; // the delimiter
        record.fields.emplace_back();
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
