#include "data/config.h"

std::unique_ptr<IniFile> AppConfig;
std::unique_ptr<IniFile> FileConfig;
std::string Language;
std::string STR_NEW_TRANSLATION;
std::string STR_PLEASE_ENTER_A_NEW_TRANSLATION;
std::string STR_GROUP;
std::string STR_PLEASE_ENTER_A_GROUP;

std::string WhyTextSettingRefused(std::string_view word, std::string_view what) {
    const std::string why = IniFile::UnstorableKeyReason(word);
    if (why.empty()) return {};
    return "\"" + std::string(word) + "\" cannot get " + std::string(what) +
           ": the text's settings file cannot keep a word that " + why + ".";
}
