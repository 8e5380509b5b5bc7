#pragma once
// The two dialogs of import and export, shown through here so tests can answer them:
// how to export the vocabulary, and what an import would do.
#include "vocabulary/vocab_exchange.h"

#include <QString>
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

// Shows the first rows of the file with what becomes of each, the counts and the
// rejected rows with their reasons; true when the user chose to import.
bool ConfirmImport(QWidget* parent, const ImportPlan& plan, const QString& fileName);

// Why a row is rejected, for people: "empty word".
QString RowProblemText(const ImportRow& row);
// "3 new entries, 2 already present, 1 rejected."
QString ImportCounts(const ImportPlan& plan);

// Test-only: when set, answer the dialogs instead of showing them.
using ExportOptionsHook = std::function<std::optional<ExportOptions>()>;
void SetExportOptionsHookForTesting(ExportOptionsHook hook);
using ImportPreviewHook = std::function<bool(const ImportPlan& plan)>;
void SetImportPreviewHookForTesting(ImportPreviewHook hook);
