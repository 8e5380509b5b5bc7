#pragma once
// The source of the text in the text box, as the program keeps it. Qt-free.
//
// An opened file's source is the file as it is on disk. The default text has no file
// of its own to go back to, so the text is copied when a pass is about to change it,
// into "defaulttext.txt.original" beside it:
//
//   Tarvenor source copy
//   origin=/home/ana/story.txt
//
//   the text...
//
// a header, the file the source was read from (empty for a text typed or pasted into
// the text box), an empty line, then the source (Windows-1252, lines separated by
// CR LF). The close keeps any text as the default text, so the copy follows the text
// that was translated last, opened or not; a file opened again later finds its source
// there when its text still carries it on.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// The default text's source copy: "defaulttext.txt.original".
inline constexpr std::string_view kSourceCopySuffix = ".original";

struct SourceCopy {
    std::string origin; // the file the source was read from; empty: the text box's own
    std::string text;
    bool operator==(const SourceCopy&) const = default;
};

std::string FormatSourceCopy(const SourceCopy& copy);
// Nothing when the bytes are not a source copy of this program's.
std::optional<SourceCopy> ParseSourceCopy(std::string_view bytes);

// Whether the text is its source carried on by passes and light edits, rather than
// another text: most of its lines with words fit a line of the source.
bool ContinuesSource(std::string_view source, std::string_view text);

class SourceKeeper {
public:
    // copyPath: the default text's source copy. Temporary files that interrupted saves
    // of it left are removed.
    explicit SourceKeeper(std::string copyPath);

    struct Source {
        std::string text;   // lines separated by CR LF, LF or CR
        std::string origin; // the file it was read from; empty: the text box's own
    };
    // The source of `text`, the text of `textFile` (empty: the default text); nothing
    // when there is none (the default text before its first pass, a file that cannot
    // be read). Found once per file and kept for the session, so saving the
    // translation over an opened file does not make it its own source:
    //  - the copy, when it was taken from this file (any copy, for the default text)
    //    and the text carries it on;
    //  - else the source of the text's previous file, when the file holds nothing but
    //    the text itself (the text was saved there under a new name) and the text
    //    carries that source on;
    //  - else the file as it is on disk.
    const Source* For(const std::string& textFile, std::string_view text);

    // A pass is about to change `text`, the text of `textFile`: its source is kept in
    // the copy, read from the file for an opened file; for the default text the copy
    // stays when the text carries it on, and is the text itself otherwise. True when
    // the source of the text changed.
    bool BeforePass(const std::string& textFile, std::string_view text);

    // Why the source or its copy could not be read or kept, for the user; empty when
    // all went well. A file in the copy's place that is not a source copy is never
    // replaced: the source is then kept in memory only.
    std::string Problem() const;

    const std::string& CopyPath() const { return copyPath_; }

private:
    const std::optional<SourceCopy>& StoredCopy();
    void KeepCopy(SourceCopy copy);

    std::string copyPath_;
    bool copyRead_ = false;
    bool copyForeign_ = false; // a file of someone else's stands in the copy's place
    std::optional<SourceCopy> copy_;
    std::unordered_map<std::string, Source> sources_; // by text file; "" the default text
    std::string lastFile_ = "\n";                     // none yet
    std::string copyProblem_;                         // the copy could not be read or written
    std::string readProblem_;                         // the last file looked up could not be read
};
