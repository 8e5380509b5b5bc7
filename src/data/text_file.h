#pragma once
// Text files as the text box holds them: Windows-1252 bytes. A UTF-8 file is decoded
// on reading and encoded again on saving, so it keeps its encoding; every other file
// is taken byte for byte.
#include "common/files.h"

#include <cstddef>
#include <string>
#include <string_view>

enum class TextEncoding {
    Windows1252, // bytes taken as they are
    Utf8,        // UTF-8 without a byte-order mark
    Utf8WithBom, // UTF-8 starting with the byte-order mark EF BB BF
};

// How the lines of a text file end. The text box holds CR LF; a file whose lines end
// in LF or CR alone is written back with them.
enum class LineEnd { CrLf, Lf, Cr };

// The line end of the first line break in the bytes; CR LF when there is none.
LineEnd DetectLineEnd(std::string_view bytes);
// The text (lines separated by CR LF) with its line breaks made `lineEnd`.
std::string WithLineEnds(std::string_view text, LineEnd lineEnd);

struct DecodedText {
    std::string text; // Windows-1252 bytes, line breaks as in the file
    TextEncoding encoding = TextEncoding::Windows1252;
    LineEnd lineEnd = LineEnd::CrLf;
    // Characters of a UTF-8 file that Windows-1252 cannot hold, each now a "?".
    std::size_t unmappable = 0;
};

// A file is UTF-8 when it starts with the byte-order mark, or when it is valid UTF-8
// and holds bytes beyond ASCII. A byte-order mark is dropped; a malformed sequence
// after one counts as one unmappable character.
DecodedText DecodeText(std::string_view bytes);

// The encoding DecodeText reads the bytes in.
TextEncoding DetectTextEncoding(std::string_view bytes);

// The same rule for a file read piece by piece: the pieces in order (the first holding
// at least the first three bytes, where a byte-order mark would be), then Result().
class TextEncodingDetector {
public:
    void Feed(std::string_view piece);
    TextEncoding Result() const;

private:
    bool started_ = false, bom_ = false, valid_ = true, nonAscii_ = false;
    std::string pending_; // a sequence cut at the end of the last piece
};

// UTF-8 text (without the byte-order mark) as Windows-1252 bytes: a character that
// Windows-1252 cannot hold, or a malformed sequence, becomes "?". Returns how many
// did; `firstBad`, when given, receives the first one's code point (U+FFFD for a
// malformed sequence).
std::size_t Utf8ToCp1252(std::string_view utf8, std::string& out, char32_t* firstBad = nullptr);

// The Windows-1252 text in the given encoding (UTF-8 with the mark when it had one).
std::string EncodeText(std::string_view text, TextEncoding encoding);
// Appends the Windows-1252 text in UTF-8.
void AppendUtf8(std::string& out, std::string_view text);
// Writes the text in UTF-8 at `out`, which has room for kUtf8Room bytes per character
// and one more, and returns the end of what it wrote.
inline constexpr std::size_t kUtf8Room = 3;
char* WriteUtf8(char* out, std::string_view text);

// The largest text the text box shows well. Qt lays out a line whole, at about a
// second per MiB, and a text of 64 MiB takes some seconds and near a GiB of memory;
// a larger file is refused with a message instead of freezing the window.
inline constexpr std::size_t kMaxTextBytes = std::size_t{32} << 20;
inline constexpr std::size_t kMaxTextLine = std::size_t{1} << 20;
// Throws FileError (operation "open") when the file or its text is too large for the
// text box; fileSize is the file's size, checked before the file is read at all.
void CheckFileFitsTextBox(const std::string& path, std::size_t fileSize);
void CheckTextFitsTextBox(const std::string& path, std::string_view text);

// Reads a whole file's bytes for the text box; throws FileError when it cannot be
// read, or when it is too large for the text box (a UTF-8 file's characters are never
// more than its bytes).
std::string ReadTextBoxFile(const std::string& path);
// Reads and decodes a whole file, likewise.
DecodedText ReadTextFile(const std::string& path);
// Encodes the text (lines separated by CR LF) with the given line ends and replaces the
// file atomically; throws FileError. Returns the stamp of the file written.
FileStamp WriteTextFile(const std::string& path, std::string_view text, TextEncoding encoding,
                        LineEnd lineEnd = LineEnd::CrLf);
