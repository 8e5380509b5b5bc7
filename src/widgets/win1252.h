#pragma once
// The one conversion point between the program's Windows-1252 bytes and Qt's
// Unicode strings. All 256 byte values map one to one (the five bytes Windows-1252
// leaves undefined map to U+0081, U+008D, U+008F, U+0090 and U+009D), so every byte
// round-trips.
#include <QString>
#include <QValidator>
#include <string>
#include <string_view>

// How line breaks cross: as they are (one character each way), or the text box's way,
// where CR LF, a lone LF and a lone CR each become one "\n" going in, and a paragraph
// or line separator of a document's raw text becomes CR LF coming out.
enum class LineBreaks { AsTheyAre, TextBox };

QString toQt(std::string_view bytes, LineBreaks breaks = LineBreaks::AsTheyAre);
// Characters Windows-1252 cannot hold become "?".
std::string fromQt(const QString& text, LineBreaks breaks = LineBreaks::AsTheyAre);

bool IsCp1252Char(QChar c);
// The text with every character Windows-1252 cannot hold replaced by "?".
QString Cp1252Only(const QString& text);

// Makes a one-line edit box accept only what can be saved: characters Windows-1252
// cannot hold become "?", and each line break (CR LF, LF or CR) one space, as they
// are typed or pasted.
class Cp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
