#pragma once
// The picked word is the caption of lblWord: the translation panel and the context
// menu read it back from the label whenever they need it ("-" before the first pick).
#include <string>

class TfrmMain;

std::string PickedWord(const TfrmMain& form);
