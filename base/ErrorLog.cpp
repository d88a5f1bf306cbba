/*
 * Places and writes the error log. folderFor derives the folder from the current folder,
 * fileNameIn names the file inside it, appendEntry writes one report through TKolmProtokoll, and
 * notWritableNotice words the message shown when writing fails.
 */
#include "base/ErrorLog.h"

#include "base/Clipper.h"
#include "base/ErrorReport.h"
#include "base/Protokoll.h"

#include <QCoreApplication>
#include <QDir>

QString ErrorLog::folderFor(const QString &currentFolder)
{
    // Only the first match counts, found in any letter case. It is not checked for a following
    // separator, so "/tolvanX" also matches.
    const qsizetype tolvan =
        currentFolder.indexOf(QLatin1String("/tolvan"), 0, Qt::CaseInsensitive);
    const QString base = tolvan < 0 ? currentFolder
                                    : fBackslashAnPfad(currentFolder.left(tolvan)) +
                                          QStringLiteral("TOLVAN/WARTUNG");
    return fBackslashAnPfad(base) + QStringLiteral("ErrorLog/");
}

QString ErrorLog::fileNameIn(const QString &folder)
{
    return folder + ExtractFileNameOhneExt(QCoreApplication::applicationFilePath()) +
           QLatin1Char('_') + Kolm_GetComputerName() + QLatin1Char('_') + Kolm_GetUserName() +
           QStringLiteral(".log");
}

void ErrorLog::appendEntry(const QString &fileName, const QString &report)
{
    // A new logger cuts the file before its first line, so an entry itself is never cut.
    TKolmProtokoll logger;
    logger.pSetFileName(fileName);
    logger.pSetDatum(false);
    logger.pSetUhrzeit(false);
    logger.pSetDeleteOldFile(false);
    // Each entry is appended to the old file, which is capped at maxLines lines instead of being
    // deleted.
    logger.pSetMaxLines(maxLines);
    // The rule is 43 '=' characters and goes both above and below the timestamp.
    const QString rule(43, QLatin1Char('='));
    logger.Protokoll(QString());
    logger.Protokoll(rule);
    logger.Protokoll(ErrorReport::timeStamp(QDateTime::currentDateTime()));
    logger.Protokoll(rule);
    logger.Protokoll(report);
}

QString ErrorLog::notWritableNotice(const QString &folder)
{
    // cleanPath drops the folder's trailing '/', and the separators are shown in native form.
    return QStringLiteral("Das Fehlerprotokoll kann im Ordner \"%1\" nicht geschrieben werden.\n"
                          "Fehler werden daher nicht protokolliert.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(folder)));
}
