// Commands on the whole text and on the application: open, save, double spaces, word
// groups, clearing the marks, exit.
#include "common/app_path.h"
#include "common/files.h"
#include "data/config.h"
#include "data/config_names.h"
#include "data/text_file.h"
#include "mainwindow/main_window.h"
#include "mainwindow/text_rules.h"
#include "safety/data_file_watcher.h"
#include "widgets/answering_wait.h"
#include "widgets/busy_cursor.h"
#include "widgets/file_dialog.h"
#include "widgets/input_box.h"
#include "widgets/message_box.h"
#include "widgets/text_box.h"

#include <QApplication>
#include <QLabel>
#include <stdexcept>

namespace {

QString UnmappableNotice(std::size_t count) {
    const QString what = count == 1 ? QStringLiteral("1 character of the file has")
                                    : QStringLiteral("%1 characters of the file have").arg(count);
    return what + QStringLiteral(" no place in the Windows-1252 character set and now show as "
                                 "\"?\". Saving the text writes them as \"?\".");
}

} // namespace

void TfrmMain::ToolButton1Click() {
    if (!AskBeforeDroppingChanges()) return;
    const std::optional<std::string> path = ChooseFile(OpenDialog1);
    if (!path) return;
    OpenTextFile(*path);
}

bool TfrmMain::AskBeforeDroppingChanges() {
    if (!memMainTextBox->document()->isModified()) return true;
    return AskToSaveChanges(QStringLiteral("The text has changes that are not saved. Save them "
                                           "before opening another file?"));
}

void TfrmMain::OpenTextFile(const std::string& path) {
    RemoveStaleTempFiles({path, path + std::string(kTextConfigSuffix)});
    DecodedText file;
    const FileStamp stamp = StampOf(path); // before the read: a later change is never missed
    {
        HiddenTextBox hidden(memMainTextBox);
        // A file that cannot be read changes nothing.
        RunWhileAnswering([&file, &path] { file = ReadTextFile(path); });
        // Nor does a settings file that can be neither read nor created: the text is
        // not opened at all, so its settings never go to another text's file.
        std::unique_ptr<IniFile> settings;
        try {
            settings = std::make_unique<IniFile>(path + std::string(kTextConfigSuffix));
        } catch (const FileError& e) {
            throw std::runtime_error("The file was not opened, because its settings file cannot "
                                     "be used.\n" +
                                     std::string(e.what()));
        }
        memMainTextBox->ResetText(WithoutFinalLineEnd(file.text));
        textFileName_ = path;
        textFileStamp_ = stamp;
        textFileEncoding_ = file.encoding;
        textFileLineEnd_ = file.lineEnd;
        textFileUnmappable_ = file.unmappable;
        FileConfig = std::move(settings);
    }
    dataWatcher_->Refresh();
    TextFileOpened(path);
    ShowTextStatisticsSummary();
    if (file.unmappable > 0) ShowMessage(this, UnmappableNotice(file.unmappable));
}

void TfrmMain::ToolButton2Click() {
    memMainTextBox->ChangeWholeText(
        [](const std::string& text) { return ClearDoubleSpaces(text); });
}

void TfrmMain::ToolButton6Click() {
    BusyCursor busy; // on while the input box is open
    const int caret = memMainTextBox->SelStart();
    {
        HiddenTextBox hidden(memMainTextBox);
        QApplication::processEvents(); // repaint without the text box first
        const InputBoxResult phrase =
            InputBox(this, STR_GROUP, STR_PLEASE_ENTER_A_GROUP, memMainTextBox->SelText());
        // Cancel means no change, even though the box hands back the selected phrase.
        if (phrase.accepted && !phrase.text.empty())
            memMainTextBox->ChangeWholeText(
                [&phrase](const std::string& text) { return JoinWordGroup(text, phrase.text); });
    }
    memMainTextBox->setFocus();
    // The end first, then the caret: the text box scrolls so the caret is in view.
    memMainTextBox->SetSelStart(memMainTextBox->TextLength());
    memMainTextBox->SetSelStart(caret); // grouping keeps the length, so this is the same place
}

void TfrmMain::btnClearTextClick() {
    memMainTextBox->ChangeWholeText([](const std::string& text) { return ClearText(text); });
}

void TfrmMain::mnuExitClick() { close(); }

// Opening the "&File" menu does nothing beyond showing its items.
void TfrmMain::mnuFileClick() {}

// "Persistent translations" has no command.
void TfrmMain::MenuItem4Click() {}
