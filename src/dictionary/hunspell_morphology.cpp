#include "dictionary/hunspell_morphology.h"

#include "dictionary/hunspell_analysis.h"
#include "dictionary/hunspell_charset.h"

#include <hunspell.hxx>

#include <algorithm>
#include <fstream>

namespace {

// The cache forgets everything when it holds this many words: some 50 MB at most, and
// more distinct words than a long novel has.
constexpr std::size_t kMaxAnswers = std::size_t{1} << 18;

bool Readable(const std::string& path) { return std::ifstream(path, std::ios::binary).is_open(); }

template <class T> void AddOnce(std::vector<T>& list, T item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(std::move(item));
}

} // namespace

struct HunspellMorphology::Dictionary {
    std::string name;
    HunspellCharset charset;
    std::unique_ptr<Hunspell> hunspell;

    // The readings of a word in the dictionary's character set: its analyses, the
    // prefixed ones only where none goes without a prefix, and its stems where it has
    // no analysis at all.
    std::vector<HunspellReading> Readings(const std::string& word) const {
        std::vector<HunspellReading> direct, prefixed;
        for (const std::string& line : hunspell->analyze(word))
            if (auto reading = ReadHunspellAnalysis(line, word))
                (reading->prefixed ? prefixed : direct).push_back(std::move(*reading));
        if (!direct.empty()) return direct;
        if (prefixed.empty()) {
            for (std::string& stem : hunspell->stem(word))
                direct.push_back({std::move(stem), false, {}});
            return direct;
        }
        // A prefix changes the meaning (desfazer is not fazer), so the base form keeps
        // it: the prefix is what stands before the part of the word that, alone, has
        // the same stem (des|fizemos -> fazer, so desfizemos -> desfazer). A reading
        // whose prefix cannot be found so is left out.
        for (HunspellReading& reading : prefixed) {
            for (std::size_t cut = 1; cut + 1 < word.size(); ++cut) {
                if (charset.IsUtf8() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
                    continue; // inside a character
                const std::string rest = word.substr(cut);
                const std::vector<std::string> lines = hunspell->analyze(rest);
                if (std::none_of(lines.begin(), lines.end(), [&](const std::string& line) {
                        const auto r = ReadHunspellAnalysis(line, rest);
                        return r && !r->prefixed && r->stem == reading.stem;
                    }))
                    continue;
                reading.stem.insert(0, word, 0, cut);
                reading.prefixed = false;
                direct.push_back(std::move(reading));
                break;
            }
        }
        return direct;
    }

    // The readings as base forms in Windows-1252, lower case; a base form Windows-1252
    // cannot write is left out.
    std::vector<BaseForm> BaseForms(const std::string& word) const {
        std::vector<BaseForm> forms;
        for (HunspellReading& reading : Readings(word)) {
            std::optional<std::string> stem = charset.ToCp1252(reading.stem);
            if (!stem) continue;
            for (Grammar::Features* f : {&reading.grammar.base, &reading.grammar.form}) {
                f->pronoun = charset.ToCp1252Shown(f->pronoun);
                for (std::string& tag : f->unknownTags) tag = charset.ToCp1252Shown(tag);
            }
            AddOnce(forms, BaseForm{LCase(*stem), std::move(reading.grammar)});
        }
        return forms;
    }
};

HunspellMorphology::HunspellMorphology() = default;
HunspellMorphology::~HunspellMorphology() = default;

std::unique_ptr<HunspellMorphology>
HunspellMorphology::Load(const std::vector<HunspellDictionaryFiles>& dictionaries) {
    std::unique_ptr<HunspellMorphology> morphology(new HunspellMorphology);
    for (const HunspellDictionaryFiles& files : dictionaries) {
        if (!Readable(files.affixFile) || !Readable(files.wordFile)) continue;
        auto hunspell = std::make_unique<Hunspell>(files.affixFile.c_str(), files.wordFile.c_str());
        if (const auto charset = HunspellCharset::Named(hunspell->get_dict_encoding()))
            morphology->dictionaries_.push_back(std::unique_ptr<Dictionary>(
                new Dictionary{files.name, *charset, std::move(hunspell)}));
    }
    if (morphology->dictionaries_.empty()) return nullptr;
    return morphology;
}

std::vector<std::string> HunspellMorphology::DictionaryNames() const {
    std::vector<std::string> names;
    for (const auto& d : dictionaries_) names.push_back(d->name);
    return names;
}

HunspellMorphology::Answer HunspellMorphology::Analyse(std::string_view word) const {
    Answer answer;
    if (word.empty()) return answer;
    // The program asks about lower-cased words, so a proper noun comes with a small
    // letter ("lisboa"); the dictionaries know it with a capital.
    std::vector<std::string> spellings{std::string(word)};
    if (const char capital = UCaseChar(word[0]); capital != word[0])
        spellings.push_back(capital + std::string(word.substr(1)));
    for (const auto& d : dictionaries_) {
        for (const std::string& spelling : spellings) {
            const std::optional<std::string> encoded = d->charset.FromCp1252(spelling);
            if (!encoded) continue;
            answer.known = answer.known || d->hunspell->spell(*encoded);
            answer.baseForms = d->BaseForms(*encoded);
            if (!answer.baseForms.empty()) {
                answer.known = true;
                return answer;
            }
        }
    }
    return answer;
}

HunspellMorphology::Answer& HunspellMorphology::AnswerFor(std::string_view word) {
    auto it = answers_.find(word);
    if (it == answers_.end()) {
        if (answers_.size() >= kMaxAnswers) answers_.clear();
        it = answers_.emplace(std::string(word), Analyse(word)).first;
    }
    return it->second;
}

std::vector<BaseForm> HunspellMorphology::BaseForms(std::string_view word) {
    return AnswerFor(word).baseForms;
}

bool HunspellMorphology::Knows(std::string_view word) { return AnswerFor(word).known; }

std::vector<std::string> HunspellMorphology::SpellingSuggestions(std::string_view word,
                                                                 std::size_t max) {
    Answer& answer = AnswerFor(word);
    if (answer.known) return {};
    if (!answer.suggested) {
        // Each dictionary's list is ordered by its own likelihood, and the lists are
        // not comparable, so they take turns: every first suggestion before any second.
        std::vector<std::vector<std::string>> lists;
        for (const auto& d : dictionaries_) {
            std::vector<std::string>& list = lists.emplace_back();
            if (const auto encoded = d->charset.FromCp1252(word))
                for (const std::string& s : d->hunspell->suggest(*encoded))
                    if (auto suggestion = d->charset.ToCp1252(s)) list.push_back(*suggestion);
        }
        for (std::size_t rank = 0;; ++rank) {
            bool more = false;
            for (const std::vector<std::string>& list : lists) {
                if (rank >= list.size()) continue;
                more = true;
                if (list[rank] != word) AddOnce(answer.suggestions, list[rank]);
            }
            if (!more) break;
        }
        answer.suggested = true;
    }
    return {answer.suggestions.begin(),
            answer.suggestions.begin() +
                static_cast<std::ptrdiff_t>(std::min(max, answer.suggestions.size()))};
}
