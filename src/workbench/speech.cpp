#include "workbench/speech.h"

#include "widgets/win1252.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString kEspeak = QStringLiteral("espeak-ng");
QString gProgram; // a test's

// The program's full path, or empty when it is not installed.
QString SpeechProgramPath() {
    const QString program = gProgram.isEmpty() ? kEspeak : gProgram;
    if (program.contains(u'/')) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

} // namespace

QStringList SpeechArguments(const std::string& word, const std::string& voice) {
    QStringList arguments;
    if (!voice.empty()) arguments << QStringLiteral("-v") << QString::fromStdString(voice);
    // "--" ends the options: a word such as "-lhe" is spoken, not taken for one.
    arguments << QStringLiteral("--") << toQt(word);
    return arguments;
}

bool Speak(const std::string& word, const std::string& voice) {
    const QString path = SpeechProgramPath();
    return !path.isEmpty() && QProcess::startDetached(path, SpeechArguments(word, voice));
}

QString SpeechMissingText() {
    return QStringLiteral("Words are spoken by the program espeak-ng, which is not installed. "
                          "On Debian or Ubuntu it is installed with:\n\n"
                          "    sudo apt install espeak-ng");
}

void SetSpeechProgramForTesting(const QString& program) { gProgram = program; }
