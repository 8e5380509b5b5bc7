#pragma once
// The parts of a running program under test, which need nothing of Qt Test: a temporary
// data folder, answers for the message boxes, input boxes and file dialogs the program
// shows, and its windows. Tests take them together as ProgramFixture
// (support/program_fixture.h); the benchmarks in bench/ use them alone.
#include "app/program.h"
#include "common/app_path.h"
#include "common/files.h"
#include "data/vocab.h"
#include "dictionary/dictionary_choice.h"
#include "dictionary/hunspell_choice.h"
#include "mainwindow/main_window.h"
#include "widgets/file_dialog.h"
#include "widgets/input_box.h"
#include "widgets/message_box.h"

#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <optional>
#include <string>

// Points AppPath at a fresh temporary folder for the fixture's lifetime. Looking at a
// file first waits for the vocabulary's background saves, so the vocabulary file holds
// every addition made so far. The system's dictionaries and Hunspell dictionaries are
// left out meanwhile: the program is as on a machine without them, unless a test
// names folders that stand for them.
class TempAppFolder {
public:
    TempAppFolder() {
        SetAppPathForTesting(Dir());
        SetInstalledDictionariesFolderForTesting("");
        SetHunspellFolderForTesting("");
    }
    ~TempAppFolder() {
        SetAppPathForTesting("");
        SetInstalledDictionariesFolderForTesting(std::nullopt);
        SetHunspellFolderForTesting(std::nullopt);
    }
    std::string Dir() const { return dir_.path().toStdString() + "/"; }
    std::string Path(const std::string& name) const { return Dir() + name; }
    void Write(const std::string& name, const std::string& bytes) const {
        WaitForVocabSaves(); // another program's write comes after the program's own
        WriteFileAtomic(Path(name), bytes);
    }
    std::string Read(const std::string& name) const {
        WaitForVocabSaves();
        return ReadWholeFile(Path(name));
    }
    bool Exists(const std::string& name) const {
        WaitForVocabSaves();
        return FileExists(Path(name));
    }

private:
    QTemporaryDir dir_;
};

// The next answer in a queue, or whenEmpty when none is left.
template <class Answer> Answer NextAnswer(std::deque<Answer>& answers, Answer whenEmpty) {
    if (answers.empty()) return whenEmpty;
    Answer a = std::move(answers.front());
    answers.pop_front();
    return a;
}

// Records every message box instead of showing it, answering questions from a queue
// (the default answer when the queue is empty).
class MessageBoxRecorder {
public:
    MessageBoxRecorder() {
        SetMessageBoxHookForTesting([this](const MessageBoxCall& call) {
            calls.push_back(call);
            if (call.kind != MessageBoxCall::Question) return defaultAnswer;
            return NextAnswer(answers, defaultAnswer);
        });
    }
    ~MessageBoxRecorder() { SetMessageBoxHookForTesting(nullptr); }
    QStringList Texts(MessageBoxCall::Kind kind) const {
        QStringList out;
        for (const auto& c : calls)
            if (c.kind == kind) out << c.text;
        return out;
    }
    std::vector<MessageBoxCall> calls;
    std::deque<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton defaultAnswer = QMessageBox::No;
};

// Answers input boxes from a queue: a text confirms it, nullopt cancels.
class InputBoxAnswers {
public:
    struct Asked {
        std::string caption, prompt, preset;
    };
    InputBoxAnswers() {
        SetInputBoxHookForTesting([this](const std::string& c, const std::string& p,
                                         const std::string& preset) -> std::optional<std::string> {
            asked.push_back({c, p, preset});
            return NextAnswer(answers, std::optional<std::string>());
        });
    }
    ~InputBoxAnswers() { SetInputBoxHookForTesting(nullptr); }
    std::deque<std::optional<std::string>> answers;
    std::vector<Asked> asked;
};

// Answers file dialogs from a queue: a path chooses that file, nullopt cancels.
class FileDialogAnswers {
public:
    FileDialogAnswers() {
        SetFileDialogHookForTesting([this](QFileDialog*) -> std::optional<std::string> {
            ++shown;
            return NextAnswer(answers, std::optional<std::string>());
        });
    }
    ~FileDialogAnswers() { SetFileDialogHookForTesting(nullptr); }
    std::deque<std::optional<std::string>> answers;
    int shown = 0;
};

// The program's windows, created as at start-up (the main window's creation handler
// loads the data files of AppPath) and destroyed at the end of the scope.
class RunningProgram {
public:
    RunningProgram() { CreateProgramWindows(); }
    ~RunningProgram() { DestroyProgramWindows(); }
    TfrmMain* Main() const { return frmMain; }
    // Closes the main window as the user would; true when it closed.
    bool Close() const { return frmMain->close(); }
};
