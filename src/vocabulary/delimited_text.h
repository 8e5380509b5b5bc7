#pragma once
// Tab- and comma-separated text: one record per line, fields between delimiters. A
// field holding the delimiter, a double quote or a line break is written between
// double quotes, its quotes doubled (RFC 4180); reading takes both forms.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Appends the field (Windows-1252), quoted when it has to be, in UTF-8 or as it stands.
void AppendField(std::string& out, std::string_view field, char delimiter, bool utf8 = false);
// The same, written at `out`, which has room for FieldRoom(field) bytes; returns the end.
char* WriteField(char* out, std::string_view field, char delimiter, bool utf8);
inline std::size_t FieldRoom(std::string_view field) { return 3 * field.size() + 3; }

struct DelimitedRecord {
    std::size_t line = 0; // 1-based line of the file where the record starts
    std::vector<std::string> fields;
};

// Reads records one by one. A record ends at CR LF, LF or CR outside quotes. A quoted
// field ends at a lone double quote; text after it up to the delimiter is kept as it
// stands, and a quote left open runs to the end of the file. A quote inside an
// unquoted field is an ordinary character.
class DelimitedReader {
public:
    DelimitedReader(std::string_view bytes, char delimiter)
        : bytes_(bytes), delimiter_(delimiter) {}
    bool Next(DelimitedRecord& record);
    // Where the next record starts.
    std::size_t Position() const { return pos_; }
    std::size_t Line() const { return line_; }

private:
    bool AtLineEnd() const;
    void SkipLineEnd();

    std::string_view bytes_;
    char delimiter_;
    std::size_t pos_ = 0, line_ = 1;
};

// Tab when the first line holds a tab outside quotes, otherwise comma.
char DetectDelimiter(std::string_view bytes);
