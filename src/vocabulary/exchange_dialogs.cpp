#include "vocabulary/exchange_dialogs.h"

#include "desktop/window_place.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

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

bool ConfirmImport(QWidget* parent, const ImportPlan& plan, const QString& fileName) {
    if (ImportHook()) return ImportHook()(plan);

    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgImportVocabulary"));
    dialog.setWindowTitle(QStringLiteral("Import Vocabulary"));
    dialog.setFont(LayoutFont("FreeSans", 13));
    dialog.resize(640, 480);
    OpenCentredOn(&dialog, parent); // shrunk to a small screen
    auto* layout = new QVBoxLayout(&dialog);
    auto* about = new QLabel(QStringLiteral("%1: %2").arg(fileName, FormatText(plan)), &dialog);
    about->setTextFormat(Qt::PlainText);
    about->setWordWrap(true);
    layout->addWidget(about);

    auto* table =
        Named(new QTableWidget(static_cast<int>(plan.preview.size()), 4, &dialog), "tblPreview");
    table->setHorizontalHeaderLabels({QStringLiteral("Line"), QStringLiteral("Word"),
                                      QStringLiteral("Translation"), QStringLiteral("Result")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < table->rowCount(); ++r) {
        const ImportRow& row = plan.preview[static_cast<std::size_t>(r)];
        const QString cells[] = {QString::number(row.line), toQt(row.word), toQt(row.translation),
                                 StatusText(row)};
        for (int c = 0; c < 4; ++c) table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table, 2);

    auto* counts = Named(new QLabel(ImportCounts(plan), &dialog), "lblCounts");
    layout->addWidget(counts);
    if (!plan.rejected.empty()) {
        auto* rejected = Named(new QPlainTextEdit(&dialog), "memRejected");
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
        layout->addWidget(new QLabel(QStringLiteral("Rejected rows:"), &dialog));
        layout->addWidget(rejected, 1);
    }

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* import = box->button(QDialogButtonBox::Ok);
    import->setText(QStringLiteral("&Import"));
    import->setEnabled(!plan.newEntries.empty());
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(box);
    return dialog.exec() == QDialog::Accepted;
}
