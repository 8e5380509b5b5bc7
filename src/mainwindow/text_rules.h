#pragma once
// What the whole-text commands do to the text, on Windows-1252 bytes.
#include <string>
#include <string_view>

// One left-to-right pass replacing two spaces by one: a run of n spaces becomes n/2
// rounded up, so a second press halves again. Tabs and line breaks stay.
std::string ClearDoubleSpaces(std::string_view text);

// The translation marks "|" removed (the translations stay), double spaces halved
// once, and the blanks (codes 0-32) at both ends trimmed.
std::string ClearText(std::string_view text);

// Every occurrence of the phrase that stands as whole words replaced by its word
// group: found left to right, exact and case-sensitive, without overlaps, counting
// only where the characters just before and just after it are word boundaries of
// picking (or the ends of the text), so "to be" never joins "to bed" or "into be".
// The length never changes.
std::string JoinWordGroup(std::string_view text, std::string_view phrase);
