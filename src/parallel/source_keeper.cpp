/*
 * Keeps the source of each text for the session and saves one source copy to a file: a header
 * line, an "origin=" line, an empty line, then the source. ContinuesSource decides whether a text
 * still carries a source on by pairing their lines with AlignLines. SourceKeeper reads the copy
 * file at most once, through StoredCopy, and caches each file's source in sources_, under "" for
 * the default text. KeepCopy rewrites the copy unless a file that is not a copy holds its place.
 * BeforePass calls For for opened files and handles the default text itself.
 */
#include "parallel/source_keeper.h"

#include "common/files.h"
#include "common/text.h"
#include "data/text_file.h"
#include "parallel/alignment_rules.h"

#include <utility>
#include <vector>

namespace {

constexpr std::string_view kHeader = "Tarvenor source copy";
constexpr std::string_view kOriginKey = "origin=";

// The first line of bytes, and the rest after its line end; nothing without a line end.
std::optional<std::string_view> TakeLine(std::string_view& bytes) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = bytes.substr(0, end);
    // CR LF counts as one line end, and a lone CR or LF takes one byte: "a\r\nb" gives "a" and
    // leaves "b".
    const std::size_t next = bytes.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    bytes.remove_prefix(next);
    return line;
}

bool HasWords(std::string_view line) { return !TrimView(line).empty(); }

} // namespace

std::string FormatSourceCopy(const SourceCopy& copy) {
    std::string out(kHeader);
    out += "\r\n";
    out += kOriginKey;
    // A name with a line break cannot stand in the header: such a copy names no file.
    if (copy.origin.find_first_of("\r\n") == std::string::npos) out += copy.origin;
    // The empty line ends the header: ParseSourceCopy requires it, and everything after it is the
    // text.
    out += "\r\n\r\n";
    out += copy.text;
    return out;
}

std::optional<SourceCopy> ParseSourceCopy(std::string_view bytes) {
    const auto header = TakeLine(bytes);
    // Each line is taken only when the one before it was, so bytes that end before the empty
    // line's line end are not a copy.
    const auto origin = header ? TakeLine(bytes) : std::nullopt;
    const auto empty = origin ? TakeLine(bytes) : std::nullopt;
    if (!empty || *header != kHeader || !origin->starts_with(kOriginKey) || !empty->empty())
        return std::nullopt;
    return SourceCopy{std::string(origin->substr(kOriginKey.size())), std::string(bytes)};
}

bool ContinuesSource(std::string_view source, std::string_view text) {
    const std::vector<std::string_view> s = SplitLines(source);
    const std::vector<std::string_view> t = SplitLines(text);
    const LineAlignment lines = AlignLines(s, t);
    // The paired lines with words fit, but for those the alignment counts as changed.
    std::size_t withWords = 0, paired = 0;
    for (std::size_t j = 0; j < t.size(); ++j) {
        if (!HasWords(t[j])) continue;
        ++withWords;
        if (lines.sourceOfText[j] >= 0) ++paired;
    }
    // With 10 lines that hold words, 7 of them paired and 2 of those changed, fitting is 5, and 2
    // * 5 >= 10 holds.
    const std::size_t fitting = paired - static_cast<std::size_t>(lines.changed);
    return 2 * fitting >= withWords;
}

std::string SourceKeeper::Problem() const {
    // A separator is only needed when both messages are present.
    if (copyProblem_.empty() || readProblem_.empty()) return copyProblem_ + readProblem_;
    return copyProblem_ + "\n" + readProblem_;
}

SourceKeeper::SourceKeeper(std::string copyPath) : copyPath_(std::move(copyPath)) {
    RemoveStaleTempFiles({copyPath_});
}

const std::optional<SourceCopy>& SourceKeeper::StoredCopy() {
    // After the first call the cached result is returned, even if the file has since changed. A
    // missing file leaves copyForeign_ false, so KeepCopy may create it.
    if (copyRead_) return copy_;
    copyRead_ = true;
    if (!PathExists(copyPath_)) return copy_;
    try {
        copy_ = ParseSourceCopy(ReadWholeFile(copyPath_));
        if (!copy_) {
            copyForeign_ = true;
            copyProblem_ = "\"" + copyPath_ +
                           "\" is not a source copy of this program, so it is left as it is; the "
                           "source of the default text is kept only until the program ends.";
        }
    } catch (const FileError& e) {
        copyForeign_ = true; // what cannot be read is never replaced
        copyProblem_ = e.what();
    }
    return copy_;
}

void SourceKeeper::KeepCopy(SourceCopy copy) {
    // StoredCopy runs first, so copyForeign_ is known before it is checked, and an unchanged copy
    // is not written again.
    if (StoredCopy() == copy || copyForeign_) return;
    try {
        WriteFileAtomic(copyPath_, FormatSourceCopy(copy));
        // copy_ changes only after a successful write, so a failed write is tried again on the
        // next call.
        copy_ = std::move(copy);
        copyProblem_.clear();
    } catch (const FileError& e) {
        copyProblem_ = e.what();
    }
}

const SourceKeeper::Source* SourceKeeper::For(const std::string& textFile, std::string_view text) {
    // lastFile_ moves on even on a cache hit: previous is the file asked for just before this
    // call.
    const std::string previous = std::exchange(lastFile_, textFile);
    if (auto known = sources_.find(textFile); known != sources_.end()) return &known->second;
    const std::optional<SourceCopy>& copy = StoredCopy();
    // For the default text only the copy can give a source, whatever its origin.
    if (textFile.empty()) {
        if (!copy) return nullptr;
        return &(sources_[textFile] = {copy->text, copy->origin});
    }
    if (copy && copy->origin == textFile && ContinuesSource(copy->text, text))
        return &(sources_[textFile] = {copy->text, copy->origin});

    DecodedText file;
    // Cleared only when a file is really read, so a cached answer keeps the last message.
    readProblem_.clear();
    try {
        file = ReadTextFile(textFile);
    } catch (const FileError& e) {
        readProblem_ = e.what();
        return nullptr;
    }
    // The file holding exactly the text's lines means the text was saved there under a new name,
    // so the previous file's source carries over.
    if (auto before = sources_.find(previous); before != sources_.end() &&
                                               SplitLines(file.text) == SplitLines(text) &&
                                               ContinuesSource(before->second.text, text)) {
        Source carried = before->second;
        return &(sources_[textFile] = std::move(carried));
    }
    return &(sources_[textFile] = {std::move(file.text), textFile});
}

bool SourceKeeper::BeforePass(const std::string& textFile, std::string_view text) {
    if (!textFile.empty()) {
        const Source* source = For(textFile, text);
        // An opened file's source is fixed for the session, so a pass never changes it and the
        // result is false.
        if (source) KeepCopy({textFile, source->text});
        return false;
    }
    // For is not called on this path, so lastFile_ is set here.
    lastFile_ = textFile;
    const std::optional<SourceCopy>& copy = StoredCopy();
    const auto known = sources_.find(textFile);
    // What the default text carries on: its source of this session, else the copy.
    const std::string* kept = known != sources_.end() ? &known->second.text
                              : copy                  ? &copy->text
                                                      : nullptr;
    if (kept && ContinuesSource(*kept, text)) {
        // The first use of the copy in this session gives the default text a source where it had
        // none, hence true.
        if (known == sources_.end()) sources_[textFile] = {copy->text, copy->origin};
        KeepCopy({sources_[textFile].origin, sources_[textFile].text});
        return known == sources_.end();
    }
    if (!HasWords(text)) return false; // nothing to keep, and nothing to lose
    // Otherwise the text itself becomes the source, with an empty origin.
    sources_[textFile] = {std::string(text), ""};
    KeepCopy({"", std::string(text)});
    return true;
}
