#include "desktop/desktop_integration.h"

#include "common/app_path.h"
#include "common/files.h"
#include "desktop/program_info.h"
#include "mainwindow/main_window.h"
#include "widgets/error_report.h"
#include "widgets/message_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QStandardPaths>

void JoinDesktop() {
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion()));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kProgramId));
    QApplication::setWindowIcon(ProgramIcon());
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/tarvenor.png").arg(size), QSize(size, size));
    return icon;
}

QString PerUserDataFolder() {
    // What AppDataLocation gives a program named "tarvenor"; the application name here is
    // the window title, which message boxes show.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1Char('/') + QString::fromLatin1(kProgramId);
}

bool ChooseAndUseDataFolder(const QString& namedFolder) {
    const DataFolderChoice choice =
        ChooseDataFolder(QFile::encodeName(namedFolder).toStdString(), ExecutableFolder(),
                         QFile::encodeName(PerUserDataFolder()).toStdString());
    try {
        UseDataFolder(choice);
        return true;
    } catch (const FileError& e) {
        ShowErrorReport(nullptr, QStringLiteral("The data folder cannot be used, so the program "
                                                "ends.\n\n") +
                                     ErrorText(e));
        return false;
    }
}

QString DataFolderDescription() {
    const QString folder = QDir::toNativeSeparators(QFile::decodeName(AppPath().c_str()));
    switch (DataFolderReason()) {
    case DataFolderChoice::Reason::CommandLine:
        return QStringLiteral("Data folder: %1 (named on the command line)").arg(folder);
    case DataFolderChoice::Reason::PerUser:
        return QStringLiteral("Data folder: %1 (your own data folder, since the program is "
                              "installed where its data cannot be kept)")
            .arg(folder);
    case DataFolderChoice::Reason::BesideProgram:
        break;
    }
    return QStringLiteral("Data folder: %1 (the program's own folder)").arg(folder);
}

void OpenFileFromCommandLine(const QString& path) {
    try {
        if (frmMain->AskBeforeDroppingChanges())
            frmMain->OpenTextFile(QFile::encodeName(path).toStdString());
    } catch (const std::exception& e) {
        ShowErrorReport(frmMain, QStringLiteral("Opening the file named on the command line "
                                                "failed.\n\n") +
                                     ErrorText(e));
    }
}
