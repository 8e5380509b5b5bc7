#pragma once
// How far each word of the text is from being translated, as the translation pass
// would see it. Qt-free: the vocabulary and the fixed translations come in through
// two lookups.
#include <cstddef>
#include <functional>
#include <string_view>

enum class WordState {
    New,        // neither fixed nor known: the pass would ask for it
    Known,      // the vocabulary holds at least one translation of its lower-cased form
    Fixed,      // the current text has a fixed translation for it: the pass puts it in
    Translated, // it holds a translation mark: the pass leaves it alone
    Ignored,    // neither fixed nor known, and without a letter ("%", "1", "--"): no word to learn
};
inline constexpr std::size_t kWordStateCount = 5;

// What a new word has beside the vocabulary, the most helpful first: the pass asks for
// it all the same, but its question comes with the base form's translations or a
// dictionary's suggestions.
enum class NewWordHelp {
    None,                 // unknown anywhere
    DictionarySuggestion, // a dictionary has an entry for it or for a base form of it
    BaseForm,             // known through its base form: the vocabulary translates one
};
inline constexpr std::size_t kNewWordHelpCount = 3;

struct WordStateSources {
    // A fixed translation (not blank) for the word as found, as the pass looks it up.
    std::function<bool(std::string_view word)> isFixed;
    // At least one vocabulary translation for the lower-cased word.
    std::function<bool(std::string_view lowerWord)> isKnown;
    // For a new word (lower case), when installed dictionaries and morphology are there:
    // the vocabulary translates a base form of it; a dictionary has something for it.
    // Unset, a new word has no help.
    std::function<bool(std::string_view lowerWord)> isKnownThroughBaseForm = {};
    std::function<bool(std::string_view lowerWord)> hasDictionarySuggestion = {};
};

// A word's state: a translation mark wins, then a fixed translation, then the
// vocabulary; a word with none of them is new when it holds a letter, otherwise ignored.
WordState StateOfWord(std::string_view word, const WordStateSources& sources);
// The state of a word that is neither translated nor fixed.
WordState UnfixedState(std::string_view word, bool known);
// The help a new word (lower case) has: its base form before a dictionary.
NewWordHelp HelpForNewWord(std::string_view lowerWord, const WordStateSources& sources);

// Calls found(start, length) for every word of one line that the translation pass
// would resolve: the runs between pass delimiters that are not blank.
void ForEachPassWord(std::string_view line,
                     const std::function<void(std::size_t start, std::size_t length)>& found);
