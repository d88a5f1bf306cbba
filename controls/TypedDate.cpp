/*
 * Parses a typed date by first reading which of day, month and year the format names and in what
 * order, then cutting the text into three digit groups and checking each group's length before
 * turning it into a number. The numbers land in an array indexed by part, so the QDate is built
 * the same way whatever the order.
 */
#include "controls/TypedDate.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace {

enum class Part
{
    Day,
    Month,
    Year,
};

std::optional<Part> PartOf(QChar letter)
{
    switch (letter.unicode()) {
    case u'd':
        return Part::Day;
    case u'M':
        return Part::Month;
    case u'y':
        return Part::Year;
    default:
        return std::nullopt;
    }
}

// Only the first occurrence of each letter counts, and other letters are ignored: "dd.MM.yyyy"
// gives day, month, year; a format lacking a part gives fewer than three.
QList<Part> PartsInOrder(const QString &format)
{
    QList<Part> parts;
    for (const QChar letter : format) {
        const std::optional<Part> part = PartOf(letter);
        if (part && !parts.contains(*part))
            parts << *part;
    }
    return parts;
}

// The digits of each part, in the order of the parts.
QStringList SplitDigits(const QString &typed, const QList<Part> &parts)
{
    static const QRegularExpression separators(QStringLiteral("\\D+"));
    // With any non-digit the text is split there: "1.2.26" gives "1", "2", "26", while a trailing
    // dot adds a fourth group and so no date.
    if (typed.contains(separators))
        return typed.split(separators);
    if (typed.size() != 6 && typed.size() != 8)
        return {};
    QStringList digits;
    qsizetype at = 0;
    for (const Part part : parts) {
        // The year gets what the two-digit day and month leave: 6 digits give it 2, 8 give it 4,
        // so "24122026" becomes "24", "12", "2026".
        const qsizetype length = part == Part::Year ? typed.size() - 4 : 2;
        digits << typed.mid(at, length);
        at += length;
    }
    return digits;
}

// One or two digits for the day and the month, two or four for the year.
std::optional<int> PartNumber(const QString &digits, Part part)
{
    const qsizetype length = digits.size();
    const bool fits = part == Part::Year ? length == 2 || length == 4 : length == 1 || length == 2;
    if (!fits)
        return std::nullopt;
    const int number = digits.toInt();
    if (part == Part::Year && length == 2)
        return QDate::currentDate().year() / 100 * 100 + number;
    return number;
}

} // namespace

std::optional<QDate> TypedDate(const QString &typed, const QString &format)
{
    const QList<Part> parts = PartsInOrder(format);
    const QStringList digits = SplitDigits(typed.trimmed(), parts);
    // A format missing a part, or text giving other than three groups, is no date.
    if (parts.size() != 3 || digits.size() != 3)
        return std::nullopt;
    int numbers[3] = {};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<int> number = PartNumber(digits.at(i), parts.at(i));
        if (!number)
            return std::nullopt;
        // Each number goes to the slot of its part, not to the position of its group.
        numbers[int(parts.at(i))] = *number;
    }
    const QDate date(numbers[int(Part::Year)], numbers[int(Part::Month)], numbers[int(Part::Day)]);
    // QDate refuses impossible days such as 31.04 or month 13.
    if (!date.isValid())
        return std::nullopt;
    return date;
}
