#pragma once
// The one boundary between the program's Windows-1252 text and the character set a
// Hunspell dictionary works in (the SET line of its .aff file). Every word handed to
// Hunspell and every word it hands back crosses here.
#include <optional>
#include <string>
#include <string_view>

class HunspellCharset {
public:
    // The character set of that name as Hunspell reports it ("UTF-8", "ISO8859-1",
    // "ISO8859-15", in any letter case and with or without the hyphen after "ISO");
    // nullopt for one without a conversion here, whose dictionary cannot be used.
    static std::optional<HunspellCharset> Named(std::string_view name);

    // Windows-1252 text in the dictionary's character set; nullopt when a character
    // has no place in it (the dictionary cannot know such a word).
    std::optional<std::string> FromCp1252(std::string_view text) const;
    // The dictionary's text in Windows-1252; nullopt when a character has no place in
    // Windows-1252 or the text is not valid in the character set.
    std::optional<std::string> ToCp1252(std::string_view text) const;
    // The same, with each character that Windows-1252 cannot hold as "?", for text
    // that is only shown.
    std::string ToCp1252Shown(std::string_view text) const;

    bool IsUtf8() const { return kind_ == Kind::Utf8; }

private:
    enum class Kind { Utf8, Latin1, Latin9 };
    explicit HunspellCharset(Kind kind) : kind_(kind) {}
    // Each character that Windows-1252 cannot hold, or malformed UTF-8, becomes
    // `missing`, or makes the whole text nullopt when there is no stand-in.
    std::optional<std::string> Decoded(std::string_view text, std::optional<char> missing) const;
    Kind kind_;
};
