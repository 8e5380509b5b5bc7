#pragma once
// One line of Hunspell's analyze, read into a base form and its grammar.
//
// A line names the base form in its "st:" field. The Portuguese dictionary of the
// Natura project (hunspell-pt-pt) adds its tags: the base form's in brackets, what an
// affix adds after a "+", and for an irregular form listed whole, both in the
// brackets with the base form between dollars:
//     " st:falar [CAT=v,T=inf,TR=_] +P=1,N=p,T=pi"             (falávamos)
//     " st:fui [$ir$CAT=v,T=inf,TR=_$P=1,N=s,T=pp]"            (fui)
//     "PFSEM=not+  st:fazer [CAT=v,T=inf,TR=_] +P=1,N=p,T=pp"  (desfizemos)
// Other dictionaries (hunspell-pt-br) give the base form and affix flags only:
//     " st:gato fl:D"
// Anything before the "st:" field comes from a prefix rule, whose base form lacks the
// prefix (desfizemos -> fazer).
#include "dictionary/morphology.h"

#include <optional>
#include <string>
#include <string_view>

struct HunspellReading {
    std::string stem;      // the base form as the dictionary writes it
    bool prefixed = false; // a prefix rule led to the stem, which lacks the prefix
    Grammar grammar;       // its pronoun and unknown tags as the dictionary writes them
};

// `analysis` is one line of Hunspell::analyze(word), and both are in the dictionary's
// character set. nullopt when the line names no base form.
std::optional<HunspellReading> ReadHunspellAnalysis(std::string_view analysis,
                                                    std::string_view word);
