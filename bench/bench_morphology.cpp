// Morphology benchmark with the installed Hunspell dictionaries (hunspell-pt-pt and
// hunspell-pt-br), every ratio measured side by side in the same run:
//   - loading pt_PT, pt_BR and both (each in a fresh process): CPU time and memory,
//     against reading the same .aff and .dic files whole;
//   - base forms of one word, the first question about it (uncached) and a repeated one
//     (cached), over the distinct words of a generated text of real Portuguese words
//     and their forms, against one vocabulary lookup of the same word;
//   - the spelling suggestions for a misspelled word (asked once per word);
//   - the text statistics with each new word's base forms looked up and the new words
//     grouped under them, against the statistics of today, on the same text and
//     vocabulary: the first count after loading (every word asked) and a later one.
// Targets: a cached analysis under 0.2 ms; the statistics with base forms at most 2x.
//
// Usage: bench_morphology [MB of text]      (default 10)
#include "bench_data.h"
#include "bench_timing.h"

#include "common/files.h"
#include "data/vocab.h"
#include "dictionary/base_form_translations.h"
#include "dictionary/hunspell_charset.h"
#include "dictionary/hunspell_morphology.h"
#include "flexion/flexion_rules.h"
#include "workbench/text_statistics_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

using bench::CpuMs;
using bench::Median;

constexpr int kRuns = 3;

std::vector<HunspellDictionaryFiles> Files(const std::vector<std::string>& names) {
    std::vector<HunspellDictionaryFiles> files;
    for (const std::string& name : names)
        for (const HunspellDictionaryFiles& d : InstalledHunspellDictionaries(kHunspellFolder))
            if (d.name == name) files.push_back(d);
    return files;
}

double CpuMsOf(const std::function<void()>& work) {
    const double start = CpuMs();
    work();
    return CpuMs() - start;
}

// Child process: loads the dictionaries, then reads their files whole, and prints the
// CPU times and what the load added to the resident memory and to its peak.
int MeasureLoad(const std::vector<std::string>& names) {
    const std::vector<HunspellDictionaryFiles> files = Files(names);
    const long before = bench::CurrentRssKiB(), peakBefore = bench::PeakRssKiB();
    std::unique_ptr<HunspellMorphology> morphology;
    const double load = CpuMsOf([&] { morphology = HunspellMorphology::Load(files); });
    const long added = bench::CurrentRssKiB() - before,
               peakAdded = bench::PeakRssKiB() - peakBefore;
    const double read = CpuMsOf([&] {
        for (const HunspellDictionaryFiles& f : files)
            if (ReadWholeFile(f.affixFile).size() + ReadWholeFile(f.wordFile).size() == 0)
                std::printf("empty dictionary files\n");
    });
    std::printf("%f %f %ld %ld\n", load, read, added, peakAdded);
    return morphology ? 0 : 1;
}

struct LoadRow {
    std::string names;
    std::vector<double> ms, readMs;
    std::vector<long> kib, peakKib;
};

LoadRow MeasureLoadInChildren(const char* self, const std::string& names) {
    LoadRow row{names, {}, {}, {}, {}};
    for (int run = 0; run < kRuns; ++run) {
        std::string command = std::string(self) + " --load " + names;
        FILE* child = popen(command.c_str(), "r");
        double ms = 0, read = 0;
        long kib = 0, peak = 0;
        if (!child || std::fscanf(child, "%lf %lf %ld %ld", &ms, &read, &kib, &peak) != 4)
            std::printf("the load of %s failed\n", names.c_str());
        if (child) pclose(child);
        row.ms.push_back(ms);
        row.readMs.push_back(read);
        row.kib.push_back(kib);
        row.peakKib.push_back(peak);
    }
    return row;
}

// Real words: the entries of pt_PT's word list in lower case, with the regular forms
// the inflection generator makes of its nouns, adjectives and verbs (most of them real
// forms, some not), and one word in twenty made up.
std::vector<std::string> WordPool() {
    const HunspellCharset utf8 = HunspellCharset::Named("UTF-8").value();
    std::vector<std::string> pool;
    std::unordered_set<std::string> seen;
    const auto add = [&](std::string w) {
        if (!w.empty() && seen.insert(w).second) pool.push_back(std::move(w));
    };
    std::mt19937 rng(11);
    const std::string words = ReadWholeFile(Files({"pt_PT"}).at(0).wordFile);
    for (std::string_view line : SplitLines(words)) {
        const std::size_t end = line.find_first_of("/\t");
        const std::optional<std::string> word = utf8.ToCp1252(line.substr(0, end));
        if (!word || word->empty() || !(word->front() >= 'a' && word->front() <= 'z')) continue;
        add(*word);
        if (line.find("CAT=v,") != std::string_view::npos) {
            for (std::string& form : VerbalForms(*word)) add(std::move(form));
        } else if (line.find("CAT=nc") != std::string_view::npos ||
                   line.find("CAT=adj") != std::string_view::npos ||
                   line.find("CAT=a_nc") != std::string_view::npos) {
            for (std::string& form : NominalForms(*word, word->back() == 'o', true))
                add(std::move(form));
        }
        if (rng() % 20 == 0) add(bench::Word(rng, bench::PortugueseSyllables(), 2, 4));
    }
    std::shuffle(pool.begin(), pool.end(), rng);
    return pool;
}

// Translations for one base word in three, and for one inflected word in fifty.
VocabList MakeVocabulary(const std::vector<std::string>& pool) {
    std::string lines;
    for (std::size_t i = 0; i < pool.size(); ++i)
        if (i % 3 == 0 || i % 50 == 1) lines += "[" + pool[i] + "]=t" + std::to_string(i) + "\r\n";
    VocabList vocab;
    vocab.LoadFromBytes(std::move(lines));
    return vocab;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--load") == 0)
        return MeasureLoad(std::vector<std::string>(argv + 2, argv + argc));
    if (Files({"pt_PT", "pt_BR"}).size() != 2) {
        std::printf("hunspell-pt-pt and hunspell-pt-br are not installed in %s\n",
                    std::string(kHunspellFolder).c_str());
        return 1;
    }
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 10.0;

    // Loading.
    std::vector<LoadRow> loads;
    for (const char* names : {"pt_PT", "pt_BR", "pt_PT pt_BR"})
        loads.push_back(MeasureLoadInChildren(argv[0], names));

    // The words.
    const std::vector<std::string> pool = WordPool();
    const std::string text = bench::MakeZipfText(pool, static_cast<std::size_t>(megabytes * 1e6));
    const VocabList vocab = MakeVocabulary(pool);
    const WordTable table(text);
    std::vector<std::string> distinct;
    std::int64_t running = 0;
    for (const WordTable::Word& w : table.Words()) {
        distinct.push_back(w.lower);
        for (const WordTable::Form& f : w.forms) running += f.count;
    }

    // One word's base forms, uncached and cached, against a vocabulary lookup; the
    // measures take turns, and each uncached turn starts from a fresh load.
    const std::vector<HunspellDictionaryFiles> both = Files({"pt_PT", "pt_BR"});
    std::vector<double> uncached, cached, lookup;
    std::size_t withBaseForms = 0, translations = 0;
    std::unique_ptr<HunspellMorphology> morphology;
    for (int run = 0; run < kRuns; ++run) {
        morphology = HunspellMorphology::Load(both);
        withBaseForms = 0;
        uncached.push_back(CpuMsOf([&] {
            for (const std::string& w : distinct)
                withBaseForms += morphology->BaseForms(w).empty() ? 0 : 1;
        }));
        cached.push_back(CpuMsOf([&] {
            for (const std::string& w : distinct) translations += morphology->BaseForms(w).size();
        }));
        lookup.push_back(CpuMsOf([&] {
            for (const std::string& w : distinct) translations += vocab.TranslationsOf(w).size();
        }));
    }
    const auto perWordMs = [&](const std::vector<double>& totals) {
        return Median(totals) / static_cast<double>(distinct.size());
    };

    // Spelling suggestions for misspelled words: a letter doubled, asked once each.
    std::vector<double> suggest;
    std::mt19937 rng(3);
    for (int i = 0; i < 40; ++i) {
        std::string w = distinct[rng() % distinct.size()];
        w.insert(w.size() / 2, 1, w[w.size() / 2]);
        suggest.push_back(CpuMsOf([&] { morphology->SpellingSuggestions(w); }));
    }
    std::sort(suggest.begin(), suggest.end());

    // The statistics: today's, and with base forms looked up and the new words grouped.
    const WordStateSources today{
        [](std::string_view) { return false; },
        [&](std::string_view w) { return !vocab.TranslationsOf(w).empty(); }};
    const auto withBaseFormsCounted = [&](HunspellMorphology& m) {
        const WordStateSources sources{[](std::string_view) { return false; },
                                       [&](std::string_view w) {
                                           return !vocab.TranslationsOf(w).empty() ||
                                                  KnownThroughBaseForm(w, vocab, m);
                                       }};
        const TextStatistics stats = Classify(WordTable(text), sources);
        std::vector<std::string> fresh;
        for (const NewWord& n : stats.newWords) fresh.push_back(n.word);
        return GroupByBaseForm(fresh, m).size();
    };
    std::vector<double> statsToday, statsFirst, statsLater;
    std::size_t groups = 0;
    for (int run = 0; run < kRuns; ++run) {
        statsToday.push_back(CpuMsOf([&] { Classify(WordTable(text), today); }));
        morphology = HunspellMorphology::Load(both);
        statsFirst.push_back(CpuMsOf([&] { groups = withBaseFormsCounted(*morphology); }));
        statsLater.push_back(CpuMsOf([&] { groups = withBaseFormsCounted(*morphology); }));
    }
    const TextStatistics plain = Classify(table, today);

    std::printf("Morphology with the Hunspell dictionaries of %s; medians of %d runs, CPU time\n\n",
                std::string(kHunspellFolder).c_str(), kRuns);
    std::printf("| load | ms | reading its files ms | ratio | memory MiB | peak MiB |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const LoadRow& r : loads)
        std::printf("| %s | %.0f | %.1f | %.0f | %.1f | %.1f |\n", r.names.c_str(), Median(r.ms),
                    Median(r.readMs), Median(r.ms) / Median(r.readMs),
                    static_cast<double>(r.kib[r.kib.size() / 2]) / 1024.0,
                    static_cast<double>(r.peakKib[r.peakKib.size() / 2]) / 1024.0);

    std::printf("\nA %.1f MB text of %lld running words, %zu distinct (%zu with base forms), "
                "drawn from %zu real words and forms (1 in 20 made up)\n\n",
                static_cast<double>(text.size()) / 1e6, static_cast<long long>(running),
                distinct.size(), withBaseForms, pool.size());
    std::printf("| per word (pt_PT, pt_BR) | ms | in vocabulary lookups | target |\n");
    std::printf("|---|---|---|---|\n");
    std::printf("| base forms, first question | %.4f | %.1f | |\n", perWordMs(uncached),
                perWordMs(uncached) / perWordMs(lookup));
    std::printf("| base forms, asked again (cached) | %.5f | %.2f | < 0.2 ms |\n",
                perWordMs(cached), perWordMs(cached) / perWordMs(lookup));
    std::printf("| vocabulary lookup (reference) | %.5f | 1 | |\n", perWordMs(lookup));
    std::printf("| spelling suggestions, misspelled word: median / slowest | %.1f / %.1f | | |\n",
                Median(suggest), suggest.back());

    std::printf("\n| text statistics | ms | / today's | target |\n");
    std::printf("|---|---|---|---|\n");
    std::printf("| today's (%zu new words) | %.0f | 1 | |\n", plain.newWords.size(),
                Median(statsToday));
    std::printf(
        "| with base forms, first count after loading (%zu groups) | %.0f | %.2f | <= 2 |\n",
        groups, Median(statsFirst), Median(statsFirst) / Median(statsToday));
    std::printf("| with base forms, later counts | %.0f | %.2f | <= 2 |\n", Median(statsLater),
                Median(statsLater) / Median(statsToday));
    return translations > 0 ? 0 : 1;
}
