#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace core {

// The root of the program's exceptions. Every exception knows the name of its class, which the
// error reports and the main window's handler show and decide on.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString &message() const { return m_message; }
    virtual QString className() const { return QStringLiteral("Exception"); }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The class name of any exception object: ours carry it, foreign ones report their C++ type.
QString classNameOf(const std::exception &error);

} // namespace core

// Declares an exception class derived from Base whose className() is its own name.
#define ZMB_DECLARE_EXCEPTION(Name, Base)                                                          \
    class Name : public Base                                                                       \
    {                                                                                              \
    public:                                                                                        \
        using InheritedException = Base;                                                           \
        using InheritedException::InheritedException;                                              \
        QString className() const override { return QStringLiteral(#Name); }                       \
    }
