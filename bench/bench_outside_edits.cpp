// Soak of the vocabulary file's safety: another program (outside_editor) edits
// default.tdv in every way a program may (appends, whole files renamed over it with and
// without this session's entries, emptied, cut mid-line, halved, rewritten slowly in
// place) while the real main window adds entries with "Add translation" as fast as it
// takes them; then the window closes. Each round checks the file entry by entry: every
// entry of both sides must be there, and nothing else. One table row per round.
//
// Usage: bench_outside_edits [SECONDS] [ROUNDS]     (default: 60 seconds, 3 rounds)
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/bench_outside_edits
#include "common/files.h"
#include "support/app_fixture.h"
#include "support/outside_edits.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;

    std::printf("Another program edits default.tdv (1,000 entries at the start) while the window "
                "adds entries, %.0f s a round; then the window closes and the file is checked\n\n",
                seconds);
    std::printf("| round | added in the window | added by the other program | its edits "
                "| damaged-file messages | entries in the file | lost | lines nobody made |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    int totalLost = 0;
    for (int round = 1; round <= rounds; ++round) {
        TempAppFolder folder;
        MessageBoxRecorder boxes;
        std::vector<std::string> startup;
        std::string bytes;
        for (int i = 0; i < 1000; ++i) {
            startup.push_back("[w" + std::to_string(1000 + i) + "]=word " + std::to_string(i));
            bytes += startup.back() + "\r\n";
        }
        folder.Write("default.tdv", bytes);
        OutsideEdits run;
        {
            RunningProgram program;
            program.Main()->show();
            run =
                AddWhileEditedOutside(program.Main(), folder.Dir(), OUTSIDE_EDITOR, seconds, round);
            if (!program.Close()) std::fprintf(stderr, "round %d: the close failed\n", round);
        }
        const auto messages = boxes.Texts(MessageBoxCall::Message).size();
        const std::string file = folder.Read("default.tdv");
        std::vector<std::string> lines;
        for (std::string_view l : SplitLines(file)) lines.emplace_back(l);
        const OutsideEditsCheck check = CheckAfterOutsideEdits(run, startup, lines);
        totalLost += static_cast<int>(check.lost.size());
        std::printf("| %d | %d | %zu | %s | %lld | %zu | %zu | %zu |\n", round, run.added,
                    run.outside.size(), qPrintable(run.edits), static_cast<long long>(messages),
                    lines.size(), check.lost.size(), check.strange.size());
        for (const std::string& e : check.lost) std::fprintf(stderr, "lost: %s\n", e.c_str());
        for (const std::string& e : check.strange) std::fprintf(stderr, "strange: %s\n", e.c_str());
        if (!run.editorFinished)
            std::fprintf(stderr, "round %d: the other program failed\n", round);
    }
    return totalLost == 0 ? 0 : 1;
}
