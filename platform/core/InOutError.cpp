/*
 * Turns an errno value into a German message that names the file, and raises it.
 */
#include "platform/core/InOutError.h"

#include <cerrno>
#include <cstring>

namespace core {

namespace {

QString descriptionOf(int errorCode)
{
    // Common error numbers get fixed German texts; any other number uses the C library's text in
    // the local 8-bit encoding.
    switch (errorCode) {
    case ENOENT:
        return QStringLiteral("Datei oder Ordner nicht gefunden");
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert");
    case ENOSPC:
        return QStringLiteral("Kein Platz mehr auf dem Datenträger");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt");
    case EISDIR:
        return QStringLiteral("Der Name bezeichnet einen Ordner");
    case EFBIG:
        return QStringLiteral("Die Datei ist zu groß");
    }
    return QString::fromLocal8Bit(std::strerror(errorCode));
}

} // namespace

// For example, ENOENT on "kunden.dat" gives "E/A-Fehler 2: Datei oder Ordner nicht gefunden
// (kunden.dat)" on systems where ENOENT is 2.
EInOutError::EInOutError(int errorCode, const QString &fileName)
    : Exception(QStringLiteral("E/A-Fehler %1: %2 (%3)")
                    .arg(errorCode)
                    .arg(descriptionOf(errorCode), fileName)),
      m_errorCode(errorCode)
{}

void EInOutError::raiseLast(const QString &fileName)
{
    // An errno of zero would report "no error", so EIO stands in as a general I/O failure.
    throw EInOutError(errno != 0 ? errno : EIO, fileName);
}

} // namespace core
