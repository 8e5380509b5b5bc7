#include "workbench/text_statistics_rules.h"

#include "common/files.h"
#include "common/text.h"
#include "data/vocab.h"
#include "translation/pass_rules.h"

#include <algorithm>

WordTable::WordTable(std::string text) : text_(std::move(text)) {
    // A text of n bytes holds at most about n/6 distinct forms in practice; reserving a
    // part of that saves most of the rehashing of a large text.
    forms_.reserve(std::min<std::size_t>(text_.size() / 16 + 16, 1u << 20));
    for (std::string_view line : SplitLines(text_)) {
        const std::size_t lineOffset = static_cast<std::size_t>(line.data() - text_.data());
        ForEachPassWord(line, [&](std::size_t start, std::size_t length) {
            auto [it, added] = forms_.try_emplace(line.substr(start, length));
            if (added) it->second.firstOffset = lineOffset + start;
            ++it->second.count;
        });
    }
}

double TextStatistics::KnownShare() const {
    return words == 0 ? 0.0 : static_cast<double>(Running(WordState::Known)) / static_cast<double>(words);
}

TextStatistics Classify(const WordTable& table, const WordStateSources& sources) {
    // The forms of one word, case ignored: the states they occur in, and their new
    // occurrences.
    struct Word {
        unsigned states = 0; // one bit per state
        NewWord fresh;
    };
    std::unordered_map<std::string, Word> words;
    words.reserve(table.Forms().size());
    TextStatistics stats;
    for (const auto& [form, info] : table.Forms()) {
        const WordState state = StateOfWord(form, sources);
        const auto s = static_cast<std::size_t>(state);
        stats.words += info.count;
        stats.running[s] += info.count;
        auto [it, added] = words.try_emplace(LCase(form));
        Word& w = it->second;
        w.states |= 1u << s;
        if (state == WordState::New) {
            if (w.fresh.count == 0 || info.firstOffset < w.fresh.firstOffset)
                w.fresh.firstOffset = info.firstOffset;
            w.fresh.count += info.count;
        }
    }
    stats.distinct = static_cast<std::int64_t>(words.size());
    for (auto& [lower, w] : words) {
        for (std::size_t s = 0; s < kWordStateCount; ++s)
            if (w.states & (1u << s)) ++stats.distinctIn[s];
        if (w.fresh.count == 0) continue;
        w.fresh.word = lower;
        stats.newWords.push_back(std::move(w.fresh));
    }
    std::sort(stats.newWords.begin(), stats.newWords.end(), [](const NewWord& a, const NewWord& b) {
        if (a.count != b.count) return a.count > b.count;
        const int order = VocabList::Compare(a.word, b.word);
        return order != 0 ? order < 0 : a.word < b.word;
    });
    return stats;
}

namespace {

bool IsPassWordAt(std::string_view text, std::string_view lowerWord, std::size_t at) {
    const auto bounded = [&](std::size_t i) {
        return i >= text.size() || text[i] == '\r' || text[i] == '\n' || IsPassDelimiter(text[i]);
    };
    return at + lowerWord.size() <= text.size() && (at == 0 || bounded(at - 1)) &&
           bounded(at + lowerWord.size()) && LCase(text.substr(at, lowerWord.size())) == lowerWord;
}

} // namespace

std::size_t FindPassWord(std::string_view text, std::string_view lowerWord, std::size_t hint) {
    if (IsPassWordAt(text, lowerWord, hint)) return hint;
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
