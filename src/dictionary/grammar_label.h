#pragma once
// The grammar of a reading in plain words, as the panel, the choice dialog, the
// context menu and the Inflections dialog show it:
//     "falar — verb, 1st person plural, imperfect"            (falávamos)
//     "gato — noun, masculine; this form: feminine plural"    (gatas)
// The base form's own features come first; what the form adds follows after "this
// form:", or right after the part of speech when the base form has no features of its
// own to tell apart from them (a verb's base form is its infinitive). Tags the
// dictionary gave but the program has no words for are shown as they are.
#include "dictionary/morphology.h"

#include <string>
#include <string_view>
#include <vector>

// One reading: "noun, masculine; this form: feminine plural". Empty for an empty
// grammar.
std::string GrammarDescription(const Grammar& grammar);
// Several readings of one base form, each once, in the order given and joined by
// " / "; readings that share their base form's features name them once:
// "verb, 3rd person singular, imperative / 1st or 3rd person singular, present
// subjunctive".
std::string GrammarDescription(const std::vector<Grammar>& readings);
// The base form and its readings: "falar — verb, 1st person plural, imperfect" (the
// dash is Windows-1252's em dash); the base form alone when no reading says anything.
std::string GrammarLabel(std::string_view base, const std::vector<Grammar>& readings);

// Each base form of the word with its readings, one label each, in the morphology's
// order: the Inflections dialog's status line for the picked word. None when the
// morphology does not know the word; so the regular endings, which know no word, add
// nothing there.
std::vector<std::string> BaseFormLabels(std::string_view word, Morphology& morphology);
