/*
 * Reads the program's switches from an argument list; every test scans all arguments, so a switch
 * counts wherever it stands and a repeated one changes nothing.
 */
#include "app/core/CommandLine.h"

#include "base/Clipper.h"

#include <algorithm>

namespace {

constexpr int maxTakenLength = 10;
constexpr int maxShortNameLength = 5;

bool hasWholeArgument(const QStringList &args, const QString &sSwitch, Qt::CaseSensitivity cs)
{
    return std::any_of(args.begin(), args.end(),
                       [&](const QString &arg) { return arg.compare(sSwitch, cs) == 0; });
}

} // namespace

namespace CommandLine {

bool fbAdmin(const QStringList &args)
{
    return hasWholeArgument(args, QStringLiteral("/admin"), Qt::CaseInsensitive);
}

bool fbSystray(const QStringList &args)
{
    return hasWholeArgument(args, QStringLiteral("/systray"), Qt::CaseInsensitive);
}

bool fbHilfe(const QStringList &args)
{
    return hasWholeArgument(args, QStringLiteral("/?"), Qt::CaseSensitive);
}

QStringList fslDirectLoginIDs(const QStringList &args)
{
    const QString marker = QStringLiteral("/id=");
    QStringList ids;
    for (const QString &arg : args) {
        const qsizetype at = arg.indexOf(marker, 0, Qt::CaseInsensitive);
        // For "x/id=abcdefghijkl", at is 1 and mid(5, 10) takes "abcdefghij". Only the first
        // "/id=" in an argument counts, and an argument ending at the marker gives an empty ID.
        if (at >= 0)
            ids << arg.mid(at + marker.size(), maxTakenLength);
    }
    return ids;
}

bool fbDirectLoginFits(const QString &sID)
{
    const QString sKuerzel = Upper(sID);
    // A bare "/id=" fails as empty; six or more characters fail as too long.
    return !sKuerzel.isEmpty() && sKuerzel.size() <= maxShortNameLength;
}

} // namespace CommandLine
