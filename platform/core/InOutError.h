#pragma once

#include "platform/core/Exception.h"

namespace core {

// A file operation failed; carries the system's error number and names the file.
class EInOutError : public Exception
{
public:
    EInOutError(int errorCode, const QString &fileName);

    int errorCode() const { return m_errorCode; }
    QString className() const override { return QStringLiteral("EInOutError"); }

    // Raises for the error number the last failed system call left, EIO when it left none.
    [[noreturn]] static void raiseLast(const QString &fileName);

private:
    int m_errorCode;
};

} // namespace core
