#pragma once
// The configuration globals: the two INI file objects, the language and the
// localized strings.
#include "data/ini_file.h"

#include <memory>
#include <string>

extern std::unique_ptr<IniFile> AppConfig;  // "appconfig.ini" beside the executable
extern std::unique_ptr<IniFile> FileConfig; // the current text's ".cfg" file
extern std::string Language;
extern std::string STR_NEW_TRANSLATION;
extern std::string STR_PLEASE_ENTER_A_NEW_TRANSLATION;
extern std::string STR_GROUP;
extern std::string STR_PLEASE_ENTER_A_GROUP;
