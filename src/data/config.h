#pragma once
// The configuration globals: the two INI file objects, the language and the
// localized strings.
#include "data/ini_file.h"

#include <memory>
#include <string>
#include <string_view>

extern std::unique_ptr<IniFile> AppConfig;  // "appconfig.ini" beside the executable
extern std::unique_ptr<IniFile> FileConfig; // the current text's ".cfg" file
extern std::string Language;
extern std::string STR_NEW_TRANSLATION;
extern std::string STR_PLEASE_ENTER_A_NEW_TRANSLATION;
extern std::string STR_GROUP;
extern std::string STR_PLEASE_ENTER_A_GROUP;

// The sentence that tells the user why the current text's settings file cannot keep
// `what` ("a default translation") for the word; empty when it can.
std::string WhyTextSettingRefused(std::string_view word, std::string_view what);
