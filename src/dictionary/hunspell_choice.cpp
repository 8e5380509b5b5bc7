#include "dictionary/hunspell_choice.h"

#include "common/text.h"
#include "data/config_names.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"pt", "Portuguese"}, {"en", "English"},   {"es", "Spanish"},    {"fr", "French"},
    {"de", "German"},     {"it", "Italian"},   {"nl", "Dutch"},      {"ca", "Catalan"},
    {"gl", "Galician"},   {"eu", "Basque"},    {"ro", "Romanian"},   {"pl", "Polish"},
    {"cs", "Czech"},      {"sk", "Slovak"},    {"hu", "Hungarian"},  {"sv", "Swedish"},
    {"da", "Danish"},     {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"fi", "Finnish"},
    {"ru", "Russian"},    {"uk", "Ukrainian"}, {"el", "Greek"},      {"tr", "Turkish"},
    {"la", "Latin"},      {"eo", "Esperanto"}, {"af", "Afrikaans"},  {"hr", "Croatian"},
    {"sl", "Slovenian"},  {"bg", "Bulgarian"}, {"lt", "Lithuanian"}, {"lv", "Latvian"},
};
constexpr std::pair<std::string_view, std::string_view> kRegions[] = {
    {"PT", "Portugal"},      {"BR", "Brazil"},         {"AO", "Angola"},       {"MZ", "Mozambique"},
    {"US", "United States"}, {"GB", "United Kingdom"}, {"AU", "Australia"},    {"CA", "Canada"},
    {"IE", "Ireland"},       {"NZ", "New Zealand"},    {"ZA", "South Africa"}, {"IN", "India"},
    {"ES", "Spain"},         {"MX", "Mexico"},         {"AR", "Argentina"},    {"FR", "France"},
    {"BE", "Belgium"},       {"CH", "Switzerland"},    {"LU", "Luxembourg"},   {"DE", "Germany"},
    {"AT", "Austria"},       {"IT", "Italy"},          {"NL", "Netherlands"},  {"SE", "Sweden"},
    {"NO", "Norway"},        {"DK", "Denmark"},        {"FI", "Finland"},      {"RU", "Russia"},
    {"UA", "Ukraine"},       {"GR", "Greece"},
};

// Without a choice stored: the program is for Portuguese texts, and pt_PT's tags and
// pt_BR's breadth together know the most (see HunspellMorphology).
constexpr std::string_view kDefaultChoice = "pt_PT,pt_BR";

std::string_view Lookup(const auto& table, std::string_view code) {
    for (const auto& [c, words] : table)
        if (c == code) return words;
    return {};
}

std::optional<std::string> gFolder; // a test's

} // namespace

std::string HunspellFolder() { return gFolder.value_or(std::string(kHunspellFolder)); }

void SetHunspellFolderForTesting(std::optional<std::string> folder) { gFolder = std::move(folder); }

std::vector<HunspellDictionaryFiles> InstalledHunspellDictionaries(std::string_view folder) {
    namespace fs = std::filesystem;
    std::vector<HunspellDictionaryFiles> found;
    std::error_code error;
    for (fs::directory_iterator it(fs::path(folder), error), end; !error && it != end;
         it.increment(error)) {
        const fs::path& affix = it->path();
        if (affix.extension() != ".aff") continue;
        fs::path words = affix;
        words.replace_extension(".dic");
        std::error_code ignored;
        if (fs::is_regular_file(affix, ignored) && fs::is_regular_file(words, ignored))
            found.push_back({affix.stem().string(), affix.string(), words.string()});
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return found;
}

std::string HunspellLanguageName(std::string_view name) {
    const std::size_t cut = std::min(name.find_first_of("_-"), name.size());
    const std::string_view language = Lookup(kLanguages, name.substr(0, cut));
    const std::string_view region = cut < name.size() ? name.substr(cut + 1) : std::string_view();
    if (language.empty() || region.find_first_of("_-") != std::string_view::npos)
        return std::string(name); // a language without a name here, or a variant
    if (region.empty()) return std::string(language);
    const std::string_view regionWords = Lookup(kRegions, region);
    return std::string(language) + " (" + std::string(regionWords.empty() ? region : regionWords) +
           ")";
}

std::vector<std::string> ChosenHunspellNames(const IniFile& appConfig) {
    const std::string stored =
        appConfig.ReadString(kMorphologySection, kHunspellDictionariesKey, kDefaultChoice);
    std::vector<std::string> names;
    std::string_view rest = stored;
    while (!rest.empty()) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const std::string_view name = TrimView(rest.substr(0, comma));
        if (!name.empty() && name != kNoHunspellDictionaries &&
            std::find(names.begin(), names.end(), name) == names.end())
            names.emplace_back(name);
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return names;
}

void WriteChosenHunspellNames(IniFile& appConfig, const std::vector<std::string>& names) {
    std::string value;
    for (const std::string& name : names) (value += value.empty() ? "" : ",") += name;
    appConfig.WriteString(kMorphologySection, kHunspellDictionariesKey,
                          value.empty() ? kNoHunspellDictionaries : value);
}

std::vector<HunspellDictionaryFiles>
ChosenHunspellDictionaries(const IniFile& appConfig,
                           const std::vector<HunspellDictionaryFiles>& installed) {
    std::vector<HunspellDictionaryFiles> chosen;
    for (const std::string& name : ChosenHunspellNames(appConfig)) {
        const auto it = std::find_if(installed.begin(), installed.end(),
                                     [&](const auto& d) { return d.name == name; });
        if (it != installed.end()) chosen.push_back(*it);
    }
    return chosen;
}
