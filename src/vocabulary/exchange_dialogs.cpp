#include "vocabulary/exchange_dialogs.h"

#include "desktop/window_place.h"
#include "widgets/answering_wait.h"
#include "widgets/layout_font.h"
#include "widgets/named.h"
#include "widgets/win1252.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <thread>

namespace {

ExportOptionsHook& ExportHook() {
    static ExportOptionsHook hook;
    return hook;
}
ImportPreviewHook& ImportHook() {
    static ImportPreviewHook hook;
    return hook;
}

QString Count(std::size_t n) { return QLocale::system().toString(static_cast<qulonglong>(n)); }

QString StatusText(const ImportRow& row) {
    switch (row.status) {
    case ImportStatus::New:
        return QStringLiteral("new");
    case ImportStatus::Present:
        return QStringLiteral("already present");
    case ImportStatus::Rejected:
        return QStringLiteral("rejected: ") + RowProblemText(row);
    }
    return {};
}

QString FormatText(const ImportPlan& plan) {
    const QString delimiter = plan.delimiter == '\t' ? QStringLiteral("tab-separated")
                                                     : QStringLiteral("comma-separated");
    const QString encoding = plan.encoding == TextEncoding::Windows1252
                                 ? QStringLiteral("Windows-1252")
                                 : QStringLiteral("UTF-8");
    QString text = delimiter + QStringLiteral(", ") + encoding;
    if (plan.skippedLines == 1) text += QStringLiteral("; 1 header line skipped");
    if (plan.skippedLines > 1)
        text += QStringLiteral("; %1 header lines skipped").arg(plan.skippedLines);
    return text;
}

} // namespace

void SetExportOptionsHookForTesting(ExportOptionsHook hook) { ExportHook() = std::move(hook); }
void SetImportPreviewHookForTesting(ImportPreviewHook hook) { ImportHook() = std::move(hook); }

QString RowProblemText(const ImportRow& row) {
    switch (row.problem) {
    case EntryProblem::EmptyWord:
        return QStringLiteral("empty word");
    case EntryProblem::EmptyTranslation:
        return QStringLiteral("no translation");
    case EntryProblem::TooLong:
        return QStringLiteral("a field longer than %1 KiB").arg(kMaxImportField >> 10);
    case EntryProblem::LineBreak:
        return QStringLiteral("a line break in the word or translation");
    case EntryProblem::Unmappable:
        return QStringLiteral("the character U+%1, which Windows-1252 cannot hold")
            .arg(QString::number(static_cast<uint>(row.character), 16)
                     .toUpper()
                     .rightJustified(4, QLatin1Char('0')));
    case EntryProblem::WordSeparator:
        return QStringLiteral("the word holds \"]=\"");
    case EntryProblem::None:
        break;
    }
    return {};
}

QString ImportCounts(const ImportPlan& plan) {
    return QStringLiteral("%1 new %2, %3 already present (ignoring letter case), %4 rejected.")
        .arg(Count(plan.newEntries.size()),
             plan.newEntries.size() == 1 ? QStringLiteral("entry") : QStringLiteral("entries"),
             Count(plan.present), Count(plan.rejected.size()));
}

std::optional<ExportOptions> AskExportOptions(QWidget* parent) {
    if (ExportHook()) return ExportHook()();
    static ExportOptions last;

    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgExportVocabulary"));
    dialog.setWindowTitle(QStringLiteral("Export Vocabulary"));
    dialog.setFont(LayoutFont("FreeSans", 13));
    auto* layout = new QVBoxLayout(&dialog);
    auto* formats = new QGroupBox(QStringLiteral("Format"), &dialog);
    auto* formatLayout = new QVBoxLayout(formats);
    QRadioButton* buttons[] = {
        Named(new QRadioButton(
                  QStringLiteral("&Tab-separated, UTF-8 (Anki and other flashcard programs)")),
              "rbtTsv"),
        Named(new QRadioButton(QStringLiteral("&CSV, UTF-8")), "rbtCsvUtf8"),
        Named(new QRadioButton(QStringLiteral("CSV, &Windows-1252")), "rbtCsv1252")};
    for (QRadioButton* b : buttons) formatLayout->addWidget(b);
    buttons[static_cast<int>(last.format)]->setChecked(true);
    layout->addWidget(formats);
    auto* onlyText =
        Named(new QCheckBox(QStringLiteral("&Only entries whose word occurs in the current text")),
              "chkOnlyTextWords");
    onlyText->setChecked(last.onlyTextWords);
    layout->addWidget(onlyText);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Export..."));
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;

    for (int i = 0; i < 3; ++i)
        if (buttons[i]->isChecked()) last.format = static_cast<ExportFormat>(i);
    last.onlyTextWords = onlyText->isChecked();
    return last;
}

namespace {

// A field as the preview table shows it: its beginning, when it is long.
QString Shown(const std::string& field) {
    constexpr std::size_t kShown = 200;
    if (field.size() <= kShown) return toQt(field);
    return toQt(std::string_view(field).substr(0, kShown)) + QStringLiteral("\u2026");
}

// The preview's controls that the plan fills once it is there.
struct PreviewParts {
    QLabel* about;
    QProgressBar* progress;
    QTableWidget* table;
    QLabel* counts;
    QVBoxLayout* layout;
    QPushButton* import;
};

void Fill(const PreviewParts& parts, const ImportPlan& plan, const QString& fileName) {
    parts.about->setText(QStringLiteral("%1: %2").arg(fileName, FormatText(plan)));
    parts.progress->hide();
    QTableWidget* table = parts.table;
    table->setRowCount(static_cast<int>(plan.preview.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
        const ImportRow& row = plan.preview[static_cast<std::size_t>(r)];
        const QString cells[] = {QString::number(row.line), Shown(row.word), Shown(row.translation),
                                 StatusText(row)};
        for (int c = 0; c < 4; ++c) table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    parts.counts->setText(ImportCounts(plan));
    if (!plan.rejected.empty()) {
        QWidget* dialog = table->parentWidget();
        auto* rejected = Named(new QPlainTextEdit(dialog), "memRejected");
        rejected->setReadOnly(true);
        QStringList lines;
        constexpr std::size_t kShown = 1000;
        for (std::size_t i = 0; i < plan.rejected.size() && i < kShown; ++i)
            lines << QStringLiteral("Line %1: %2")
                         .arg(plan.rejected[i].line)
                         .arg(RowProblemText(plan.rejected[i]));
        if (plan.rejected.size() > kShown)
            lines << QStringLiteral("... and %1 more.").arg(Count(plan.rejected.size() - kShown));
        rejected->setPlainText(lines.join(QLatin1Char('\n')));
        const int at = parts.layout->indexOf(parts.counts) + 1;
        parts.layout->insertWidget(at, new QLabel(QStringLiteral("Rejected rows:"), dialog));
        parts.layout->insertWidget(at + 1, rejected, 1);
    }
    parts.import->setEnabled(!plan.newEntries.empty());
}

// The plan worked out on a worker thread; `done` is called on the GUI thread (through
// `context`) when it is there, unless the context is gone by then.
class PlanWorker {
public:
    PlanWorker(const ImportPlanner& plan, QObject* context, std::function<void()> done)
        : thread_([this, plan, context, done = std::move(done)] {
              try {
                  plan_ = plan([this](double s) { share_ = s; }, cancelled_);
              } catch (...) {
                  error_ = std::current_exception();
              }
              QMetaObject::invokeMethod(context, done, Qt::QueuedConnection);
          }) {}
    ~PlanWorker() {
        cancelled_ = true;
        thread_.join();
    }
    double Share() const { return share_; }
    // After done: the plan, or what it threw.
    ImportPlan Take() {
        if (error_) std::rethrow_exception(error_);
        return std::move(plan_);
    }

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<double> share_{0};
    ImportPlan plan_;
    std::exception_ptr error_;
    std::thread thread_; // last: it starts once the rest is there
};

} // namespace

std::optional<ImportPlan> PreviewImport(QWidget* parent, const QString& fileName,
                                        const ImportPlanner& plan) {
    if (ImportHook()) {
        ImportPlan made;
        RunWhileAnswering([&] { made = plan([](double) {}, std::atomic<bool>(false)); });
        if (!ImportHook()(made)) return std::nullopt;
        return made;
    }

    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgImportVocabulary"));
    dialog.setWindowTitle(QStringLiteral("Import Vocabulary"));
    dialog.setFont(LayoutFont("FreeSans", 13));
    dialog.resize(640, 480);
    OpenCentredOn(&dialog, parent); // shrunk to a small screen
    auto* layout = new QVBoxLayout(&dialog);
    auto* about = new QLabel(QStringLiteral("%1: reading\u2026").arg(fileName), &dialog);
    about->setTextFormat(Qt::PlainText);
    about->setWordWrap(true);
    layout->addWidget(about);
    auto* progress = Named(new QProgressBar(&dialog), "prgImport");
    progress->setRange(0, 100);
    layout->addWidget(progress);

    auto* table = Named(new QTableWidget(0, 4, &dialog), "tblPreview");
    table->setHorizontalHeaderLabels({QStringLiteral("Line"), QStringLiteral("Word"),
                                      QStringLiteral("Translation"), QStringLiteral("Result")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(table, 2);
    auto* counts = Named(new QLabel(&dialog), "lblCounts");
    layout->addWidget(counts);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* import = box->button(QDialogButtonBox::Ok);
    import->setText(QStringLiteral("&Import"));
    import->setEnabled(false); // until the plan is there
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);

    const PreviewParts parts{about, progress, table, counts, layout, import};
    std::optional<ImportPlan> made;
    std::exception_ptr error;
    PlanWorker worker(plan, &dialog, [&] {
        try {
            made = worker.Take();
            Fill(parts, *made, fileName);
        } catch (...) { // reported once the preview has closed
            error = std::current_exception();
            dialog.reject();
        }
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, progress,
                     [&] { progress->setValue(static_cast<int>(worker.Share() * 100)); });
    tick.start(100);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (error) std::rethrow_exception(error);
    if (!accepted || !made) return std::nullopt;
    return made;
}
