#pragma once
// Generated data for the benchmarks: nothing large is kept in the repository.
#include "data/vocab.h"

#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace bench {

// The resident memory of this process now, in KiB.
inline long CurrentRssKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The peak resident memory of this process, in KiB. Not getrusage: its figure goes back
// before the exec of a child started from a large parent.
inline long PeakRssKiB() {
    long kib = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
        std::fclose(f);
    }
    return kib;
}

inline std::string Word(std::mt19937& rng, const std::vector<std::string>& syllables, int from,
                        int to) {
    std::string w;
    const int n = from + static_cast<int>(rng() % static_cast<unsigned>(to - from + 1));
    for (int i = 0; i < n; ++i) w += syllables[rng() % syllables.size()];
    return w;
}

inline const std::vector<std::string>& PortugueseSyllables() {
    static const std::vector<std::string> s = {"ca",
                                               "sa",
                                               "lo",
                                               "ma",
                                               "te",
                                               "ri",
                                               "bo",
                                               "nu",
                                               "\xE7\xE3o",
                                               "de",
                                               "fi",
                                               "gu",
                                               "\xE9",
                                               "pa",
                                               "to",
                                               "ve",
                                               "zi",
                                               "que",
                                               "ar",
                                               "en",
                                               "is",
                                               "or",
                                               "un",
                                               "tra",
                                               "cho",
                                               "lha",
                                               "nha",
                                               "\xF5"
                                               "es",
                                               "mente",
                                               "r"};
    return s;
}

// A text of about `bytes` drawn from the pool with Zipf's law, as running words are, in
// lines of about 70 characters, one word in twelve ending a sentence.
inline std::string MakeZipfText(const std::vector<std::string>& pool, std::size_t bytes) {
    std::vector<double> weights(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i) weights[i] = 1.0 / static_cast<double>(i + 1);
    std::discrete_distribution<std::size_t> draw(weights.begin(), weights.end());
    std::mt19937 rng(5);
    std::string text;
    text.reserve(bytes + 100);
    std::size_t lineStart = 0;
    while (text.size() < bytes) {
        text += pool[draw(rng)];
        if (rng() % 12 == 0) text += '.';
        if (text.size() - lineStart > 70) {
            text += "\r\n";
            lineStart = text.size();
        } else {
            text += ' ';
        }
    }
    return text;
}

} // namespace bench

// A vocabulary of `count` entries "[palavra]=translation" as the program saves it (in
// its order, about 30 bytes a line): about 2.5 translations a word.
inline std::string MakeVocabularyFile(int count) {
    const std::vector<std::string> en = {"the", "ho",   "use",  "ing", "ter", "wa",   "ly",
                                         "on",  "ble",  "ness", "Lis", "ton", "ment", "ro",
                                         "al",  "ight", "ck",   "er",  "s",   "y"};
    std::mt19937 rng(42);
    std::unordered_set<std::string> words;
    while (words.size() < static_cast<std::size_t>(count) * 2 / 5)
        words.insert(bench::Word(rng, bench::PortugueseSyllables(), 3, 5));
    const std::vector<std::string> list(words.begin(), words.end());
    std::string lines;
    lines.reserve(static_cast<std::size_t>(count) * 34);
    for (int i = 0; i < count; ++i) {
        lines += "[" + list[rng() % list.size()] + "]=" + bench::Word(rng, en, 2, 4);
        if (rng() % 2 == 0) lines += " " + bench::Word(rng, en, 1, 4);
        lines += "\r\n";
    }
    VocabList v;
    v.LoadFromBytes(std::move(lines));
    return v.ToBytes();
}

// Natural-language-like text of about `bytes` bytes: Portuguese-like words with commas
// and full stops, lines of 60 to 90 characters ending in CR LF.
inline std::string MakeNaturalText(std::size_t bytes, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::vector<std::string> words;
    for (int i = 0; i < 5000; ++i)
        words.push_back(bench::Word(rng, bench::PortugueseSyllables(), 1, 4));
    const char* common[] = {"a",  "o",  "de", "que",  "e",   "do",
                            "da", "em", "um", "para", "com", "n\xE3o"};
    std::string text;
    text.reserve(bytes + 200);
    std::size_t lineStart = 0;
    std::size_t lineLength = 60 + rng() % 31;
    bool sentenceStart = true;
    while (text.size() < bytes) {
        std::string w =
            rng() % 3 == 0 ? common[rng() % std::size(common)] : words[rng() % words.size()];
        if (sentenceStart && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
        sentenceStart = false;
        if (text.size() - lineStart + w.size() + 1 > lineLength) {
            text += "\r\n";
            lineStart = text.size();
            lineLength = 60 + rng() % 31;
        } else if (text.size() > lineStart) {
            text += ' ';
        }
        text += w;
        const auto mark = rng() % 12;
        if (mark == 0) {
            text += '.';
            sentenceStart = true;
        } else if (mark == 1) {
            text += ',';
        }
    }
    return text;
}
