// The yardstick of the start-up benchmark: a minimal Qt program that shows a text file
// in a QPlainTextEdit. It prints the CLOCK_MONOTONIC time, in milliseconds, at which
// the text box is first painted, then quits.
//
// Usage: reference_window TEXTFILE
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <cstdio>
#include <ctime>

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            std::printf("%.3f\n", NowMs());
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QFile file(QString::fromLocal8Bit(argc > 1 ? argv[1] : ""));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    QPlainTextEdit box;
    box.setPlainText(
        QString::fromLatin1(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.resize(598, 300);
    FirstPaint paint;
    box.viewport()->installEventFilter(&paint);
    box.show();
    return QApplication::exec();
}
