#include "translation/translate.h"

#include "data/config.h"
#include "data/vocab.h"
#include "translation/pass_rules.h"
#include "translation/unit2.h"

std::string Translate(const std::string& aWord, const std::string& aContext) {
    static const TranslationSources sources{
        [](const std::string& word) { return FileConfig->ReadString("alwaystranslate", word, ""); },
        [](const std::string& lowerWord) { return Vocab.TranslationsOf(lowerWord); },
    };
    return ResolveWord(aWord, aContext, sources, *frmAuto);
}
