/*
 * Finds a report template by its bare name. Each of three folders is tried in order, and the
 * cleaned path of the first existing file is returned. If none has it, a ReportError lists every
 * folder searched.
 */
#include "platform/report/TemplateLocator.h"

#include "platform/report/ReportError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace report {

QStringList templateFolders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // cleanPath folds the "..", e.g. /opt/zmb/bin gives /opt/zmb/share/zmb.
    return {QDir::currentPath(), programFolder,
            QDir::cleanPath(programFolder + QStringLiteral("/../share/zmb"))};
}

QString locateTemplate(const QString &fileName)
{
    const QStringList folders = templateFolders();
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        // isFile skips a folder that happens to have the template's name.
        if (QFileInfo(path).isFile())
            return QDir::cleanPath(path);
    }
    throw ReportError(QStringLiteral("Die Berichtsvorlage \"%1\" wurde nicht gefunden. Gesucht "
                                     "in: %2")
                          .arg(fileName, folders.join(QStringLiteral(", "))));
}

} // namespace report
