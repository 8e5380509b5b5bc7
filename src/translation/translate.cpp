#include "translation/translate.h"
#include "data/config_names.h"

#include "data/config.h"
#include "data/vocab.h"
#include "translation/choice_dialog.h"

std::string Translate(std::string_view aWord, std::string_view aContext, PassMemory* memory,
                      PassAnswers* answers) {
    static const TranslationSources sources{
        [](std::string_view word) {
            return FileConfig->ReadString(kAlwaysTranslateSection, word, "");
        },
        [](const std::string& lowerWord) { return Vocab.TranslationsOf(lowerWord); },
    };
    return ResolveWord(aWord, aContext, sources, *frmAuto, memory, answers);
}
