#include "dictionary/hunspell_analysis.h"

#include "common/text.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

using G = Grammar;

// The tags of hunspell-pt-pt, KEY=value, that a field of Grammar takes: the values of
// each key.
constexpr std::pair<std::string_view, G::PartOfSpeech> kCategories[] = {
    {"nc", G::PartOfSpeech::Noun},
    {"np", G::PartOfSpeech::ProperNoun},
    {"adj", G::PartOfSpeech::Adjective},
    {"a_nc", G::PartOfSpeech::AdjectiveOrNoun},
    {"v", G::PartOfSpeech::Verb},
    {"adv", G::PartOfSpeech::Adverb},
    {"art", G::PartOfSpeech::Article},
    {"ppes", G::PartOfSpeech::PersonalPronoun},
    {"ppos", G::PartOfSpeech::PossessivePronoun},
    {"pdem", G::PartOfSpeech::DemonstrativePronoun},
    {"prel", G::PartOfSpeech::RelativePronoun},
    {"pint", G::PartOfSpeech::InterrogativePronoun},
    {"pind", G::PartOfSpeech::IndefinitePronoun},
    {"prep", G::PartOfSpeech::Preposition},
    {"cp", G::PartOfSpeech::Contraction},
    {"con", G::PartOfSpeech::Conjunction},
    {"card", G::PartOfSpeech::CardinalNumber},
    {"nord", G::PartOfSpeech::OrdinalNumber},
    {"in", G::PartOfSpeech::Interjection},
    {"pref", G::PartOfSpeech::Prefix},
};
constexpr std::pair<std::string_view, G::Person> kPersons[] = {
    {"1", G::Person::First},
    {"2", G::Person::Second},
    {"3", G::Person::Third},
    {"1_3", G::Person::FirstOrThird}, // "falava": the two persons share the form
};
constexpr std::pair<std::string_view, G::Number> kNumbers[] = {
    {"s", G::Number::Singular},   {"p", G::Number::Plural},
    {"P", G::Number::Plural}, // written so in the diminutive plurals
    {"_", G::Number::Invariable}, {"n", G::Number::Invariable},
};
constexpr std::pair<std::string_view, G::Gender> kGenders[] = {
    {"m", G::Gender::Masculine}, {"f", G::Gender::Feminine}, {"_", G::Gender::Common},
    {"2", G::Gender::Common},    {"n", G::Gender::Common},
};
constexpr std::pair<std::string_view, G::TenseMood> kTenses[] = {
    {"inf", G::TenseMood::Infinitive},
    {"ip", G::TenseMood::PersonalInfinitive},
    {"g", G::TenseMood::Gerund},
    {"ppa", G::TenseMood::PastParticiple},
    {"p", G::TenseMood::Present},
    {"pp", G::TenseMood::Preterite},
    {"pi", G::TenseMood::Imperfect},
    {"pmp", G::TenseMood::Pluperfect},
    {"f", G::TenseMood::Future},
    {"c", G::TenseMood::Conditional},
    {"pc", G::TenseMood::PresentSubjunctive},
    {"pic", G::TenseMood::ImperfectSubjunctive},
    {"fc", G::TenseMood::FutureSubjunctive},
    {"i", G::TenseMood::Imperative},
};
constexpr std::pair<std::string_view, G::Degree> kDegrees[] = {
    {"dim", G::Degree::Diminutive},
    {"dimito", G::Degree::Diminutive},
    {"sup", G::Degree::Superlative},
};

// Keys of a pronoun joined to a verb: its person, number and gender as accusative
// (AP, AN, AG) or dative (DP, DN). A G beside them is the pronoun's gender too.
constexpr std::string_view kPronounKeys[] = {"AP", "AN", "AG", "DP", "DN"};

// Keys that say something about the word but nothing a reader of the grammar needs:
// transitivity, conjugation class, meaning and field, derivation, origin, spelling
// before the 1990 agreement, and the parts of a contraction.
constexpr std::string_view kUnshownKeys[] = {
    "TR",  "I", "LA", "SEM", "SUBCAT", "subcat", "FSEM", "PFSEM", "ORIG", "PREAO90", "EQAO90",
    "CLA", "C", "NP", "Art", "Prep",   "Prep2",  "Pdem", "Pdem2", "Pind", "Ppes",    "Adv",
};

// Sets the field to the meaning of the value; false when the table lacks the value.
template <class T, std::size_t N>
bool Find(const std::pair<std::string_view, T> (&table)[N], std::string_view value, T& field) {
    for (const auto& [code, meaning] : table) {
        if (code == value) {
            field = meaning;
            return true;
        }
    }
    return false;
}

template <std::size_t N> bool Holds(const std::string_view (&list)[N], std::string_view s) {
    return std::find(std::begin(list), std::end(list), s) != std::end(list);
}

// The pronoun a hyphen joins to the word: "lhe" in "dá-lhe" and in "dir-lhe-ei".
std::string JoinedPronoun(std::string_view word) {
    const std::size_t first = word.find('-');
    if (first == std::string_view::npos) return {};
    const std::string_view rest = word.substr(first + 1);
    return std::string(rest.substr(0, rest.find('-')));
}

// Splits text at `separator`, trimming each part and skipping empty ones.
template <class Each> void ForEachPart(std::string_view text, char separator, Each each) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(separator), text.size());
        if (const std::string_view part = TrimView(text.substr(0, end)); !part.empty()) each(part);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

// Applies one group of comma-separated tags ("P=1,N=p,T=pi") to `features`.
void ApplyTags(std::string_view tags, std::string_view word, G::Features& features) {
    bool pronoun = false;
    ForEachPart(tags, ',', [&](std::string_view tag) {
        pronoun = pronoun || Holds(kPronounKeys, tag.substr(0, tag.find('=')));
    });
    if (pronoun) features.pronoun = JoinedPronoun(word);

    ForEachPart(tags, ',', [&](std::string_view tag) {
        const std::size_t equals = tag.find('=');
        const std::string_view key = tag.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : tag.substr(equals + 1);
        bool known = false;
        if (key == "CAT") {
            known = Find(kCategories, value, features.partOfSpeech);
            if (!known && value.starts_with("punct")) { // punct1a, punct2d, ...
                features.partOfSpeech = G::PartOfSpeech::Punctuation;
                known = true;
            }
        } else if (key == "P") {
            known = Find(kPersons, value, features.person);
        } else if (key == "N") {
            known = Find(kNumbers, value, features.number);
        } else if (key == "G") {
            G::Gender gender{};
            known = Find(kGenders, value, gender);
            if (known && !pronoun) features.gender = gender;
        } else if (key == "T") {
            known = Find(kTenses, value, features.tenseMood);
        } else if (key == "GR") {
            known = Find(kDegrees, value, features.degree);
        } else if (key == "ABR") {
            features.abbreviation = known = true;
        } else {
            known = Holds(kPronounKeys, key) || Holds(kUnshownKeys, key);
        }
        if (!known) features.unknownTags.emplace_back(tag);
    });
}

// Hunspell's own fields of a morphological description ("xx:value"): those about the
// form's inflection, about the word, and the rest (flags, phonetics, compound parts),
// which a reader does not need.
bool IsField(std::string_view token) { return token.size() > 3 && token[2] == ':'; }
bool IsInflectionField(std::string_view token) {
    return token.starts_with("is:") || token.starts_with("ts:") || token.starts_with("ds:") ||
           token.starts_with("ip:");
}

} // namespace

std::optional<HunspellReading> ReadHunspellAnalysis(std::string_view analysis,
                                                    std::string_view word) {
    // The "st:" field, at the start of a token.
    std::size_t st = 0;
    while ((st = analysis.find("st:", st)) != std::string_view::npos && st > 0 &&
           !IsBlank(analysis[st - 1]))
        ++st;
    if (st == std::string_view::npos) return std::nullopt;

    HunspellReading reading;
    reading.prefixed = !TrimView(analysis.substr(0, st)).empty();
    std::string_view rest = analysis.substr(st + 3);
    const auto tokenEnd = [&] {
        return static_cast<std::size_t>(std::find_if(rest.begin(), rest.end(), IsBlank) -
                                        rest.begin());
    };
    reading.stem = rest.substr(0, tokenEnd());
    rest.remove_prefix(reading.stem.size());
    if (reading.stem.empty()) return std::nullopt;

    while (!(rest = TrimView(rest)).empty()) {
        if (rest.front() == '[') { // the dictionary's tags, which may hold blanks
            const std::size_t close = std::min(rest.find(']'), rest.size());
            std::string_view tags = rest.substr(1, close - 1);
            rest.remove_prefix(std::min(close + 1, rest.size()));
            if (tags.starts_with('$')) { // $base form$its tags$the form's tags
                tags.remove_prefix(1);
                const std::size_t lemmaEnd = std::min(tags.find('$'), tags.size());
                if (lemmaEnd > 0) reading.stem = tags.substr(0, lemmaEnd);
                tags.remove_prefix(std::min(lemmaEnd + 1, tags.size()));
                const std::size_t baseEnd = std::min(tags.find('$'), tags.size());
                ApplyTags(tags.substr(0, baseEnd), word, reading.grammar.base);
                if (baseEnd < tags.size())
                    ApplyTags(tags.substr(baseEnd + 1), word, reading.grammar.form);
            } else {
                ApplyTags(tags, word, reading.grammar.base);
            }
            continue;
        }
        const std::string_view token = rest.substr(0, tokenEnd());
        rest.remove_prefix(token.size());
        if (token.starts_with("st:")) break; // the next part of a compound
        if (token.starts_with('+')) {
            ApplyTags(token.substr(1), word, reading.grammar.form);
        } else if (IsInflectionField(token)) {
            reading.grammar.form.unknownTags.emplace_back(token);
        } else if (!IsField(token) || token.starts_with("po:")) {
            reading.grammar.base.unknownTags.emplace_back(token);
        }
    }
    return reading;
}
