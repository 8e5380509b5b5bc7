#pragma once
// The open-file dialog, shown through here so tests can answer it.
#include <functional>
#include <optional>
#include <string>

class QFileDialog;

// Shows the dialog modally; returns the chosen file's path (in the file system's
// encoding), or nothing when the user cancelled. A save dialog's choice is cleared of the
// temporary files an interrupted save of it left.
std::optional<std::string> ChooseFile(QFileDialog* dialog);

// Makes a name filter whose pattern is "*.*" (such as "All Files (*.*)") list every
// file, names without a dot too, while its caption stays as written. The dialog is
// then always the toolkit's own, whose list this can reach.
void MatchEveryNameWithStarDotStar(QFileDialog* dialog);

// Test-only: when set, answers every file dialog instead of showing it. The hook gets
// the dialog (to check its settings) and returns the chosen path, or nothing to cancel.
using FileDialogHook = std::function<std::optional<std::string>(QFileDialog* dialog)>;
void SetFileDialogHookForTesting(FileDialogHook hook);
