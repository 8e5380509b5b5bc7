// The main window's commands for the vocabulary as a whole: the vocabulary window,
// import, export, and the glossary of the text; and the panel following changes.
#include "common/files.h"
#include "data/config.h"
#include "data/config_names.h"
#include "data/vocab.h"
#include "desktop/window_place.h"
#include "mainwindow/main_window.h"
#include "vocabulary/exchange_dialogs.h"
#include "vocabulary/export_file_dialog.h"
#include "vocabulary/glossary.h"
#include "vocabulary/vocabulary_window.h"
#include "widgets/busy_cursor.h"
#include "widgets/error_report.h"
#include "widgets/file_dialog.h"
#include "widgets/list_box.h"
#include "widgets/message_box.h"
#include "widgets/text_box.h"
#include "widgets/vocab_events.h"
#include "widgets/win1252.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QStatusBar>

#include <algorithm>
#include <set>

namespace {

// Formats with the user's locale, so the digit grouping follows the system settings. For example,
// 12345 can show as "12,345" in an English locale. The value is cast to qulonglong because
// QLocale::toString takes that type, not std::size_t.
QString Count(std::size_t n) { return QLocale::system().toString(static_cast<qulonglong>(n)); }

// Decodes the byte path with QFile::decodeName and keeps only its last part, so status messages
// name the file and not its folder. For example, "docs/words.tsv" gives "words.tsv".
QString DisplayName(const std::string& path) {
    return QFileInfo(QFile::decodeName(path.c_str())).fileName();
}

} // namespace

// Needs mnuFile, MenuItem2 and MenuItem3 to exist already, since the new actions are placed
// relative to them. Each action is owned by the main window and gets an object name, so it can be
// found by that name later.
void TfrmMain::BuildVocabularyCommands() {
    auto action = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuImportVocabulary = action("mnuImportVocabulary", QStringLiteral("&Import vocabulary..."));
    mnuExportVocabulary = action("mnuExportVocabulary", QStringLiteral("Export &vocabulary..."));
    mnuExportGlossary =
        action("mnuExportGlossary", QStringLiteral("Export &glossary of this text..."));
    // Between "&Open File" and the separator above "E&xit", in a group of their own.
    mnuFile->insertActions(MenuItem2,
                           {mnuImportVocabulary, mnuExportVocabulary, mnuExportGlossary});
    // The three actions were inserted just before MenuItem2. This separator goes before the first
    // of them, which sets the group apart from the items above it.
    mnuFile->insertSeparator(mnuImportVocabulary);
    mnuVocabulary = action("mnuVocabulary", QStringLiteral("&Vocabulary..."));
    mnuVocabulary->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    MenuItem3->addAction(mnuVocabulary);

    const auto on = GuardedConnector(this);
    on(mnuImportVocabulary, &QAction::triggered, [this] { mnuImportVocabularyClick(); });
    on(mnuExportVocabulary, &QAction::triggered, [this] { mnuExportVocabularyClick(); });
    on(mnuExportGlossary, &QAction::triggered, [this] { mnuExportGlossaryClick(); });
    on(mnuVocabulary, &QAction::triggered, [this] { mnuVocabularyClick(); });
    // The panel follows every VocabEvents::changed signal, wherever it comes from, through
    // RefreshPickedTranslations.
    on(&VocabEvents::Instance(), &VocabEvents::changed, [this] { RefreshPickedTranslations(); });
}

// The window is created on the first call and kept in frmVocabulary; later calls only bring it
// back. The current pick is passed in only when WordIndex is not 0, and the wordPicked connection
// then delivers each later pick.
void TfrmMain::mnuVocabularyClick() {
    if (!frmVocabulary) {
        frmVocabulary = new VocabularyWindow(this);
        if (WordIndex != 0) frmVocabulary->SetPickedWord(toQt(PickedWord()));
        connect(this, &TfrmMain::wordPicked, frmVocabulary, &VocabularyWindow::SetPickedWord);
        OpenInsideScreen(frmVocabulary, this);
    }
    // All three calls are needed for a window that already exists: show for a closed one, raise
    // for one behind others, activateWindow to give it the keyboard.
    frmVocabulary->show();
    frmVocabulary->raise();
    frmVocabulary->activateWindow();
}

// Asks for the export options first, because the save dialog's first filter and default suffix
// depend on them: TsvUtf8 gives "*.tsv" and "tsv", any other format gives "*.csv" and "csv".
// Cancelling either step returns before anything is written.
void TfrmMain::mnuExportVocabularyClick() {
    const std::optional<ExportOptions> options = AskExportOptions(this);
    if (!options) return;
    QFileDialog dialog(this, QStringLiteral("Export Vocabulary"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    StartBesideText(dialog, textFileName_);
    const bool tsv = options->format == ExportFormat::TsvUtf8;
    PrepareSaveDialog(
        dialog,
        {tsv ? QStringLiteral("Tab-separated (*.tsv)") : QStringLiteral("CSV (*.csv)"),
         QStringLiteral("Text Files (*.txt)")},
        {tsv ? QStringLiteral("tsv") : QStringLiteral("csv"), QStringLiteral("txt")}, 0,
        QStringLiteral("vocabulary"));
    const std::optional<std::string> path = ChooseFile(&dialog);
    if (!path) return;

    BusyCursor busy;
    WordSet words;
    // The word set is filled only when the option asks for it. Otherwise ExportVocab gets nullptr
    // and no set at all.
    if (options->onlyTextWords) words = WordsOfText(memMainTextBox->Text());
    // Commit runs only after ExportVocab has passed every piece to Write. An exception while
    // writing leaves Commit unreached.
    AtomicFileWriter out(*path);
    const std::size_t written =
        ExportVocab(Vocab, options->format, options->onlyTextWords ? &words : nullptr,
                    [&out](std::string_view piece) { out.Write(piece); });
    out.Commit();
    // The message stays for 10000 ms. A count of 1 takes "entry", any other count takes "entries".
    StatusBar1->showMessage(
        QStringLiteral("Exported %1 %2 to %3.")
            .arg(Count(written), written == 1 ? QStringLiteral("entry") : QStringLiteral("entries"),
                 DisplayName(*path)),
        10000);
}

void TfrmMain::mnuImportVocabularyClick() {
    QFileDialog dialog(this, QStringLiteral("Import Vocabulary"));
    dialog.setObjectName(QStringLiteral("ImportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("Word lists (*.tsv *.csv *.txt)"), QStringLiteral("All Files (*)")});
    const std::optional<std::string> path = ChooseFile(&dialog);
    if (!path) return;

    // The preview opens at once, while a worker reads the file and checks it against a
    // copy of the vocabulary's entries; the entries go in where they belong.
    const VocabList lookups = Vocab.Lookups();
    const std::optional<ImportPlan> plan = PreviewImport(
        this, DisplayName(*path),
        [&path, &lookups](const ImportProgress& progress, const std::atomic<bool>& cancelled) {
            return PlanImportFile(*path, lookups, progress, &cancelled);
        });
    // A cancelled preview, or a file with nothing new in it, returns without changing the
    // vocabulary, announcing anything or saving.
    if (!plan || plan->newEntries.empty()) return;
    // Entries are added first, then VocabChanged lets open windows refresh, and only then is the
    // file saved.
    Vocab.AddEntriesAt(plan->newEntries, plan->newInOrder, plan->newPlaces);
    VocabChanged();
    StatusBar1->showMessage(QStringLiteral("Imported %1 new %2.")
                                .arg(Count(plan->newEntries.size()),
                                     plan->newEntries.size() == 1 ? QStringLiteral("entry")
                                                                  : QStringLiteral("entries")),
                            10000);
    SaveVocab();
}

void TfrmMain::mnuExportGlossaryClick() {
    // Two sources of translations: the value stored for the word in kAlwaysTranslateSection, read
    // with "" as its default, and the vocabulary's own translations of the word.
    const TranslationSources sources{
        [](std::string_view word) {
            return FileConfig->ReadString(kAlwaysTranslateSection, word, "");
        },
        [](const std::string& word) { return Vocab.TranslationsOf(word); }};
    const std::vector<GlossaryEntry> glossary = BuildGlossary(memMainTextBox->Text(), sources);
    // The glossary is built before any file dialog opens, so a text without a single translated
    // word gets a message and no dialog.
    if (glossary.empty()) {
        ShowMessage(this,
                    QStringLiteral("No word of this text has a translation yet, so there is no "
                                   "glossary to export."));
        return;
    }
    // A text without a file name falls back to kDefaultTextFileName. completeBaseName strips only
    // the last suffix: "lesson.txt" suggests "lesson-glossary", and "a.b.txt" suggests
    // "a.b-glossary".
    const std::string textName =
        textFileName_.empty() ? std::string(kDefaultTextFileName) : textFileName_;
    const QString baseName = QFileInfo(QFile::decodeName(textName.c_str())).completeBaseName();
    QFileDialog dialog(this, QStringLiteral("Export Glossary"));
    dialog.setObjectName(QStringLiteral("GlossaryDialog"));
    StartBesideText(dialog, textFileName_);
    PrepareSaveDialog(dialog,
                      {QStringLiteral("Tab-separated for flashcards (*.tsv)"),
                       QStringLiteral("Web page for printing (*.html)")},
                      {QStringLiteral("tsv"), QStringLiteral("html")}, 0,
                      baseName + QStringLiteral("-glossary"));
    const std::optional<std::string> path = ChooseFile(&dialog);
    if (!path) return;

    // The format comes from the suffix of the path as typed, not from the chosen filter. "html" or
    // "htm" in any case writes HTML, and every other suffix writes TSV.
    const QString suffix = QFileInfo(QFile::decodeName(path->c_str())).suffix().toLower();
    const bool html = suffix == QLatin1String("html") || suffix == QLatin1String("htm");
    const std::string title = "Glossary of " + fromQt(DisplayName(textName));
    WriteFileAtomic(*path, html ? GlossaryHtml(glossary, title) : GlossaryTsv(glossary));
    StatusBar1->showMessage(
        QStringLiteral("Exported a glossary of %1 %2 to %3.")
            .arg(Count(glossary.size()),
                 glossary.size() == 1 ? QStringLiteral("word") : QStringLiteral("words"),
                 DisplayName(*path)),
        10000);
}

// Refills the list when the vocabulary's translations of the picked word changed and
// the rows do not show that change already: the panel's own commands change their rows
// themselves, and those rows stay as the commands left them.
void TfrmMain::RefreshPickedTranslations() {
    // pickedTranslations_ is the list the panel last saw for the picked word. An equal list means
    // this change did not touch that word.
    std::vector<std::string> now = Vocab.TranslationsOf(PickedWord());
    if (now == pickedTranslations_) return;
    const std::set<std::string> before(pickedTranslations_.begin(), pickedTranslations_.end());
    const std::set<std::string> after(now.begin(), now.end());
    std::set<std::string> rows;
    for (int i = 0; i < lbxTranslations->count(); ++i) rows.insert(lbxTranslations->RowText(i));
    const auto shown = [&rows](const std::string& t) { return rows.contains(t); };
    const auto added = [&before](const std::string& t) { return !before.contains(t); };
    const auto removed = [&after](const std::string& t) { return !after.contains(t); };
    // The rows are current when each added translation is already a row and no removed one is
    // still a row. For example, before {a,b}, after {a,c} and rows {a,c} is current, so nothing is
    // refilled. Rows {a,b} lack c and are refilled.
    const bool upToDate =
        std::ranges::all_of(after, [&](const std::string& t) { return !added(t) || shown(t); }) &&
        std::ranges::none_of(before, [&](const std::string& t) { return removed(t) && shown(t); });
    // Stored before the early return, so the next change is compared with this list even when the
    // rows were left as they were.
    pickedTranslations_ = std::move(now);
    if (upToDate) return;
    // The refill clears the current index and adds the rows in the order TranslationsOf returned
    // them.
    lbxTranslations->clear();
    lbxTranslations->setCurrentIndex(QModelIndex());
    for (const std::string& translation : pickedTranslations_) lbxTranslations->AddRow(translation);
}
