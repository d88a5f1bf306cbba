#include "base/ErrorLog.h"

#include "base/Clipper.h"
#include "base/ErrorReport.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exception.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString withFinalSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString ErrorLog::folderFor(const QString &currentFolder)
{
    const qsizetype tolvan =
        currentFolder.indexOf(QLatin1String("/tolvan"), 0, Qt::CaseInsensitive);
    const QString base =
        tolvan < 0 ? currentFolder
                   : withFinalSlash(currentFolder.left(tolvan)) + QStringLiteral("TOLVAN/WARTUNG");
    return withFinalSlash(base) + QStringLiteral("ErrorLog/");
}

QString ErrorLog::fileNameIn(const QString &folder)
{
    return folder + ExtractFileNameOhneExt(QCoreApplication::applicationFilePath()) +
           QLatin1Char('_') + Kolm_GetComputerName() + QLatin1Char('_') + Kolm_GetUserName() +
           QStringLiteral(".log");
}

// Appended directly until the line logger takes over the writing and the cut.
void ErrorLog::appendEntry(const QString &fileName, const QString &report)
{
    QFile file(fileName);
    if (!file.open(QIODevice::Append))
        throw core::Exception(file.errorString());
    const QString rule(43, QLatin1Char('='));
    for (const QString &line :
         {QString(), rule, ErrorReport::timeStamp(QDateTime::currentDateTime()), rule, report})
        file.write(codepage::toWindows1252(line + QLatin1String("\r\n")));
}
