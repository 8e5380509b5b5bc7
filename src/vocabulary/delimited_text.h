#pragma once
// Tab- and comma-separated text: one record per line, fields between delimiters. A
// field holding the delimiter, a double quote or a line break is written between
// double quotes, its quotes doubled (RFC 4180); reading takes both forms.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Appends the field (Windows-1252), quoted when it has to be, in UTF-8 or as it stands.
void AppendField(std::string& out, std::string_view field, char delimiter, bool utf8 = false);
// The same, written at `out`, which has room for FieldRoom(field) bytes; returns the end.
// With alwaysQuote the field is quoted whatever it holds.
char* WriteField(char* out, std::string_view field, char delimiter, bool utf8,
                 bool alwaysQuote = false);
inline std::size_t FieldRoom(std::string_view field) { return 3 * field.size() + 3; }

struct DelimitedRecord {
    std::size_t line = 0; // 1-based line of the file where the record starts
    std::vector<std::string> fields;
    bool cut = false; // a field was longer than the reader keeps; it holds its beginning
};

// Where a reader takes its bytes from: the next piece of the text, empty at its end.
// A piece stays valid until the next call.
using ByteSource = std::function<std::string_view()>;

// Reads records one by one. A record ends at CR LF, LF or CR outside quotes. A quoted
// field ends at a lone double quote; text after it up to the delimiter is kept as it
// stands, and a quote left open runs to the end of the file. A quote inside an
// unquoted field is an ordinary character.
class DelimitedReader {
public:
    DelimitedReader(std::string_view bytes, char delimiter);
    // The text comes in pieces, so it is never held whole; a field longer than
    // maxField keeps its first maxField bytes, and its record is marked cut.
    DelimitedReader(ByteSource source, char delimiter, std::size_t maxField = std::string::npos);
    bool Next(DelimitedRecord& record);
    // Bytes read so far.
    std::size_t Position() const { return before_ + pos_; }
    std::size_t Line() const { return line_; }

private:
    int Peek(); // the next byte, or -1 at the end
    void SkipLineEnd();
    void Take(std::string& field, std::string_view bytes);

    ByteSource source_;
    std::string_view piece_;
    std::size_t pos_ = 0, before_ = 0; // in the piece; the bytes of earlier pieces
    char delimiter_;
    std::size_t maxField_;
    std::size_t line_ = 1;
    bool cut_ = false;
};

// Tab when the first line holds a tab outside quotes, otherwise comma.
char DetectDelimiter(std::string_view bytes);
