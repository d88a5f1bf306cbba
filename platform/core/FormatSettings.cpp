/*
 * Reads the system locale's formats and adjusts them for display.
 */
#include "platform/core/FormatSettings.h"

#include <QLocale>

namespace core {

QString shortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // A two-digit year is widened, so "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString longTimeFormat()
{
    // Removing 't' drops the time zone, and trimmed() removes the space that was left before it.
    return QLocale().timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
}

} // namespace core
