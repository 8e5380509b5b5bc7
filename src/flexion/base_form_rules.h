#pragma once
// Base forms of an inflected word: the regular endings that the inflection generator
// adds are stripped again, by the same table (flexion/inflection_endings.h).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The words from which the generator makes `word`: its plural (animais <- animal), its
// feminine and feminine plural when the base ends in "o" (meninas <- menino), and one
// of the seven forms of a verb in -ar, -er or -ir (falamos <- falar). A candidate keeps
// at least one letter of the word before the ending, and is kept only when the
// generator, given the candidate, really makes the word. In table order (plural,
// feminine, verb), without repeats; never the word itself.
std::vector<std::string> BaseFormCandidates(std::string_view word);

// A candidate base form that the vocabulary knows, with its translations.
struct BaseFormSuggestion {
    std::string base;
    std::vector<std::string> translations;
};

// What to suggest for a word that has no translations of its own: its candidate base
// forms that have translations (translationsOf looks a lower-case word up). Nothing
// for a word that has translations, is empty, or holds a translation mark.
std::vector<BaseFormSuggestion> BaseFormSuggestions(
    std::string_view word,
    const std::function<std::vector<std::string>(std::string_view)>& translationsOf);
