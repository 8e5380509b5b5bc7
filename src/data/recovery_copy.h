#pragma once
// The recovery copy of the text. While the text has unsaved changes, a copy of it is
// kept in the data folder, so a crash or a power cut costs at most the last seconds of
// typing; a normal close removes it, and the next start after a crash offers it back.
//
// The copy of "story.txt" is "story.txt.recovery" in the data folder: a header naming
// the file the text belongs to and its encoding, an empty line, then the text exactly
// as the text box held it (Windows-1252, lines separated by CR LF):
//
//   Tarvenor recovery copy
//   file=/home/ana/story.txt
//   encoding=utf-8
//
//   the text...
#include "data/text_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kRecoverySuffix = ".recovery";

struct RecoveryCopy {
    std::string origin; // the text file's full name
    TextEncoding encoding = TextEncoding::Windows1252;
    std::string text;
    bool operator==(const RecoveryCopy&) const = default;
};

// The copy's full name in the data folder (which ends in "/").
std::string RecoveryCopyPath(const std::string& dataFolder, const std::string& origin);

// The file content. A name holding a line break cannot stand in the header, so such a
// copy names no file (it is then restored as the default text).
std::string FormatRecoveryCopy(const RecoveryCopy& copy);
// Nothing when the bytes are not a recovery copy.
std::optional<RecoveryCopy> ParseRecoveryCopy(std::string_view bytes);

// Atomic, like every save.
void WriteRecoveryCopy(const std::string& path, const RecoveryCopy& copy);
// The full names of the recovery copies in the data folder, sorted.
std::vector<std::string> FindRecoveryCopies(const std::string& dataFolder);
