#include "parallel/pdf_document.h"

#include "common/cp1252.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// A4 in points, with margins of 18 mm; sizes in points.
constexpr double kPageWidth = 595.2756, kPageHeight = 841.8898, kMargin = 51.0236;
constexpr double kTextWidth = kPageWidth - 2 * kMargin, kTextHeight = kPageHeight - 2 * kMargin;
constexpr double kWordSize = 11, kGlossSize = 8.5, kTitleSize = 15;

// The objects of the fonts, which every page names /F1 (words), /F2 (glosses) and /F3
// (the title).
enum Object : std::size_t { kCatalog = 1, kPageTree, kWordFace, kGlossFace, kTitleFace, kInfo };

void AppendNumber(std::string& out, long long value) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}
// The same with two decimals, for a position on the page (positive, and a few hundred
// points at most): two numbers a row, hundreds of thousands of rows.
void AppendPosition(std::string& out, double value) {
    const long long hundredths = std::llrint(value * 100);
    AppendNumber(out, hundredths / 100);
    const char decimals[] = {'.', static_cast<char>('0' + hundredths % 100 / 10),
                             static_cast<char>('0' + hundredths % 10)};
    out.append(decimals, sizeof decimals);
}

// A string as the document holds text: between parentheses, with those and the
// backslash escaped, and control characters by their octal codes. Written at `out`,
// which has room for PdfStringRoom of the text.
constexpr std::size_t PdfStringRoom(std::size_t characters) { return 2 + 4 * characters; }
char* WritePdfString(char* out, std::string_view text) {
    *out++ = '(';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            *out++ = '\\';
            *out++ = c;
        } else if (byte < 0x20) {
            *out++ = '\\';
            *out++ = static_cast<char>('0' + (byte >> 6));
            *out++ = static_cast<char>('0' + ((byte >> 3) & 7));
            *out++ = static_cast<char>('0' + (byte & 7));
        } else {
            *out++ = c;
        }
    }
    *out++ = ')';
    return out;
}
void AppendPdfString(std::string& out, std::string_view text) {
    const std::size_t at = out.size();
    out.resize(at + PdfStringRoom(text.size()));
    out.resize(static_cast<std::size_t>(WritePdfString(out.data() + at, text) - out.data()));
}

// Rows are laid out in whole units of a two-thousandth of a point: a thousandth of the
// words' size is 22 of them, of the glosses' 17. So the widths add up exactly, and the
// layout of two million words waits on no rounding and no division.
constexpr long long kUnitsPerPoint = 2000;
constexpr long long kWordUnits = 22, kGlossUnits = 17; // a thousandth of the size
static_assert(kWordUnits * 1000 == kWordSize * kUnitsPerPoint &&
              kGlossUnits * 1000 == kGlossSize * kUnitsPerPoint);
constexpr auto kTextWidthUnits = static_cast<long long>(kTextWidth * kUnitsPerPoint);

long long Width(const CharWidths& widths, std::string_view text, long long units) {
    long long total = 0;
    for (const char c : text) total += widths[static_cast<unsigned char>(c)];
    return total * units;
}

// A length in units as thousandths of a size of `units` a thousandth, to the nearest.
template <long long units> long long Thousandths(long long length) {
    return length >= 0 ? (length + units / 2) / units : -((-length + units / 2) / units);
}

// The words' face as the document sets it: its space one and a half spaces wide, the
// gap between two words, so a row of words is mostly one string with spaces in it.
CharWidths WordWidths(const PdfFaces& faces) {
    CharWidths widths = faces.words;
    widths[' '] = widths[' '] * 3 / 2;
    return widths;
}

double RowHeight(const PdfFaces& faces) {
    return (faces.ascent + faces.descent) * (kWordSize + kGlossSize);
}

void AppendU32(std::string& out, std::uint32_t value) {
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    out.append(bytes, 4);
}
std::uint32_t ReadU32(std::string_view bytes, std::size_t& at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    at += 4;
    return value;
}

} // namespace

PdfRows::PdfRows(const PdfFaces& faces) : faces_(&faces), wordWidths_(WordWidths(faces)) {}

void PdfRows::Clear() { bytes_.clear(); }

void PdfRows::LineStart() {
    lineAt_ = bytes_.size();
    AppendU32(bytes_, 0);
    rows_ = 0;
    x_ = 0;
}

// A word and its gloss as rows show them, kept for the word's next time: their widths,
// then the word's string and the gloss's (none without a gloss).
struct PdfRows::Kept {
    long long sourceWidth, glossWidth;
    std::uint32_t sourceSize;
    static void Make(std::string& out, const CharWidths& words, const CharWidths& glosses,
                     std::string_view source, std::string_view gloss) {
        Kept head{Width(words, source, kWordUnits), Width(glosses, gloss, kGlossUnits), 0};
        out.assign(sizeof head, '\0');
        AppendPdfString(out, source);
        head.sourceSize = static_cast<std::uint32_t>(out.size() - sizeof head);
        if (!gloss.empty()) AppendPdfString(out, gloss);
        std::memcpy(out.data(), &head, sizeof head);
    }
};

void PdfRows::Word(std::string_view source, std::string_view gloss, bool spaceBefore,
                   std::string* keep) {
    // A word that stands alone is made once and kept; others are written as they come.
    Kept head{};
    std::string_view kept;
    if (keep) {
        if (keep->empty()) Kept::Make(*keep, wordWidths_, faces_->glosses, source, gloss);
        std::memcpy(&head, keep->data(), sizeof head);
        kept = std::string_view(*keep).substr(sizeof head);
    } else {
        head.sourceWidth = Width(wordWidths_, source, kWordUnits);
        head.glossWidth = Width(faces_->glosses, gloss, kGlossUnits);
    }
    const long long width = std::max(head.sourceWidth, head.glossWidth);
    if (spaceBefore && x_ > 0) x_ += wordWidths_[' '] * kWordUnits;
    if (x_ > 0 && x_ + width > kTextWidthUnits) { // on to the next row
        EndRow();
        x_ = 0;
    }
    // Each string at x_: the one kept, else the text written out. A word one space after
    // the last joins its string, its "(" made that space.
    const auto put = [this](Row& row, bool words, int space, long long stringWidth,
                            std::string_view ready, std::string_view text) {
        const std::size_t bytes = ready.empty() ? PdfStringRoom(text.size()) : ready.size();
        const auto [out, joined] = MoveTo(row, x_, words, space, bytes);
        char* const end = ready.empty()
                              ? WritePdfString(out, text)
                              : static_cast<char*>(std::memcpy(out, ready.data(), bytes)) + bytes;
        if (joined) *out = ' ';
        row.used = static_cast<std::size_t>(end - row.room.data());
        row.pen += stringWidth;
    };
    put(words_, true, spaceBefore ? wordWidths_[' '] : 0, head.sourceWidth,
        kept.substr(0, head.sourceSize), source);
    if (!gloss.empty())
        put(glosses_, false, 0, head.glossWidth, kept.substr(head.sourceSize), gloss);
    x_ += width;
}

std::pair<char*, bool> PdfRows::MoveTo(Row& row, long long at, bool words, int space,
                                       std::size_t bytes) {
    constexpr std::size_t kMove = 24; // digits enough for any move
    if (row.used + kMove + bytes > row.room.size()) [[unlikely]]
        row.room.resize(std::max(2 * row.room.size(), row.used + kMove + bytes));
    char* out = row.room.data() + row.used;
    // The gap to the word is a move back by thousandths of the size; where the reader's
    // pen stands follows the move as written, so the rounding does not add up.
    const long long back =
        words ? Thousandths<kWordUnits>(row.pen - at) : Thousandths<kGlossUnits>(row.pen - at);
    if (back == 0) return {out, false};
    row.pen -= back * (words ? kWordUnits : kGlossUnits);
    // The row's last byte is its last string's ")", which the next string's "(" takes.
    if (space > 0 && back == -space && row.used > 0) return {out - 1, true};
    return {std::to_chars(out, out + kMove, back).ptr, false};
}

void PdfRows::EndRow() {
    for (Row* row : {&words_, &glosses_}) {
        AppendU32(bytes_, static_cast<std::uint32_t>(row->used));
        bytes_.append(row->room.data(), row->used);
        row->used = 0;
        row->pen = 0;
    }
    ++rows_;
}

void PdfRows::LineEnd() {
    if (words_.used > 0) EndRow();
    std::memcpy(bytes_.data() + lineAt_, &rows_, 4);
}

PdfDocument::PdfDocument(const PdfFaces& faces, std::string_view title, const PageOutput& write)
    : faces_(faces), write_(write), title_(title), offsets_(kInfo + 1) {
    Out("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    const auto face = [this](Object object, std::string_view name, const CharWidths* widths) {
        StartObject(object);
        std::string out = "<< /Type /Font /Subtype /Type1 /BaseFont /";
        out += name;
        out += " /Encoding /WinAnsiEncoding";
        if (widths) {
            out += " /FirstChar 32 /LastChar 255 /Widths [";
            for (std::size_t c = 32; c < 256; ++c) {
                AppendNumber(out, static_cast<long long>((*widths)[c]));
                out += c % 16 == 15 ? '\n' : ' ';
            }
            out += ']';
        }
        out += " >>\nendobj\n";
        Out(out);
    };
    const CharWidths words = WordWidths(faces);
    face(kWordFace, "Times-Roman", &words);
    face(kGlossFace, "Times-Italic", &faces.glosses);
    face(kTitleFace, "Times-Bold", nullptr);

    const auto rowStart = [](std::string_view fontAndSize) {
        std::string start = "BT " + std::string(fontAndSize) + " Tf ";
        AppendPosition(start, kMargin);
        start += ' ';
        return start;
    };
    wordRow_ = rowStart("/F1 11");
    glossRow_ = rowStart("/F2 8.5");
    StartPage();
    out_ += rowStart("/F3 15");
    AppendPosition(out_, kPageHeight - kMargin - faces.ascent * kTitleSize);
    out_ += " Td ";
    AppendPdfString(out_, title);
    out_ += " Tj ET\n";
    y_ = (faces.ascent + faces.descent) * kTitleSize * 1.8;
}

void PdfDocument::Out(std::string_view bytes) { out_ += bytes; }

void PdfDocument::Flush() {
    write_(out_);
    flushed_ += out_.size();
    out_.clear();
}

void PdfDocument::StartObject(std::size_t number) {
    offsets_[number] = flushed_ + out_.size();
    AppendNumber(out_, static_cast<long long>(number));
    out_ += " 0 obj\n";
}

void PdfDocument::Add(std::string_view rows) {
    const double rowHeight = RowHeight(faces_);
    for (std::size_t at = 0; at < rows.size();) {
        const std::uint32_t count = ReadU32(rows, at);
        NewPageUnlessRoom();
        for (std::uint32_t row = 0; row < count; ++row) {
            if (row > 0) {
                y_ += rowHeight * 1.15;
                NewPageUnlessRoom();
            }
            const std::uint32_t wordsSize = ReadU32(rows, at);
            const std::string_view words = rows.substr(at, wordsSize);
            at += wordsSize;
            const std::uint32_t glossesSize = ReadU32(rows, at);
            const std::string_view glosses = rows.substr(at, glossesSize);
            at += glossesSize;
            Row(words, glosses);
        }
        y_ += rowHeight * (count == 0 ? 0.6 : 1.6);
    }
}

void PdfDocument::NewPageUnlessRoom() {
    if (y_ + RowHeight(faces_) <= kTextHeight || y_ == 0) return;
    EndPage();
    StartPage();
    y_ = 0;
}

void PdfDocument::Row(std::string_view words, std::string_view glosses) {
    const double top = kPageHeight - kMargin - y_;
    const auto shown = [this](const std::string& start, double baseline, std::string_view text) {
        out_ += start;
        AppendPosition(out_, baseline);
        out_ += " Td [";
        out_ += text;
        out_ += "] TJ ET\n";
    };
    shown(wordRow_, top - faces_.ascent * kWordSize, words);
    if (!glosses.empty())
        shown(glossRow_,
              top - (faces_.ascent + faces_.descent) * kWordSize - faces_.ascent * kGlossSize,
              glosses);
}

// A page's content goes straight into the document, its length written once it is
// known, over a placeholder of ten digits.
void PdfDocument::StartPage() {
    const std::size_t content = offsets_.size();
    offsets_.resize(content + 2); // the content, then the page
    StartObject(content);
    out_ += "<< /Length ";
    lengthAt_ = out_.size();
    out_ += "0000000000 >>\nstream\n";
    contentFrom_ = out_.size();
}

void PdfDocument::EndPage() {
    const std::string length = std::to_string(out_.size() - contentFrom_);
    out_.replace(lengthAt_ + 10 - length.size(), length.size(), length);
    out_ += "\nendstream\nendobj\n";
    const std::size_t page = offsets_.size() - 1;
    StartObject(page);
    out_ += "<< /Type /Page /Parent ";
    AppendNumber(out_, static_cast<long long>(kPageTree));
    out_ += " 0 R /MediaBox [0 0 ";
    AppendPosition(out_, kPageWidth);
    out_ += ' ';
    AppendPosition(out_, kPageHeight);
    out_ += "] /Resources << /Font <<";
    for (const auto& [name, face] :
         {std::pair{"/F1 ", kWordFace}, {"/F2 ", kGlossFace}, {"/F3 ", kTitleFace}}) {
        out_ += ' ';
        out_ += name;
        AppendNumber(out_, static_cast<long long>(face));
        out_ += " 0 R";
    }
    out_ += " >> >> /Contents ";
    AppendNumber(out_, static_cast<long long>(page - 1));
    out_ += " 0 R >>\nendobj\n";
    pages_.push_back(page);
    // Large pieces go to the file as they are, without another copy.
    constexpr std::size_t kPiece = std::size_t{4} << 20;
    if (out_.size() >= kPiece) Flush();
}

void PdfDocument::End() {
    EndPage();
    StartObject(kPageTree);
    std::string tree = "<< /Type /Pages /Kids [";
    for (const std::size_t page : pages_) {
        AppendNumber(tree, static_cast<long long>(page));
        tree += " 0 R ";
    }
    tree += "] /Count ";
    AppendNumber(tree, static_cast<long long>(pages_.size()));
    tree += " >>\nendobj\n";
    Out(tree);
    StartObject(kCatalog);
    std::string catalog = "<< /Type /Catalog /Pages ";
    AppendNumber(catalog, static_cast<long long>(kPageTree));
    catalog += " 0 R >>\nendobj\n";
    Out(catalog);
    // The title in the document's information as UTF-16, which holds any character.
    StartObject(kInfo);
    std::string info = "<< /Title <FEFF";
    for (const char c : title_) {
        char hex[8];
        const auto end =
            std::to_chars(
                hex, hex + sizeof hex,
                static_cast<unsigned>(0x10000 + Cp1252ToCodePoint(static_cast<unsigned char>(c))),
                16)
                .ptr;
        info.append(hex + 1, end); // four digits, without the leading 1
    }
    info += "> /Creator (Tarvenor Translation Desktop) >>\nendobj\n";
    Out(info);

    const std::uint64_t xref = flushed_ + out_.size();
    std::string table = "xref\n0 ";
    AppendNumber(table, static_cast<long long>(offsets_.size()));
    table += "\n0000000000 65535 f \n";
    for (std::size_t n = 1; n < offsets_.size(); ++n) {
        char entry[24];
        const std::string digits = std::to_string(offsets_[n]);
        std::memset(entry, '0', 10);
        std::memcpy(entry + 10 - digits.size(), digits.data(), digits.size());
        std::memcpy(entry + 10, " 00000 n \n", 10);
        table.append(entry, 20);
    }
    table += "trailer\n<< /Size ";
    AppendNumber(table, static_cast<long long>(offsets_.size()));
    table += " /Root ";
    AppendNumber(table, static_cast<long long>(kCatalog));
    table += " 0 R /Info ";
    AppendNumber(table, static_cast<long long>(kInfo));
    table += " 0 R >>\nstartxref\n";
    AppendNumber(table, static_cast<long long>(xref));
    table += "\n%%EOF\n";
    Out(table);
    Flush();
}
