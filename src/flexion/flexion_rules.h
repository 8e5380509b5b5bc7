#pragma once
// Regular Portuguese inflections by suffix rules. The word is taken as it is: no
// trimming, no case change, and every test compares exactly.
#include <string>
#include <string_view>
#include <vector>

// The word followed by "s|", then "ls|" -> "is", "rs|" -> "res", and every "|" removed:
// animal -> animais, flor -> flores, menino -> meninos. The steps act on the whole
// string, so a word holding "ls|" or "rs|" itself has those replaced too.
std::string Plural(std::string_view word);

// The word with its last character replaced by "a" (gato -> gata, animal -> animaa);
// an empty word has none.
std::string Feminine(std::string_view word);

// The word, then its plural when number is asked for, then the feminine when gender
// is asked for, and the feminine plural (feminine + "s") when both are.
std::vector<std::string> NominalForms(std::string_view word, bool gender, bool number);

// The word followed by "|": what "Generate" shows before listing the forms.
std::string MarkedWord(std::string_view word);

// The word, then the present (1st and 3rd person singular, 1st and 3rd plural) and the
// simple past (1st and 3rd singular, 3rd plural) of a regular verb in -ar, -er or -ir.
// The class is the first of ar, er, ir whose ending followed by "|" occurs in the
// marked word; with none, only the word itself.
std::vector<std::string> VerbalForms(std::string_view word);
