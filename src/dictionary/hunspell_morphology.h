#pragma once
// Morphology from Hunspell's dictionaries (libhunspell): base forms and their grammar
// from analyze, with stem where a dictionary gives no analysis; spelling from spell
// and suggest.
//
// Several dictionaries combine in the user's order: the first that has something to
// say about a word answers for it alone. Measured with pt_PT before pt_BR on real
// words, that is the better of the ways to combine them: hunspell-pt-pt is right on
// the forms it knows and tags them (person, number, tense, gender), while
// hunspell-pt-br, asked too, adds base forms that are wrong or rare there ("fui" ->
// "for", "gatas" -> "gatar", "feito" -> "feitar") and no tags; but pt_BR knows words
// pt_PT lacks (Brazilian spellings such as "ônibus", "econômicos", and verbs with a
// pronoun such as "disse-lhe"), and answers those. Spelling suggestions come likewise
// from the first dictionary that has any.
#include "common/text.h"
#include "dictionary/hunspell_choice.h"
#include "dictionary/morphology.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class HunspellMorphology final : public Morphology {
public:
    // Loads the dictionaries, to be asked in the order given. A dictionary whose files
    // cannot be read, or whose character set has no conversion to Windows-1252, is left
    // out; nullptr when none is left. This takes a while (pt_BR about half a second
    // and 40 MB) and touches nothing shared, so it may run on a worker thread; the
    // object is ready when it returns.
    static std::unique_ptr<HunspellMorphology>
    Load(const std::vector<HunspellDictionaryFiles>& dictionaries);
    ~HunspellMorphology() override;

    // The names of the dictionaries loaded, in the order they are asked.
    std::vector<std::string> DictionaryNames() const;

    std::vector<BaseForm> BaseForms(std::string_view word) override;
    bool Knows(std::string_view word) override;
    std::vector<std::string>
    SpellingSuggestions(std::string_view word, std::size_t max = kMaxSpellingSuggestions) override;

private:
    struct Dictionary;
    // What is known about one word, each part worked out on its first question.
    struct Answer {
        std::vector<BaseForm> baseForms;
        std::optional<bool> known;
        std::optional<std::vector<std::string>> suggestions; // all, the likeliest first
    };

    HunspellMorphology();
    Answer& AnswerFor(std::string_view word);
    std::vector<BaseForm> BaseFormsOf(std::string_view word) const;
    bool Spelled(std::string_view word) const;
    std::vector<std::string> SuggestionsFor(std::string_view word) const;

    std::vector<std::unique_ptr<Dictionary>> dictionaries_;
    std::unordered_map<std::string, Answer, TextHash, std::equal_to<>> answers_; // by word
};
