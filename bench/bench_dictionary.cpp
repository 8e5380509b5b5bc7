// Dictionary benchmark on the installed FreeDict dictionaries: Portuguese-English,
// English-Portuguese read in reverse, both as a new user gets them, and the large
// German-English one. Every figure is measured side by side in the same run:
//   - loading (index read, keys made and sorted, a reversed dictionary's every entry
//     read), off the GUI thread in the program, against reading the index files whole;
//   - the memory a loaded set keeps: the growth of the resident memory of a fresh
//     process, and what its structures hold, against the size of the index files;
//   - one lookup of a word with its definitions read and parsed, against one look at
//     the indexes alone (what the statistics ask per word).
// The first suggestions of many words (the new-word list) are timed too, against
// zlib inflating a chunk.
// With a text file, also the share of its running words (cut as the translation pass
// cuts them) that get a suggestion from Portuguese-English alone and with
// English-Portuguese reversed, exact headwords only.
//
// Usage: bench_dictionary [text-file]
#include "bench_data.h"
#include "bench_timing.h"
#include "common/files.h"
#include "data/text_file.h"
#include "dictionary/dictionary_set.h"
#include "dictionary/word_suggestions.h"
#include "translation/pass_rules.h"

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <random>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>
#include <zlib.h>

namespace {

const std::string kFolder = "/usr/share/dictd/";

struct Case {
    const char* name;
    std::vector<DictionaryChoice> choice;
    std::string wordsFrom; // the index whose headwords are looked up
};

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Runs this program again with the arguments and returns the numbers it printed: the
// memory figures come from a fresh process.
std::vector<double> InFreshProcess(const std::string& arguments) {
    std::vector<double> values;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    FILE* child = popen(("'" + self + "' " + arguments).c_str(), "r");
    if (!child) return values;
    for (double v; std::fscanf(child, "%lf", &v) == 1;) values.push_back(v);
    pclose(child);
    return values;
}

// The reference for a lookup: CPU microseconds zlib's own gzip reader takes per dictzip
// chunk, inflating the whole file.
double ChunkInflateUs(const std::string& path) {
    const double start = bench::CpuMs();
    gzFile in = gzopen(path.c_str(), "rb");
    if (!in) return 0;
    std::vector<char> buffer(1 << 16);
    std::uint64_t total = 0;
    for (int n; (n = gzread(in, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0;)
        total += static_cast<std::uint64_t>(n);
    gzclose(in);
    return (bench::CpuMs() - start) * 1000 / (static_cast<double>(total) / 58315);
}

// Headwords of a dictionary to look up, spread over its index.
std::vector<std::string> SampleWords(const std::string& indexPath, std::size_t count) {
    const auto dictionary = DictdDictionary::Open(indexPath);
    const DictdIndex& index = dictionary->Index();
    std::mt19937 rng(11);
    std::vector<std::string> words;
    while (words.size() < count && index.Size() > 0)
        words.emplace_back(index.KeyAt(rng() % index.Size()));
    return words;
}

// In a fresh process: the memory a load takes, and the lookups.
void MeasureInChild(const Case& c) {
    // A tiny dictionary first, so that the figures leave out what any first use touches
    // (the program's own pages, the allocator's first blocks).
    DictionarySet warmUp;
    warmUp.Add(DictdDictionary::FromBytes("a\tA\tC\n", "a\nb\n", false, "warm-up.index"), true);
    LookupWordKeepingQuestionMark(warmUp, "b");
    const long before = bench::CurrentRssKiB();
    const std::size_t heapBefore = HeapInUse();
    LoadedDictionaries loaded = LoadDictionaries(c.choice);
    const double grownKiB = static_cast<double>(bench::CurrentRssKiB() - before);
    const std::vector<std::string> words = SampleWords(c.wordsFrom, 2000);
    for (const std::string& w : words) LookupWordKeepingQuestionMark(loaded.set, w);
    const double heldKiB = static_cast<double>(loaded.set.MemoryBytes()) / 1024;
    const double heapKiB = static_cast<double>(HeapInUse() - heapBefore) / 1024 -
                           static_cast<double>(words.capacity() * sizeof(std::string)) / 1024;
    // CPU time: the machine is shared, and a busy neighbour would decide wall-clock figures.
    const auto cpuUsPerWord = [&](const std::function<void()>& work) {
        const double start = bench::CpuMs();
        work();
        return (bench::CpuMs() - start) * 1000 / static_cast<double>(words.size());
    };
    std::vector<double> lookupUs, indexUs, firstUs, chunkUs;
    for (int round = 0; round < 5; ++round) { // taking turns
        chunkUs.push_back(ChunkInflateUs(DataPathFor(c.wordsFrom)));
        lookupUs.push_back(cpuUsPerWord([&] {
            for (const std::string& w : words) LookupWordKeepingQuestionMark(loaded.set, w);
        }));
        firstUs.push_back(cpuUsPerWord([&] { FirstDictionarySuggestions(loaded.set, words); }));
        indexUs.push_back(cpuUsPerWord([&] {
            for (const std::string& w : words) HasDictionarySuggestion(loaded.set, w);
        }));
    }
    std::printf("%f %f %f %f %f %zu %f %f\n", grownKiB, heldKiB, bench::Median(lookupUs),
                bench::Median(indexUs), heapKiB, loaded.errors.size(), bench::Median(firstUs),
                bench::Median(chunkUs));
}

void MeasureCase(const Case& c, int caseNumber) {
    std::uint64_t indexBytes = 0;
    for (const DictionaryChoice& chosen : c.choice)
        indexBytes += FileExists(chosen.indexPath) ? ReadFileBytes(chosen.indexPath).size : 0;
    if (indexBytes == 0) {
        std::printf("%-26s not installed\n", c.name);
        return;
    }
    const auto cpuMsOf = [](const std::function<void()>& work) {
        const double start = bench::CpuMs();
        work();
        return bench::CpuMs() - start;
    };
    std::vector<double> readMs, loadMs;
    for (int round = 0; round < 5; ++round) { // taking turns
        readMs.push_back(cpuMsOf([&] {
            for (const DictionaryChoice& chosen : c.choice) ReadFileBytes(chosen.indexPath);
        }));
        loadMs.push_back(cpuMsOf([&] { LoadDictionaries(c.choice); }));
    }
    const std::vector<double> child = InFreshProcess("--child " + std::to_string(caseNumber));
    if (child.size() < 8) return;
    const double indexKiB = static_cast<double>(indexBytes) / 1024;
    const double read = bench::Median(readMs), load = bench::Median(loadMs);
    std::printf(
        "%-26s %9.0f %8.2f %8.2f %6.1f %9.0f %9.0f %6.2f %9.0f %6.2f %9.1f %8.1f %8.1f %8.2f%s\n",
        c.name, indexKiB, read, load, load / read, child[0], child[4], child[4] / indexKiB,
        child[1], child[1] / indexKiB, child[2], child[7], child[6], child[3],
        child[5] > 0 ? "  (load errors!)" : "");
}

// The words of a text as the translation pass hands them over, those with a
// translation mark left out.
std::vector<std::string> RunningWords(const std::string& text) {
    std::vector<std::string> words;
    TranslateText(
        text,
        [&](std::string_view word, std::string_view) {
            if (word.find(kTranslationMark) == std::string_view::npos) words.emplace_back(word);
            return std::string(word);
        },
        [](const std::string&) {});
    return words;
}

void MeasureCoverage(const std::string& path) {
    const std::vector<std::string> words = RunningWords(ReadTextFile(path).text);
    const auto hasLetter = [](const std::string& w) {
        return std::any_of(w.begin(), w.end(), [](char c) {
            return LCaseChar(c) != UCaseChar(c) || static_cast<unsigned char>(c) == 0xDF;
        });
    };
    std::printf("\n%s: %zu running words (%zu with a letter)\n", path.c_str(), words.size(),
                static_cast<std::size_t>(std::count_if(words.begin(), words.end(), hasLetter)));
    std::printf("%-44s %9s %9s %14s\n", "dictionaries (exact headwords)", "words", "share",
                "share (letters)");
    for (const Case& c :
         {Case{"Portuguese-English", {{kFolder + "freedict-por-eng.index", false}}, {}},
          Case{"+ English-Portuguese reversed",
               {{kFolder + "freedict-por-eng.index", false},
                {kFolder + "freedict-eng-por.index", true}},
               {}}}) {
        LoadedDictionaries loaded = LoadDictionaries(c.choice);
        std::unordered_map<std::string, bool> known;
        std::size_t found = 0, foundLetters = 0, letters = 0;
        for (const std::string& w : words) {
            auto it = known.find(w);
            if (it == known.end())
                it = known
                         .emplace(w,
                                  !LookupWordKeepingQuestionMark(loaded.set, w).suggestions.empty())
                         .first;
            found += it->second;
            if (hasLetter(w)) {
                ++letters;
                foundLetters += it->second;
            }
        }
        std::printf("%-44s %9zu %8.1f%% %13.1f%%\n", c.name, found,
                    100.0 * static_cast<double>(found) / static_cast<double>(words.size()),
                    100.0 * static_cast<double>(foundLetters) / static_cast<double>(letters));
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string porEng = kFolder + "freedict-por-eng.index";
    const std::string engPor = kFolder + "freedict-eng-por.index";
    const std::string deuEng = kFolder + "freedict-deu-eng.index";
    // Portuguese words (por-eng's headwords) for the Portuguese cases.
    const std::vector<Case> cases{
        {"por-eng", {{porEng, false}}, porEng},
        {"eng-por reversed", {{engPor, true}}, porEng},
        {"por-eng + eng-por reversed", {{porEng, false}, {engPor, true}}, porEng},
        {"deu-eng", {{deuEng, false}}, deuEng},
    };
    if (argc == 3 && std::string(argv[1]) == "--child") {
        MeasureInChild(cases.at(std::stoul(argv[2])));
        return 0;
    }
    std::printf("%-26s %9s %8s %8s %6s %9s %9s %6s %9s %6s %9s %8s %8s %8s\n", "dictionaries",
                "index KiB", "read ms", "load ms", "ratio", "RSS+ KiB", "heap KiB", "/index",
                "held KiB", "/index", "lookup us", "chunk us", "first us", "index us");
    for (std::size_t i = 0; i < cases.size(); ++i) MeasureCase(cases[i], static_cast<int>(i));
    std::printf(
        "CPU time. read: the index files read whole (the reference); load: LoadDictionaries;\n"
        "RSS+: resident growth of a fresh process by the load (zlib's pages included);\n"
        "heap: memory in use after the load and 2000 lookups, against before the load;\n"
        "held: what the loaded structures keep (the inflated chunk included);\n"
        "lookup: a word with its definitions read and parsed, per word; chunk: zlib's own gzip\n"
        "reader inflating the looked-up dictionary's .dict.dz, per chunk of 58315 bytes (the\n"
        "reference); first: FirstDictionarySuggestions of the 2000 words, per word;\n"
        "index: HasDictionarySuggestion, per word. Medians of 5.\n");
    if (argc > 1) MeasureCoverage(argv[1]);
}
