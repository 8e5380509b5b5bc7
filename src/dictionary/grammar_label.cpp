#include "dictionary/grammar_label.h"

#include <algorithm>
#include <utility>

namespace {

using G = Grammar;

// The words for each value; nothing for None. Switches, so that a value added to an
// enum without its words fails the build (-Wswitch).
std::string_view WordsFor(G::PartOfSpeech value) {
    switch (value) {
    case G::PartOfSpeech::None:
        return "";
    case G::PartOfSpeech::Noun:
        return "noun";
    case G::PartOfSpeech::ProperNoun:
        return "proper noun";
    case G::PartOfSpeech::Adjective:
        return "adjective";
    case G::PartOfSpeech::AdjectiveOrNoun:
        return "adjective or noun";
    case G::PartOfSpeech::Verb:
        return "verb";
    case G::PartOfSpeech::Adverb:
        return "adverb";
    case G::PartOfSpeech::Article:
        return "article";
    case G::PartOfSpeech::PersonalPronoun:
        return "personal pronoun";
    case G::PartOfSpeech::PossessivePronoun:
        return "possessive pronoun";
    case G::PartOfSpeech::DemonstrativePronoun:
        return "demonstrative pronoun";
    case G::PartOfSpeech::RelativePronoun:
        return "relative pronoun";
    case G::PartOfSpeech::InterrogativePronoun:
        return "interrogative pronoun";
    case G::PartOfSpeech::IndefinitePronoun:
        return "indefinite pronoun";
    case G::PartOfSpeech::Preposition:
        return "preposition";
    case G::PartOfSpeech::Contraction:
        return "contraction";
    case G::PartOfSpeech::Conjunction:
        return "conjunction";
    case G::PartOfSpeech::CardinalNumber:
        return "cardinal number";
    case G::PartOfSpeech::OrdinalNumber:
        return "ordinal number";
    case G::PartOfSpeech::Interjection:
        return "interjection";
    case G::PartOfSpeech::Prefix:
        return "prefix";
    case G::PartOfSpeech::Punctuation:
        return "punctuation";
    }
    return "";
}

std::string_view WordsFor(G::Person value) {
    switch (value) {
    case G::Person::None:
        return "";
    case G::Person::First:
        return "1st person";
    case G::Person::Second:
        return "2nd person";
    case G::Person::Third:
        return "3rd person";
    case G::Person::FirstOrThird:
        return "1st or 3rd person";
    }
    return "";
}

std::string_view WordsFor(G::Number value) {
    switch (value) {
    case G::Number::None:
        return "";
    case G::Number::Singular:
        return "singular";
    case G::Number::Plural:
        return "plural";
    case G::Number::Invariable:
        return "singular or plural";
    }
    return "";
}

std::string_view WordsFor(G::Gender value) {
    switch (value) {
    case G::Gender::None:
        return "";
    case G::Gender::Masculine:
        return "masculine";
    case G::Gender::Feminine:
        return "feminine";
    case G::Gender::Common:
        return "masculine or feminine";
    }
    return "";
}

std::string_view WordsFor(G::TenseMood value) {
    switch (value) {
    case G::TenseMood::None:
        return "";
    case G::TenseMood::Infinitive:
        return "infinitive";
    case G::TenseMood::PersonalInfinitive:
        return "personal infinitive";
    case G::TenseMood::Gerund:
        return "gerund";
    case G::TenseMood::PastParticiple:
        return "past participle";
    case G::TenseMood::Present:
        return "present";
    case G::TenseMood::Preterite:
        return "preterite";
    case G::TenseMood::Imperfect:
        return "imperfect";
    case G::TenseMood::Pluperfect:
        return "pluperfect";
    case G::TenseMood::Future:
        return "future";
    case G::TenseMood::Conditional:
        return "conditional";
    case G::TenseMood::PresentSubjunctive:
        return "present subjunctive";
    case G::TenseMood::ImperfectSubjunctive:
        return "imperfect subjunctive";
    case G::TenseMood::FutureSubjunctive:
        return "future subjunctive";
    case G::TenseMood::Imperative:
        return "imperative";
    }
    return "";
}

std::string_view WordsFor(G::Degree value) {
    switch (value) {
    case G::Degree::None:
        return "";
    case G::Degree::Diminutive:
        return "diminutive";
    case G::Degree::Superlative:
        return "superlative";
    }
    return "";
}

void Add(std::string& phrase, std::string_view separator, std::string_view words) {
    if (words.empty()) return;
    if (!phrase.empty()) phrase += separator;
    phrase += words;
}

// The features after the part of speech: "1st person plural, imperfect". A base form
// is named in its infinitive and its singular, which go without saying.
std::string FeaturePhrase(const G::Features& f, bool ofBaseForm) {
    std::string agreement; // "1st person plural", "feminine plural"
    Add(agreement, " ", WordsFor(f.person));
    Add(agreement, " ", WordsFor(f.gender));
    if (!(ofBaseForm && f.number == G::Number::Singular && f.person == G::Person::None))
        Add(agreement, " ", WordsFor(f.number));

    std::string phrase = agreement;
    if (!(ofBaseForm && f.tenseMood == G::TenseMood::Infinitive))
        Add(phrase, ", ", WordsFor(f.tenseMood));
    Add(phrase, ", ", WordsFor(f.degree));
    if (f.abbreviation) Add(phrase, ", ", "abbreviation");
    if (!f.pronoun.empty()) Add(phrase, ", ", "with the pronoun " + f.pronoun);
    for (const std::string& tag : f.unknownTags) Add(phrase, ", ", tag);
    return phrase;
}

// A reading in two parts: the base form's ("noun, masculine") and the form's, with
// the words that join them.
struct Parts {
    std::string head, joint, form;
};

Parts PartsOf(const G& grammar) {
    Parts parts;
    const std::string baseFeatures = FeaturePhrase(grammar.base, true);
    Add(parts.head, ", ", WordsFor(grammar.base.partOfSpeech));
    Add(parts.head, ", ", baseFeatures);
    Add(parts.form, ", ", WordsFor(grammar.form.partOfSpeech));
    Add(parts.form, ", ", FeaturePhrase(grammar.form, false));
    const bool apart = !baseFeatures.empty() || grammar.form.partOfSpeech != G::PartOfSpeech::None;
    parts.joint = parts.head.empty() || parts.form.empty() ? "" : apart ? "; this form: " : ", ";
    return parts;
}

} // namespace

std::string GrammarDescription(const Grammar& grammar) {
    const Parts parts = PartsOf(grammar);
    return parts.head + parts.joint + parts.form;
}

std::string GrammarDescription(const std::vector<Grammar>& readings) {
    // Readings with the same head and joint form one group, in order of appearance.
    struct Group {
        Parts key;
        std::vector<std::string> forms;
    };
    std::vector<Group> groups;
    for (const Grammar& reading : readings) {
        const Parts parts = PartsOf(reading);
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.key.head == parts.head && g.key.joint == parts.joint;
        });
        if (group == groups.end()) group = groups.insert(groups.end(), Group{parts, {}});
        if (std::find(group->forms.begin(), group->forms.end(), parts.form) == group->forms.end())
            group->forms.push_back(parts.form);
    }
    std::string description;
    for (const Group& group : groups) {
        std::string forms;
        for (const std::string& form : group.forms) Add(forms, " / ", form);
        Add(description, " / ", group.key.head + group.key.joint + forms);
    }
    return description;
}

std::string GrammarLabel(std::string_view base, const std::vector<Grammar>& readings) {
    std::string label(base);
    Add(label, " \x97 ", GrammarDescription(readings));
    return label;
}

std::vector<std::string> BaseFormLabels(std::string_view word, Morphology& morphology) {
    if (!morphology.Knows(word)) return {};
    std::vector<std::pair<std::string, std::vector<Grammar>>> bases; // in order
    for (BaseForm& form : morphology.BaseForms(word)) {
        auto it = std::find_if(bases.begin(), bases.end(),
                               [&](const auto& b) { return b.first == form.word; });
        if (it == bases.end()) it = bases.insert(bases.end(), {std::move(form.word), {}});
        it->second.push_back(std::move(form.grammar));
    }
    std::vector<std::string> labels;
    for (const auto& [base, readings] : bases) labels.push_back(GrammarLabel(base, readings));
    return labels;
}
