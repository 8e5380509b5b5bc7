#pragma once
// Which dictionaries there are, and which the user chose: every dictd dictionary
// installed in /usr/share/dictd and those in the data folder's "dictionaries" folder;
// the choice (which, in which order, which read in reverse) kept in "appconfig.ini".
#include "dictionary/dictionary_set.h"

#include <optional>
#include <string>
#include <vector>

class IniFile;

struct DictionaryInfo {
    std::string indexPath;
    std::string nameUtf8; // the dictionary's own short name, or its file name
    // The languages of a FreeDict file name ("freedict-por-eng": "por", "eng"), as ISO
    // 639-3 codes; empty for other names.
    std::string sourceLanguage, targetLanguage;
};

// The folders searched: the installed dictionaries, then the data folder's own.
std::vector<std::string> DictionaryFolders();
// Test-only: the folder that stands for the installed dictionaries (empty: none are
// installed); "/usr/share/dictd" again after SetInstalledDictionariesFolderForTesting
// with nullopt.
void SetInstalledDictionariesFolderForTesting(std::optional<std::string> folder);

// The dictionaries in the folders (NAME.index beside NAME.dict.dz or NAME.dict),
// folder by folder, each folder's by file name. Missing folders are skipped.
std::vector<DictionaryInfo> FindDictionaries(const std::vector<std::string>& folders);

// The languages a dictionary is used from and to: its own, swapped when reversed.
struct DictionaryLanguages {
    std::string from, to;
};
DictionaryLanguages LanguagesOf(const DictionaryInfo& info, bool reverse);

// For a user who chose nothing yet: the Portuguese-English dictionary as it is, then
// the English-Portuguese one in reverse, those of them that are available; nothing
// when neither is.
std::vector<DictionaryChoice> DefaultDictionaryChoice(const std::vector<DictionaryInfo>& available);

// The choice kept in the settings file, or the default when it keeps none. Entries
// that cannot be read are skipped.
std::vector<DictionaryChoice> ReadDictionaryChoice(const IniFile& config,
                                                   const std::vector<DictionaryInfo>& available);
// Keeps the choice, writing only the keys that change. A path the settings file cannot
// hold as it is (a line break, blanks at its start or end) is left out.
void WriteDictionaryChoice(IniFile& config, const std::vector<DictionaryChoice>& choice);
