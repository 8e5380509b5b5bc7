#pragma once
// Which Hunspell dictionaries give base forms and spelling: those installed in a
// folder, their languages in words, and the user's choice in "appconfig.ini".
#include "data/ini_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where Debian's hunspell-* packages put their dictionaries.
inline constexpr std::string_view kHunspellFolder = "/usr/share/hunspell";
// The folder the program takes its Hunspell dictionaries from: kHunspellFolder, or a
// test's (empty: none are installed).
std::string HunspellFolder();
void SetHunspellFolderForTesting(std::optional<std::string> folder);

struct HunspellDictionaryFiles {
    std::string name;      // "pt_PT": the files' name without extension
    std::string affixFile; // ".../pt_PT.aff"
    std::string wordFile;  // ".../pt_PT.dic"

    bool operator==(const HunspellDictionaryFiles&) const = default;
};

// The dictionaries in the folder, each an .aff file with a .dic file of the same name
// beside it, sorted by name. None when the folder is missing or cannot be read.
std::vector<HunspellDictionaryFiles> InstalledHunspellDictionaries(std::string_view folder);

// The language of a dictionary in words, for common names: "Portuguese (Portugal)"
// for pt_PT, "Portuguese (Brazil)" for pt_BR, "English (AU)" for a region without a
// name here; the name itself when its language has none here.
std::string HunspellLanguageName(std::string_view name);

// The names of the dictionaries the user chose, in the order they are asked. Without
// a choice stored: pt_PT, then pt_BR (installed or not: see ChosenHunspellDictionaries).
std::vector<std::string> ChosenHunspellNames(const IniFile& appConfig);
// Stores the choice; an empty list stores "none".
void WriteChosenHunspellNames(IniFile& appConfig, const std::vector<std::string>& names);
// The installed dictionaries of the user's choice, in its order.
std::vector<HunspellDictionaryFiles>
ChosenHunspellDictionaries(const IniFile& appConfig,
                           const std::vector<HunspellDictionaryFiles>& installed);
