#include "data/config.h"

std::unique_ptr<IniFile> AppConfig;
std::unique_ptr<IniFile> FileConfig;
std::string Language;
std::string STR_NEW_TRANSLATION;
std::string STR_PLEASE_ENTER_A_NEW_TRANSLATION;
std::string STR_GROUP;
std::string STR_PLEASE_ENTER_A_GROUP;
