/*
 * Counts a text's words in two stages. WordTable cuts the text once with the pass's word rule,
 * counting each spelling with where it first stands. It then groups the spellings under their
 * lower-case form and sorts the groups in vocabulary order. Classification walks those groups from
 * next_, adds each form's count to the state the lookups give it and gathers the new words, so
 * work can stop and resume between Step calls. Result sorts the new words by count, and
 * FindPassWord locates a listed word in the text again.
 */
#include "workbench/text_statistics_rules.h"

#include "common/files.h"
#include "common/text.h"
#include "data/vocab.h"
#include "translation/pass_rules.h"

#include <algorithm>
#include <unordered_map>

WordTable::WordTable(std::string_view text) {
    // Forms are keyed by short strings held in the table itself, and a node fits in a
    // cache line: a lookup reads one line, not the text where the form first stood.
    struct Count {
        std::int64_t count = 0;
        std::size_t firstOffset = 0;
    };
    std::unordered_map<std::string, Count, TextHash, std::equal_to<>> forms;
    // About one slot per 64 bytes plus 16, capped at 2^20: a 6400-byte text reserves 116.
    forms.reserve(std::min<std::size_t>(text.size() / 64 + 16, 1u << 20));
    for (std::string_view line : SplitLines(text)) {
        // Lines are views into `text`, so the pointer difference is the line's offset; adding a
        // word's start in its line gives firstOffset in the whole text.
        const auto lineOffset = static_cast<std::size_t>(line.data() - text.data());
        ForEachPassWord(line, [&](std::size_t start, std::size_t length) {
            const std::string_view word = line.substr(start, length);
            auto it = forms.find(word);
            // firstOffset is set only when the spelling is first met; later occurrences only raise
            // its count.
            if (it == forms.end())
                it = forms.emplace(std::string(word), Count{0, lineOffset + start}).first;
            ++it->second.count;
        });
    }

    std::unordered_map<std::string, std::size_t> wordOf; // lower case -> index in words_
    wordOf.reserve(forms.size());
    // Forms come out of the hash map in no set order, and a Word's forms follow that order; the
    // Word takes its lower-case text from wordOf's key.
    for (const auto& [written, counted] : forms) {
        auto [it, added] = wordOf.try_emplace(LCase(written), words_.size());
        if (added) words_.push_back(Word{it->first, {}});
        words_[it->second].forms.push_back({written, counted.count, counted.firstOffset,
                                            written.find(kTranslationMark) != std::string::npos});
    }
    // Words that VocabList::Compare ranks equal fall back to byte order of their lower form, so
    // the result does not depend on the map's order.
    std::sort(words_.begin(), words_.end(), [](const Word& a, const Word& b) {
        const int order = VocabList::Compare(a.lower, b.lower);
        return order != 0 ? order < 0 : a.lower < b.lower;
    });
}

double TextStatistics::KnownShare() const {
    return words == 0 ? 0.0
                      : static_cast<double>(Running(WordState::Known)) / static_cast<double>(words);
}

// Picks up at next_, so each call continues where the last one stopped; once every word is done,
// further calls change nothing and return true.
bool Classification::Step(const WordStateSources& sources, std::size_t count) {
    const std::vector<WordTable::Word>& words = table_.Words();
    for (const std::size_t end = std::min(words.size(), next_ + count); next_ < end; ++next_) {
        const WordTable::Word& word = words[next_];
        // The vocabulary is asked once per word, and only when a form needs it.
        int known = -1;
        unsigned states = 0; // one bit per state
        NewWord fresh{word.lower, 0, 0};
        for (const WordTable::Form& form : word.forms) {
            WordState state = WordState::Translated;
            if (!form.translated) {
                if (sources.isFixed(form.text)) {
                    state = WordState::Fixed;
                } else {
                    if (known < 0) known = sources.isKnown(word.lower) ? 1 : 0;
                    state = UnfixedState(word.lower, known != 0);
                }
            }
            const auto s = static_cast<std::size_t>(state);
            // Ignored forms add to running[] but not to words.
            if (state != WordState::Ignored) stats_.words += form.count;
            stats_.running[s] += form.count;
            states |= 1u << s;
            // The new forms of one word merge into one NewWord: "Casa" twice at 10 and "casa" once
            // at 3 give count 3 and first offset 3.
            if (state == WordState::New) {
                if (fresh.count == 0 || form.firstOffset < fresh.firstOffset)
                    fresh.firstOffset = form.firstOffset;
                fresh.count += form.count;
            }
        }
        // A word counts as distinct unless all its forms are Ignored; distinctIn counts it once in
        // each state any of its forms has.
        if (states != 1u << static_cast<unsigned>(WordState::Ignored)) ++stats_.distinct;
        for (std::size_t s = 0; s < kWordStateCount; ++s)
            if (states & (1u << s)) ++stats_.distinctIn[s];
        // Help is looked up only for words with at least one new form.
        if (fresh.count > 0) {
            fresh.help = HelpForNewWord(word.lower, sources);
            const auto h = static_cast<std::size_t>(fresh.help);
            stats_.newRunning[h] += fresh.count;
            ++stats_.newDistinct[h];
            stats_.newWords.push_back(std::move(fresh));
        }
    }
    return next_ == words.size();
}

TextStatistics Classification::Result() const {
    TextStatistics result = stats_;
    // The words stand in vocabulary order already; a stable sort by count keeps it
    // among equal counts.
    std::stable_sort(result.newWords.begin(), result.newWords.end(),
                     [](const NewWord& a, const NewWord& b) { return a.count > b.count; });
    return result;
}

TextStatistics Classify(const WordTable& table, const WordStateSources& sources) {
    Classification c(table);
    // One step as large as the table classifies every word.
    c.Step(sources, table.Words().size());
    return c.Result();
}

namespace {

bool IsPassWordAt(std::string_view text, std::string_view lowerWord, std::size_t at) {
    // A side is bounded at either end of the text, at CR or LF, or at a pass delimiter.
    const auto bounded = [&](std::size_t i) {
        return i >= text.size() || text[i] == '\r' || text[i] == '\n' || IsPassDelimiter(text[i]);
    };
    return at + lowerWord.size() <= text.size() && (at == 0 || bounded(at - 1)) &&
           bounded(at + lowerWord.size()) && LCase(text.substr(at, lowerWord.size())) == lowerWord;
}

} // namespace

std::size_t FindPassWord(std::string_view text, std::string_view lowerWord, std::size_t hint) {
    // When the word still stands at the hint, no line is cut; a hint too close to the end fails
    // the length check.
    if (IsPassWordAt(text, lowerWord, hint)) return hint;
    // Otherwise lines are searched from the start, and the first pass word of the same length that
    // folds to `lowerWord` is returned with its offset in the whole text.
    for (std::string_view line : SplitLines(text)) {
        const auto lineOffset = static_cast<std::size_t>(line.data() - text.data());
        std::size_t found = std::string_view::npos;
        ForEachPassWord(line, [&](std::size_t start, std::size_t length) {
            if (found == std::string_view::npos && length == lowerWord.size() &&
                LCase(line.substr(start, length)) == lowerWord)
                found = lineOffset + start;
        });
        if (found != std::string_view::npos) return found;
    }
    return std::string_view::npos;
}
