#include "parallel/parallel_export_rules.h"

#include "common/files.h"
#include "common/text.h"
#include "parallel/alignment_rules.h"
#include "vocabulary/delimited_text.h"
#include "vocabulary/glossary.h"

#include <algorithm>
#include <future>
#include <mutex>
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

struct Unit {
    std::size_t from, to; // the source words in the line
    std::string gloss;
};

// The line's units: each pair with source words, glossed.
std::vector<Unit> UnitsOf(std::string_view sourceLine, const std::string_view* textLine,
                          Glosses& glosses) {
    const std::vector<AlignedToken> s = AlignmentTokens(sourceLine);
    std::vector<Unit> units;
    units.reserve(s.size());
    const auto span = [&s](int first, int count) {
        const AlignedToken& last = s[static_cast<std::size_t>(first + count - 1)];
        return std::pair{s[static_cast<std::size_t>(first)].start, last.start + last.length};
    };
    if (!textLine) {
        for (const AlignedToken& token : s)
            units.push_back({token.start, token.start + token.length,
                             glosses.Of(sourceLine.substr(token.start, token.length))});
        return units;
    }
    const std::vector<AlignedToken> t = AlignmentTokens(*textLine);
    for (const WordPair& pair : AlignWords(sourceLine, s, *textLine, t)) {
        if (pair.sourceCount == 0) continue; // a word of the text alone
        const auto [from, to] = span(pair.sourceFirst, pair.sourceCount);
        const std::string_view held =
            pair.text >= 0 ? textLine->substr(t[static_cast<std::size_t>(pair.text)].start,
                                              t[static_cast<std::size_t>(pair.text)].length)
                           : std::string_view();
        std::string gloss;
        if (pair.link == WordLink::Translated)
            gloss = HeldTranslation(held);
        else if (pair.link == WordLink::Removed)
            gloss = glosses.Of(sourceLine.substr(from, to - from));
        else
            gloss = glosses.Of(held);
        units.push_back({from, to, std::move(gloss)});
    }
    return units;
}

// The punctuation between two words clings to them: what stands before the first blank
// to the word before, what stands after the last blank to the word after, and what
// stands between blanks on its own.
GlossedLine GlossLine(std::string_view line, const std::vector<Unit>& units) {
    GlossedLine out;
    out.reserve(units.size() + 2); // a word a unit, and what stands alone between them
    std::size_t at = 0;
    std::string prefix;
    bool space = false;
    const auto between = [&](std::size_t end) {
        const std::string_view gap = line.substr(at, end - at);
        const auto blank = std::find_if(gap.begin(), gap.end(), IsBlank);
        const std::size_t firstBlank = static_cast<std::size_t>(blank - gap.begin());
        const std::size_t afterBlanks = // just after the last blank
            gap.size() - static_cast<std::size_t>(std::find_if(gap.rbegin(), gap.rend(), IsBlank) -
                                                  gap.rbegin());
        if (blank == gap.end()) { // no blank: it joins the word before, if any
            if (out.empty())
                prefix += gap;
            else
                out.back().source += gap;
            return;
        }
        if (out.empty())
            prefix += gap.substr(0, firstBlank); // an indentation is left out
        else
            out.back().source += gap.substr(0, firstBlank);
        space = !out.empty() || !prefix.empty();
        if (const std::string_view alone =
                TrimView(gap.substr(firstBlank, afterBlanks - firstBlank));
            !alone.empty()) {
            out.push_back({prefix + std::string(alone), "", space});
            prefix.clear();
        }
        prefix += gap.substr(afterBlanks);
    };
    for (const Unit& unit : units) {
        between(unit.from);
        out.push_back({prefix + std::string(line.substr(unit.from, unit.to - unit.from)),
                       unit.gloss, space && !out.empty()});
        prefix.clear();
        space = false;
        at = unit.to;
    }
    between(line.size());
    if (!prefix.empty()) out.push_back({prefix, "", space});
    return out;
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
    // Source line i, each word glossed.
    GlossedLine Glossed(std::size_t i, Glosses& glosses) const {
        const int j = lines.textOfSource[i];
        const std::string_view* textLine = j >= 0 ? &t[static_cast<std::size_t>(j)] : nullptr;
        return GlossLine(s[i], UnitsOf(s[i], textLine, glosses));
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
    for (std::size_t i = 0; i < paired.s.size(); ++i) take(paired.Glossed(i, glosses));
}

std::vector<GlossedLine> InterlinearLines(std::string_view source, std::string_view text,
                                          const GlossSources& sources) {
    std::vector<GlossedLine> out;
    ForEachInterlinearLine(source, text, sources,
                           [&out](const GlossedLine& line) { out.push_back(line); });
    return out;
}

namespace {

// Each word a ruby with its gloss as the ruby text under it: the markup the web has for
// glosses, and a third of the size of boxes of boxes, which counts in a long text.
constexpr std::string_view kInterlinearStyle =
    "body { font-family: serif; margin: 2em; }\n"
    "p { margin: 0 0 0.5em 0; min-height: 1em; line-height: 2.4; "
    "page-break-inside: avoid; }\n"
    "ruby { ruby-position: under; white-space: pre; }\n"
    "rt { font-size: 75%; font-style: italic; color: #333; }\n";

void AppendInterlinearLine(std::string& out, const GlossedLine& line) {
    out += "<p>";
    for (const GlossedWord& word : line) {
        if (word.spaceBefore) out += ' ';
        out += "<ruby>";
        AppendHtml(out, word.source);
        out += "<rt>";
        AppendHtml(out, word.gloss);
        out += "</rt></ruby>";
    }
    out += "</p>\n";
}

constexpr std::string_view kPageEnd = "</body>\n</html>\n";

} // namespace

std::string InterlinearHtml(const std::vector<GlossedLine>& lines, std::string_view title) {
    std::string out = PageStart(title, kInterlinearStyle);
    for (const GlossedLine& line : lines) AppendInterlinearLine(out, line);
    out += kPageEnd;
    return out;
}

void WriteInterlinearHtml(std::string_view source, std::string_view text,
                          const GlossSources& sources, std::string_view title,
                          const PageOutput& write) {
    write(PageStart(title, kInterlinearStyle));
    const PairedLines paired(source, text);
    // The lines are glossed on every core, a block of them each, and written in order.
    // Each core keeps its own glosses, so the sources are asked once a word and core,
    // one question at a time.
    std::mutex asking;
    const auto locked = [&asking](auto ask) {
        return [&asking, ask](const auto& word) {
            const std::lock_guard lock(asking);
            return ask(word);
        };
    };
    const GlossSources oneAtATime{locked(sources.fixedTranslation),
                                  locked(sources.defaultTranslation),
                                  locked(sources.knownTranslations)};
    const std::size_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    constexpr std::size_t kBlock = 4096;
    std::vector<Glosses> glosses(cores, Glosses(oneAtATime));
    std::vector<std::string> pages(cores);
    const auto gloss = [&](std::size_t core, std::size_t from) {
        pages[core].clear();
        for (std::size_t i = from; i < std::min(paired.s.size(), from + kBlock); ++i)
            AppendInterlinearLine(pages[core], paired.Glossed(i, glosses[core]));
    };
    for (std::size_t from = 0; from < paired.s.size(); from += cores * kBlock) {
        std::vector<std::future<void>> others;
        for (std::size_t core = 1; core < cores; ++core)
            others.push_back(std::async(std::launch::async, gloss, core, from + core * kBlock));
        gloss(0, from);
        for (std::future<void>& other : others) other.get();
        for (const std::string& page : pages) write(page);
    }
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
