#pragma once
// The regular endings of Portuguese inflection, in one place: the inflection generator
// adds them to a base form, and the base-form search strips them again, so the two
// can never disagree.
#include <array>
#include <string_view>

// A base whose ending is `base` takes `form` in its place.
struct EndingRule {
    std::string_view base;
    std::string_view form;
};

// Plurals: the first rule whose base ending fits wins; the last one fits every word
// (animal -> animais, flor -> flores, menino -> meninos).
inline constexpr std::array<EndingRule, 3> kPluralRules = {{
    {"l", "is"},
    {"r", "res"},
    {"", "s"},
}};
// The plain plural ending, which every other rule extends.
inline constexpr std::string_view kPluralEnding = kPluralRules.back().form;

// The feminine replaces the last letter by "a"; the regular masculine it comes from
// ends in "o" (gato -> gata). The feminine plural adds the plain plural ending.
inline constexpr EndingRule kFeminineRule = {"o", "a"};

// A regular verb: the infinitive's ending and the seven endings that replace it: the
// present (1st and 3rd person singular, 1st and 3rd plural), then the simple past (1st
// and 3rd singular, 3rd plural). Classes are tested in this order.
struct VerbClass {
    std::string_view infinitive;
    std::array<std::string_view, 7> endings;
};
inline constexpr std::array<VerbClass, 3> kVerbClasses = {{
    {"ar", {"o", "a", "amos", "am", "ei", "ou", "aram"}},
    {"er", {"o", "e", "emos", "em", "i", "eu", "eram"}},
    {"ir", {"o", "e", "imos", "em", "i", "iu", "iram"}},
}};
