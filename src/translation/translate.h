#pragma once
// Word resolution for the translation pass, on the program's own data: the fixed
// translations of the current text (FileConfig), the vocabulary (Vocab) and the
// choice dialog (frmAuto).
#include "translation/pass_rules.h"

#include <string>
#include <string_view>

// What replaces aWord, found in the line aContext (padded with a space at each end).
// The pass hands in its memory of the fixed translations it has already used, and the
// answers the user gave for every occurrence of a word.
std::string Translate(std::string_view aWord, std::string_view aContext,
                      PassMemory* memory = nullptr, PassAnswers* answers = nullptr);
