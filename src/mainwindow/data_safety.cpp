// The main window's part in keeping the user's data safe: the close without questions,
// the recovery copy of the text, files changed by other programs, and data files that
// start-up finds read-only or left over from interrupted saves.
#include "common/app_path.h"
#include "common/files.h"
#include "data/config.h"
#include "data/config_names.h"
#include "data/vocab.h"
#include "data/vocab_backup.h"
#include "data/vocab_file_guard.h"
#include "mainwindow/main_window.h"
#include "safety/data_file_watcher.h"
#include "safety/text_recovery.h"
#include "widgets/error_report.h"
#include "widgets/message_box.h"
#include "widgets/text_box.h"
#include "widgets/vocab_events.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QStatusBar>
#include <QTextDocument>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

std::vector<std::string> DataFiles() {
    return {DataFilePath(kVocabFileName), DataFilePath(kDefaultTextFileName),
            DataFilePath(kDefaultTextFileName) + std::string(kTextConfigSuffix),
            DataFilePath(kAppConfigFileName)};
}

// Whether a file of the data folder is one a save of this program replaces.
bool SavedHere(std::string_view name) {
    for (std::string_view ours : {kVocabFileName, kDefaultTextFileName, kAppConfigFileName})
        if (name == ours || name == std::string(ours) + std::string(kRunBackupSuffix)) return true;
    return name == std::string(kDefaultTextFileName) + std::string(kTextConfigSuffix) ||
           name.ends_with(kRecoverySuffix);
}

} // namespace

void TfrmMain::RemoveLeftovers() {
    RemoveStaleTempFilesIn(AppPath(), SavedHere);
    RemoveStaleBackupTempFiles(DataFilePath(kVocabFileName));
}

void TfrmMain::NameReadOnlyDataFiles() {
    for (const std::string& path : DataFiles()) {
        const QString name = QString::fromStdString(path);
        bool named = false;
        for (const QString& problem : startupProblems_)
            named = named || problem.contains(u'"' + name + u'"');
        if (named || !FileExists(path)) continue; // what else stands there is named by its read
        if (const std::string why = WhyNotReplaceable(path); !why.empty())
            startupProblems_ << ErrorText(FileError(path, "write", why));
    }
}

void TfrmMain::StartDataSafety() {
    NameReadOnlyDataFiles();
    recovery_ = new TextRecovery(
        memMainTextBox, [this] { return CurrentRecoveryOrigin(); }, this);
    dataWatcher_ = new DataFileWatcher([this](const QString& text) { ShowNotice(text); }, this);
    // Told on the saving thread, which may be the background saver's: handled on the
    // window's own thread.
    SetVocabFileListener([this](VocabFileEvent event, const std::string& detail) {
        QMetaObject::invokeMethod(
            this, [this, event, detail] { VocabFileToldOf(event, QString::fromStdString(detail)); },
            Qt::QueuedConnection);
    });
}

void TfrmMain::VocabFileToldOf(VocabFileEvent event, const QString& detail) {
    switch (event) {
    case VocabFileEvent::Merged:
        VocabChanged();
        ShowNotice(QStringLiteral("The vocabulary file was changed by another program: "
                                  "its entries and this session's changes are merged."));
        break;
    case VocabFileEvent::Damaged:
        VocabChanged();
        ShowNotice(QStringLiteral("The vocabulary file looked damaged: this session's "
                                  "entries are kept."));
        // One message at a time: a program that keeps damaging the file while the first
        // is open gets the status bar's line only.
        if (!damageMessageOpen_) {
            damageMessageOpen_ = true;
            ShowMessage(this, detail);
            damageMessageOpen_ = false;
        }
        break;
    case VocabFileEvent::BackupFailed:
        ShowNotice(QStringLiteral("No backup of the vocabulary could be kept: ") + detail);
        break;
    case VocabFileEvent::ChangedOutside:
        // A save found the file changed by another program: merged, and saved again.
        if (closing_) return; // the close merges and writes by itself
        try {
            // A write that found the file changed wrote nothing; one that was merged
            // since needs writing again only when the file lacks something of this run.
            if (!MergeVocabFileIfChangedOutside() || VocabFileBehind()) SaveVocab();
        } catch (const std::exception& e) {
            ShowNotice(ErrorText(e));
        }
        break;
    }
}

void TfrmMain::ShowNotice(const QString& text) { StatusBar1->showMessage(text, 15000); }

RecoveryCopy TfrmMain::CurrentRecoveryOrigin() const {
    RecoveryCopy where;
    where.origin = textFileName_.empty() ? DataFilePath(kDefaultTextFileName) : textFileName_;
    where.encoding = textFileEncoding_;
    return where;
}

int TfrmMain::CloseWithoutQuestions() {
    bool saved = true;
    try {
        FormClose();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what()); // no one may be there to read a message box
        saved = false;
    }
    if (!KeepUnsavedTextForRecovery()) saved = false;
    hide();
    return saved ? 0 : 1;
}

bool TfrmMain::KeepUnsavedTextForRecovery() {
    const std::string text = memMainTextBox->Text();
    bool safe = textFileName_.empty() || !memMainTextBox->document()->isModified();
    try {
        safe = safe && ReadWholeFile(DataFilePath(kDefaultTextFileName)) == text;
    } catch (const FileError&) {
        safe = false;
    }
    try {
        if (safe)
            recovery_->Remove();
        else
            recovery_->WriteNow();
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

void TfrmMain::OfferRecoveryCopies() {
    for (const std::string& path : FindRecoveryCopies(AppPath())) {
        std::optional<RecoveryCopy> copy;
        try {
            copy = ParseRecoveryCopy(ReadWholeFile(path));
        } catch (const FileError& e) {
            ShowErrorReport(this, ErrorText(e));
            continue;
        }
        // Not a recovery copy of this program, or one that names another file than its
        // name was made from, or a file of the program's own: left alone.
        if (!copy || !WhyRecoveryCopyRefused(path, *copy, AppPath()).empty()) continue;
        const QString file = QString::fromStdString(
            copy->origin.empty() ? DataFilePath(kDefaultTextFileName) : copy->origin);
        const QString when = QLocale().toString(
            QFileInfo(QString::fromStdString(path)).lastModified(), QLocale::ShortFormat);
        const QString question =
            QStringLiteral("The program ended without saving changes to the text of\n%1.\n\n"
                           "A recovery copy from %2 holds them. Restore them?")
                .arg(file, when);
        const auto answer =
            AskQuestion(this, question, QMessageBox::Yes | QMessageBox::Discard, QMessageBox::Yes,
                        {{QMessageBox::Yes, QStringLiteral("&Restore")},
                         {QMessageBox::Discard, QStringLiteral("&Discard")}});
        if (answer == QMessageBox::Yes) {
            RestoreRecoveryCopy(*copy);
            recovery_->Adopt(path);
            break; // one text at a time; other copies wait for the next start
        }
        if (answer == QMessageBox::Discard) ::unlink(path.c_str());
        // Closed without an answer: the copy stays for the next start.
    }
    recovery_->Start();
}

void TfrmMain::RestoreRecoveryCopy(const RecoveryCopy& copy) {
    if (copy.origin.empty() || copy.origin == DataFilePath(kDefaultTextFileName)) {
        memMainTextBox->SetText(copy.text); // one undo step back to the saved text
        return;
    }
    // Back to the file the changes belong to, so "Save Text" writes them there.
    memMainTextBox->ResetText(copy.text);
    memMainTextBox->document()->setModified(true);
    textFileName_ = copy.origin;
    textFileStamp_ = StampOf(copy.origin);
    textFileEncoding_ = copy.encoding;
    // The settings file is read when it exists, and made only when a setting is written
    // there: restoring creates no file beside the text.
    const std::string settings = copy.origin + std::string(kTextConfigSuffix);
    try {
        FileConfig = PathExists(settings)
                         ? std::make_unique<IniFile>(settings)
                         : std::make_unique<IniFile>(settings, IniFile::NotOpened{});
    } catch (const FileError& e) {
        ShowErrorReport(this, ErrorText(e));
    }
    dataWatcher_->Refresh();
    ShowFileStatus(); // the text is that file's again
}
