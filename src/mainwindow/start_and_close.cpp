// The main window's creation handler, the localized strings and the close.
#include "common/app_path.h"
#include "common/files.h"
#include "data/config.h"
#include "data/config_names.h"
#include "data/text_file.h"
#include "data/vocab.h"
#include "mainwindow/main_window.h"
#include "widgets/error_report.h"
#include "widgets/text_box.h"
#include "widgets/vocab_events.h"
#include "widgets/win1252.h"

#include <QToolButton>
#include <stdexcept>

namespace {

// Opens an INI file; one that cannot be opened is noted and replaced by an object
// that holds nothing, so the program starts with what it could load.
std::unique_ptr<IniFile> OpenConfig(const std::string& path, QStringList& problems) {
    try {
        return std::make_unique<IniFile>(path);
    } catch (const FileError& e) {
        problems << ErrorText(e);
        return std::make_unique<IniFile>(path, IniFile::NotOpened{});
    }
}

} // namespace

void TfrmMain::FormCreate() {
    startupProblems_.clear();
    RemoveLeftovers();
    StartLoadingVocabulary();

    const std::string textFile = DataFilePath(kDefaultTextFileName);
    defaultTextUnread_ = false;
    if (PathExists(textFile)) { // a folder or FIFO in its place is refused by the read
        try {
            memMainTextBox->ResetText(WithoutFinalLineEnd(ReadTextBoxFile(textFile)));
        } catch (const FileError& e) {
            startupProblems_ << ErrorText(e);
            defaultTextUnread_ = true;
        }
    }

    FileConfig = OpenConfig(DataFilePath(kDefaultTextFileName) + std::string(kTextConfigSuffix),
                            startupProblems_);
    AppConfig = OpenConfig(DataFilePath(kAppConfigFileName), startupProblems_);
    Language = AppConfig->ReadString(kSettingsSection, kLanguageKey, kDefaultLanguage);
    Loadstrings(Language);
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
    StartDataSafety();
}

void TfrmMain::Loadstrings(const std::string&) {
    STR_NEW_TRANSLATION = AppConfig->ReadString(Language, kNewTranslationKey, "New Translation");
    STR_PLEASE_ENTER_A_NEW_TRANSLATION = AppConfig->ReadString(Language, kEnterNewTranslationKey,
                                                               STR_PLEASE_ENTER_A_NEW_TRANSLATION);
    btnOpenFile->setText(
        toQt(AppConfig->ReadString(Language, kOpenFileKey, fromQt(btnOpenFile->text()))));
    // The word-group input box reads its texts like the other strings; nothing writes them.
    STR_GROUP = AppConfig->ReadString(Language, kGroupKey, "Define Group");
    STR_PLEASE_ENTER_A_GROUP =
        AppConfig->ReadString(Language, kEnterGroupKey, "Phrase to join into one word group:");
    setWindowTitle(QString::fromLatin1(kApplicationTitle));
}

void TfrmMain::FormClose() {
    // A step that fails does not keep the others from saving: closing anyway then loses
    // only what could not be saved. The errors are reported together.
    std::string errors;
    const auto step = [&errors](const auto& save) {
        try {
            save();
        } catch (const std::exception& e) {
            errors += (errors.empty() ? "" : "\n") + std::string(e.what());
        }
    };
    step([] { SaveVocabNow(); });
    step([this] {
        const std::string textFile = DataFilePath(kDefaultTextFileName);
        if (defaultTextUnread_ && PathExists(textFile))
            throw FileError(textFile, "write",
                            "it could not be read when the program started, so it is not "
                            "overwritten (that would lose its text)");
        TryKeepRunBackup(textFile); // the text it held before this run's first save
        WriteFileAtomic(textFile, memMainTextBox->Text());
    });
    step([] {
        AppConfig->WriteString(kSettingsSection, kLanguageKey, Language);
        AppConfig->WriteString(Language, kNewTranslationKey, STR_NEW_TRANSLATION);
    });
    // The additions' own settings come after the specified steps, and only when changed.
    step([this] { SaveReadingAidSettings(); });
    step([this] { SaveDesktopSettings(); });
    step([this] { SaveDictionarySettings(); });
    step([this] { SaveSourceSettings(); });
    if (!errors.empty()) throw std::runtime_error(errors);
}

void TfrmMain::ReportStartupProblems() {
    if (VocabularyLoading()) { // one report, with the vocabulary's problem if any
        ReportStartupProblemsWhenLoaded();
        return;
    }
    if (StartupProblems().isEmpty()) return;
    ShowErrorReport(this, QStringLiteral("Some files could not be opened, or will not be "
                                         "replaced by a save; the program works without "
                                         "them:\n\n") +
                              StartupProblems().join(QLatin1Char('\n')));
}
