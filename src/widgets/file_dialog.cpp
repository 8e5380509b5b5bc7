#include "widgets/file_dialog.h"

#include "common/files.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QScreen>
#include <QWindow>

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

namespace {
// On a small screen, or at a large scale factor, the toolkit's file dialog is larger
// than the screen: it is shrunk to the screen's free area, inside which the toolkit
// then places it.
void FitToScreen(QFileDialog* dialog) {
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget() : dialog;
    dialog->winId(); // a window system that knows the frame early tells it now
    const QSize room = owner->screen()->availableGeometry().size().shrunkBy(
        dialog->windowHandle()->frameMargins());
    const QSize wanted =
        dialog->testAttribute(Qt::WA_Resized) ? dialog->size() : dialog->sizeHint();
    dialog->resize(wanted.boundedTo(room));
}
} // namespace

std::optional<std::string> ChooseFile(QFileDialog* dialog) {
    std::optional<std::string> path;
    if (Hook()) {
        path = Hook()(dialog);
    } else {
        FitToScreen(dialog);
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return std::nullopt;
        path = QFile::encodeName(dialog->selectedFiles().constFirst()).toStdString();
    }
    // A file chosen to save to: the temporary files an interrupted save of it left beside
    // it (those no writer holds) go, as the program's own files' do at start.
    if (path && dialog->acceptMode() == QFileDialog::AcceptSave) RemoveStaleTempFiles({*path});
    return path;
}
