#include "dictionary/dictionary_choice.h"

#include "common/app_path.h"
#include "common/text.h"
#include "data/config_names.h"
#include "data/ini_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

std::string KeyOf(std::size_t index) {
    return std::string(kDictionaryKeyPrefix) + std::to_string(index + 1);
}

bool Storable(const std::string& path) {
    return !path.empty() && !IsBlank(path.front()) && !IsBlank(path.back()) &&
           path.find_first_of("\r\n") == std::string::npos;
}

std::string ValueOf(const DictionaryChoice& chosen) {
    return std::string(chosen.reverse ? kDictionaryReverse : kDictionaryNormal) + " " +
           chosen.indexPath;
}

// The file name without ".index".
std::string StemOf(const std::string& indexPath) {
    std::string name = std::filesystem::path(indexPath).filename().string();
    return name.substr(0, name.size() - std::string_view(".index").size());
}

std::optional<std::string> gInstalledFolder; // a test's

} // namespace

std::vector<std::string> DictionaryFolders() {
    std::vector<std::string> folders;
    const std::string installed =
        gInstalledFolder.value_or(std::string(kInstalledDictionariesFolder));
    if (!installed.empty()) folders.push_back(installed);
    folders.push_back(DataFilePath(kDictionariesFolderName));
    return folders;
}

void SetInstalledDictionariesFolderForTesting(std::optional<std::string> folder) {
    gInstalledFolder = std::move(folder);
}

std::vector<DictionaryInfo> FindDictionaries(const std::vector<std::string>& folders) {
    std::vector<DictionaryInfo> found;
    for (const std::string& folder : folders) {
        std::vector<std::string> indexes;
        std::error_code error;
        for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
            const std::string path = item.path().string();
            const std::string base =
                path.substr(0, path.size() - std::string_view(".index").size());
            if (path.ends_with(".index") && item.is_regular_file(error) &&
                (FileExists(base + ".dict.dz") || FileExists(base + ".dict")))
                indexes.push_back(path);
        }
        std::sort(indexes.begin(), indexes.end());
        for (const std::string& path : indexes) {
            DictionaryInfo info{path, ReadDictionaryName(path), {}, {}};
            // FreeDict names its files freedict-SRC-DST.
            const std::string stem = StemOf(path);
            if (stem.size() == 16 && stem.starts_with("freedict-") && stem[12] == '-') {
                info.sourceLanguage = stem.substr(9, 3);
                info.targetLanguage = stem.substr(13, 3);
            }
            found.push_back(std::move(info));
        }
    }
    return found;
}

DictionaryLanguages LanguagesOf(const DictionaryInfo& info, bool reverse) {
    if (reverse) return {info.targetLanguage, info.sourceLanguage};
    return {info.sourceLanguage, info.targetLanguage};
}

std::vector<DictionaryChoice>
DefaultDictionaryChoice(const std::vector<DictionaryInfo>& available) {
    struct Default {
        std::string_view stem;
        bool reverse;
    };
    std::vector<DictionaryChoice> choice;
    for (const Default& d :
         {Default{"freedict-por-eng", false}, Default{"freedict-eng-por", true}}) {
        const auto it =
            std::find_if(available.begin(), available.end(), [&](const DictionaryInfo& info) {
                return StemOf(info.indexPath) == d.stem;
            });
        if (it != available.end()) choice.push_back({it->indexPath, d.reverse});
    }
    return choice;
}

std::vector<DictionaryChoice> ReadDictionaryChoice(const IniFile& config,
                                                   const std::vector<DictionaryInfo>& available) {
    std::vector<DictionaryChoice> choice;
    for (std::size_t i = 0;; ++i) {
        const std::string value = config.ReadString(kDictionariesSection, KeyOf(i), "");
        if (value.empty()) {
            if (i == 0) return DefaultDictionaryChoice(available);
            return choice;
        }
        if (i == 0 && value == kDictionaryNone) return {};
        const std::size_t space = value.find(' ');
        const std::string_view how = std::string_view(value).substr(0, space);
        if (space == std::string::npos || (how != kDictionaryNormal && how != kDictionaryReverse))
            continue;
        DictionaryChoice chosen{value.substr(space + 1), how == kDictionaryReverse};
        if (std::find(choice.begin(), choice.end(), chosen) == choice.end())
            choice.push_back(std::move(chosen));
    }
}

void WriteDictionaryChoice(IniFile& config, const std::vector<DictionaryChoice>& choice) {
    std::vector<std::string> values;
    for (const DictionaryChoice& chosen : choice)
        if (Storable(chosen.indexPath)) values.push_back(ValueOf(chosen));
    if (values.empty()) values.push_back(std::string(kDictionaryNone));
    // Every write saves the file, so only the keys that change are written; the keys
    // after the last are removed (an empty value removes a key).
    std::size_t stored = 0;
    while (!config.ReadString(kDictionariesSection, KeyOf(stored), "").empty()) ++stored;
    for (std::size_t i = 0; i < std::max(stored, values.size()); ++i) {
        const std::string wanted = i < values.size() ? values[i] : std::string();
        if (config.ReadString(kDictionariesSection, KeyOf(i), "") != wanted)
            config.WriteString(kDictionariesSection, KeyOf(i), wanted);
    }
}
