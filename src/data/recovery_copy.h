#pragma once
// The recovery copy of the text. While the text has unsaved changes, a copy of it is
// kept in the data folder, so a crash or a power cut costs at most the last seconds of
// typing; a normal close removes it, and the next start after a crash offers it back.
//
// The copy of "/home/ana/story.txt" is "story.txt.1a2b3c4d.recovery" in the data
// folder: its name is made from the file's full path (a short hash of it), so two
// "story.txt" in different folders have copies of their own. When that name is taken by
// a copy this run did not write (one left for later), the next free one is used:
// "story.txt.1a2b3c4d-2.recovery". The copy holds a header naming the file the text
// belongs to and its encoding, an empty line, then the text exactly as the text box
// held it (Windows-1252, lines separated by CR LF):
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

// The copy's full name in the data folder (which ends in "/"); `n` > 1 gives the n-th
// name for the same file.
std::string RecoveryCopyPath(const std::string& dataFolder, const std::string& origin, int n = 1);

// Why a recovery copy found in the data folder is not offered; empty when it may be.
// A copy is offered only for the file its own name was made from, and never for a
// file of the program's own (the vocabulary, the settings, the backups...): a copy
// planted there must not aim a write anywhere.
std::string WhyRecoveryCopyRefused(const std::string& copyPath, const RecoveryCopy& copy,
                                   const std::string& dataFolder);

// The file content. A name holding a line break cannot stand in the header, so such a
// copy names no file (it is then restored as the default text).
std::string FormatRecoveryCopy(const RecoveryCopy& copy);
// Nothing when the bytes are not a recovery copy.
std::optional<RecoveryCopy> ParseRecoveryCopy(std::string_view bytes);

// Atomic, like every save.
void WriteRecoveryCopy(const std::string& path, const RecoveryCopy& copy);
// The full names of the recovery copies in the data folder, sorted.
std::vector<std::string> FindRecoveryCopies(const std::string& dataFolder);
