// The import reader: any file is read without a fault, the same wherever the pieces it
// comes in end, every data row is counted once (new, present or rejected), and what it
// accepts exports and imports back to exactly the same entries in every format.
#include "data/vocab.h"
#include "fuzz_check.h"
#include "vocabulary/vocab_exchange.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string Exported(const VocabList& v, ExportFormat format) {
    std::string out;
    ExportVocab(v, format, nullptr, [&out](std::string_view piece) { out += piece; });
    return out;
}

std::vector<std::string> Entries(const VocabList& v) {
    std::vector<std::string> all;
    for (int i = 0; i < v.EntryCount(); ++i) all.emplace_back(v.EntryAt(i));
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file = AsText(data, size);
    const ImportPlan plan = PlanImport(file, VocabList());
    FUZZ_CHECK(plan.newEntries.size() + plan.present + plan.rejected.size() == plan.rows);

    // The same bytes in pieces of 1 to 7 bytes, cut where the file's own bytes say.
    const auto open = [file] {
        return std::function<std::string_view()>([file, at = std::size_t{0}]() mutable {
            const std::size_t n = std::min<std::size_t>(
                at < file.size() ? 1 + static_cast<unsigned char>(file[at]) % 7 : 0,
                file.size() - at);
            const std::string_view piece = file.substr(at, n);
            at += n;
            return piece;
        });
    };
    const ImportPlan cut = PlanImportFrom(open, file.size(), VocabList());
    FUZZ_CHECK(cut.newEntries == plan.newEntries);
    FUZZ_CHECK(cut.rejected.size() == plan.rejected.size());
    FUZZ_CHECK(cut.skippedLines == plan.skippedLines && cut.encoding == plan.encoding);

    VocabList accepted;
    accepted.AddEntries(plan.newEntries);
    for (ExportFormat format :
         {ExportFormat::TsvUtf8, ExportFormat::CsvUtf8, ExportFormat::CsvWindows1252}) {
        VocabList back;
        const ImportPlan again = PlanImport(Exported(accepted, format), back);
        FUZZ_CHECK(again.rejected.empty());
        back.AddEntries(again.newEntries);
        FUZZ_CHECK(Entries(back) == Entries(accepted));
    }
    return 0;
}
