#include "dictionary/hunspell_morphology.h"

#include "dictionary/hunspell_analysis.h"
#include "dictionary/hunspell_charset.h"

#include <hunspell.hxx>

#include <algorithm>
#include <fstream>
#include <mutex>

namespace {

// The cache forgets everything when it holds this many words: some 50 MB at most, and
// more distinct words than a long novel has.
constexpr std::size_t kMaxAnswers = std::size_t{1} << 18;

// The longest prefix looked for, in bytes: Portuguese prefixes have up to six letters
// ("contra", "sobre-"), and each byte more costs another analysis.
constexpr std::size_t kLongestPrefix = 8;

bool Readable(const std::string& path) { return std::ifstream(path, std::ios::binary).is_open(); }

// libhunspell shares one table among all its objects, counted without a lock as they
// are made and destroyed; a load on a worker thread may meet the destruction of the
// morphology it replaces on the GUI thread. So they are made and destroyed one at a
// time.
std::mutex& HunspellLifetimes() {
    static std::mutex lifetimes;
    return lifetimes;
}
struct HunspellDeleter {
    void operator()(Hunspell* hunspell) const {
        const std::lock_guard lock(HunspellLifetimes());
        delete hunspell;
    }
};
using HunspellPtr = std::unique_ptr<Hunspell, HunspellDeleter>;

HunspellPtr MakeHunspell(const HunspellDictionaryFiles& files) {
    const std::lock_guard lock(HunspellLifetimes());
    return HunspellPtr(new Hunspell(files.affixFile.c_str(), files.wordFile.c_str()));
}

template <class T> void AddOnce(std::vector<T>& list, T item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(std::move(item));
}

} // namespace

struct HunspellMorphology::Dictionary {
    std::string name;
    HunspellCharset charset;
    HunspellPtr hunspell;

    // The readings of a word in the dictionary's character set: its analyses, the
    // prefixed ones only where none goes without a prefix, and its stems where its
    // analyses name no base form. (An unknown word has no analyses, and is not asked
    // for stems, which would analyse it again.)
    std::vector<HunspellReading> Readings(const std::string& word) const {
        std::vector<HunspellReading> direct, prefixed;
        const std::vector<std::string> lines = hunspell->analyze(word);
        for (const std::string& line : lines)
            if (auto reading = ReadHunspellAnalysis(line, word))
                (reading->prefixed ? prefixed : direct).push_back(std::move(*reading));
        if (!direct.empty() || lines.empty()) return direct;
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
            for (std::size_t cut = 1; cut + 1 < word.size() && cut <= kLongestPrefix; ++cut) {
                if (charset.IsUtf8() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
                    continue; // inside a character
                const std::string rest = word.substr(cut);
                const std::vector<std::string> restLines = hunspell->analyze(rest);
                if (std::none_of(restLines.begin(), restLines.end(), [&](const std::string& line) {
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
        HunspellPtr hunspell = MakeHunspell(files);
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

namespace {

// The spellings to ask the dictionaries for: the word, then with an initial capital.
// The program asks about lower-cased words, so a proper noun comes with a small letter
// ("lisboa"), which the dictionaries know with a capital.
std::vector<std::string> Spellings(std::string_view word) {
    std::vector<std::string> spellings{std::string(word)};
    if (const char capital = UCaseChar(word[0]); capital != word[0])
        spellings.push_back(capital + std::string(word.substr(1)));
    return spellings;
}

std::string Folded(std::string_view word) {
    std::string folded(word);
    for (char& c : folded) c = static_cast<char>(CollationFold(c));
    return folded;
}

} // namespace

std::vector<BaseForm> HunspellMorphology::BaseFormsOf(std::string_view word) const {
    for (const auto& d : dictionaries_) {
        for (const std::string& spelling : Spellings(word)) {
            const std::optional<std::string> encoded = d->charset.FromCp1252(spelling);
            if (!encoded) continue;
            std::vector<BaseForm> forms = d->BaseForms(*encoded);
            if (!forms.empty()) return forms;
        }
    }
    return {};
}

bool HunspellMorphology::Spelled(std::string_view word) const {
    for (const auto& d : dictionaries_)
        for (const std::string& spelling : Spellings(word))
            if (const auto encoded = d->charset.FromCp1252(spelling))
                if (d->hunspell->spell(*encoded)) return true;
    return false;
}

std::vector<std::string> HunspellMorphology::SuggestionsFor(std::string_view word) const {
    // The first dictionary in order that has suggestions gives them, as the first that
    // knows a word gives its base forms; asking on would be slow for little: pt_BR's
    // suggest takes 0.1 to 0.5 s a word, pt_PT's some 50 ms.
    std::vector<std::string> suggestions;
    for (const auto& d : dictionaries_) {
        if (!suggestions.empty()) break;
        if (const auto encoded = d->charset.FromCp1252(word))
            for (const std::string& s : d->hunspell->suggest(*encoded))
                if (std::optional<std::string> suggestion = d->charset.ToCp1252(s))
                    if (*suggestion != word) AddOnce(suggestions, std::move(*suggestion));
    }
    // The word with its accents left out is the commonest slip ("nao" for "não"), and
    // Hunspell may rank its right spelling low (pt_PT twelfth): such spellings first.
    const std::string folded = Folded(word);
    std::stable_partition(suggestions.begin(), suggestions.end(),
                          [&](const std::string& s) { return Folded(s) == folded; });
    return suggestions;
}

HunspellMorphology::Answer& HunspellMorphology::AnswerFor(std::string_view word) {
    auto it = answers_.find(word);
    if (it == answers_.end()) {
        if (answers_.size() >= kMaxAnswers) answers_.clear();
        Answer answer;
        answer.baseForms = BaseFormsOf(word);
        if (!answer.baseForms.empty()) answer.known = true;
        it = answers_.emplace(std::string(word), std::move(answer)).first;
    }
    return it->second;
}

std::vector<BaseForm> HunspellMorphology::BaseForms(std::string_view word) {
    if (word.empty()) return {};
    return AnswerFor(word).baseForms;
}

bool HunspellMorphology::Knows(std::string_view word) {
    if (word.empty()) return false;
    Answer& answer = AnswerFor(word);
    if (!answer.known) answer.known = Spelled(word);
    return *answer.known;
}

std::vector<std::string> HunspellMorphology::SpellingSuggestions(std::string_view word,
                                                                 std::size_t max) {
    if (word.empty() || Knows(word)) return {};
    Answer& answer = AnswerFor(word);
    if (!answer.suggestions) answer.suggestions = SuggestionsFor(word);
    return {answer.suggestions->begin(),
            answer.suggestions->begin() +
                static_cast<std::ptrdiff_t>(std::min(max, answer.suggestions->size()))};
}
