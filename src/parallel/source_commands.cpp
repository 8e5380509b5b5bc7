// The main window's part of the source beside the text: View > "&Source beside the
// text" and its setting in "appconfig.ini", the exports of the text with its source,
// and the source kept when a pass starts.
#include "common/app_path.h"
#include "common/files.h"
#include "common/text.h"
#include "data/config.h"
#include "data/config_names.h"
#include "data/ini_file.h"
#include "data/vocab.h"
#include "mainwindow/main_window.h"
#include "parallel/interlinear_pdf.h"
#include "parallel/parallel_export_rules.h"
#include "parallel/source_keeper.h"
#include "parallel/source_pane.h"
#include "vocabulary/export_file_dialog.h"
#include "widgets/answering_wait.h"
#include "widgets/busy_cursor.h"
#include "widgets/error_report.h"
#include "widgets/file_dialog.h"
#include "widgets/text_box.h"
#include "widgets/win1252.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString FileNameOf(const std::string& path) {
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).fileName();
}

// Where a word's gloss comes from when the text holds none: the text's settings file
// and the vocabulary, as they are when the export starts. The export runs on a worker
// thread while the window answers, so it reads copies of its own.
class GlossSnapshot {
public:
    GlossSnapshot()
        : settings_(IniFile::FromBytes(FileConfig ? FileConfig->ToBytes() : std::string())),
          vocabulary_(Vocab.Lookups()) {}
    GlossSources Sources() const {
        return {
            [this](std::string_view word) {
                return settings_.ReadString(kAlwaysTranslateSection, word, "");
            },
            [this](std::string_view lowerWord) {
                return settings_.ReadString(kDefaultsSection, lowerWord, "");
            },
            [this](const std::string& lowerWord) { return vocabulary_.TranslationsOf(lowerWord); }};
    }

private:
    IniFile settings_;
    VocabList vocabulary_;
};

// The name files made from the text start with: the text file's, without its suffix.
QString BaseNameOf(const std::string& textFile) {
    const std::string name = textFile.empty() ? std::string(kDefaultTextFileName) : textFile;
    return QFileInfo(QFile::decodeName(QByteArray::fromStdString(name))).completeBaseName();
}

// The name a page made from the text is titled with: the text's file, else the file its
// source was read from, else the default text's.
std::string TitleName(const std::string& textFile, const SourceKeeper::Source* source) {
    if (!textFile.empty()) return fromQt(FileNameOf(textFile));
    if (source && !source->origin.empty()) return fromQt(FileNameOf(source->origin));
    return std::string(kDefaultTextFileName);
}

QString NoSourceNote(const SourceKeeper::Source* source) {
    return source ? QString()
                  : QStringLiteral(" The text has no source yet, so it stands for its own.");
}

} // namespace

void TfrmMain::BuildSourceMenus() {
    auto action = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    // After "Export &glossary of this text...", above the separator before "E&xit".
    mnuExportInterlinear =
        action("mnuExportInterlinear", QStringLiteral("Export i&nterlinear text..."));
    mnuExportTwoColumn = action("mnuExportTwoColumn", QStringLiteral("Export &two-column text..."));
    mnuFile->insertActions(MenuItem2, {mnuExportInterlinear, mnuExportTwoColumn});

    mnuView = new QMenu(QStringLiteral("&View"), MainMenu1);
    mnuView->setObjectName(QStringLiteral("mnuView"));
    MainMenu1->insertMenu(MenuItem3->menuAction(), mnuView);
    mnuSourceBeside = action("mnuSourceBeside", QStringLiteral("&Source beside the text"));
    mnuSourceBeside->setCheckable(true);
    mnuView->addAction(mnuSourceBeside);
}

void TfrmMain::SetUpSourcePane() {
    sourceKeeper_ = std::make_shared<SourceKeeper>(DataFilePath(kDefaultTextFileName) +
                                                   std::string(kSourceCopySuffix));
    // The header goes above the pane and the text box, the pane to the left of the text
    // box; both stay hidden, and take no room, while the pane is off.
    auto* area = new QWidget(Panel1);
    area->setObjectName(QStringLiteral("SourceArea"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    lblSource = new QLabel(area);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblSource->setTextFormat(Qt::PlainText);
    lblSource->setWordWrap(true);
    lblSource->hide();
    delete Panel1->layout()->replaceWidget(memMainTextBox, area);
    SourcePane1 = new SourcePane(
        memMainTextBox,
        [this](std::string_view text) {
            PaneSource found;
            const SourceKeeper::Source* source = sourceKeeper_->For(textFileName_, text);
            found.note = toQt(sourceKeeper_->Problem());
            if (source) {
                found.text = &source->text;
                found.origin = source->origin.empty()
                                   ? QStringLiteral("the text as it stood before its first pass")
                                   : FileNameOf(source->origin);
            } else if (textFileName_.empty()) {
                found.note = QStringLiteral("No source yet: the text's source is kept when a pass "
                                            "starts on it.");
            }
            return found;
        },
        area);
    SourcePane1->setObjectName(QStringLiteral("SourcePane1"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(SourcePane1, 1);
    row->addWidget(memMainTextBox, 1);
    column->addWidget(lblSource);
    column->addLayout(row, 1);

    const auto on = GuardedConnector(this);
    on(SourcePane1, &SourcePane::statusChanged, [this](const QString& status, bool warning) {
        lblSource->setText(status);
        lblSource->setStyleSheet(warning ? QStringLiteral("color: #a00000;") : QString());
    });
    on(mnuSourceBeside, &QAction::toggled, [this] { mnuSourceBesideClick(); });
    on(mnuExportInterlinear, &QAction::triggered, [this] { mnuExportInterlinearClick(); });
    on(mnuExportTwoColumn, &QAction::triggered, [this] { mnuExportTwoColumnClick(); });

    const std::string stored =
        LCase(Trim(AppConfig->ReadString(kSourcePaneSection, kSourcePaneShownKey, "off")));
    sourcePaneStored_ = stored == "on";
    // Once the window is painted: pairing the lines of a long text takes a moment.
    if (sourcePaneStored_)
        QTimer::singleShot(0, this, [this] { mnuSourceBeside->setChecked(true); });
}

void TfrmMain::SaveSourceSettings() {
    const bool shown = mnuSourceBeside->isChecked();
    if (shown == sourcePaneStored_) return;
    AppConfig->WriteString(kSourcePaneSection, kSourcePaneShownKey, shown ? "on" : "off");
    sourcePaneStored_ = shown;
}

void TfrmMain::mnuSourceBesideClick() {
    const bool shown = mnuSourceBeside->isChecked();
    lblSource->setVisible(shown);
    SourcePane1->SetShown(shown);
}

void TfrmMain::KeepSourceBeforePass(const std::string& text) {
    if (sourceKeeper_->BeforePass(textFileName_, text)) SourcePane1->SourceChanged();
}

void TfrmMain::mnuExportInterlinearClick() {
    QFileDialog dialog(this, QStringLiteral("Export Interlinear Text"));
    dialog.setObjectName(QStringLiteral("InterlinearDialog"));
    StartBesideText(dialog, textFileName_);
    PrepareSaveDialog(
        dialog,
        {QStringLiteral("Web page for printing (*.html)"), QStringLiteral("PDF document (*.pdf)")},
        {QStringLiteral("html"), QStringLiteral("pdf")}, 0,
        BaseNameOf(textFileName_) + QStringLiteral("-interlinear"));
    const std::optional<std::string> path = ChooseFile(&dialog);
    if (!path) return;

    BusyCursor busy;
    const std::shared_ptr<const std::string> kept = memMainTextBox->TextForCommand();
    const std::string& text = *kept;
    const SourceKeeper::Source* source = sourceKeeper_->For(textFileName_, text);
    // A copy: the worker reads it while the window answers.
    const std::string sourceText = source ? source->text : std::string();
    const std::string_view from = source ? std::string_view(sourceText) : text;
    const std::string title = "Interlinear text of " + TitleName(textFileName_, source);
    const bool pdf =
        QFileInfo(QFile::decodeName(path->c_str())).suffix().toLower() == QLatin1String("pdf");
    const GlossSnapshot glosses;
    RunWhileAnswering([&] {
        AtomicFileWriter file(*path);
        const PageOutput write = [&file](std::string_view piece) { file.Write(piece); };
        if (pdf)
            WriteInterlinearPdf(from, text, glosses.Sources(), title, write);
        else
            WriteInterlinearHtml(from, text, glosses.Sources(), title, write);
        file.Commit();
    });
    StatusBar1->showMessage(QStringLiteral("Exported the interlinear text to %1.%2")
                                .arg(FileNameOf(*path), NoSourceNote(source)),
                            10000);
}

void TfrmMain::mnuExportTwoColumnClick() {
    QFileDialog dialog(this, QStringLiteral("Export Two-Column Text"));
    dialog.setObjectName(QStringLiteral("TwoColumnDialog"));
    StartBesideText(dialog, textFileName_);
    PrepareSaveDialog(
        dialog,
        {QStringLiteral("Tab-separated (*.tsv)"), QStringLiteral("Web page for printing (*.html)")},
        {QStringLiteral("tsv"), QStringLiteral("html")}, 0,
        BaseNameOf(textFileName_) + QStringLiteral("-two-column"));
    const std::optional<std::string> path = ChooseFile(&dialog);
    if (!path) return;

    BusyCursor busy;
    const std::shared_ptr<const std::string> kept = memMainTextBox->TextForCommand();
    const std::string& text = *kept;
    const SourceKeeper::Source* source = sourceKeeper_->For(textFileName_, text);
    // A copy: the worker reads it while the window answers.
    const std::string sourceText = source ? source->text : std::string();
    const std::string_view from = source ? std::string_view(sourceText) : text;
    const QString suffix = QFileInfo(QFile::decodeName(path->c_str())).suffix().toLower();
    const bool html = suffix == QLatin1String("html") || suffix == QLatin1String("htm");
    const std::string title = TitleName(textFileName_, source) + ": source and translation";
    RunWhileAnswering([&] {
        AtomicFileWriter file(*path);
        const PageOutput write = [&file](std::string_view piece) { file.Write(piece); };
        if (html)
            WriteTwoColumnHtml(from, text, title, write);
        else
            WriteTwoColumnTsv(from, text, write);
        file.Commit();
    });
    StatusBar1->showMessage(QStringLiteral("Exported the text and its source to %1.%2")
                                .arg(FileNameOf(*path), NoSourceNote(source)),
                            10000);
}
