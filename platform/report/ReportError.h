#pragma once

#include "platform/core/Exception.h"

namespace report {

// A report that cannot be made: a template that cannot be found or read, a field it names that
// the data lacks, a file that cannot be written.
ZMB_DECLARE_EXCEPTION(ReportError, core::Exception);

// A template whose text cannot be read; knows where in the text the fault stands. The message
// names the template (when it has a name), the line and the column.
class TemplateError : public ReportError
{
public:
    TemplateError(const QString &source, int line, int column, const QString &reason);
    QString className() const override { return QStringLiteral("TemplateError"); }
    int line() const { return m_line; }
    int column() const { return m_column; }
    const QString &reason() const { return m_reason; }

private:
    int m_line;
    int m_column;
    QString m_reason;
};

} // namespace report
