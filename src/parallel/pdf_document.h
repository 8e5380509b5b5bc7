#pragma once
// The interlinear text as a PDF document, written directly: A4 pages of rows of source
// words over their glosses, in the Times faces every PDF reader has, so no font is
// embedded. The text stays in Windows-1252, which is the faces' WinAnsi encoding; each
// face's widths go into the document, so a reader spaces the words as they were laid
// out. Qt-free.
#include "parallel/parallel_export_rules.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The advance of each Windows-1252 character in a face, in thousandths of its size.
using CharWidths = std::array<int, 256>;

struct PdfFaces {
    CharWidths words;   // upright, for the source
    CharWidths glosses; // italic
    // Above and below the baseline, in parts of the size.
    double ascent = 0.8, descent = 0.2;
};

// The lines of a block of the text laid out in rows: where each row wraps is known
// without knowing where on which page the row will stand, so blocks are laid out on
// several cores at once. PdfDocument puts the rows on pages.
class PdfRows {
public:
    explicit PdfRows(const PdfFaces& faces);

    void Clear();
    void LineStart();
    // A piece of the source line and its gloss (none when empty). `keep`, where given,
    // keeps what the rows make of the two for the next time they stand together.
    void Word(std::string_view source, std::string_view gloss, bool spaceBefore,
              std::string* keep = nullptr);
    void LineEnd();
    // The lines laid out so far, as PdfDocument::Add takes them.
    std::string_view View() const { return bytes_; }

private:
    // A row of one face as its text-showing array ("(word)-375(word)"), and where the
    // reader's pen stands after it, from the row's start. The array is
    // written through a pointer into room made once a word.
    struct Row {
        std::string room;
        std::size_t used = 0; // the array: the room's first bytes
        long long pen = 0;    // in the layout's units
    };
    struct Kept;
    // Moves the pen of the row (of words, or of glosses) to `at` and makes room for
    // `bytes` more; returns where they go, and whether the move is one space (`space`
    // thousandths of the size, 0 for none) after the last string, which the next string
    // joins.
    static std::pair<char*, bool> MoveTo(Row& row, long long at, bool words, int space,
                                         std::size_t bytes);
    void EndRow();

    const PdfFaces* faces_;
    CharWidths wordWidths_; // as the document sets the words' face
    std::string bytes_;
    std::size_t lineAt_ = 0; // where the current line's count of rows is kept
    std::uint32_t rows_ = 0;
    Row words_, glosses_;
    long long x_ = 0; // where the next word starts, in the layout's units
};

// The document, written to `write` as it grows: the title on the first page, then the
// rows of the lines, a new page whenever a row does not fit on the one it is on.
class PdfDocument {
public:
    PdfDocument(const PdfFaces& faces, std::string_view title, const PageOutput& write);
    void Add(std::string_view rows);
    // The last page, the page tree, the cross-reference table.
    void End();

private:
    void Out(std::string_view bytes);
    void Flush();
    void StartObject(std::size_t number);
    void StartPage();
    void NewPageUnlessRoom();
    void EndPage();
    void Row(std::string_view words, std::string_view glosses);

    const PdfFaces& faces_;
    const PageOutput& write_;
    std::string title_;
    std::string wordRow_, glossRow_;     // how a row of each starts, up to its height
    std::string out_;                    // what is not handed to `write` yet
    std::uint64_t flushed_ = 0;          // what is
    std::size_t lengthAt_ = 0;           // in out_: the page content's length, to be written
    std::size_t contentFrom_ = 0;        // in out_: where the page's content starts
    std::vector<std::uint64_t> offsets_; // of each object, by its number
    std::vector<std::size_t> pages_;     // the page objects' numbers
    double y_ = 0;                       // from the top of the page's text area down
};

// The interlinear text (as the web page glosses it) as a PDF document, laid out with
// `faces`.
void WriteInterlinearPdfDocument(std::string_view source, std::string_view text,
                                 const GlossSources& sources, const PdfFaces& faces,
                                 std::string_view title, const PageOutput& write);
