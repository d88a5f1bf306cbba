/*
 * Chooses the INI file. It goes beside the program when a probe file can be created in the
 * program's folder; otherwise it is ZMB.ini in a Zambrino folder below the program-data location,
 * and that folder is created when needed.
 */
#include "app/core/IniPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

TIniPaths::TIniPaths() : TIniPaths(QCoreApplication::applicationFilePath()) {}

TIniPaths::TIniPaths(QString programFile) : m_programFile(std::move(programFile)) {}

QString TIniPaths::pGetINIPath() const
{
    const QFileInfo program(m_programFile);
    if (IsDirectoryWriteable(program.absolutePath()))
        return program.absoluteDir().filePath(program.completeBaseName() + QStringLiteral(".INI"));
    return fsUserIniPath();
}

QString TIniPaths::fsUserIniPath() const
{
    const QDir folder(fsProgramDataFolder() + QStringLiteral("/Zambrino"));
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(QStringLiteral("ZMB.ini"));
}

QString TIniPaths::fsProgramDataFolder() const
{
    const QString programData = qEnvironmentVariable("PROGRAMDATA");
    if (!programData.isEmpty())
        return programData;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

bool TIniPaths::IsDirectoryWriteable(const QString &AName)
{
    QFile probe(QDir(AName).filePath(QStringLiteral("chk.tmp")));
    if (!probe.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return false;
    probe.close();
    // The probe file is removed at once, so the next call can create it again.
    probe.remove();
    return true;
}
