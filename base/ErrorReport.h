#pragma once

#include "platform/diagnostics/ExceptionInfo.h"
#include "platform/diagnostics/ModuleList.h"
#include "platform/diagnostics/StackTrace.h"
#include "platform/diagnostics/SystemInfo.h"
#include "platform/diagnostics/ThreadList.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The texts of one exception report: the short text for the user, and the technical report in
// English, block by block, each block closed by a delimiter line.
class ErrorReport
{
public:
    explicit ErrorReport(QString delimiterLine);

    // The lead text and two line breaks when the lead is not blank, then the message (or the
    // class name of an object that is no exception) ending in '.'; line breaks as CR LF.
    static QString shortText(const QString &leadText, const diagnostics::ExceptionInfo &error);
    static QString withFinalDot(const QString &text);
    // Date and time as the locale writes them, in the report's and the log's lines.
    static QString timeStamp(const QDateTime &moment);

    // Where the exception came from: the thread's info text for an exception of a tracked
    // thread, else the address of the throw.
    struct Origin
    {
        std::optional<diagnostics::TrackedThread> thread;
        std::uintptr_t address = 0;
    };

    void addHeader(const diagnostics::ExceptionInfo &error, const Origin &origin,
                   const QDateTime &generated, const QString &applicationTitle,
                   const QString &applicationFile);
    void addThreadIds(diagnostics::ThreadId mainThread, diagnostics::ThreadId exceptionThread);
    void addStack(const QString &heading, const diagnostics::StackTrace &stack);
    static QString otherThreadHeading(const diagnostics::TrackedThread &thread);
    void addSystem(const diagnostics::OperatingSystem &system,
                   const diagnostics::Processor &processor, const diagnostics::Memory &memory,
                   const diagnostics::Display &display);
    // What a module's version record tells; modules without one have none.
    struct ModuleVersion
    {
        QString number;      // of the fixed record, "a.b.c.d"
        QString fileVersion; // the "FileVersion" string
        QString description;
    };
    using ModuleVersionReader = std::function<std::optional<ModuleVersion>(const QString &)>;

    void addModules(const std::vector<diagnostics::LoadedModule> &modules,
                    const ModuleVersionReader &versionOf);
    // The focused control first, then its parents up to the window: class name and object name.
    void addFocusChain(const std::vector<std::pair<QString, QString>> &controls);

    const QStringList &lines() const { return m_lines; }

private:
    void closeBlock() { m_lines << m_delimiter; }

    QString m_delimiter;
    QStringList m_lines;
};
