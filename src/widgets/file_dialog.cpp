#include "widgets/file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>

namespace {
FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}
} // namespace

void SetFileDialogHookForTesting(FileDialogHook hook) { Hook() = std::move(hook); }

void MatchEveryNameWithStarDotStar(QFileDialog* dialog) {
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The dialog has just applied the chosen filter's patterns to its list when it
    // reports the choice; "*.*" alone would hide every name without a dot.
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        if (!filter.endsWith(QStringLiteral("(*.*)"))) return;
        if (auto* list = dialog->findChild<QFileSystemModel*>()) list->setNameFilters({});
    });
}

std::optional<std::string> ChooseFile(QFileDialog* dialog) {
    if (Hook()) return Hook()(dialog);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog->selectedFiles().constFirst()).toStdString();
}
