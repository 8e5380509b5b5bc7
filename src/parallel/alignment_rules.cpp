#include "parallel/alignment_rules.h"

#include "common/text.h"
#include "translation/pass_rules.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

// --- Words ---

void AlignmentTokensInto(std::string_view line, std::vector<AlignedToken>& tokens) {
    tokens.clear();
    const std::size_t n = line.size();
    std::size_t i = 0;
    while (i < n) {
        if (IsPassDelimiter(line[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        bool translated = false;
        while (i < n && !IsPassDelimiter(line[i])) {
            if (line[i] == kTranslationMark) {
                translated = true;
                // A translation runs to its closing mark, delimiters and all.
                const std::size_t close = line.find(kTranslationMark, i + 1);
                if (close != std::string_view::npos) {
                    i = close + 1;
                    continue;
                }
            }
            ++i;
        }
        // Its fields one by one: a token put together first and copied in whole was read
        // back before its last byte had landed, a stall a word on long texts.
        AlignedToken& token = tokens.emplace_back();
        token.start = start;
        token.length = i - start;
        token.translated = translated;
    }
}

std::vector<AlignedToken> AlignmentTokens(std::string_view line) {
    std::vector<AlignedToken> tokens;
    tokens.reserve(line.size() / 4 + 4); // words and their blanks: rarely more
    AlignmentTokensInto(line, tokens);
    return tokens;
}

namespace {

std::string_view TextOf(std::string_view line, const AlignedToken& t) {
    return line.substr(t.start, t.length);
}

// The source words [first, first + count) of the line as one word group: the text
// between them with its spaces turned into "_" (as Define Group joins a phrase).
bool IsGroupOf(std::string_view word, std::string_view line, const std::vector<AlignedToken>& s,
               std::size_t first, std::size_t count) {
    const std::size_t from = s[first].start;
    const std::size_t to = s[first + count - 1].start + s[first + count - 1].length;
    if (to - from != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = line[from + i];
        if (word[i] != (c == ' ' ? '_' : c)) return false;
    }
    return true;
}

// How many source words from `first` on the untranslated text word stands for: 1 when
// it is the word itself, more when it joins them into a group; 0 when neither.
std::size_t WordsMatched(std::string_view word, std::string_view sourceLine,
                         const std::vector<AlignedToken>& s, std::size_t first) {
    if (TextOf(sourceLine, s[first]) == word) return 1;
    if (word.find('_') == std::string_view::npos) return 0;
    for (std::size_t count = 2; first + count <= s.size(); ++count) {
        const std::size_t end = s[first + count - 1].start + s[first + count - 1].length;
        if (end - s[first].start > word.size()) break;
        if (IsGroupOf(word, sourceLine, s, first, count)) return count;
    }
    return 0;
}

// The costs of the links: what the alignment prefers is cheapest.
constexpr int kTranslatedCost = 1;      // one source word translated
constexpr int kTranslatedExtraCost = 2; // each further source word of a translated group
constexpr int kChangedCost = 4;         // a word retyped: less than one removed and one added
constexpr int kUnpairedCost = 3;        // a word removed, or added
// A translation stands for at most this many source words.
constexpr std::size_t kLongestGroup = 8;
// Lines with more word pairs than this are paired word by word in order: the table of
// the best alignment would take too long.
constexpr std::size_t kMostCells = 250'000;

// Source and text words paired one to one: same or translated, with nothing else.
bool PairsOneToOne(std::string_view sourceLine, const std::vector<AlignedToken>& s,
                   std::string_view textLine, const std::vector<AlignedToken>& t) {
    if (s.size() != t.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!t[i].translated && TextOf(textLine, t[i]) != TextOf(sourceLine, s[i])) return false;
    return true;
}

std::vector<WordPair> InOrder(std::string_view sourceLine, const std::vector<AlignedToken>& s,
                              std::string_view textLine, const std::vector<AlignedToken>& t) {
    std::vector<WordPair> pairs;
    pairs.reserve(std::max(s.size(), t.size()));
    const std::size_t both = std::min(s.size(), t.size());
    for (std::size_t i = 0; i < both; ++i) {
        WordLink link = WordLink::Changed;
        if (t[i].translated)
            link = WordLink::Translated;
        else if (TextOf(textLine, t[i]) == TextOf(sourceLine, s[i]))
            link = WordLink::Same;
        pairs.push_back({static_cast<int>(i), 1, static_cast<int>(i), link});
    }
    for (std::size_t i = both; i < s.size(); ++i)
        pairs.push_back({static_cast<int>(i), 1, -1, WordLink::Removed});
    for (std::size_t j = both; j < t.size(); ++j)
        pairs.push_back({static_cast<int>(s.size()), 0, static_cast<int>(j), WordLink::Added});
    return pairs;
}

} // namespace

std::vector<WordPair> AlignWords(std::string_view sourceLine, std::string_view textLine) {
    return AlignWords(sourceLine, AlignmentTokens(sourceLine), textLine, AlignmentTokens(textLine));
}

std::vector<WordPair> AlignWords(std::string_view sourceLine, const std::vector<AlignedToken>& s,
                                 std::string_view textLine, const std::vector<AlignedToken>& t) {
    const std::size_t m = s.size(), n = t.size();
    if (PairsOneToOne(sourceLine, s, textLine, t) || (m + 1) * (n + 1) > kMostCells)
        return InOrder(sourceLine, s, textLine, t);

    // cost[i][j]: the cheapest alignment of the first i source and j text words; the
    // step that reached it is kept to read the pairs back.
    constexpr int kNone = std::numeric_limits<int>::max();
    const std::size_t width = n + 1;
    std::vector<int> cost((m + 1) * width, kNone);
    std::vector<WordPair> step((m + 1) * width);
    const auto at = [width](std::size_t i, std::size_t j) { return i * width + j; };
    const auto offer = [&](std::size_t i, std::size_t j, int c, WordPair how) {
        if (c < cost[at(i, j)]) {
            cost[at(i, j)] = c;
            step[at(i, j)] = how;
        }
    };
    cost[0] = 0;
    for (std::size_t i = 0; i <= m; ++i) {
        for (std::size_t j = 0; j <= n; ++j) {
            const int here = cost[at(i, j)];
            if (here == kNone) continue;
            const int si = static_cast<int>(i), tj = static_cast<int>(j);
            if (i < m) offer(i + 1, j, here + kUnpairedCost, {si, 1, -1, WordLink::Removed});
            if (j < n) offer(i, j + 1, here + kUnpairedCost, {si, 0, tj, WordLink::Added});
            if (i == m || j == n) continue;
            if (t[j].translated) {
                for (std::size_t k = 1; k <= kLongestGroup && i + k <= m; ++k)
                    offer(i + k, j + 1,
                          here + kTranslatedCost + kTranslatedExtraCost * static_cast<int>(k - 1),
                          {si, static_cast<int>(k), tj, WordLink::Translated});
                continue;
            }
            const std::string_view word = TextOf(textLine, t[j]);
            if (const std::size_t k = WordsMatched(word, sourceLine, s, i); k > 0)
                offer(i + k, j + 1, here,
                      {si, static_cast<int>(k), tj, k == 1 ? WordLink::Same : WordLink::Group});
            else
                offer(i + 1, j + 1, here + kChangedCost, {si, 1, tj, WordLink::Changed});
        }
    }
    std::vector<WordPair> pairs;
    for (std::size_t i = m, j = n; i > 0 || j > 0;) {
        const WordPair& how = step[at(i, j)];
        pairs.push_back(how);
        i -= static_cast<std::size_t>(how.sourceCount);
        if (how.text >= 0) --j;
    }
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

namespace {

// The punctuation of a line outside its translations, one character at a time: the
// pass delimiters that are not blank. Returns 0 at the end of the line.
class Punctuation {
public:
    explicit Punctuation(std::string_view line) : line_(line) {}
    char Next() {
        while (pos_ < line_.size()) {
            const char c = line_[pos_++];
            if (c == kTranslationMark) {
                const std::size_t close = line_.find(kTranslationMark, pos_);
                if (close != std::string_view::npos) pos_ = close + 1;
                continue;
            }
            if (IsPassDelimiter(c) && !IsBlank(c)) return c;
        }
        return 0;
    }

private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

bool SamePunctuation(std::string_view a, std::string_view b) {
    Punctuation pa(a), pb(b);
    for (;;) {
        const char ca = pa.Next();
        if (ca != pb.Next()) return false;
        if (ca == 0) return true;
    }
}

// How far ahead in the source an untranslated word is looked for.
constexpr std::size_t kFitWindow = 64;

} // namespace

namespace {

// Where the word that starts at `from` ends: at the next delimiter, or the line's end.
std::size_t WordEnd(std::string_view line, std::size_t from) {
    while (from < line.size() && !IsPassDelimiter(line[from])) ++from;
    return from;
}

// A line as a pass leaves it, walked without cutting the text into words: the text
// between translations is the source's, and each translation stands where one source
// word, holding no mark, stood. translated(sourceFrom, sourceTo, textFrom, textTo) for
// each translation, in order; a walk that fails has called it for what it passed.
template <class Translated>
bool WalkWordForWord(std::string_view source, std::string_view text, Translated&& translated) {
    std::size_t i = 0, j = 0; // the same place in both
    for (;;) {
        const std::size_t mark = std::min(text.find(kTranslationMark, j), text.size());
        const std::size_t length = mark - j;
        if (source.compare(i, length, text.substr(j, length)) != 0) return false;
        i += length;
        if (mark == text.size()) return i == source.size();
        // The translation starts a word, where a source word starts.
        if ((mark > 0 && !IsPassDelimiter(text[mark - 1])) || i == source.size() ||
            IsPassDelimiter(source[i]))
            return false;
        const std::size_t close = text.find(kTranslationMark, mark + 1);
        if (close == std::string_view::npos ||
            (close + 1 < text.size() && !IsPassDelimiter(text[close + 1])))
            return false;
        const std::size_t wordEnd = WordEnd(source, i);
        if (source.substr(i, wordEnd - i).find(kTranslationMark) != std::string_view::npos)
            return false;
        translated(i, wordEnd, mark, close + 1);
        i = wordEnd;
        j = close + 1;
    }
}

} // namespace

bool WordForWordTranslations(std::string_view sourceLine, std::string_view textLine,
                             std::vector<TranslationInPlace>& translations) {
    translations.clear();
    return WalkWordForWord(
        sourceLine, textLine,
        [&](std::size_t from, std::size_t to, std::size_t textFrom, std::size_t textTo) {
            translations.push_back({from, to, textFrom, textTo});
        });
}

bool LineFits(std::string_view sourceLine, std::string_view textLine) {
    if (sourceLine == textLine) return true;
    if (WalkWordForWord(sourceLine, textLine, [](auto...) {})) return true;
    if (!SamePunctuation(sourceLine, textLine)) return false;
    // Kept between calls: lining up a long text asks this of each of its lines.
    thread_local std::vector<AlignedToken> s, t;
    AlignmentTokensInto(sourceLine, s);
    AlignmentTokensInto(textLine, t);
    // The source words before the next untranslated word are the translations' since
    // the last one: each translation stands for one or more of them.
    std::size_t next = 0, translations = 0;
    const auto covered = [&translations](std::size_t words) {
        return translations <= words && (words == 0 || translations > 0);
    };
    for (const AlignedToken& token : t) {
        if (token.translated) {
            ++translations;
            continue;
        }
        const std::string_view word = TextOf(textLine, token);
        // Each translation since the last untranslated word stands for a word at least:
        // the same word earlier is one of them ("dois |two| dois" for "dois dois dois").
        std::size_t found = next + translations, count = 0;
        for (; found < s.size() && found < next + translations + kFitWindow; ++found)
            if ((count = WordsMatched(word, sourceLine, s, found)) > 0) break;
        if (count == 0 || !covered(found - next)) return false;
        next = found + count;
        translations = 0;
    }
    return covered(s.size() - next);
}

// --- Lines ---

namespace {

using Pairs = std::vector<std::pair<int, int>>;

// The pairs of fitting lines of a[0..n) and b[0..m) along the fewest lines added and
// removed (Myers' O(ND) diff, with LineFits for equality); nothing when that takes
// more than maxEdits.
std::optional<Pairs> FittingPairs(const std::vector<std::string_view>& a, int aFrom, int n,
                                  const std::vector<std::string_view>& b, int bFrom, int m,
                                  int maxEdits) {
    const auto fits = [&](int x, int y) { return LineFits(a[aFrom + x], b[bFrom + y]); };
    const int most = std::min(n + m, maxEdits);
    // v[k]: the furthest x on diagonal k (= x - y), for the current number of edits.
    std::vector<int> v(2 * static_cast<std::size_t>(most) + 3, 0);
    const auto V = [&v, most](int k) -> int& { return v[static_cast<std::size_t>(k + most + 1)]; };
    std::vector<std::vector<int>> trace; // v's diagonals -d..d after each d, for the way back
    int edits = -1;
    for (int d = 0; d <= most && edits < 0; ++d) {
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && V(k - 1) < V(k + 1))) ? V(k + 1) : V(k - 1) + 1;
            int y = x - k;
            while (x < n && y < m && fits(x, y)) ++x, ++y;
            V(k) = x;
            if (x >= n && y >= m) {
                edits = d;
                break;
            }
        }
        trace.emplace_back(v.begin() + (most + 1 - d), v.begin() + (most + 1 + d + 1));
    }
    if (edits < 0) return std::nullopt;

    // Back from the end: each edit came from the diagonal beside it, and the fitting
    // lines after it are pairs.
    Pairs pairs;
    int x = n, y = m;
    for (int d = edits; d > 0; --d) {
        const std::vector<int>& before = trace[static_cast<std::size_t>(d - 1)];
        const auto Before = [&before, d](int k) {
            return before[static_cast<std::size_t>(k + d - 1)];
        };
        const int k = x - y;
        const bool down = k == -d || (k != d && Before(k - 1) < Before(k + 1));
        const int prevK = down ? k + 1 : k - 1;
        const int prevX = Before(prevK);
        const int startX = down ? prevX : prevX + 1;
        while (x > startX) pairs.emplace_back(aFrom + --x, bFrom + --y);
        x = prevX;
        y = prevX - prevK;
    }
    while (x > 0 && y > 0) pairs.emplace_back(aFrom + --x, bFrom + --y);
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

// Beyond this many lines added and removed the texts are paired in order.
constexpr int kMostLineEdits = 1000;

bool HasWords(std::string_view line) { return !TrimView(line).empty(); }

// How many lines fit where they stand from the start of both (or from their ends): the
// first `most` pairs are looked at on every core, each taking a share, as a long text
// takes a while to look at line by line. The answer is the first pair that does not fit.
int FittingRun(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b,
               bool fromEnd, int most) {
    const auto fits = [&](int i) {
        const auto at = static_cast<std::size_t>(i);
        return fromEnd ? LineFits(a[a.size() - 1 - at], b[b.size() - 1 - at])
                       : LineFits(a[at], b[at]);
    };
    constexpr int kLinesForOneCore = 20'000;
    const int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    if (cores == 1 || most < kLinesForOneCore) {
        int i = 0;
        while (i < most && fits(i)) ++i;
        return i;
    }
    std::atomic<int> firstMiss{most};
    const auto look = [&](int from, int to) {
        for (int i = from; i < to && i < firstMiss.load(std::memory_order_relaxed); ++i) {
            if (fits(i)) continue;
            int seen = firstMiss.load();
            while (i < seen && !firstMiss.compare_exchange_weak(seen, i)) {
            }
            return;
        }
    };
    const int share = (most + cores - 1) / cores;
    std::vector<std::future<void>> others;
    for (int core = 1; core < cores; ++core)
        others.push_back(
            std::async(std::launch::async, look, core * share, std::min(most, (core + 1) * share)));
    look(0, std::min(most, share));
    for (std::future<void>& other : others) other.get();
    return firstMiss.load();
}

} // namespace

LineAlignment AlignLines(const std::vector<std::string_view>& source,
                         const std::vector<std::string_view>& text) {
    const int n = static_cast<int>(source.size()), m = static_cast<int>(text.size());
    LineAlignment result;
    result.sourceOfText.assign(text.size(), -1);
    result.textOfSource.assign(source.size(), -1);
    const auto pair = [&result](int s, int t) {
        result.sourceOfText[static_cast<std::size_t>(t)] = s;
        result.textOfSource[static_cast<std::size_t>(s)] = t;
    };

    // Most lines fit where they stand: the common start and end need no search.
    const int head = FittingRun(source, text, false, std::min(n, m));
    for (int i = 0; i < head; ++i) pair(i, i);
    const int tail = FittingRun(source, text, true, std::min(n, m) - head);
    for (int i = 0; i < tail; ++i) pair(n - 1 - i, m - 1 - i);
    const int midN = n - head - tail, midM = m - head - tail;
    std::optional<Pairs> fitting;
    if (midN > 0 && midM > 0)
        fitting = FittingPairs(source, head, midN, text, head, midM, kMostLineEdits);
    else
        fitting = Pairs{};
    if (!fitting) {
        result.pairedInOrder = true;
        fitting = Pairs{};
    }
    // Between two fitting pairs (and the ends of the middle), pair the lines in order.
    int s = head, t = head;
    const auto fillGap = [&](int sEnd, int tEnd) {
        for (; s < sEnd && t < tEnd; ++s, ++t) {
            pair(s, t);
            if (HasWords(text[t]) && !LineFits(source[s], text[t])) ++result.changed;
        }
        s = sEnd;
        t = tEnd;
    };
    for (const auto& [fs, ft] : *fitting) {
        fillGap(fs, ft);
        pair(fs, ft);
        ++s, ++t;
    }
    fillGap(n - tail, m - tail);

    for (int i = 0; i < n; ++i)
        if (result.textOfSource[static_cast<std::size_t>(i)] < 0 && HasWords(source[i]))
            ++result.removed;
    for (int j = 0; j < m; ++j)
        if (result.sourceOfText[static_cast<std::size_t>(j)] < 0 && HasWords(text[j]))
            ++result.added;
    return result;
}
