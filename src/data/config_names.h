#pragma once
// The names the data files are known by: the files beside the executable and the
// INI sections and keys of the two configuration files. Every reader and writer uses
// these, so a name lives in one place.
#include <string_view>

// Files in the data folder (AppPath).
inline constexpr std::string_view kVocabFileName = "default.tdv";
inline constexpr std::string_view kDefaultTextFileName = "defaulttext.txt";
inline constexpr std::string_view kAppConfigFileName = "appconfig.ini";
// Held while the program runs, so a second copy never works on the same files.
inline constexpr std::string_view kLockFileName = "tarvenor.lock";
// A text's settings file is the text file's full name followed by this.
inline constexpr std::string_view kTextConfigSuffix = ".cfg";

// "appconfig.ini": the language, and per language the localized strings.
inline constexpr std::string_view kSettingsSection = "settings";
inline constexpr std::string_view kLanguageKey = "language";
inline constexpr std::string_view kDefaultLanguage = "eng";
// The localized strings of a language section.
inline constexpr std::string_view kNewTranslationKey = "STR_NEW_TRANSLATION";
inline constexpr std::string_view kEnterNewTranslationKey = "STR_PLEASE_ENTER_A_NEW_TRANSLATION";
inline constexpr std::string_view kOpenFileKey = "STR_OPEN_FILE";
inline constexpr std::string_view kGroupKey = "STR_GROUP";
inline constexpr std::string_view kEnterGroupKey = "STR_PLEASE_ENTER_A_GROUP";
// "appconfig.ini", sections of the desktop additions, written only when the user changed
// something there: the text files opened last (file1=... newest first) and the main
// window's place (left, top, width, height, maximized).
inline constexpr std::string_view kRecentFilesSection = "recentfiles";
inline constexpr std::string_view kWindowSection = "window";

// "appconfig.ini": the reading aids, written only when the user changed them.
inline constexpr std::string_view kHighlightingSection = "highlighting";
inline constexpr std::string_view kHighlightWordsKey = "words"; // "on" (the default) or "off"
// "appconfig.ini": the source beside the text, written only when the user changed it.
inline constexpr std::string_view kSourcePaneSection = "source";
inline constexpr std::string_view kSourcePaneShownKey = "pane"; // "on", or "off" (the default)

// "appconfig.ini": the Hunspell dictionaries that give base forms and spelling, written
// only when the user chose them: their names in the order they are asked
// ("pt_PT,pt_BR"), or "none" (an empty value would remove the key).
inline constexpr std::string_view kMorphologySection = "morphology";
inline constexpr std::string_view kHunspellDictionariesKey = "hunspell";
inline constexpr std::string_view kNoHunspellDictionaries = "none";
// "appconfig.ini": the dictionaries chosen, in order, one key each (dictionary1=...,
// dictionary2=..., up to the first missing key), the value "normal PATH" or "reverse
// PATH" (PATH: the dictionary's .index file), or "none" alone when the user chose none.
// Without the section the installed Portuguese-English dictionaries are used.
inline constexpr std::string_view kDictionariesSection = "dictionaries";
inline constexpr std::string_view kDictionaryKeyPrefix = "dictionary";
inline constexpr std::string_view kDictionaryNormal = "normal";
inline constexpr std::string_view kDictionaryReverse = "reverse";
inline constexpr std::string_view kDictionaryNone = "none";
// The folder in the data folder for dictionaries the user adds (NAME.index with
// NAME.dict.dz or NAME.dict), and the folder Debian's dictd packages install into.
inline constexpr std::string_view kDictionariesFolderName = "dictionaries";
inline constexpr std::string_view kInstalledDictionariesFolder = "/usr/share/dictd";

// "appconfig.ini": the dictionary pane, written only when the user showed or hid it:
// "on" or "off". Without it the pane is shown while dictionaries or Hunspell are chosen.
inline constexpr std::string_view kDictionaryPaneSection = "dictionarypane";
inline constexpr std::string_view kDictionaryPaneShownKey = "shown";

// A text's settings file.
inline constexpr std::string_view kAlwaysTranslateSection = "alwaystranslate"; // fixed translations
inline constexpr std::string_view kDefaultsSection = "defaults"; // "Translate all as..." presets
inline constexpr std::string_view kSelectedSection = "selected"; // clicked row per word position
