#pragma once
// Word resolution for the translation pass, on the program's own data: the fixed
// translations of the current text (FileConfig), the vocabulary (Vocab) and the
// choice dialog (frmAuto).
#include <string>

// What replaces aWord, found in the line aContext (padded with a space at each end).
std::string Translate(const std::string& aWord, const std::string& aContext);
