#include "dictionary/word_help.h"

#include "common/files.h"
#include "common/text.h"
#include "dictionary/base_form_translations.h"
#include "dictionary/grammar_label.h"
#include "dictionary/spelling_suggestions.h"
#include "dictionary/word_suggestions.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

bool HoldsTranslationMark(std::string_view word) {
    return word.find(kTranslationMark) != std::string_view::npos;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& part : parts) (out += out.empty() ? "" : separator) += part;
    return out;
}

} // namespace

WordHelpChoice ReadWordHelpChoice(const IniFile& appConfig) {
    WordHelpChoice choice;
    choice.available = FindDictionaries(DictionaryFolders());
    choice.dictionaries = ReadDictionaryChoice(appConfig, choice.available);
    // A dictionary removed since it was chosen is skipped, not reported at every start.
    std::erase_if(choice.dictionaries,
                  [](const DictionaryChoice& chosen) { return !FileExists(chosen.indexPath); });
    choice.installedHunspell = InstalledHunspellDictionaries(HunspellFolder());
    choice.hunspell = ChosenHunspellDictionaries(appConfig, choice.installedHunspell);
    return choice;
}

std::string_view WithoutQuestionMarks(std::string_view word) {
    return word.substr(0, word.size() - TrailingQuestionMarks(word).size());
}

std::vector<std::string> OtherBaseForms(const WordHelp& help, std::string_view word) {
    std::vector<std::string> bases;
    const std::string_view bare = WithoutQuestionMarks(word);
    if (!help.morphology || bare.empty() || HoldsTranslationMark(bare)) return bases;
    for (BaseForm& form : help.morphology->BaseForms(bare))
        if (form.word != bare && std::find(bases.begin(), bases.end(), form.word) == bases.end())
            bases.push_back(std::move(form.word));
    return bases;
}

DictionaryLookup LookUpWord(const WordHelp& help, std::string_view word,
                            std::size_t maxSuggestions) {
    if (!help.HasDictionaries() || HoldsTranslationMark(word)) return {};
    return LookupWordKeepingQuestionMark(
        *help.dictionaries, word,
        [&help](std::string_view bare) { return OtherBaseForms(help, bare); }, maxSuggestions);
}

std::vector<BaseFormLine> BaseFormLines(const WordHelp& help, std::string_view word,
                                        const VocabList& vocab) {
    std::vector<BaseFormLine> lines;
    std::vector<std::vector<Grammar>> readings; // beside each line
    const std::string_view bare = WithoutQuestionMarks(word);
    if (!help.morphology || bare.empty() || HoldsTranslationMark(bare)) return lines;
    for (BaseForm& form : help.morphology->BaseForms(bare)) {
        if (form.word == bare) continue;
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const BaseFormLine& line) { return line.base == form.word; });
        if (it == lines.end()) {
            std::vector<std::string> translations = vocab.TranslationsOf(form.word);
            it = lines.insert(lines.end(), {std::move(form.word), {}, std::move(translations)});
            readings.emplace_back();
        }
        if (!form.grammar.Empty())
            readings[static_cast<std::size_t>(it - lines.begin())].push_back(
                std::move(form.grammar));
    }
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i].grammar = GrammarDescription(readings[i]);
    return lines;
}

std::string BaseFormCaption(const BaseFormLine& line) {
    std::string caption = "Base form " + line.base;
    if (!line.grammar.empty()) caption += " (" + line.grammar + ")";
    if (!line.translations.empty()) caption += ": " + Joined(line.translations, ", ");
    return caption;
}

bool KnownThroughItsBaseForm(const WordHelp& help, std::string_view word, const VocabList& vocab) {
    if (!help.morphology || !vocab.TranslationsOf(word).empty()) return false;
    const std::string_view bare = WithoutQuestionMarks(word);
    return !bare.empty() && KnownThroughBaseForm(bare, vocab, *help.morphology);
}

bool HasDictionarySuggestionFor(const WordHelp& help, std::string_view word) {
    if (!help.HasDictionaries() || HoldsTranslationMark(word)) return false;
    if (HasDictionarySuggestion(*help.dictionaries, word)) return true;
    const std::vector<std::string> bases = OtherBaseForms(help, word);
    return std::any_of(bases.begin(), bases.end(),
                       [&](const std::string& base) { return help.dictionaries->HasEntry(base); });
}

std::vector<ChoiceSuggestion> ChoiceSuggestions(const WordHelp& help, std::string_view word,
                                                const VocabList& vocab,
                                                std::vector<std::string>* errors) {
    std::vector<ChoiceSuggestion> suggestions;
    if (help.Empty() || word.empty() || HoldsTranslationMark(word)) return suggestions;
    const std::string_view marks = TrailingQuestionMarks(word);
    const std::string_view bare = WithoutQuestionMarks(word);
    const std::vector<std::string> own = vocab.TranslationsOf(word);
    std::unordered_set<std::string> seen; // lower case
    for (const std::string& translation : own) seen.insert(LCase(translation));
    const auto add = [&](std::string translation, std::string_view base) {
        if (!TrimView(translation).empty() && seen.insert(LCase(translation)).second)
            suggestions.push_back({std::move(translation), std::string(base)});
    };
    if (own.empty() && !bare.empty()) {
        // The pass asks for "rua?" with its question mark, so "[rua]=street" is not
        // listed above: it comes back here as "street?".
        if (!marks.empty())
            for (const std::string& translation : vocab.TranslationsOf(bare))
                add(translation + std::string(marks), bare);
        if (help.morphology)
            for (const InheritedTranslation& inherited :
                 InheritedTranslations(bare, vocab, *help.morphology))
                for (const std::string& translation : inherited.translations)
                    add(translation + std::string(marks), inherited.base);
    }
    DictionaryLookup lookup = LookUpWord(help, word);
    for (std::string& suggestion : lookup.suggestions) add(std::move(suggestion), {});
    if (errors) errors->insert(errors->end(), lookup.errors.begin(), lookup.errors.end());
    return suggestions;
}

std::vector<std::string> DidYouMean(const WordHelp& help, std::string_view word,
                                    const VocabList& vocab) {
    const std::string_view bare = WithoutQuestionMarks(word);
    if (!help.morphology || !HasLetter(bare) || HasDictionarySuggestionFor(help, bare)) return {};
    return SpellingSuggestionsFor(bare, vocab, *help.morphology);
}

std::string SpellingReplacement(std::string_view written, std::string_view suggestion) {
    const auto isCapital = [](char c) { return UCaseChar(c) == c && LCaseChar(c) != c; };
    const bool allCapitals =
        written.size() > 1 &&
        std::all_of(written.begin(), written.end(),
                    [&](char c) { return isCapital(c) || LCaseChar(c) == UCaseChar(c); }) &&
        isCapital(written.front());
    if (allCapitals) return UCase(suggestion);
    std::string replacement(suggestion);
    if (!written.empty() && !replacement.empty() && isCapital(written.front()))
        replacement.front() = UCaseChar(replacement.front());
    return replacement;
}

namespace {

// ISO 639-3, as FreeDict names its files, to espeak-ng's voices.
constexpr std::pair<std::string_view, std::string_view> kVoices[] = {
    {"por", "pt"}, {"eng", "en"}, {"deu", "de"}, {"fra", "fr"}, {"spa", "es"}, {"ita", "it"},
    {"nld", "nl"}, {"swe", "sv"}, {"dan", "da"}, {"nor", "nb"}, {"nob", "nb"}, {"fin", "fi"},
    {"pol", "pl"}, {"ces", "cs"}, {"slk", "sk"}, {"hun", "hu"}, {"ron", "ro"}, {"rus", "ru"},
    {"ukr", "uk"}, {"ell", "el"}, {"tur", "tr"}, {"lat", "la"}, {"epo", "eo"}, {"afr", "af"},
    {"hrv", "hr"}, {"srp", "sr"}, {"slv", "sl"}, {"bul", "bg"}, {"lit", "lt"}, {"lav", "lv"},
    {"est", "et"}, {"cat", "ca"}, {"eus", "eu"}, {"gle", "ga"}, {"cym", "cy"}, {"isl", "is"},
    {"mkd", "mk"}, {"sqi", "sq"}, {"ind", "id"}, {"vie", "vi"}, {"hin", "hi"}, {"ara", "ar"},
    {"jpn", "ja"}, {"swh", "sw"}, {"kur", "ku"}, {"gla", "gd"},
};

} // namespace

std::string EspeakVoice(std::string_view language) {
    for (const auto& [code, voice] : kVoices)
        if (code == language) return std::string(voice);
    return {};
}

std::string SpeechVoice(const WordHelpChoice& choice) {
    for (const DictionaryChoice& chosen : choice.dictionaries) {
        const auto info =
            std::find_if(choice.available.begin(), choice.available.end(),
                         [&](const DictionaryInfo& i) { return i.indexPath == chosen.indexPath; });
        if (info == choice.available.end()) continue;
        const std::string voice = EspeakVoice(LanguagesOf(*info, chosen.reverse).from);
        if (!voice.empty()) return voice;
    }
    if (!choice.hunspell.empty()) {
        const std::string& name = choice.hunspell.front().name;
        return name.substr(0, std::min(name.find_first_of("_-"), name.size()));
    }
    return {};
}
