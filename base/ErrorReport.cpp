/*
 * Builds the technical exception report as a list of text lines. Each add method appends its block
 * and then calls closeBlock, so blocks appear in the order the caller adds them. The delimiter
 * line given to the constructor is kept for those block ends. Static helpers format the user's
 * short text, timestamps and other threads' headings.
 */
#include "base/ErrorReport.h"

#include "platform/core/FormatSettings.h"

#include <QLocale>

namespace {

// This indent is as wide as the prefix of a relocated 32-bit module: "<" plus 8 digits plus "> "
// makes 11 characters.
const QString moduleIndent(11, QLatin1Char(' '));

// "\r\n" is collapsed first so that it does not become two breaks: "a\r\nb\rc" turns into
// "a\nb\nc" and then "a\r\nb\r\nc".
QString crLfLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// Both divisions truncate: 1572863 bytes gives 1535 KiB and then 1.
QString mebibytes(std::uint64_t bytes)
{
    return QString::number(bytes / 1024 / 1024);
}

QString modulePrefix(const diagnostics::LoadedModule &module)
{
    // A module loaded at its preferred base gets only the indent; a relocated one shows that base
    // instead.
    if (!module.isRelocated())
        return moduleIndent;
    const int digits = module.is64Bit ? 16 : 8;
    // The base is written in hex, zero-padded to 8 or 16 digits and uppercased, e.g. 0x400000 on
    // 32 bits gives "<00400000> ".
    return QStringLiteral("<%1> ")
        .arg(module.preferredBase, digits, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

ErrorReport::ErrorReport(QString delimiterLine) : m_delimiter(std::move(delimiterLine)) {}

QString ErrorReport::withFinalDot(const QString &text)
{
    // An empty text becomes ".".
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

QString ErrorReport::shortText(const QString &leadText, const diagnostics::ExceptionInfo &error)
{
    // Whether there is a lead is decided on the trimmed text, but the lead is used untrimmed.
    // Without a message, the class name stands in.
    const QString lead =
        leadText.trimmed().isEmpty() ? QString() : leadText + QLatin1String("\r\n\r\n");
    return crLfLineBreaks(lead + withFinalDot(error.message.value_or(error.className)));
}

QString ErrorReport::timeStamp(const QDateTime &moment)
{
    // A default-constructed QLocale uses the application's default locale with the formats from
    // core.
    const QLocale locale;
    return locale.toString(moment.date(), core::shortDateFormat()) + QLatin1Char(' ') +
           locale.toString(moment.time(), core::longTimeFormat());
}

void ErrorReport::addHeader(const diagnostics::ExceptionInfo &error, const Origin &origin,
                            const QDateTime &generated, const QString &applicationTitle,
                            const QString &applicationFile)
{
    // The header alone closes a block before its first line too.
    closeBlock();
    m_lines << QStringLiteral("Exception log with detailed tech info. Generated on %1.")
                   .arg(timeStamp(generated))
            << QStringLiteral("You may send it to the application vendor, helping him to "
                              "understand what had happened.")
            << QStringLiteral(" Application title: %1").arg(applicationTitle)
            << QStringLiteral(" Application file: %1").arg(applicationFile);
    closeBlock();
    m_lines << QStringLiteral("Exception class: %1").arg(error.className);
    // The class line is always written; the message line only when there is a message.
    if (error.message)
        m_lines << QStringLiteral("Exception message: %1").arg(withFinalDot(*error.message));
    // A report from a tracked thread names the thread instead of an address. The address is 0 when
    // no throw was recorded.
    if (origin.thread)
        m_lines << QStringLiteral("Thread: %1").arg(origin.thread->info);
    else
        m_lines << QStringLiteral("Exception address: %1")
                       .arg(diagnostics::addressText(origin.address));
    closeBlock();
}

void ErrorReport::addThreadIds(diagnostics::ThreadId mainThread,
                               diagnostics::ThreadId exceptionThread)
{
    // Both IDs are listed even when they are the same thread.
    m_lines << QStringLiteral("Main thread ID = %1").arg(mainThread)
            << QStringLiteral("Exception thread ID = %1").arg(exceptionThread);
    closeBlock();
}

void ErrorReport::addStack(const QString &heading, const diagnostics::StackTrace &stack)
{
    m_lines << heading << QStringLiteral("Stack list, generated %1").arg(timeStamp(stack.taken))
            << diagnostics::describeStack(stack);
    closeBlock();
}

QString ErrorReport::otherThreadHeading(const diagnostics::TrackedThread &thread)
{
    // Gives the ID, then the thread's info, then its name in quotes.
    return QStringLiteral("Call stack for thread %1 %2 \"%3\"")
        .arg(thread.id)
        .arg(thread.info, thread.name);
}

void ErrorReport::addSystem(const diagnostics::OperatingSystem &system,
                            const diagnostics::Processor &processor,
                            const diagnostics::Memory &memory, const diagnostics::Display &display)
{
    // The build number is shown in uppercase hex.
    m_lines << QStringLiteral("System   : %1 %2, Version: %3.%4, Build: %5, \"%6\"")
                   .arg(system.name, system.product)
                   .arg(system.major)
                   .arg(system.minor)
                   .arg(QString::number(system.build, 16).toUpper(), system.release);
    QString processorLine = QStringLiteral("Processor: %1, %2, %3 MHz")
                                .arg(processor.vendor, processor.name)
                                .arg(processor.megahertz);
    // Each feature is appended after one space, in the order given.
    for (const QString &feature : processor.features)
        processorLine += QLatin1Char(' ') + feature;
    m_lines << processorLine
            << QStringLiteral("Memory: %1; free %2")
                   .arg(mebibytes(memory.totalBytes), mebibytes(memory.freeBytes))
            << QStringLiteral("Display  : %1x%2 pixels, %3 bpp")
                   .arg(display.width)
                   .arg(display.height)
                   .arg(display.depth);
    closeBlock();
}

void ErrorReport::addModules(const std::vector<diagnostics::LoadedModule> &modules,
                             const ModuleVersionReader &versionOf)
{
    m_lines << QStringLiteral("List of loaded modules:");
    for (const diagnostics::LoadedModule &module : modules) {
        m_lines << QStringLiteral("[%1] %2").arg(diagnostics::addressText(module.base),
                                                 module.fileName);
        // The reader is called once per module. No version gives a placeholder line after the
        // prefix.
        const std::optional<ModuleVersion> version = versionOf(module.fileName);
        if (!version) {
            m_lines << modulePrefix(module) + QStringLiteral("(no module version info)");
            continue;
        }
        m_lines << modulePrefix(module) + version->number + QStringLiteral(" - ") +
                       version->fileVersion;
        // The description gets its own indented line, only when it is not empty.
        if (!version->description.isEmpty())
            m_lines << moduleIndent + version->description;
    }
    closeBlock();
}

void ErrorReport::addFocusChain(const std::vector<std::pair<QString, QString>> &controls)
{
    m_lines << QStringLiteral("Active Controls hierarchy:");
    // The controls are written in the order given, each as the class followed by the object name
    // in quotes.
    for (const auto &[className, name] : controls)
        m_lines << QStringLiteral("%1 \"%2\"").arg(className, name);
    closeBlock();
}
