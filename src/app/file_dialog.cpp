#include "app/file_dialog.h"

#include <QFile>
#include <QFileDialog>

namespace {
FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}
} // namespace

void SetFileDialogHookForTesting(FileDialogHook hook) { Hook() = std::move(hook); }

std::optional<std::string> ChooseFile(QFileDialog* dialog) {
    if (Hook()) return Hook()(dialog);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog->selectedFiles().constFirst()).toStdString();
}
