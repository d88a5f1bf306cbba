/*
 * Serves version data only for the running executable. The program registers its own resource
 * once, and readVersionResource hands it back when the given file name resolves to that
 * executable. Every other file yields no resource. Names with a slash or backslash are taken as
 * paths; bare names are looked up first beside the executable and then in the current directory.
 */
#include "platform/core/VersionResource.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace core {

namespace {

// A function-local static, so the slot exists before first use and is shared by registration and
// lookup.
std::optional<VersionResource> &ownResource()
{
    static std::optional<VersionResource> resource;
    return resource;
}

QString runningExecutable()
{
    // /proc/self/exe is Linux's link to the running binary; canonicalFilePath resolves it so it
    // can be compared with the path of a file name.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString canonicalPathOf(const QString &fileName)
{
    // Windows-style separators are turned into '/', so "bin\\app" counts as a path and not as a
    // bare name.
    const QString path = QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.contains(QLatin1Char('/')))
        return QFileInfo(path).canonicalFilePath();
    for (const QString &folder :
         {QFileInfo(runningExecutable()).absolutePath(), QDir::currentPath()}) {
        const QFileInfo candidate(QDir(folder), path);
        // Only existing regular files count; a directory or a missing name falls through to the
        // next folder.
        if (candidate.isFile())
            return candidate.canonicalFilePath();
    }
    // An empty path makes readVersionResource answer with nullopt.
    return {};
}

} // namespace

bool registerOwnVersionResource(VersionResource resource)
{
    ownResource() = std::move(resource);
    return true;
}

std::optional<VersionResource> readVersionResource(const QString &fileName)
{
    const QString path = canonicalPathOf(fileName);
    // Two different spellings of the same file compare equal here because both sides are
    // canonical.
    if (path.isEmpty() || path != runningExecutable())
        return std::nullopt;
    return ownResource();
}

QString languageName(quint16 language)
{
    static const QHash<quint16, QString> names = {
        {0x0000, QStringLiteral("Sprachneutral")},
        {0x0407, QStringLiteral("Deutsch (Deutschland)")},
        {0x0807, QStringLiteral("Deutsch (Schweiz)")},
        {0x0C07, QStringLiteral("Deutsch (Österreich)")},
        {0x0409, QStringLiteral("Englisch (Vereinigte Staaten)")},
        {0x0809, QStringLiteral("Englisch (Vereinigtes Königreich)")},
        {0x040C, QStringLiteral("Französisch (Frankreich)")},
        {0x0410, QStringLiteral("Italienisch (Italien)")},
    };
    // Language ids not in the table get a generic German name instead of an empty string.
    return names.value(language, QStringLiteral("Unbekannte Sprache"));
}

} // namespace core
