#pragma once
// Export of the vocabulary to tab- or comma-separated files, and the import of such
// files. Qt-free.
//
// Export: one entry per line, the word then the translation. Tab-separated files are
// UTF-8 without a header line, as flashcard programs (Anki) read them; CSV files start
// with the header line "word,translation", in UTF-8 or Windows-1252. Lines of the
// vocabulary file that are not "[word]=translation" and the empty entry are left out.
//
// Import: a file in UTF-8 or Windows-1252 (told apart as opened texts are), tab- or
// comma-separated (a tab on the first line says tab), read as word and translation
// (further columns are ignored, a missing translation is empty). The header line
// "word<delimiter>translation" and the "#name:value" lines flashcard programs put
// at the top are skipped. Each row becomes "[" + word in lower case + "]=" +
// translation, through the vocabulary's duplicate rule.
#include "data/text_file.h"
#include "vocabulary/vocab_entries.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class VocabList;

enum class ExportFormat { TsvUtf8, CsvUtf8, CsvWindows1252 };

// Words (lower case) an export is limited to; none: every entry.
using WordSet = std::unordered_set<std::string>;

// Writes the export in pieces through `write`; returns the number of entries written.
std::size_t ExportVocab(const VocabList& vocab, ExportFormat format, const WordSet* onlyWords,
                        const std::function<void(std::string_view)>& write);

enum class ImportStatus { New, Present, Rejected };

struct ImportRow {
    std::size_t line = 0;          // where the row starts in the file, 1-based
    std::string word, translation; // Windows-1252; as far as they could be decoded
    ImportStatus status = ImportStatus::New;
    EntryProblem problem = EntryProblem::None; // why the row is not imported
    char32_t character = 0;                    // the character, for Unmappable
};

struct ImportPlan {
    char delimiter = '\t';
    TextEncoding encoding = TextEncoding::Windows1252;
    std::size_t skippedLines = 0;        // header lines
    std::size_t rows = 0;                // data rows read
    std::vector<std::string> newEntries; // in file order
    std::size_t present = 0;             // held already, or earlier in the file, ignoring case
    std::vector<ImportRow> rejected;
    std::vector<ImportRow> preview; // the first rows, every kind
};

ImportPlan PlanImport(std::string_view fileBytes, const VocabList& vocab,
                      std::size_t previewRows = 20);
