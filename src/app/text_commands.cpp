// Commands on the whole text and on the application: open, save, double spaces, word
// groups, clearing the marks, exit, and opening the inflection generator.
#include "data/config_names.h"
#include "app/busy_cursor.h"
#include "app/file_dialog.h"
#include "app/input_box.h"
#include "app/memo_box.h"
#include "app/message_box.h"
#include "app/text_rules.h"
#include "app/umainform.h"
#include "common/app_path.h"
#include "common/files.h"
#include "data/config.h"
#include "data/text_file.h"
#include "flexion/unit3.h"

#include <QApplication>
#include <QLabel>

namespace {

// A command that leaves the text as it was adds no undo step and no unsaved change.
void ReplaceText(TMemoBox* box, const std::string& before, const std::string& after) {
    if (after != before) box->SetText(after);
}

QString UnmappableNotice(std::size_t count) {
    const QString what = count == 1
                             ? QStringLiteral("1 character of the file has")
                             : QStringLiteral("%1 characters of the file have").arg(count);
    return what + QStringLiteral(" no place in the Windows-1252 character set and now show as "
                                 "\"?\". Saving the text writes them as \"?\".");
}

} // namespace

void TfrmMain::ToolButton1Click() {
    if (memMainTextBox->document()->isModified()) {
        const auto answer = AskQuestion(
            this,
            QStringLiteral("The text has changes that are not saved. Save them before opening "
                           "another file?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        if (answer == QMessageBox::Save)
            btnSaveTextClick(); // a failed save ends the command: nothing is thrown away
        else if (answer != QMessageBox::Discard)
            return;
    }
    const std::optional<std::string> path = ChooseFile(OpenDialog1);
    if (!path) return;

    DecodedText file;
    std::exception_ptr configError;
    {
        HiddenTextBox hidden(memMainTextBox);
        file = ReadTextFile(*path); // a file that cannot be read changes nothing
        memMainTextBox->ResetText(WithoutFinalLineEnd(file.text));
        textFileName_ = *path;
        textFileEncoding_ = file.encoding;
        try {
            FileConfig = std::make_unique<IniFile>(*path + std::string(kTextConfigSuffix));
        } catch (const FileError&) {
            // The text stays opened and the previous configuration file stays in use.
            configError = std::current_exception();
        }
    }
    if (file.unmappable > 0) ShowMessage(this, UnmappableNotice(file.unmappable));
    if (configError) std::rethrow_exception(configError);
}

void TfrmMain::btnSaveTextClick() {
    const std::string path =
        textFileName_.empty() ? DataFilePath(kDefaultTextFileName) : textFileName_;
    WriteTextFile(path, memMainTextBox->Text(), textFileEncoding_);
    if (textFileName_.empty()) defaultTextUnread_ = false; // replaced at the user's word
    memMainTextBox->document()->setModified(false);
}

void TfrmMain::ToolButton2Click() {
    const std::string text = memMainTextBox->Text();
    ReplaceText(memMainTextBox, text, ClearDoubleSpaces(text));
}

void TfrmMain::ToolButton6Click() {
    BusyCursor busy; // on while the input box is open
    const int caret = memMainTextBox->SelStart();
    {
        HiddenTextBox hidden(memMainTextBox);
        QApplication::processEvents(); // repaint without the text box first
        const InputBoxResult phrase = InputBox(this, STR_GROUP, STR_PLEASE_ENTER_A_GROUP,
                                               memMainTextBox->SelText());
        // Cancel means no change, even though the box hands back the selected phrase.
        if (phrase.accepted && !phrase.text.empty()) {
            const std::string text = memMainTextBox->Text();
            ReplaceText(memMainTextBox, text, JoinWordGroup(text, phrase.text));
        }
    }
    memMainTextBox->setFocus();
    // The end first, then the caret: the text box scrolls so the caret is in view.
    memMainTextBox->SetSelStart(memMainTextBox->TextLength());
    memMainTextBox->SetSelStart(caret); // grouping keeps the length, so this is the same place
}

void TfrmMain::btnClearTextClick() {
    const std::string text = memMainTextBox->Text();
    ReplaceText(memMainTextBox, text, ClearText(text));
}

void TfrmMain::mnuExitClick() { close(); }

// Opening the "&File" menu does nothing beyond showing its items.
void TfrmMain::mnuFileClick() {}

// "Persistent translations" has no command.
void TfrmMain::MenuItem4Click() {}

void TfrmMain::mnuInflectionsClick() {
    frmFlexion->Label1->setText(lblWord->text());
    frmFlexion->exec();
}
