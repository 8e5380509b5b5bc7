#include "vocabulary/vocab_exchange.h"

#include "common/text.h"
#include "data/vocab.h"
#include "data/vocab_order.h"
#include "vocabulary/delimited_text.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kHeaderWord = "word", kHeaderTranslation = "translation";

// Lines of the export, written into a buffer that goes out whenever it is nearly full.
class RecordWriter {
public:
    RecordWriter(ExportFormat format, const std::function<void(std::string_view)>& write)
        : utf8_(format != ExportFormat::CsvWindows1252),
          delimiter_(format == ExportFormat::TsvUtf8 ? '\t' : ','), write_(write) {}
    void Record(std::string_view word, std::string_view translation) {
        const std::size_t room = FieldRoom(word) + FieldRoom(translation) + 3;
        if (room > buffer_.size() - used_) {
            Flush();
            if (room > buffer_.size()) buffer_.resize(room); // an entry longer than the buffer
        }
        char* p = WriteField(buffer_.data() + used_, word, delimiter_, utf8_);
        *p++ = delimiter_;
        p = WriteField(p, translation, delimiter_, utf8_);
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

bool IsHeader(const std::vector<std::string>& fields) {
    return fields.size() >= 2 && LCase(TrimView(fields[0])) == kHeaderWord &&
           LCase(TrimView(fields[1])) == kHeaderTranslation;
}

// "#separator:tab", "#html:true": the settings lines a flashcard export starts with.
bool IsSettingsLine(std::string_view line) {
    if (!line.starts_with('#')) return false;
    std::size_t i = 1;
    while (i < line.size() && ((line[i] >= 'a' && line[i] <= 'z') ||
                               (line[i] >= 'A' && line[i] <= 'Z') || line[i] == ' '))
        ++i;
    return i > 1 && i < line.size() && line[i] == ':';
}

} // namespace

std::size_t ExportVocab(const VocabList& vocab, ExportFormat format, const WordSet* onlyWords,
                        const std::function<void(std::string_view)>& write) {
    RecordWriter writer(format, write);
    if (format != ExportFormat::TsvUtf8) writer.Record(kHeaderWord, kHeaderTranslation);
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
    ImportPlan plan;
    plan.encoding = DetectTextEncoding(bytes);
    if (plan.encoding == TextEncoding::Utf8WithBom) bytes.remove_prefix(kBom.size());
    const bool utf8 = plan.encoding != TextEncoding::Windows1252;

    // Settings lines first: they are not records of the file's delimiter.
    std::size_t settingsLines = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        if (!IsSettingsLine(bytes.substr(0, end))) break;
        ++settingsLines;
        bytes.remove_prefix(end == bytes.npos ? bytes.size() : end);
        if (bytes.starts_with("\r\n"))
            bytes.remove_prefix(2);
        else if (!bytes.empty())
            bytes.remove_prefix(1);
    }
    plan.skippedLines = settingsLines;
    plan.delimiter = DetectDelimiter(bytes);

    // The rows in file order; the entries of the acceptable ones, and for each of
    // those the preview row it shows in (or none).
    std::vector<std::string> entries;
    std::vector<std::size_t> previewOf;
    constexpr std::size_t kNoPreview = static_cast<std::size_t>(-1);
    DelimitedReader reader(bytes, plan.delimiter);
    DelimitedRecord record;
    bool first = true;
    while (reader.Next(record)) {
        if (record.fields.size() == 1 && record.fields[0].empty()) continue; // a blank line
        if (first && IsHeader(record.fields)) {
            ++plan.skippedLines;
            first = false;
            continue;
        }
        first = false;
        ++plan.rows;
        ImportRow row;
        row.line = record.line + settingsLines;
        const std::string& word = record.fields[0];
        const std::string_view translation =
            record.fields.size() > 1 ? record.fields[1] : std::string_view();
        // Empty words and line breaks are told from the file's own bytes; a character
        // that does not fit shows as "?" in the preview.
        const EntryProblem problem = CheckEntry(word, translation);
        std::size_t unmappable = 0;
        if (utf8) {
            unmappable = Utf8ToCp1252(word, row.word, &row.character);
            if (unmappable == 0)
                unmappable = Utf8ToCp1252(translation, row.translation, &row.character);
            else
                Utf8ToCp1252(translation, row.translation);
        } else {
            row.word = word;
            row.translation = translation;
        }
        // An empty word and a line break are told before a character that does not fit.
        const bool told = problem == EntryProblem::EmptyWord || problem == EntryProblem::LineBreak;
        row.problem = unmappable > 0 && !told ? EntryProblem::Unmappable : problem;
        if (row.problem != EntryProblem::Unmappable) row.character = 0;

        const bool shown = plan.preview.size() < previewRows;
        if (row.problem != EntryProblem::None) {
            row.status = ImportStatus::Rejected;
            plan.rejected.push_back(row);
        } else {
            entries.push_back(MakeEntry(row.word, row.translation));
            previewOf.push_back(shown ? plan.preview.size() : kNoPreview);
        }
        if (shown) plan.preview.push_back(std::move(row));
    }

    // In vocabulary order the entries that are equal ignoring case stand together, the
    // first of the file first, and each is looked up from where the last one was found.
    std::vector<std::uint32_t> order(entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    SortByKey(
        order, [&entries](std::uint32_t i) { return FoldKey(entries[i]); },
        [&entries](std::uint32_t a, std::uint32_t b) {
            return VocabList::Compare(entries[a], entries[b]);
        });
    std::vector<bool> isNew(entries.size(), false);
    int from = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::string& entry = entries[order[k]];
        if (k > 0 && VocabList::Compare(entries[order[k - 1]], entry) == 0)
            continue; // earlier in the file
        from = LowerBoundFrom(vocab, from, entry);
        isNew[order[k]] =
            from == vocab.EntryCount() || VocabList::Compare(vocab.EntryAt(from), entry) != 0;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (previewOf[i] != kNoPreview)
            plan.preview[previewOf[i]].status =
                isNew[i] ? ImportStatus::New : ImportStatus::Present;
        if (isNew[i])
            plan.newEntries.push_back(std::move(entries[i]));
        else
            ++plan.present;
    }
    return plan;
}
