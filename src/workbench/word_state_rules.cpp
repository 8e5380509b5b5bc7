/*
 * Sorts a word into one of the word states by a fixed order of checks: a translation mark inside
 * it, then the fixed lookup on the word as found, then the vocabulary on its lower-cased form,
 * then whether it holds a letter. The two optional lookups rank the help for a new word, and
 * ForEachPassWord cuts one line into the words the pass resolves.
 */
#include "workbench/word_state_rules.h"

#include "common/text.h"
#include "translation/pass_rules.h"

WordState StateOfWord(std::string_view word, const WordStateSources& sources) {
    if (word.find(kTranslationMark) != std::string_view::npos) return WordState::Translated;
    if (sources.isFixed(word)) return WordState::Fixed;
    return UnfixedState(word, sources.isKnown(LCase(word)));
}

WordState UnfixedState(std::string_view word, bool known) {
    if (known) return WordState::Known;
    return HasLetter(word) ? WordState::New : WordState::Ignored;
}

NewWordHelp HelpForNewWord(std::string_view lowerWord, const WordStateSources& sources) {
    if (sources.isKnownThroughBaseForm && sources.isKnownThroughBaseForm(lowerWord))
        return NewWordHelp::BaseForm;
    if (sources.hasDictionarySuggestion && sources.hasDictionarySuggestion(lowerWord))
        return NewWordHelp::DictionarySuggestion;
    return NewWordHelp::None;
}

void ForEachPassWord(std::string_view line,
                     const std::function<void(std::size_t start, std::size_t length)>& found) {
    std::size_t start = 0;
    // The loop runs up to i == size, so the run after the last delimiter is reported too; a line
    // without any delimiter comes out as one word at (0, size).
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && !IsPassDelimiter(line[i])) continue;
        const std::string_view word = line.substr(start, i - start);
        // Blank runs are skipped, but a kept run's length is untrimmed, so spaces inside the span
        // stay in it.
        if (!TrimView(word).empty()) found(start, word.size());
        start = i + 1;
    }
}
