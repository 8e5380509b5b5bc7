#pragma once
// The Windows-1252 character set: bytes to Unicode code points and back. All 256
// bytes map one to one; the five bytes Windows-1252 leaves undefined map to the code
// points of the same value (U+0081, U+008D, U+008F, U+0090, U+009D), so every byte
// round-trips.

char32_t Cp1252ToCodePoint(unsigned char byte);
// The byte of a code point, or -1 when Windows-1252 has none.
int CodePointToCp1252(char32_t c);
