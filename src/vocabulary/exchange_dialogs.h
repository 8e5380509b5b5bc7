#pragma once
// The two dialogs of import and export, shown through here so tests can answer them:
// how to export the vocabulary, and what an import would do.
#include "vocabulary/vocab_exchange.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>

class QWidget;

struct ExportOptions {
    ExportFormat format = ExportFormat::TsvUtf8;
    bool onlyTextWords = false; // only the entries whose word occurs in the current text
};

// Asks for the format; nothing when the user cancelled. The last answer is offered
// the next time.
std::optional<ExportOptions> AskExportOptions(QWidget* parent);

// Works out an import's plan on a worker thread, told its progress now and then; it
// stops early when cancelled turns true.
using ImportPlanner =
    std::function<ImportPlan(const ImportProgress& progress, const std::atomic<bool>& cancelled)>;
// The preview of an import: it opens at once and shows the progress while `plan` runs
// (the file read and checked against the vocabulary), then the first rows of the file
// with what becomes of each, the counts and the rejected rows with their reasons. The
// plan when the user chose to import; nothing when cancelled. What `plan` throws is
// thrown here once the preview has closed.
std::optional<ImportPlan> PreviewImport(QWidget* parent, const QString& fileName,
                                        const ImportPlanner& plan);

// Why a row is rejected, for people: "empty word".
QString RowProblemText(const ImportRow& row);
// "3 new entries, 2 already present, 1 rejected."
QString ImportCounts(const ImportPlan& plan);

// Test-only: when set, answer the dialogs instead of showing them (the import's plan is
// still worked out on a worker thread).
using ExportOptionsHook = std::function<std::optional<ExportOptions>()>;
void SetExportOptionsHookForTesting(ExportOptionsHook hook);
using ImportPreviewHook = std::function<bool(const ImportPlan& plan)>;
void SetImportPreviewHookForTesting(ImportPreviewHook hook);
