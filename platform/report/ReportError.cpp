/*
 * Builds TemplateError's message from the location and reason, with the template name in front
 * when it has one, and keeps line, column and reason for callers.
 */
#include "platform/report/ReportError.h"

namespace report {

namespace {

QString templateMessage(const QString &source, int line, int column, const QString &reason)
{
    const QString where =
        QStringLiteral("Zeile %1, Spalte %2: %3").arg(line).arg(column).arg(reason);
    if (source.isEmpty())
        return where;
    return QStringLiteral("Die Berichtsvorlage \"%1\" kann nicht gelesen werden. %2")
        .arg(source, where);
}

} // namespace

TemplateError::TemplateError(const QString &source, int line, int column, const QString &reason)
    : ReportError(templateMessage(source, line, column, reason)), m_line(line), m_column(column),
      m_reason(reason)
{}

} // namespace report
