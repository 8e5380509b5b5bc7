#pragma once
// Saying a word aloud with espeak-ng, run as a program of its own (it is never linked
// into this one): "espeak-ng -v pt -- casa", with an argument list and no shell, so
// nothing in the word is ever read as a command.
#include <QString>
#include <QStringList>
#include <string>

// The arguments: the voice (none: espeak-ng's default), then the word.
QStringList SpeechArguments(const std::string& word, const std::string& voice);
// Starts the program and returns at once; false when it is not installed.
bool Speak(const std::string& word, const std::string& voice);
// What the user is told when it is not installed.
QString SpeechMissingText();

// Test-only: the program run instead of espeak-ng (a name looked up in PATH, or a
// path); an empty name restores espeak-ng.
void SetSpeechProgramForTesting(const QString& program);
