#include "parallel/parallel_export_rules.h"

#include "common/files.h"
#include "common/text.h"
#include "parallel/alignment_rules.h"
#include "parallel/pdf_document.h"
#include "vocabulary/delimited_text.h"
#include "vocabulary/glossary.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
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

// A word's gloss, and what the page's writer makes of the word with it (its markup, or
// its strings and widths), made the first time the word stands on the page alone: a
// long text repeats a few thousand words two million times.
struct Gloss {
    std::string text;
    std::string made;
};

// GlossOf once per word as found, for a whole text. Most words are short, and a word of
// eight bytes or fewer is found by its bytes packed into a number: quicker than hashing
// it and comparing it as text, two million times for a long text.
class Glosses {
public:
    explicit Glosses(const GlossSources& sources) : sources_(sources), short_(64) {}
    Gloss& Of(std::string_view word) {
        if (word.empty() || word.size() > 8) return Known(word);
        const std::uint64_t key = Packed(word);
        const auto size = static_cast<std::uint32_t>(word.size());
        for (std::size_t i = Place(key, size);; i = (i + 1) & (short_.size() - 1)) {
            ShortWord& slot = short_[i];
            if (!slot.gloss) {
                if (2 * (shortCount_ + 1) > short_.size()) {
                    Grow();
                    return Of(word);
                }
                slot = {key, size, &Known(word)};
                ++shortCount_;
            }
            if (slot.key == key && slot.size == size) return *slot.gloss;
        }
    }

private:
    struct ShortWord {
        std::uint64_t key = 0;
        std::uint32_t size = 0;
        Gloss* gloss = nullptr; // none: the slot is free
    };
    // All of a word of one to eight bytes, with its size: from four bytes on, its first
    // four and its last four (which overlap below eight); below, its first, middle and
    // last byte.
    static std::uint64_t Packed(std::string_view word) {
        const std::size_t n = word.size();
        if (n >= 4) {
            std::uint32_t first, last;
            std::memcpy(&first, word.data(), 4);
            std::memcpy(&last, word.data() + n - 4, 4);
            return first | std::uint64_t{last} << 32;
        }
        const auto byte = [&word](std::size_t i) {
            return std::uint64_t{static_cast<unsigned char>(word[i])};
        };
        return byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1);
    }
    std::size_t Place(std::uint64_t key, std::uint32_t size) const {
        return static_cast<std::size_t>(((key ^ size) * 0x9E3779B97F4A7C15u) >> 32) &
               (short_.size() - 1);
    }
    void Grow() {
        std::vector<ShortWord> old(2 * short_.size());
        old.swap(short_);
        for (const ShortWord& word : old) {
            if (!word.gloss) continue;
            std::size_t i = Place(word.key, word.size);
            while (short_[i].gloss) i = (i + 1) & (short_.size() - 1);
            short_[i] = word;
        }
    }
    // Every word, in a map whose entries stay where they are as it grows.
    Gloss& Known(std::string_view word) {
        auto found = known_.find(word);
        if (found == known_.end())
            found = known_.emplace(std::string(word), Gloss{GlossOf(word, sources_), {}}).first;
        return found->second;
    }

    const GlossSources& sources_;
    std::unordered_map<std::string, Gloss, TextHash, std::equal_to<>> known_;
    std::vector<ShortWord> short_; // open addressing; a power of two, at most half full
    std::size_t shortCount_ = 0;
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
    std::string* made = nullptr; // where the writer keeps what it made of the two
};

// Where the glosses of a line's units are: in the glosses of the text, in the line of
// the text (a translation between two marks), or here when a translation has to be
// taken out of a word with more marks in it.
class LineGlosses {
public:
    explicit LineGlosses(Glosses& glosses) : glosses_(glosses) {}
    std::string_view Of(std::string_view word) { return glosses_.Of(word).text; }
    // A source word glossed by itself.
    Unit Alone(std::size_t from, std::string_view word) {
        Gloss& gloss = glosses_.Of(word);
        return {from, from + word.size(), gloss.text, &gloss.made};
    }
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
// is the source line with single words translated (WordForWordTranslations).
bool UnitsOf(std::string_view sourceLine, const std::string_view* textLine, LineGlosses& glosses,
             std::vector<Unit>& units) {
    thread_local std::vector<AlignedToken> s, t;
    thread_local std::vector<TranslationInPlace> translations;
    units.clear();
    if (textLine && WordForWordTranslations(sourceLine, *textLine, translations)) {
        // As a pass leaves a line: most lines. Each word is cut once, and glossed as found:
        // a word left as it is in the text is the source's word.
        ForEachWordInPlace(
            sourceLine, translations,
            [&](std::size_t from, std::size_t to, const TranslationInPlace* translation) {
                units.push_back(translation
                                    ? Unit{from, to,
                                           glosses.Held(std::string_view(
                                               textLine->data() + translation->textFrom,
                                               translation->textTo - translation->textFrom))}
                                    : glosses.Alone(from, std::string_view(sourceLine.data() + from,
                                                                           to - from)));
            });
        return true;
    }
    AlignmentTokensInto(sourceLine, s);
    const auto span = [](int first, int count) {
        const AlignedToken& last = s[static_cast<std::size_t>(first + count - 1)];
        return std::pair{s[static_cast<std::size_t>(first)].start, last.start + last.length};
    };
    if (!textLine) {
        for (const AlignedToken& token : s)
            units.push_back(
                glosses.Alone(token.start, sourceLine.substr(token.start, token.length)));
        return false;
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
    std::string* made = nullptr; // the unit's, where the piece is its words alone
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
                if (last->to != end) last->made = nullptr;
                last->to = end;
                pieceFrom = end;
            }
            return;
        }
        const std::size_t firstBlank = at + static_cast<std::size_t>(blank - gap.begin());
        const std::size_t afterBlanks = // just after the last blank
            end - static_cast<std::size_t>(std::find_if(gap.rbegin(), gap.rend(), isBlank) -
                                           gap.rbegin());
        if (last) {
            if (last->to != firstBlank) last->made = nullptr;
            last->to = firstBlank;
        } else if (firstBlank > at) // punctuation that opens the line, then a blank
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
        add({pieceFrom, unit.to, unit.gloss, space && last.has_value(),
             pieceFrom == unit.from ? unit.made : nullptr});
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

std::vector<GlossedLine> InterlinearLines(std::string_view source, std::string_view text,
                                          const GlossSources& sources) {
    const std::vector<std::string_view> s = SplitLines(source), t = SplitLines(text);
    const LineAlignment lines = AlignLines(s, t);
    Glosses glosses(sources);
    LineGlosses lineGlosses(glosses);
    std::vector<Unit> units;
    std::vector<GlossedLine> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const int j = lines.textOfSource[i];
        lineGlosses.NextLine();
        UnitsOf(s[i], j >= 0 ? &t[static_cast<std::size_t>(j)] : nullptr, lineGlosses, units);
        ForEachPiece(s[i], units, [&](const Piece& piece) {
            out[i].push_back({std::string(s[i].substr(piece.from, piece.to - piece.from)),
                              std::string(piece.gloss), piece.spaceBefore});
        });
    }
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
    // A word and its gloss; `markup`, where given, keeps the markup of the two made once.
    void Word(std::string_view source, std::string_view gloss, bool spaceBefore,
              std::string* markup = nullptr) {
        if (markup && markup->empty()) {
            markup->resize(MostBytes(source, gloss));
            markup->resize(static_cast<std::size_t>(WriteWord(markup->data(), source, gloss) -
                                                    markup->data()));
        }
        char* out = Room(1 + (markup ? markup->size() : MostBytes(source, gloss)));
        if (spaceBefore) *out++ = ' ';
        if (markup) {
            std::memcpy(out, markup->data(), markup->size());
            out += markup->size();
        } else {
            out = WriteWord(out, source, gloss);
        }
        used_ = static_cast<std::size_t>(out - bytes_.data());
    }

private:
    static std::size_t MostBytes(std::string_view source, std::string_view gloss) {
        constexpr std::size_t kMarkup = 17; // <ruby>, <rt>, </ruby>
        return kHtmlRoom * (source.size() + gloss.size()) + kMarkup;
    }
    static char* WriteWord(char* out, std::string_view source, std::string_view gloss) {
        if (gloss.empty()) return WriteHtml(out, source);
        out = Put(out, "<ruby>");
        out = WriteHtml(out, source);
        out = Put(out, "<rt>");
        out = WriteHtml(out, gloss);
        return Put(out, "</ruby>");
    }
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

// Glosses the lines of a text on every core and writes them in order, as Lines (a
// page's lines or a document's rows) make them. Each core takes
// the next block of lines as soon as it is done with one, into a page of its own, while
// the calling thread writes the pages that are ready; a block's page is small enough to
// stay in the core's cache until it is written. Each core keeps its own glosses, so the
// sources are asked once a word and core, one question at a time.
template <class Lines> class BlockGlosser {
public:
    BlockGlosser(const std::vector<std::string_view>& s, const std::vector<std::string_view>& t,
                 const GlossSources& sources, const Lines& prototype, const PageOutput& write)
        : s_(s), t_(t), write_(write), oneAtATime_{Locked(sources.fixedTranslation),
                                                   Locked(sources.defaultTranslation),
                                                   Locked(sources.knownTranslations)},
          cores_(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)),
          glosses_(cores_, Glosses(oneAtATime_)), pages_(kPagesPerCore * cores_, prototype) {}

    // Glosses source lines [from, end) over text lines textOf(i) (-1: none). With
    // untilMisfit, stops before the first line whose text line does not fit it
    // (LineFits), and returns that line; else returns the end.
    std::size_t Gloss(std::size_t from, const std::function<int(std::size_t)>& textOf,
                      bool untilMisfit) {
        Round round(from, textOf, untilMisfit, s_.size());
        {
            std::vector<std::jthread> cores;
            for (std::size_t core = 0; core < cores_; ++core)
                cores.emplace_back([this, &round, core] { Work(round, core); });
            WriteInOrder(round);
        } // the cores are done
        if (round.failure) std::rethrow_exception(round.failure);
        return round.misfit;
    }

private:
    static constexpr std::size_t kBlock = 1024;     // lines a block
    static constexpr std::size_t kPagesPerCore = 4; // blocks glossed ahead of the writing

    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    struct Round {
        Round(std::size_t first, const std::function<int(std::size_t)>& textOfSource,
              bool stopAtMisfit, std::size_t lines)
            : from(first), textOf(textOfSource), untilMisfit(stopAtMisfit),
              blocks((lines - first + kBlock - 1) / kBlock), ready(blocks) {}
        const std::size_t from;
        const std::function<int(std::size_t)>& textOf;
        const bool untilMisfit;
        const std::size_t blocks;
        // Under the lock:
        std::size_t taken = 0, written = 0; // blocks taken by a core, blocks written
        std::vector<bool> ready;
        std::size_t lastBlock = kNone; // the block with the first misfit found, or kNone
        std::size_t misfit = kNone;    // that misfit's line, else the end
        bool stop = false;             // a failure: everyone stops
        std::exception_ptr failure;
        std::mutex lock;
        std::condition_variable changed;
        // The blocks to write: up to the one with the first misfit.
        std::size_t End() const { return lastBlock == kNone ? blocks : lastBlock + 1; }
    };

    Lines& PageOf(std::size_t block) { return pages_[block % pages_.size()]; }

    void Work(Round& round, std::size_t core) {
        for (;;) {
            std::size_t block;
            {
                std::unique_lock lock(round.lock);
                round.changed.wait(lock, [&] {
                    return round.stop || round.taken - round.written < pages_.size();
                });
                block = round.taken++;
                if (round.stop || block >= round.blocks || block > round.lastBlock) return;
            }
            std::size_t misfit = kNone;
            try {
                misfit = GlossBlock(round, block, core);
            } catch (...) {
                Stop(round, std::current_exception());
                return;
            }
            const std::lock_guard lock(round.lock);
            round.ready[block] = true;
            if (misfit != kNone && block < round.lastBlock) {
                round.lastBlock = block;
                round.misfit = misfit;
            }
            round.changed.notify_all();
        }
    }

    // Glosses a block into its page; returns its first misfit, if asked to look for one.
    std::size_t GlossBlock(const Round& round, std::size_t block, std::size_t core) {
        thread_local std::vector<Unit> units;
        Lines& page = PageOf(block);
        page.Clear();
        LineGlosses lineGlosses(glosses_[core]);
        const std::size_t begin = round.from + block * kBlock;
        for (std::size_t i = begin; i < std::min(s_.size(), begin + kBlock); ++i) {
            const int j = round.textOf(i);
            const std::string_view* textLine = j >= 0 ? &t_[static_cast<std::size_t>(j)] : nullptr;
            lineGlosses.NextLine();
            const bool wordForWord = UnitsOf(s_[i], textLine, lineGlosses, units);
            if (round.untilMisfit && !wordForWord && !(textLine && LineFits(s_[i], *textLine)))
                return i;
            page.LineStart();
            ForEachPiece(s_[i], units, [&](const Piece& piece) {
                page.Word(s_[i].substr(piece.from, piece.to - piece.from), piece.gloss,
                          piece.spaceBefore, piece.made);
            });
            page.LineEnd();
        }
        return kNone;
    }

    // Writes the blocks' pages in order as they are ready, up to the first misfit, which
    // ends the page it is in.
    void WriteInOrder(Round& round) {
        for (std::size_t block = 0;; ++block) {
            {
                std::unique_lock lock(round.lock);
                round.changed.wait(
                    lock, [&] { return round.stop || block >= round.End() || round.ready[block]; });
                if (round.stop || block >= round.End()) break;
            }
            try {
                write_(PageOf(block).View());
            } catch (...) {
                Stop(round, std::current_exception());
                break;
            }
            const std::lock_guard lock(round.lock);
            ++round.written;
            round.changed.notify_all();
        }
        Stop(round, nullptr); // the cores still glossing blocks past the misfit stop
        const std::lock_guard lock(round.lock);
        if (round.misfit == kNone) round.misfit = s_.size();
    }

    static void Stop(Round& round, std::exception_ptr failure) {
        const std::lock_guard lock(round.lock);
        if (failure && !round.failure) round.failure = failure;
        round.stop = true;
        round.changed.notify_all();
    }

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
    std::vector<Lines> pages_;
};

// Glosses the lines of the text over the source in blocks, and writes them in order.
// Most texts keep their source's lines, and most of those lines fit where they stand:
// they are glossed as they are paired, each line looked at once. From the first that
// does not fit on, the rest of the two texts are lined up as a whole (which gives the
// pairs lining up both texts would).
template <class Lines>
void GlossInBlocks(std::string_view source, std::string_view text, const GlossSources& sources,
                   const Lines& prototype, const PageOutput& write) {
    const std::vector<std::string_view> s = SplitLines(source), t = SplitLines(text);
    BlockGlosser<Lines> glosser(s, t, sources, prototype, write);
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
}

} // namespace

void WriteInterlinearHtml(std::string_view source, std::string_view text,
                          const GlossSources& sources, std::string_view title,
                          const PageOutput& write) {
    write(PageStart(title, kInterlinearStyle));
    GlossInBlocks(source, text, sources, PageLines(), write);
    write(kPageEnd);
}

void WriteInterlinearPdfDocument(std::string_view source, std::string_view text,
                                 const GlossSources& sources, const PdfFaces& faces,
                                 std::string_view title, const PageOutput& write) {
    PdfDocument document(faces, title, write);
    const PageOutput add = [&document](std::string_view rows) { document.Add(rows); };
    GlossInBlocks(source, text, sources, PdfRows(faces), add);
    document.End();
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
