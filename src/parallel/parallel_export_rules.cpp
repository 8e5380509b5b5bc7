#include "parallel/parallel_export_rules.h"

#include "common/files.h"
#include "common/text.h"
#include "parallel/alignment_rules.h"
#include "vocabulary/delimited_text.h"
#include "vocabulary/glossary.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

std::string GlossOf(std::string_view word, const GlossSources& sources) {
    if (std::string fixed = Trim(sources.fixedTranslation(word)); !fixed.empty()) return fixed;
    const std::string lower = LCase(word);
    if (std::string preset = Trim(sources.defaultTranslation(lower)); !preset.empty())
        return preset;
    for (const std::string& known : sources.knownTranslations(lower))
        if (!TrimView(known).empty()) return known;
    return {};
}

namespace {

// GlossOf once per word as found, for a whole text.
class Glosses {
public:
    explicit Glosses(const GlossSources& sources) : sources_(sources) {}
    const std::string& Of(std::string_view word) {
        auto found = known_.find(word);
        if (found == known_.end())
            found = known_.emplace(std::string(word), GlossOf(word, sources_)).first;
        return found->second;
    }

private:
    const GlossSources& sources_;
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> known_;
};

// The translation a text holds: the text without its marks.
void AppendHeldTranslation(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t mark = std::min(text.find(kTranslationMark, at), text.size());
        out.append(text, at, mark - at);
        at = mark + 1;
    }
}
std::string HeldTranslation(std::string_view word) {
    std::string held;
    AppendHeldTranslation(held, word);
    return held;
}

// A pair of the line with source words: those words, and their gloss.
struct Unit {
    std::size_t from, to; // the source words in the line
    std::string_view gloss;
};

// Where the glosses of a line's units are: in the glosses of the text, in the line of
// the text (a translation between two marks), or here when a translation has to be
// taken out of a word with more marks in it.
class LineGlosses {
public:
    explicit LineGlosses(Glosses& glosses) : glosses_(glosses) {}
    std::string_view Of(std::string_view word) { return glosses_.Of(word); }
    std::string_view Held(std::string_view word) {
        if (word.size() >= 2 && word.front() == kTranslationMark &&
            word.back() == kTranslationMark &&
            word.substr(1, word.size() - 2).find(kTranslationMark) == std::string_view::npos)
            return word.substr(1, word.size() - 2);
        return taken_.emplace_back(HeldTranslation(word));
    }
    void NextLine() { taken_.clear(); }

private:
    Glosses& glosses_;
    std::deque<std::string> taken_; // a deque: what it holds stays where it is
};

// The line's units: each pair with source words, glossed. Returns whether the text line
// is the source line with single words translated (IsWordForWord).
bool UnitsOf(std::string_view sourceLine, const std::string_view* textLine, LineGlosses& glosses,
             std::vector<Unit>& units) {
    thread_local std::vector<AlignedToken> s, t;
    units.clear();
    AlignmentTokensInto(sourceLine, s);
    const auto span = [](int first, int count) {
        const AlignedToken& last = s[static_cast<std::size_t>(first + count - 1)];
        return std::pair{s[static_cast<std::size_t>(first)].start, last.start + last.length};
    };
    if (!textLine) {
        for (const AlignedToken& token : s)
            units.push_back({token.start, token.start + token.length,
                             glosses.Of(sourceLine.substr(token.start, token.length))});
        return false;
    }
    if (IsWordForWord(sourceLine, s, *textLine, t)) { // as a pass leaves a line: most lines
        for (std::size_t k = 0; k < s.size(); ++k) {
            const std::size_t from = s[k].start, to = from + s[k].length;
            const std::string_view word = textLine->substr(t[k].start, t[k].length);
            units.push_back({from, to, t[k].translated ? glosses.Held(word) : glosses.Of(word)});
        }
        return true;
    }
    AlignmentTokensInto(*textLine, t);
    for (const WordPair& pair : AlignWords(sourceLine, s, *textLine, t)) {
        if (pair.sourceCount == 0) continue; // a word of the text alone
        const auto [from, to] = span(pair.sourceFirst, pair.sourceCount);
        const std::string_view held =
            pair.text >= 0 ? textLine->substr(t[static_cast<std::size_t>(pair.text)].start,
                                              t[static_cast<std::size_t>(pair.text)].length)
                           : std::string_view();
        std::string_view gloss;
        if (pair.link == WordLink::Translated)
            gloss = glosses.Held(held);
        else if (pair.link == WordLink::Removed)
            gloss = glosses.Of(sourceLine.substr(from, to - from));
        else
            gloss = glosses.Of(held);
        units.push_back({from, to, gloss});
    }
    return false;
}

// A piece of a glossed line: the characters [from, to) of the source line.
struct Piece {
    std::size_t from, to;
    std::string_view gloss;
    bool spaceBefore;
};

// The line cut into its pieces, in order: each unit with the punctuation that clings to
// it, and punctuation that stands alone. What stands between two words before the first
// blank clings to the word before, what stands after the last blank to the word after,
// and what stands between blanks, or before the first blank of the line, on its own. The
// indentation is left out.
template <class Take>
void ForEachPiece(std::string_view line, const std::vector<Unit>& units, Take&& take) {
    std::optional<Piece> last; // what follows without a blank still joins it
    const auto add = [&](Piece piece) {
        if (last) take(*last);
        last = piece;
    };
    std::size_t at = 0;                                     // where the text between units starts
    std::size_t pieceFrom = 0;                              // where the next piece starts
    bool space = false;                                     // a blank stands before the next piece
    const auto isBlank = [](char c) { return IsBlank(c); }; // inlined, unlike a pointer
    const auto between = [&](std::size_t end) {
        const std::string_view gap = line.substr(at, end - at);
        const auto blank = std::find_if(gap.begin(), gap.end(), isBlank);
        pieceFrom = at;
        if (blank == gap.end()) { // no blank: it joins the piece before, if any
            if (last) {
                last->to = end;
                pieceFrom = end;
            }
            return;
        }
        const std::size_t firstBlank = at + static_cast<std::size_t>(blank - gap.begin());
        const std::size_t afterBlanks = // just after the last blank
            end - static_cast<std::size_t>(std::find_if(gap.rbegin(), gap.rend(), isBlank) -
                                           gap.rbegin());
        if (last)
            last->to = firstBlank;
        else if (firstBlank > at) // punctuation that opens the line, then a blank
            add({at, firstBlank, {}, false});
        space = last.has_value();
        if (const std::string_view alone =
                TrimView(line.substr(firstBlank, afterBlanks - firstBlank));
            !alone.empty()) {
            const auto from = static_cast<std::size_t>(alone.data() - line.data());
            add({from, from + alone.size(), {}, space});
        }
        pieceFrom = afterBlanks;
    };
    for (const Unit& unit : units) {
        between(unit.from);
        add({pieceFrom, unit.to, unit.gloss, space && last.has_value()});
        space = false;
        at = unit.to;
    }
    between(line.size());
    if (pieceFrom < line.size()) add({pieceFrom, line.size(), {}, space});
    if (last) take(*last);
}

std::string PageStart(std::string_view title, std::string_view style) {
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    AppendHtml(out, title);
    out += "</title>\n<style>\n";
    out += style;
    out += "</style>\n</head>\n<body>\n<h1>";
    AppendHtml(out, title);
    out += "</h1>\n";
    return out;
}

} // namespace

namespace {

// The source and the text cut into lines, and paired.
struct PairedLines {
    PairedLines(std::string_view source, std::string_view text)
        : s(SplitLines(source)), t(SplitLines(text)), lines(AlignLines(s, t)) {}
    // The pieces of source line i, each word glossed, to take(line, piece).
    template <class Take>
    void ForEachPieceOf(std::size_t i, LineGlosses& glosses, Take&& take) const {
        thread_local std::vector<Unit> units;
        const int j = lines.textOfSource[i];
        const std::string_view* textLine = j >= 0 ? &t[static_cast<std::size_t>(j)] : nullptr;
        glosses.NextLine();
        UnitsOf(s[i], textLine, glosses, units);
        ForEachPiece(s[i], units, take);
    }
    std::vector<std::string_view> s, t;
    LineAlignment lines;
};

} // namespace

void ForEachInterlinearLine(std::string_view source, std::string_view text,
                            const GlossSources& sources,
                            const std::function<void(const GlossedLine&)>& take) {
    const PairedLines paired(source, text);
    Glosses glosses(sources);
    LineGlosses lineGlosses(glosses);
    GlossedLine line;
    for (std::size_t i = 0; i < paired.s.size(); ++i) {
        line.clear();
        paired.ForEachPieceOf(i, lineGlosses, [&](const Piece& piece) {
            line.push_back({std::string(paired.s[i].substr(piece.from, piece.to - piece.from)),
                            std::string(piece.gloss), piece.spaceBefore});
        });
        take(line);
    }
}

std::vector<GlossedLine> InterlinearLines(std::string_view source, std::string_view text,
                                          const GlossSources& sources) {
    std::vector<GlossedLine> out;
    ForEachInterlinearLine(source, text, sources,
                           [&out](const GlossedLine& line) { out.push_back(line); });
    return out;
}

namespace {

// Each glossed word a ruby with its gloss as the ruby text under it: the markup the web
// has for glosses, and a third of the size of boxes of boxes. A word without a gloss is
// plain text, and the ruby text's end tag, which HTML lets a page leave out before the
// ruby's, is left out: a long text's page is a third smaller for both.
constexpr std::string_view kInterlinearStyle =
    "body { font-family: serif; margin: 2em; }\n"
    "p { margin: 0 0 0.5em 0; min-height: 1em; line-height: 2.4; "
    "page-break-inside: avoid; }\n"
    "ruby { ruby-position: under; white-space: pre; }\n"
    "rt { font-size: 75%; font-style: italic; color: #333; }\n";

template <std::size_t N> char* Put(char* out, const char (&markup)[N]) {
    std::memcpy(out, markup, N - 1);
    return out + N - 1;
}

// Lines of the page as they are made, written through a pointer: the room for a word
// is made once, and its markup and text copied in without a check a piece (a long
// text's page has two million words).
class PageLines {
public:
    void Clear() { used_ = 0; }
    std::string_view View() const { return {bytes_.data(), used_}; }

    void LineStart() { Add("<p>"); }
    void LineEnd() { Add("</p>\n"); }
    void Word(std::string_view source, std::string_view gloss, bool spaceBefore) {
        constexpr std::size_t kMarkup = 20; // a blank, <ruby>, <rt>, </ruby>
        char* out = Room(kHtmlRoom * (source.size() + gloss.size()) + kMarkup);
        if (spaceBefore) *out++ = ' ';
        if (gloss.empty()) {
            out = WriteHtml(out, source);
        } else {
            out = Put(out, "<ruby>");
            out = WriteHtml(out, source);
            out = Put(out, "<rt>");
            out = WriteHtml(out, gloss);
            out = Put(out, "</ruby>");
        }
        used_ = static_cast<std::size_t>(out - bytes_.data());
    }

private:
    template <std::size_t N> void Add(const char (&markup)[N]) {
        used_ = static_cast<std::size_t>(Put(Room(N), markup) - bytes_.data());
    }
    char* Room(std::size_t bytes) {
        if (used_ + bytes > bytes_.size()) [[unlikely]]
            Grow(bytes);
        return bytes_.data() + used_;
    }
    [[gnu::noinline]] void Grow(std::size_t bytes) {
        bytes_.resize(std::max(2 * bytes_.size(), used_ + bytes));
    }

    std::string bytes_;
    std::size_t used_ = 0;
};

constexpr std::string_view kPageEnd = "</body>\n</html>\n";

} // namespace

std::string InterlinearHtml(const std::vector<GlossedLine>& lines, std::string_view title) {
    PageLines page;
    for (const GlossedLine& line : lines) {
        page.LineStart();
        for (const GlossedWord& word : line) page.Word(word.source, word.gloss, word.spaceBefore);
        page.LineEnd();
    }
    std::string out = PageStart(title, kInterlinearStyle);
    out += page.View();
    out += kPageEnd;
    return out;
}

namespace {

// Glosses the lines of a text on every core, a block of lines each, and writes them in
// order. Each core keeps its own glosses, so the sources are asked once a word and core,
// one question at a time. A round's pages go to the file while the next round is glossed.
class BlockGlosser {
public:
    BlockGlosser(const std::vector<std::string_view>& s, const std::vector<std::string_view>& t,
                 const GlossSources& sources, const PageOutput& write)
        : s_(s), t_(t), write_(write), oneAtATime_{Locked(sources.fixedTranslation),
                                                   Locked(sources.defaultTranslation),
                                                   Locked(sources.knownTranslations)},
          cores_(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)),
          glosses_(cores_, Glosses(oneAtATime_)), pages_(2 * cores_) {}

    // Glosses source lines [from, end) over text lines textOf(i) (-1: none). With
    // untilMisfit, stops before the first line whose text line does not fit it
    // (LineFits), and returns that line; else returns the end.
    std::size_t Gloss(std::size_t from, const std::function<int(std::size_t)>& textOf,
                      bool untilMisfit) {
        constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
        for (; from < s_.size(); from += cores_ * kBlock) {
            const std::size_t first = (round_++ % 2) * cores_; // this round's pages
            std::vector<std::size_t> misfits(cores_, kNone);
            const auto gloss = [&](std::size_t core) {
                thread_local std::vector<Unit> units;
                PageLines& page = pages_[first + core];
                page.Clear();
                LineGlosses lineGlosses(glosses_[core]);
                const std::size_t begin = from + core * kBlock;
                for (std::size_t i = begin; i < std::min(s_.size(), begin + kBlock); ++i) {
                    const int j = textOf(i);
                    const std::string_view* textLine =
                        j >= 0 ? &t_[static_cast<std::size_t>(j)] : nullptr;
                    lineGlosses.NextLine();
                    const bool wordForWord = UnitsOf(s_[i], textLine, lineGlosses, units);
                    if (untilMisfit && !wordForWord && !(textLine && LineFits(s_[i], *textLine))) {
                        misfits[core] = i;
                        return;
                    }
                    page.LineStart();
                    ForEachPiece(s_[i], units, [&](const Piece& piece) {
                        page.Word(s_[i].substr(piece.from, piece.to - piece.from), piece.gloss,
                                  piece.spaceBefore);
                    });
                    page.LineEnd();
                }
            };
            std::vector<std::future<void>> others;
            for (std::size_t core = 1; core < cores_; ++core)
                others.push_back(std::async(std::launch::async, gloss, core));
            gloss(0);
            for (std::future<void>& other : others) other.get();
            // The pages up to the first misfit, which ends the one it is in.
            std::size_t pages = 0;
            while (pages < cores_ && misfits[pages] == kNone) ++pages;
            const std::size_t misfit = pages < cores_ ? misfits[pages++] : kNone;
            Written();
            writing_ = std::async(std::launch::async, [this, first, pages] {
                for (std::size_t core = 0; core < pages; ++core)
                    write_(pages_[first + core].View());
            });
            if (misfit != kNone) return misfit;
        }
        return s_.size();
    }

    // Waits for the last pages to be written.
    void Written() {
        if (writing_.valid()) writing_.get();
    }

private:
    static constexpr std::size_t kBlock = 4096;

    template <class Ask> Ask Locked(Ask ask) {
        return [this, ask](const auto& word) {
            const std::lock_guard lock(asking_);
            return ask(word);
        };
    }

    const std::vector<std::string_view>& s_;
    const std::vector<std::string_view>& t_;
    const PageOutput& write_;
    std::mutex asking_;
    GlossSources oneAtATime_;
    std::size_t cores_;
    std::vector<Glosses> glosses_;
    std::vector<PageLines> pages_;
    std::size_t round_ = 0;
    std::future<void> writing_;
};

} // namespace

void WriteInterlinearHtml(std::string_view source, std::string_view text,
                          const GlossSources& sources, std::string_view title,
                          const PageOutput& write) {
    write(PageStart(title, kInterlinearStyle));
    const std::vector<std::string_view> s = SplitLines(source), t = SplitLines(text);
    BlockGlosser glosser(s, t, sources, write);
    // Most texts keep their source's lines, and most of those lines fit where they
    // stand: they are glossed as they are paired, each line looked at once. From the
    // first that does not fit on, the rest of the two texts are lined up as a whole
    // (which gives the pairs lining up both texts would).
    std::size_t done = 0;
    if (s.size() == t.size())
        done = glosser.Gloss(
            0, [](std::size_t i) { return static_cast<int>(i); }, true);
    if (done < s.size()) {
        const auto rest = [done](const std::vector<std::string_view>& lines) {
            return std::vector<std::string_view>(lines.begin() + static_cast<std::ptrdiff_t>(done),
                                                 lines.end());
        };
        const LineAlignment lines = AlignLines(rest(s), rest(t));
        glosser.Gloss(
            done,
            [&lines, done](std::size_t i) {
                const int j = lines.textOfSource[i - done];
                return j < 0 ? -1 : j + static_cast<int>(done);
            },
            false);
    }
    glosser.Written();
    write(kPageEnd);
}

std::string InterlinearHtml(std::string_view source, std::string_view text,
                            const GlossSources& sources, std::string_view title) {
    std::string out;
    WriteInterlinearHtml(source, text, sources, title,
                         [&out](std::string_view piece) { out += piece; });
    return out;
}

void ForEachTwoColumnRow(std::string_view source, std::string_view text,
                         const std::function<void(std::string_view, std::string_view)>& take) {
    const std::vector<std::string_view> s = SplitLines(source);
    const std::vector<std::string_view> t = SplitLines(text);
    const LineAlignment lines = AlignLines(s, t);
    std::string held; // one buffer for every line's translation
    const auto translation = [&held](std::string_view line) {
        held.clear();
        AppendHeldTranslation(held, line);
        return std::string_view(held);
    };
    std::size_t i = 0, j = 0;
    while (i < s.size() || j < t.size()) {
        if (i < s.size() && lines.textOfSource[i] < 0)
            take(s[i++], {});
        else if (j < t.size() && lines.sourceOfText[j] < 0)
            take({}, translation(t[j++]));
        else
            take(s[i++], translation(t[j++]));
    }
}

std::vector<TwoColumnRow> TwoColumnRows(std::string_view source, std::string_view text) {
    std::vector<TwoColumnRow> rows;
    ForEachTwoColumnRow(source, text, [&rows](std::string_view s, std::string_view t) {
        rows.push_back({std::string(s), std::string(t)});
    });
    return rows;
}

void WriteTwoColumnTsv(std::string_view source, std::string_view text, const PageOutput& write) {
    std::string row;
    ForEachTwoColumnRow(source, text, [&](std::string_view s, std::string_view t) {
        row.clear();
        AppendField(row, s, '\t', true);
        row += '\t';
        AppendField(row, t, '\t', true);
        row += '\n';
        write(row);
    });
}

std::string TwoColumnTsv(std::string_view source, std::string_view text) {
    std::string out;
    WriteTwoColumnTsv(source, text, [&out](std::string_view piece) { out += piece; });
    return out;
}

void WriteTwoColumnHtml(std::string_view source, std::string_view text, std::string_view title,
                        const PageOutput& write) {
    write(PageStart(title,
                    "body { font-family: serif; margin: 2em; }\n"
                    "table { border-collapse: collapse; width: 100%; table-layout: fixed; }\n"
                    "th, td { padding: 0.2em 0.6em; text-align: left; vertical-align: top; "
                    "white-space: pre-wrap; }\n"
                    "th { border-bottom: 1px solid #bbb; }\n"
                    "td + td, th + th { border-left: 1px solid #bbb; }\n"
                    "tr { page-break-inside: avoid; }\n"));
    write("<table>\n<tr><th>Source</th><th>Translation</th></tr>\n");
    std::string row;
    ForEachTwoColumnRow(source, text, [&](std::string_view s, std::string_view t) {
        row = "<tr><td>";
        AppendHtml(row, s);
        row += "</td><td>";
        AppendHtml(row, t);
        row += "</td></tr>\n";
        write(row);
    });
    write("</table>\n</body>\n</html>\n");
}

std::string TwoColumnHtml(std::string_view source, std::string_view text, std::string_view title) {
    std::string out;
    WriteTwoColumnHtml(source, text, title, [&out](std::string_view piece) { out += piece; });
    return out;
}
