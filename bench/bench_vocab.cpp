// Vocabulary benchmark: a generated file of 1,000,000 entries in random order with
// some case duplicates. Prints load, add-and-save and lookup times beside the time of
// `LC_ALL=C sort -f -u` and `cp` on the same file, and the load's peak memory.
//
// Usage: bench_vocab [entries]
#include "common/app_path.h"
#include "common/files.h"
#include "data/vocab.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_set>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

long PeakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long CurrentRssKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string RandomWord(std::mt19937& rng) {
    static const char* syllables[] = {"ca", "sa", "lo", "ma", "te", "ri", "bo", "nu", "\xE7\xE3",
                                      "de", "fi", "gu", "\xE9", "pa", "to", "ve", "zi", "qu",
                                      "ar", "en", "is", "or", "un", "tr", "ch", "lh", "nh", "\xF5"};
    std::string w;
    const int n = 3 + static_cast<int>(rng() % 4);
    for (int i = 0; i < n; ++i) w += syllables[rng() % std::size(syllables)];
    return w;
}

// Lines "[word]=translation" in random order, about two and a half translations per
// word; about one line in fifty repeats an earlier one in other letter case.
std::vector<std::string> MakeEntries(int count, std::mt19937& rng) {
    std::unordered_set<std::string> distinct;
    while (distinct.size() < static_cast<std::size_t>(count) * 2 / 5) distinct.insert(RandomWord(rng));
    std::vector<std::string> words(distinct.begin(), distinct.end());
    std::sort(words.begin(), words.end());
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (!lines.empty() && rng() % 50 == 0) {
            std::string dup = lines[rng() % lines.size()];
            for (char& c : dup)
                if (c >= 'a' && c <= 'z' && rng() % 2) c = static_cast<char>(c - 32);
            lines.push_back(dup);
        } else {
            lines.push_back("[" + words[rng() % words.size()] + "]=" + RandomWord(rng) + " " +
                            RandomWord(rng));
        }
    }
    std::shuffle(lines.begin(), lines.end(), rng);
    return lines;
}

double TimeCommand(const std::string& command) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    return Seconds(start);
}

template <class F> double Best(int runs, F f) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) best = std::min(best, f());
    return best;
}

// Runs in a fresh process so the peak memory is the load's own.
int MeasureLoad(const std::string& folder) {
    SetAppPathForTesting(folder);
    const long before = CurrentRssKiB();
    const auto start = Clock::now();
    LoadVocab();
    const double seconds = Seconds(start);
    std::printf("%f %ld %ld %d\n", seconds, PeakRssKiB() - before, PeakRssKiB(), Vocab.EntryCount());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load") return MeasureLoad(argv[2]);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;

    const auto dir = std::filesystem::temp_directory_path() / ("bench_vocab_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string folder = dir.string() + "/";
    const std::string file = folder + "default.tdv";
    std::mt19937 rng(42);
    std::vector<std::string> lookups;
    {
        auto lines = MakeEntries(count, rng);
        std::string bytes;
        for (const auto& l : lines) bytes += l + "\r\n";
        WriteFileAtomic(file, bytes);
        for (int i = 0; i < 1000; ++i) {
            const auto& l = lines[rng() % lines.size()];
            lookups.push_back(l.substr(1, l.find("]=") - 1));
        }
    }
    const double fileMiB = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);

    // Load, in a child process each time for a clean peak.
    double load = 1e9;
    long loadKiB = 0, peakKiB = 0;
    int entries = 0;
    for (int run = 0; run < 3; ++run) {
        const std::string cmd = std::string("'") + argv[0] + "' --load '" + folder + "'";
        FILE* p = popen(cmd.c_str(), "r");
        double s = 0;
        long k = 0, peak = 0;
        if (p && std::fscanf(p, "%lf %ld %ld %d", &s, &k, &peak, &entries) == 4 && s < load) {
            load = s;
            loadKiB = k;
            peakKiB = peak;
        }
        if (p) pclose(p);
    }
    const double sortTime = Best(3, [&] {
        return TimeCommand("LC_ALL=C sort -f -u '" + file + "' > /dev/null");
    });

    SetAppPathForTesting(folder);
    LoadVocab();
    const double addSave = Best(3, [&] {
        const auto start = Clock::now();
        Vocab.AddEntry("[zzbench" + std::to_string(rng()) + "]=new");
        SaveVocab();
        return Seconds(start);
    });
    // Where the time of a save goes: adding, writing the bytes, flushing to disk.
    double addPart = 1e9, writePart = 1e9, commitPart = 1e9;
    for (int run = 0; run < 3; ++run) {
        auto t0 = Clock::now();
        Vocab.AddEntry("[zzparts" + std::to_string(rng()) + "]=new");
        const double a = Seconds(t0);
        t0 = Clock::now();
        AtomicFileWriter out(file);
        Vocab.WriteTo(out);
        out.Write(""); // nothing more
        const double w = Seconds(t0);
        t0 = Clock::now();
        out.Commit();
        const double c = Seconds(t0);
        addPart = std::min(addPart, a);
        writePart = std::min(writePart, w);
        commitPart = std::min(commitPart, c);
    }
    const double cpTime = Best(3, [&] {
        return TimeCommand("cp '" + file + "' '" + folder + "copy.tdv'");
    });
    const double ddTime = Best(3, [&] {
        return TimeCommand("dd if='" + file + "' of='" + folder + "copy2.tdv' bs=1M conv=fsync status=none");
    });

    const int rounds = 200;
    std::size_t found = 0;
    const auto lookStart = Clock::now();
    for (int r = 0; r < rounds; ++r)
        for (const auto& w : lookups) found += Vocab.TranslationsOf(w).size();
    const double perLookupUs = Seconds(lookStart) * 1e6 / (rounds * static_cast<double>(lookups.size()));

    std::printf("Vocabulary benchmark: %d lines, %d entries after the duplicate rule, file %.1f MiB\n\n",
                count, entries, fileMiB);
    std::printf("| measure | time | reference | ratio | target |\n|---|---|---|---|---|\n");
    std::printf("| LoadVocab | %.3f s | sort -f -u %.3f s | %.2fx | <= 1.5x |\n", load, sortTime, load / sortTime);
    std::printf("| AddEntry + SaveVocab | %.3f s | cp %.3f s | %.2fx | <= 3x |\n", addSave, cpTime, addSave / cpTime);
    std::printf("| (same, against a copy flushed to disk) | | dd conv=fsync %.3f s | %.2fx | |\n", ddTime,
                addSave / ddTime);
    std::printf("| (parts: AddEntry, writing, flush and rename) | %.3f s + %.3f s + %.3f s | | | |\n",
                addPart, writePart, commitPart);
    std::printf("| TranslationsOf | %.3f us per lookup | | | < 2 us |\n", perLookupUs);
    std::printf("| load memory | %.1f MiB (process peak %.1f MiB) | file %.1f MiB | %.2fx | < 3x |\n",
                static_cast<double>(loadKiB) / 1024.0, static_cast<double>(peakKiB) / 1024.0, fileMiB,
                static_cast<double>(loadKiB) / 1024.0 / fileMiB);
    std::printf("(%zu translations found)\n", found);
    std::filesystem::remove_all(dir);
    return 0;
}
