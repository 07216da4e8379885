/*
 * Asks Qt for two folders and returns each path as bytes in the encoding that file names use.
 */
#include "platform/shell/user_folders.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

std::string GetProgramFolder() { return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString(); }

std::string GetUserDataFolder() {
    return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).toStdString();
}
