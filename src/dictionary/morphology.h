#pragma once
// What morphology knows about a word: the base forms it is inflected from, each with
// its grammar; whether it is a word of the language at all; and what it may be a
// misspelling of. Hunspell's dictionaries stand behind this interface
// (dictionary/hunspell_morphology.h), or, when none is installed or chosen, the
// regular endings of the inflection generator (flexion/regular_ending_morphology.h).
//
// Words in and out are Windows-1252, as the program holds all text. The program asks
// about lower-cased words; base forms come back lower-cased too, since the vocabulary
// keys its words in lower case.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The grammar of one reading of a word, in two layers: what the base form is
// ("gato": a noun, masculine) and what this form adds to it ("gatas": feminine,
// plural). A field the dictionary does not give stays None. The words for them are
// in dictionary/grammar_label.h.
struct Grammar {
    enum class PartOfSpeech {
        None,
        Noun,
        ProperNoun,
        Adjective,
        AdjectiveOrNoun, // the dictionary does not tell the two apart
        Verb,
        Adverb,
        Article,
        PersonalPronoun,
        PossessivePronoun,
        DemonstrativePronoun,
        RelativePronoun,
        InterrogativePronoun,
        IndefinitePronoun,
        Preposition,
        Contraction, // a preposition joined to an article or pronoun ("ao", "do")
        Conjunction,
        CardinalNumber,
        OrdinalNumber,
        Interjection,
        Prefix,
        Punctuation,
    };
    enum class Person { None, First, Second, Third, FirstOrThird };
    enum class Number { None, Singular, Plural, Invariable };
    enum class Gender { None, Masculine, Feminine, Common }; // Common: either gender
    enum class TenseMood {
        None,
        Infinitive,
        PersonalInfinitive,
        Gerund,
        PastParticiple,
        Present,
        Preterite,
        Imperfect,
        Pluperfect,
        Future,
        Conditional,
        PresentSubjunctive,
        ImperfectSubjunctive,
        FutureSubjunctive,
        Imperative,
    };
    enum class Degree { None, Diminutive, Superlative };

    struct Features {
        PartOfSpeech partOfSpeech = PartOfSpeech::None;
        Person person = Person::None;
        Number number = Number::None;
        Gender gender = Gender::None;
        TenseMood tenseMood = TenseMood::None;
        Degree degree = Degree::None;
        bool abbreviation = false;
        // A pronoun joined to a verb by a hyphen ("lhe" in "dá-lhe").
        std::string pronoun;
        // Tags of the dictionary that no field above takes, as the dictionary writes
        // them ("SEM=xyz"), so nothing it says is lost.
        std::vector<std::string> unknownTags;

        bool Empty() const { return *this == Features{}; }
        bool operator==(const Features&) const = default;
    };

    Features base; // the base form's own
    Features form; // what the form adds; empty when the word is the base form itself

    bool Empty() const { return base.Empty() && form.Empty(); }
    bool operator==(const Grammar&) const = default;
};

// One way of reading a word: the base form it comes from and how.
struct BaseForm {
    std::string word; // lower case
    Grammar grammar;  // empty when the morphology knows none

    bool operator==(const BaseForm&) const = default;
};

inline constexpr std::size_t kMaxSpellingSuggestions = 5;

// Calls may come from one thread at a time (any thread, but never two at once): the
// answers are cached per word, and Hunspell itself is not safe for parallel calls.
class Morphology {
public:
    virtual ~Morphology() = default;

    // The readings of the word, the most likely first, without repeats. A base form
    // equal to the word itself is reported too ("falar" is the base form of "falar");
    // the caller decides whether to show it. Empty when the word is unknown.
    virtual std::vector<BaseForm> BaseForms(std::string_view word) = 0;
    // True when the word is a word of the language: spelled right.
    virtual bool Knows(std::string_view word) = 0;
    // Words the word may be a misspelling of, the likeliest first, at most `max`,
    // without repeats and never the word itself. Empty for a known word.
    virtual std::vector<std::string>
    SpellingSuggestions(std::string_view word, std::size_t max = kMaxSpellingSuggestions) = 0;
};
