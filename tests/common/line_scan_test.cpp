// Cutting text into lines 64 bytes at a time gives the lines of the plain reading rule
// (CR LF, lone LF, lone CR; no line after a final line end), wherever the breaks fall
// against the 64-byte blocks.
#include "common/files.h"
#include "common/line_scan.h"

#include <QTest>
#include <random>

class LineScanTest : public QObject {
    Q_OBJECT
private slots:
    void linesAreThoseOfTheReadingRule() {
        std::mt19937 rng(5);
        const char alphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', ' '};
        for (int round = 0; round < 3000; ++round) {
            std::string text(rng() % 300, 'x');
            for (char& c : text) c = alphabet[rng() % std::size(alphabet)];
            std::vector<std::string_view> lines;
            ForEachLine(text, [&lines](std::string_view line) {
                lines.push_back(line);
                return true;
            });
            QCOMPARE(lines, SplitLines(text));
        }
    }

    void stopsWhenAsked() {
        const std::string text = "one\r\ntwo\nthree\rfour";
        std::vector<std::string_view> lines;
        ForEachLine(text, [&lines](std::string_view line) {
            lines.push_back(line);
            return lines.size() < 2;
        });
        QCOMPARE(lines, (std::vector<std::string_view>{"one", "two"}));
    }
};

QTEST_MAIN(LineScanTest)
#include "line_scan_test.moc"
