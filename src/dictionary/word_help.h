#pragma once
// What the installed dictionaries and Hunspell's morphology add to the vocabulary for a
// word of the text: the rules the dictionary pane, the choice dialog, the context menu,
// the word states and the statistics share. Either part may be missing (none chosen,
// none installed, or still loading): it then adds nothing, and the program is what it
// was without them.
//
// Words are lower-cased words of the text, Windows-1252. The translation pass keeps a
// "?" at the end of a word ("rua?"): it is looked up without it, and every suggestion
// carries it back ("street?"), so the question mark never vanishes from the text.
#include "data/vocab.h"
#include "dictionary/dictionary_choice.h"
#include "dictionary/dictionary_set.h"
#include "dictionary/hunspell_choice.h"
#include "dictionary/morphology.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

struct WordHelp {
    DictionarySet* dictionaries = nullptr; // the chosen dictionaries, loaded
    Morphology* morphology = nullptr;      // Hunspell's, loaded

    bool HasDictionaries() const { return dictionaries && !dictionaries->Empty(); }
    bool Empty() const { return !HasDictionaries() && !morphology; }
};

// --- The user's choice ---

// What is installed and what the user chose, from "appconfig.ini": cheap (it lists two
// folders and reads the first lines of each index), so it is read on the GUI thread and
// the loading goes to a worker.
struct WordHelpChoice {
    std::vector<DictionaryInfo> available;                  // every dictd dictionary found
    std::vector<DictionaryChoice> dictionaries;             // the chosen ones, in their order
    std::vector<HunspellDictionaryFiles> installedHunspell; // every Hunspell dictionary
    std::vector<HunspellDictionaryFiles> hunspell;          // the chosen installed ones, in order

    bool Empty() const { return dictionaries.empty() && hunspell.empty(); }
};
WordHelpChoice ReadWordHelpChoice(const IniFile& appConfig);

// --- Looking a word up ---

// The question marks at the end of a word stripped: what dictionaries and Hunspell are
// asked.
std::string_view WithoutQuestionMarks(std::string_view word);

// The word's base forms other than itself, each once, in the morphology's order; none
// without the morphology.
std::vector<std::string> OtherBaseForms(const WordHelp& help, std::string_view word);

// The dictionaries' entries for the word, then for its base forms, with the merged
// suggestions (each with the word's question marks). Nothing without dictionaries.
DictionaryLookup LookUpWord(const WordHelp& help, std::string_view word,
                            std::size_t maxSuggestions = std::numeric_limits<std::size_t>::max());

// A base form of a word with its grammar and what the vocabulary records for it, as
// the dictionary pane shows it: "Base form falar (verb, 1st person plural, imperfect):
// to speak".
struct BaseFormLine {
    std::string base;
    std::string grammar;                   // the readings in words; empty when unknown
    std::vector<std::string> translations; // the vocabulary's; may be none
};
// Every base form of the word other than itself, in the morphology's order.
std::vector<BaseFormLine> BaseFormLines(const WordHelp& help, std::string_view word,
                                        const VocabList& vocab);
// "Base form falar (verb, 1st person plural, imperfect): to speak"; without grammar
// or translations the parts in brackets or after the colon are left out.
std::string BaseFormCaption(const BaseFormLine& line);

// A word the vocabulary does not translate, whose base form it does: the fifth look of
// the word states. False without the morphology.
bool KnownThroughItsBaseForm(const WordHelp& help, std::string_view word, const VocabList& vocab);
// Whether a dictionary has an entry for the word or one of its base forms: indexes
// only, cheap enough for every word of a text.
bool HasDictionarySuggestionFor(const WordHelp& help, std::string_view word);

// --- What the translation choice dialog suggests ---

struct ChoiceSuggestion {
    std::string translation; // what goes into "&New:", with the word's question marks
    std::string baseForm;    // the base form whose translation it is; empty for a dictionary's
    bool operator==(const ChoiceSuggestion&) const = default;
};
// For a word the pass asks about: the translations it inherits from its base forms
// (the user's own, so first), then the dictionaries' suggestions; each once, letter
// case ignored, and none the vocabulary already records for the word (the dialog lists
// those above).
// Entries that could not be read are added to `errors`.
std::vector<ChoiceSuggestion> ChoiceSuggestions(const WordHelp& help, std::string_view word,
                                                const VocabList& vocab,
                                                std::vector<std::string>* errors = nullptr);

// --- Spelling ---

// "Did you mean": up to five spellings for a word that neither the vocabulary, nor a
// dictionary, nor Hunspell knows. None without the morphology.
std::vector<std::string> DidYouMean(const WordHelp& help, std::string_view word,
                                    const VocabList& vocab);
// A suggestion as it replaces the word written in the text: with the word's initial
// capital, or all in capitals for a word written so ("Annos" -> "Anos").
std::string SpellingReplacement(std::string_view written, std::string_view suggestion);

// --- Speech ---

// The espeak-ng voice for a language given by its ISO 639-3 code, as FreeDict names
// its files ("por" -> "pt"); empty for a language without one here.
std::string EspeakVoice(std::string_view language);
// The voice words of the text are spoken with: the source language of the first chosen
// dictionary that names one (the target language of one read in reverse), or else the
// language of the first chosen Hunspell dictionary ("pt_PT" -> "pt"); empty when
// neither tells (espeak-ng's own default then speaks).
std::string SpeechVoice(const WordHelpChoice& choice);
