#pragma once

#include <QDate>
#include <QString>

#include <optional>

// A date as a person types it, its day, month and year in the order of a date format
// ("dd.MM.yyyy": day, month, year): split by any characters but digits ("24.12.2026",
// "1.2.26"), or digits alone, two each for the day and the month and two or four for the year
// ("241226", "24122026"). A two-digit year lies in the current century. None when the text is no
// such date.
std::optional<QDate> TypedDate(const QString &typed, const QString &format);
