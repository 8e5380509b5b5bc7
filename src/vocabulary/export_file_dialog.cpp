#include "vocabulary/export_file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

void PrepareSaveDialog(QFileDialog& dialog, const QStringList& filters, const QStringList& suffixes,
                       int selected, const QString& fileName) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[selected]);
    dialog.setDefaultSuffix(suffixes[selected]);
    dialog.selectFile(fileName + QLatin1Char('.') + suffixes[selected]);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters, suffixes](const QString& f) {
                         dialog.setDefaultSuffix(
                             suffixes[std::max<qsizetype>(0, filters.indexOf(f))]);
                     });
}

void StartBesideText(QFileDialog& dialog, const std::string& textFile) {
    if (!textFile.empty())
        dialog.setDirectory(QFileInfo(QFile::decodeName(textFile.c_str())).absolutePath());
}
