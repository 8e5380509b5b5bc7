#pragma once
// Small stand-ins for the installed dictionaries, written by the tests into a folder:
// a Portuguese-English and an English-Portuguese dictd dictionary, named as FreeDict
// names its files (so the default choice takes them, the second in reverse), and a
// Portuguese Hunspell dictionary "pt_PT" whose analyses carry the tags hunspell-pt-pt
// gives ("falávamos": st:falar [CAT=v,T=inf,TR=_] +P=1,N=p,T=pi).
#include "common/files.h"
#include "dictionary/dictd_files.h"

#include <QTemporaryDir>
#include <string>

namespace word_help_files {

inline void WriteDictionaries(const std::string& folder) {
    dictd_files::WriteDictionary(
        folder, "freedict-por-eng",
        dictd_files::Make({{"00-database-short", "00-database-short\nPortuguese-English (small)\n"},
                           {"ano", "ano /ˈɐ̃nʊ/\nyear\n"},
                           {"casa", "casa /kˈazɐ/\n1. house\n2. home\n"},
                           {"falar", "falar /fɐlˈaɹ/\nspeak, talk\n"},
                           {"gato", "gato /ɡˈatʊ/\ncat\n"},
                           {"rua", "rua /ʁˈuɐ/\n1. avenue\n2. street\n"},
                           {"ver", "ver /vˈeɹ/\nsee\n"},
                           {"vir", "vir /vˈiɹ/\ncome\n"}}));
    dictd_files::WriteDictionary(
        folder, "freedict-eng-por",
        dictd_files::Make({{"00-database-short", "00-database-short\nEnglish-Portuguese (small)\n"},
                           {"dwelling", "dwelling\ncasa, moradia\n"},
                           {"home", "home /houm/\n1. lar\n2. casa\n"},
                           {"street", "street /stɹiːt/\nrua\n"}}));
}

// Nouns in -o with their plural and feminine forms, verbs in -ar with the imperfect's
// 1st person plural, and an irregular preterite listed whole.
inline void WriteHunspell(const std::string& folder) {
    WriteFileAtomic(folder + "/pt_PT.aff", "SET UTF-8\n"
                                           "TRY aonsrdeilmtucvpgfbhqzjxçãáéíóú\n"
                                           "SFX G Y 3\n"
                                           "SFX G o os o +N=p\n"
                                           "SFX G o a o +G=f\n"
                                           "SFX G o as o +G=f,N=p\n"
                                           "SFX S Y 1\n"
                                           "SFX S 0 s . +N=p\n"
                                           "SFX V Y 1\n"
                                           "SFX V ar ávamos ar +P=1,N=p,T=pi\n");
    WriteFileAtomic(folder + "/pt_PT.dic", "11\n"
                                           "ano/G\t[CAT=nc,G=m,N=s]\n"
                                           "casa/S\t[CAT=nc,G=f,N=s]\n"
                                           "e\t[CAT=cp]\n"
                                           "falar/V\t[CAT=v,T=inf,TR=_]\n"
                                           "gato/G\t[CAT=nc,G=m,N=s]\n"
                                           "lar/S\t[CAT=nc,G=m,N=s]\n"
                                           "não\t[CAT=adv]\n"
                                           "o\t[CAT=art,G=m,N=s]\n"
                                           "rua/S\t[CAT=nc,G=f,N=s]\n"
                                           "ver\t[CAT=v,T=inf,TR=t]\n"
                                           "viu\t[$ver$CAT=v,T=inf,TR=t$P=3,N=s,T=pp]\n");
}

// Both kinds written into a temporary folder of their own, which goes with the object:
// the folder a test names as the system's installed dictionaries.
class Installed {
public:
    Installed() {
        WriteDictionaries(Path());
        WriteHunspell(Path());
    }
    std::string Path() const { return folder_.path().toStdString(); }

private:
    QTemporaryDir folder_;
};

} // namespace word_help_files
