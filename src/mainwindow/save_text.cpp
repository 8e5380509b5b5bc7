// Saving the text to its file: "&Save Text", "Save &As..." and the question before a
// close would leave an opened file's changes unsaved.
#include "common/app_path.h"
#include "common/files.h"
#include "data/config.h"
#include "data/config_names.h"
#include "mainwindow/main_window.h"
#include "widgets/file_dialog.h"
#include "widgets/message_box.h"
#include "widgets/text_box.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <array>
#include <stdexcept>

namespace {

// The encodings "Save &As..." offers, one name filter each.
struct EncodingChoice {
    const char* filter;
    TextEncoding encoding;
};
constexpr std::array<EncodingChoice, 3> kEncodingChoices{{
    {"Text, Windows-1252 (*.txt)", TextEncoding::Windows1252},
    {"Text, UTF-8 (*.txt)", TextEncoding::Utf8},
    {"Text, UTF-8 with byte-order mark (*.txt)", TextEncoding::Utf8WithBom},
}};

QString FilterOf(TextEncoding encoding) {
    for (const EncodingChoice& c : kEncodingChoices)
        if (c.encoding == encoding) return QString::fromLatin1(c.filter);
    return QString::fromLatin1(kEncodingChoices[0].filter);
}

TextEncoding EncodingOf(const QString& filter) {
    for (const EncodingChoice& c : kEncodingChoices)
        if (filter == QLatin1String(c.filter)) return c.encoding;
    return TextEncoding::Windows1252;
}

// A file's name for a question, from its path in the file system's encoding.
QString DisplayName(const std::string& path) {
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
}

// The full path, for a question that may end in writing the file.
QString FullName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

void TfrmMain::btnSaveTextClick() { SaveText(); }

bool TfrmMain::SaveText() {
    if (textFileUnmappable_ > 0) {
        // Saving there would write "?" for good where the file has other characters.
        const QString name = DisplayName(textFileName_);
        const QString lost = textFileUnmappable_ == 1
                                 ? QStringLiteral("1 character")
                                 : QStringLiteral("%1 characters").arg(textFileUnmappable_);
        const auto answer = AskQuestion(
            this,
            QStringLiteral("%1 has %2 that Windows-1252 cannot hold; the text shows them as "
                           "\"?\". Saving over %1 replaces them by \"?\" for good.\n\n"
                           "Save the text under another name instead?")
                .arg(name, lost),
            QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Yes,
            {{QMessageBox::Yes, QStringLiteral("Save &As...")},
             {QMessageBox::Save, QStringLiteral("&Overwrite")}});
        if (answer == QMessageBox::Yes) return SaveTextAs();
        if (answer != QMessageBox::Save) return false;
    }
    const std::string path =
        textFileName_.empty() ? DataFilePath(kDefaultTextFileName) : textFileName_;
    if (!textFileName_.empty() && !(StampOf(path) == textFileStamp_)) {
        const ChangedFileAnswer answer = AskAboutChangedFile(path);
        if (answer == ChangedFileAnswer::SaveAs) return SaveTextAs();
        if (answer == ChangedFileAnswer::Cancel) return false;
    }
    if (textFileName_.empty()) TryKeepRunBackup(path); // the text it held before this run
    textFileStamp_ =
        WriteTextFile(path, memMainTextBox->Text(), textFileEncoding_, textFileLineEnd_);
    if (textFileName_.empty()) defaultTextUnread_ = false; // replaced at the user's word
    textFileUnmappable_ = 0;
    memMainTextBox->document()->setModified(false);
    return true;
}

void TfrmMain::mnuSaveAsClick() { SaveTextAs(); }

bool TfrmMain::SaveTextAs() {
    if (!SaveDialog1) {
        SaveDialog1 = new QFileDialog(this, QStringLiteral("Save text as"));
        SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
        SaveDialog1->setOption(QFileDialog::DontUseNativeDialog); // as the open dialog
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setFileMode(QFileDialog::AnyFile);
        SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
        QStringList filters;
        for (const EncodingChoice& c : kEncodingChoices) filters << QString::fromLatin1(c.filter);
        SaveDialog1->setNameFilters(filters);
    }
    // The text's own encoding is offered first: Windows-1252 unless it came from UTF-8.
    SaveDialog1->selectNameFilter(FilterOf(textFileEncoding_));
    if (!textFileName_.empty())
        SaveDialog1->selectFile(QFile::decodeName(QByteArray::fromStdString(textFileName_)));
    const std::optional<std::string> path = ChooseFile(SaveDialog1);
    if (!path) return false;
    const TextEncoding encoding = EncodingOf(SaveDialog1->selectedNameFilter());
    const std::string settingsPath = *path + std::string(kTextConfigSuffix);
    const bool otherSettings = settingsPath != FileConfig->FileName();
    // A settings file there holds another text's fixed and default translations: they
    // are replaced only at the user's word.
    bool keepTheirs = false;
    if (otherSettings && FileExists(settingsPath)) {
        const auto answer = AskQuestion(
            this,
            QStringLiteral("%1 already has a settings file, %2, with fixed and default "
                           "translations of its own.\n\nReplace them with the settings of "
                           "this text, or keep them for the saved text?")
                .arg(DisplayName(*path), DisplayName(settingsPath)),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No,
            {{QMessageBox::Yes, QStringLiteral("&Replace")},
             {QMessageBox::No, QStringLiteral("&Keep")}});
        if (answer != QMessageBox::Yes && answer != QMessageBox::No) return false;
        keepTheirs = answer == QMessageBox::No;
    }

    const FileStamp written =
        WriteTextFile(*path, memMainTextBox->Text(), encoding, textFileLineEnd_);
    // The new file takes the current settings with it, in a settings file of its own.
    if (otherSettings) {
        try {
            if (!keepTheirs) WriteFileAtomic(settingsPath, FileConfig->ToBytes());
            FileConfig = std::make_unique<IniFile>(settingsPath);
        } catch (const FileError& e) {
            throw std::runtime_error("The text was saved, but its settings file could not be "
                                     "created, so the program goes on with the previous file.\n" +
                                     std::string(e.what()));
        }
    }
    textFileName_ = *path;
    textFileStamp_ = written;
    textFileEncoding_ = encoding;
    textFileUnmappable_ = 0;
    memMainTextBox->document()->setModified(false);
    TextFileOpened(*path);
    return true;
}

bool TfrmMain::AskBeforeClosingOpenedText() {
    // The default text needs no question: the close writes it to the default text file.
    if (textFileName_.empty() || !memMainTextBox->document()->isModified()) return true;
    return AskToSaveChanges(QStringLiteral("Save changes to %1?").arg(FullName(textFileName_)));
}

TfrmMain::ChangedFileAnswer TfrmMain::AskAboutChangedFile(const std::string& path) {
    const auto answer = AskQuestion(
        this,
        QStringLiteral("%1\n\nwas changed by another program since it was opened or last saved "
                       "here. Saving over it replaces those changes with this text.\n\n"
                       "Save the text under another name instead?")
            .arg(FullName(path)),
        QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Yes,
        {{QMessageBox::Yes, QStringLiteral("Save &As...")},
         {QMessageBox::Save, QStringLiteral("&Overwrite")}});
    if (answer == QMessageBox::Yes) return ChangedFileAnswer::SaveAs;
    if (answer == QMessageBox::Save) return ChangedFileAnswer::Overwrite;
    return ChangedFileAnswer::Cancel;
}

bool TfrmMain::AskToSaveChanges(const QString& question) {
    const auto answer =
        AskQuestion(this, question, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    QMessageBox::Save);
    if (answer == QMessageBox::Discard) return true;
    // A save that fails or is cancelled ends the command: nothing is thrown away.
    return answer == QMessageBox::Save && SaveText();
}
