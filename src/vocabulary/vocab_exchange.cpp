#include "vocabulary/vocab_exchange.h"

#include "common/files.h"
#include "common/text.h"
#include "data/vocab.h"
#include "data/vocab_order.h"
#include "vocabulary/delimited_text.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kHeaderWord = "word", kHeaderTranslation = "translation";
// The header lines as the export writes them: only these are skipped as a header.
constexpr std::string_view kCsvHeader = "word,translation";
constexpr std::string_view kWindows1252CsvHeader = "\"word\",\"translation\"";

// Lines of the export, written into a buffer that goes out whenever it is nearly full.
class RecordWriter {
public:
    RecordWriter(ExportFormat format, const std::function<void(std::string_view)>& write)
        : utf8_(format != ExportFormat::CsvWindows1252),
          delimiter_(format == ExportFormat::TsvUtf8 ? '\t' : ','), write_(write) {}
    // A first field that starts with "#" is quoted: a line starting with "#" would read
    // as a flashcard program's setting.
    void Record(std::string_view word, std::string_view translation, bool quoteBoth = false) {
        const std::size_t room = FieldRoom(word) + FieldRoom(translation) + 3;
        if (room > buffer_.size() - used_) {
            Flush();
            if (room > buffer_.size()) buffer_.resize(room); // an entry longer than the buffer
        }
        char* p = WriteField(buffer_.data() + used_, word, delimiter_, utf8_,
                             quoteBoth || word.starts_with('#'));
        *p++ = delimiter_;
        p = WriteField(p, translation, delimiter_, utf8_, quoteBoth);
        if (delimiter_ == ',') *p++ = '\r'; // CSV lines end in CR LF (RFC 4180)
        *p++ = '\n';
        used_ = static_cast<std::size_t>(p - buffer_.data());
    }
    void Flush() {
        if (used_ > 0) write_(std::string_view(buffer_.data(), used_));
        used_ = 0;
    }

private:
    bool utf8_;
    char delimiter_;
    const std::function<void(std::string_view)>& write_;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    std::size_t used_ = 0;
};

// "#separator:tab", "#html:true": the settings lines flashcard programs (Anki) put at
// the top of a file, by the names they document.
bool IsSettingsLine(std::string_view line) {
    static constexpr std::string_view kNames[] = {
        "separator",       "html",        "tags",        "columns",     "notetype",  "deck",
        "notetype column", "deck column", "tags column", "guid column", "if matches"};
    if (!line.starts_with('#')) return false;
    line.remove_prefix(1);
    const std::size_t colon = line.find(':');
    return colon != std::string_view::npos && std::find(std::begin(kNames), std::end(kNames),
                                                        line.substr(0, colon)) != std::end(kNames);
}

// The first reading of a file: its encoding, the settings lines at its top, its header
// line, the delimiter of its first record line. Byte by byte only until the first
// record line ends; after that only the encoding is looked for.
class FileShape {
public:
    TextEncoding encoding = TextEncoding::Windows1252;
    std::size_t start = 0;   // where the rows start: after the mark, settings and header
    std::size_t skipped = 0; // settings lines and the header line
    char delimiter = ',';

    void Feed(std::string_view piece) {
        detector_.Feed(piece);
        if (offset_ == 0 && piece.starts_with(kBom)) start = offset_ = kBom.size();
        for (std::size_t i = offset_ - seen_;
             i < piece.size() && (phase_ != Phase::Rest || afterCr_); ++i)
            Take(piece[i]);
        seen_ += piece.size();
        offset_ = std::max(offset_, seen_);
    }
    void End() {
        if (phase_ != Phase::Rest) LineEnded(false);
        encoding = windows1252Export_ ? TextEncoding::Windows1252 : detector_.Result();
    }

private:
    enum class Phase { Settings, FirstLine, Rest };
    static constexpr std::size_t kSettingsLineMax = 64 << 10;

    void Take(char c) {
        ++offset_;
        if (afterCr_) {
            afterCr_ = false;
            if (c == '\n') { // the rest of a CR LF
                if (skippedLine_) start = offset_;
                return;
            }
        }
        if (phase_ == Phase::Rest) return;
        const bool lineEnd = (c == '\r' || c == '\n') && !quoted_;
        if (lineEnd) {
            afterCr_ = c == '\r';
            LineEnded(true);
            return;
        }
        if (phase_ == Phase::Settings &&
            (line_.empty() ? c != '#' : line_.size() >= kSettingsLineMax))
            phase_ = Phase::FirstLine; // not a settings line: the first record line
        if (line_.size() < kSettingsLineMax) line_ += c;
        if (phase_ == Phase::FirstLine) {
            if (c == '"') quoted_ = !quoted_;
            if (c == '\t' && !quoted_) delimiter = '\t';
        }
    }
    // A line ended (or the file, when `atBreak` is false).
    void LineEnded(bool atBreak) {
        skippedLine_ = phase_ == Phase::Settings && IsSettingsLine(line_);
        if (!skippedLine_) {
            if (phase_ == Phase::Settings) ScanFirstLine();
            phase_ = Phase::Rest;
            windows1252Export_ = line_ == kWindows1252CsvHeader;
            skippedLine_ = line_ == kCsvHeader || windows1252Export_;
        }
        if (skippedLine_) {
            ++skipped;
            start = offset_;
        }
        if (atBreak) line_.clear();
    }
    // A line taken for a settings line turned out to be the first record line.
    void ScanFirstLine() {
        bool quoted = false;
        for (char c : line_) {
            if (c == '"') quoted = !quoted;
            if (c == '\t' && !quoted) delimiter = '\t';
        }
    }

    TextEncodingDetector detector_;
    Phase phase_ = Phase::Settings;
    std::string line_; // the line being read, as far as kSettingsLineMax
    bool quoted_ = false, afterCr_ = false, windows1252Export_ = false;
    bool skippedLine_ = false;          // the line that ended last is skipped, up to its whole end
    std::size_t offset_ = 0, seen_ = 0; // bytes taken; bytes of the pieces fed
};

// A source that leaves out the first `skip` bytes of another.
ByteSource Skipping(ByteSource source, std::size_t skip) {
    return [source = std::move(source), skip]() mutable {
        for (;;) {
            std::string_view piece = source();
            if (skip == 0 || piece.empty()) return piece;
            const std::size_t cut = std::min(skip, piece.size());
            skip -= cut;
            piece.remove_prefix(cut);
            if (!piece.empty()) return piece;
        }
    };
}

} // namespace

ImportPlan PlanImportFrom(const std::function<ByteSource()>& open, std::size_t size,
                          const VocabList& vocab, const ImportProgress& progress,
                          const std::atomic<bool>* cancelled, std::size_t previewRows) {
    constexpr double kShape = 0.2; // the share of the first reading
    const auto stop = [cancelled] { return cancelled && cancelled->load(); };
    const auto tell = [&progress, size](double from, double share, std::size_t done) {
        if (progress && size > 0)
            progress(from +
                     share * static_cast<double>(std::min(done, size)) / static_cast<double>(size));
    };
    ImportPlan plan;
    FileShape shape;
    {
        ByteSource source = open();
        std::size_t read = 0;
        // The byte-order mark is looked for in the first piece: it holds the first bytes
        // of the file whole, however small the pieces come.
        std::string head;
        for (std::string_view piece = source(); !piece.empty(); piece = source()) {
            if (stop()) return {};
            read += piece.size();
            if (read < kBom.size()) {
                head += piece;
                continue;
            }
            if (!head.empty()) {
                shape.Feed(head += piece);
                head.clear();
            } else {
                shape.Feed(piece);
            }
            tell(0, kShape, read);
        }
        if (!head.empty()) shape.Feed(head);
        shape.End();
    }
    plan.encoding = shape.encoding;
    plan.delimiter = shape.delimiter;
    plan.skippedLines = shape.skipped;
    const bool utf8 = plan.encoding != TextEncoding::Windows1252;

    // The rows in file order; the entries of the acceptable ones, and for each of
    // those the preview row it shows in (or none).
    std::vector<std::string> entries;
    entries.reserve(size / 16);
    std::vector<std::size_t> previewOf;
    constexpr std::size_t kNoPreview = static_cast<std::size_t>(-1);
    DelimitedReader reader(Skipping(open(), shape.start), plan.delimiter, kMaxImportField);
    DelimitedRecord record;
    std::string decodedWord, decodedTranslation; // of a UTF-8 file, reused row by row
    while (reader.Next(record)) {
        if (plan.rows % 4096 == 0) {
            if (stop()) return {};
            tell(kShape, 1 - kShape, shape.start + reader.Position());
        }
        if (record.fields.size() == 1 && record.fields[0].empty()) continue; // a blank line
        ++plan.rows;
        const std::size_t line = record.line + plan.skippedLines;
        const std::string& word = record.fields[0];
        const std::string_view translation =
            record.fields.size() > 1 ? record.fields[1] : std::string_view();
        // Empty words and line breaks are told from the file's own bytes; a character
        // that does not fit shows as "?" in the preview.
        const EntryProblem problem = CheckEntry(word, translation);
        std::size_t unmappable = 0;
        char32_t character = 0;
        if (utf8) {
            unmappable = Utf8ToCp1252(word, decodedWord, &character);
            if (unmappable == 0)
                unmappable = Utf8ToCp1252(translation, decodedTranslation, &character);
            else
                Utf8ToCp1252(translation, decodedTranslation);
        }
        const std::string_view rowWord = utf8 ? std::string_view(decodedWord) : word;
        const std::string_view rowTranslation = utf8 ? decodedTranslation : translation;
        // A field cut short is told first; an empty word or translation and a line
        // break before a character that does not fit.
        const bool told = problem != EntryProblem::None && problem != EntryProblem::WordSeparator;
        const EntryProblem why = record.cut                ? EntryProblem::TooLong
                                 : unmappable > 0 && !told ? EntryProblem::Unmappable
                                                           : problem;
        if (why != EntryProblem::Unmappable) character = 0;

        const bool shown = plan.preview.size() < previewRows;
        const ImportStatus status =
            why == EntryProblem::None ? ImportStatus::New : ImportStatus::Rejected;
        if (status == ImportStatus::Rejected) {
            // Beyond the preview a rejected row keeps its line and reason only.
            plan.rejected.push_back({line, shown ? std::string(rowWord) : std::string(),
                                     shown ? std::string(rowTranslation) : std::string(), status,
                                     why, character});
        } else {
            entries.push_back(MakeEntry(rowWord, rowTranslation));
            previewOf.push_back(shown ? plan.preview.size() : kNoPreview);
        }
        if (shown)
            plan.preview.push_back(
                {line, std::string(rowWord), std::string(rowTranslation), status, why, character});
    }

    // In vocabulary order the entries that are equal ignoring case stand together, the
    // first of the file first; the vocabulary is looked up for all of them in one walk.
    std::vector<std::uint32_t> order(entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    SortByKey(
        order, [&entries](std::uint32_t i) { return FoldKey(entries[i]); },
        [&entries](std::uint32_t a, std::uint32_t b) {
            return VocabList::Compare(entries[a], entries[b]);
        });
    std::vector<std::string_view> sorted(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) sorted[k] = entries[order[k]];
    const std::vector<int> bounds = vocab.LowerBounds(sorted);
    std::vector<bool> isNew(entries.size(), false);
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k > 0 && VocabList::Compare(sorted[k - 1], sorted[k]) == 0)
            continue; // earlier in the file
        isNew[order[k]] = bounds[k] == vocab.EntryCount() ||
                          VocabList::Compare(vocab.EntryAt(bounds[k]), sorted[k]) != 0;
    }
    plan.newEntries.reserve(entries.size());
    std::vector<std::uint32_t> newIndex(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (previewOf[i] != kNoPreview)
            plan.preview[previewOf[i]].status =
                isNew[i] ? ImportStatus::New : ImportStatus::Present;
        if (isNew[i]) {
            newIndex[i] = static_cast<std::uint32_t>(plan.newEntries.size());
            plan.newEntries.push_back(std::move(entries[i]));
        } else {
            ++plan.present;
        }
    }
    // So the insertion need not sort them and look them up again.
    plan.newInOrder.reserve(plan.newEntries.size());
    plan.newPlaces.reserve(plan.newEntries.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (!isNew[order[k]]) continue;
        plan.newInOrder.push_back(newIndex[order[k]]);
        plan.newPlaces.push_back(static_cast<std::size_t>(bounds[k]));
    }
    if (progress) progress(1);
    return plan;
}

std::size_t ExportVocab(const VocabList& vocab, ExportFormat format, const WordSet* onlyWords,
                        const std::function<void(std::string_view)>& write) {
    RecordWriter writer(format, write);
    if (format != ExportFormat::TsvUtf8)
        writer.Record(kHeaderWord, kHeaderTranslation, format == ExportFormat::CsvWindows1252);
    std::size_t written = 0;
    std::string word;
    for (int i = FirstShownEntry(vocab); i < vocab.EntryCount(); ++i) {
        const auto parts = SplitEntry(vocab.EntryAt(i));
        if (!parts) continue;
        if (onlyWords) {
            word.assign(parts->word);
            if (!onlyWords->contains(word)) continue;
        }
        writer.Record(parts->word, parts->translation);
        ++written;
    }
    writer.Flush();
    return written;
}

ImportPlan PlanImport(std::string_view bytes, const VocabList& vocab, std::size_t previewRows) {
    const auto open = [bytes] {
        return ByteSource([bytes, given = false]() mutable {
            return std::exchange(given, true) ? std::string_view() : bytes;
        });
    };
    return PlanImportFrom(open, bytes.size(), vocab, {}, nullptr, previewRows);
}

ImportPlan PlanImportFile(const std::string& path, const VocabList& vocab,
                          const ImportProgress& progress, const std::atomic<bool>* cancelled,
                          std::size_t previewRows) {
    const auto open = [&path] {
        auto file = std::make_shared<FileReader>(path);
        return ByteSource([file] { return file->Next(); });
    };
    const std::size_t size = FileReader(path).Size(); // a file that cannot be read: at once
    return PlanImportFrom(open, size, vocab, progress, cancelled, previewRows);
}
