#pragma once
// The save dialog of a file made from the text or the vocabulary (glossary, vocabulary,
// interlinear and two-column texts).
#include <QStringList>
#include <string>

class QFileDialog;

// A save dialog whose file type follows the chosen filter: filters[i] writes files
// ending in suffixes[i]; the dialog starts with filters[selected] and fileName.
void PrepareSaveDialog(QFileDialog& dialog, const QStringList& filters, const QStringList& suffixes,
                       int selected, const QString& fileName);

// A file made from the text goes beside it by default. Before any open the text is the
// default text, whose data folder is no place for the user's files: the dialog starts
// where it would anyway.
void StartBesideText(QFileDialog& dialog, const std::string& textFile);
