#pragma once
// Export of the vocabulary to tab- or comma-separated files, and the import of such
// files. Qt-free.
//
// Export: one entry per line, the word then the translation. Tab-separated files are
// UTF-8 without a header line, as flashcard programs (Anki) read them; CSV files start
// with a header line, in UTF-8 ("word,translation") or Windows-1252 (the same line with
// both fields quoted, which tells the import the file's encoding). Lines of the
// vocabulary file that are not "[word]=translation" and the empty entry are left out.
// A word that starts with "#" is quoted, so no line of an export starts with "#".
//
// Import: a file in UTF-8 or Windows-1252 (told apart as opened texts are, unless it
// starts with the Windows-1252 export's header), tab- or comma-separated (a tab on the
// first line says tab), read as word and translation (further columns are ignored).
// Skipped: the settings lines that flashcard programs write at the very top ("#html:true"
// and the other documented names), a first line that is a header exactly as the export
// writes it, and blank lines. Each row becomes "[" + word in lower case + "]=" +
// translation, through the vocabulary's duplicate rule. So an export imports back to
// the same entries, in every format.
#include "data/text_file.h"

#include "vocabulary/vocab_entries.h"
#include <cstdint>

#include <atomic>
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

// The longest field an import takes: a vocabulary line may be long, but not this long.
// A longer field rejects its row, and only its beginning is ever held in memory.
inline constexpr std::size_t kMaxImportField = std::size_t{64} << 10;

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
    std::size_t skippedLines = 0;        // settings lines and the header line
    std::size_t rows = 0;                // data rows read
    std::vector<std::string> newEntries; // in file order
    // The new entries in vocabulary order (indices into newEntries) and the place each
    // goes in at among the entries planned against (VocabList::AddEntriesAt).
    std::vector<std::uint32_t> newInOrder;
    std::vector<std::size_t> newPlaces;
    std::size_t present = 0;         // held already, or earlier in the file, ignoring case
    std::vector<ImportRow> rejected; // beyond the preview: line and reason only
    std::vector<ImportRow> preview;  // the first rows, every kind
};

ImportPlan PlanImport(std::string_view fileBytes, const VocabList& vocab,
                      std::size_t previewRows = 20);

// The same for a file, read piece by piece (twice: first for its encoding and shape,
// then for its rows), so it is never held whole. `progress` is told the share done now
// and then; when `cancelled` turns true the plan ends early and is not to be used.
// Throws FileError when the file cannot be read.
using ImportProgress = std::function<void(double share)>;
ImportPlan PlanImportFile(const std::string& path, const VocabList& vocab,
                          const ImportProgress& progress = {},
                          const std::atomic<bool>* cancelled = nullptr,
                          std::size_t previewRows = 20);
// The same for bytes that come in pieces: each call of `open` gives a source of them
// from the start (widgets never see this; tests cut the bytes finely).
ImportPlan PlanImportFrom(const std::function<std::function<std::string_view()>()>& open,
                          std::size_t size, const VocabList& vocab,
                          const ImportProgress& progress = {},
                          const std::atomic<bool>* cancelled = nullptr,
                          std::size_t previewRows = 20);
