#include "platform/db/ValueOrder.h"

#include <QCollator>
#include <QLocale>

#include <optional>

namespace db {

namespace {

template <typename T> int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Making a collator is costly and sorting compares often: one per case sensitivity, made anew
// only when the locale changes.
const QCollator &collatorFor(Qt::CaseSensitivity caseSensitivity)
{
    thread_local std::optional<QLocale> collatorLocale;
    thread_local QCollator collators[2];
    const QLocale locale;
    if (locale != collatorLocale) {
        collatorLocale = locale;
        for (const Qt::CaseSensitivity cs : {Qt::CaseInsensitive, Qt::CaseSensitive}) {
            collators[cs] = QCollator(locale);
            collators[cs].setCaseSensitivity(cs);
        }
    }
    return collators[caseSensitivity];
}

int compareTexts(const QString &a, const QString &b, Qt::CaseSensitivity caseSensitivity)
{
    // Rows sorted by a text repeat it often, and equal characters collate equal.
    if (a == b)
        return 0;
    const int order = collatorFor(caseSensitivity).compare(a, b);
    if (order != 0 || caseSensitivity == Qt::CaseInsensitive)
        return order;
    // Texts the collation takes as equal still differ when their characters do.
    return threeWay(a, b);
}

bool isNumber(const Value &value)
{
    return std::holds_alternative<qint64>(value.data()) ||
           std::holds_alternative<double>(value.data()) ||
           std::holds_alternative<Decimal>(value.data());
}

} // namespace

int compareValues(const Value &a, const Value &b, Qt::CaseSensitivity caseSensitivity)
{
    if (a.isNull() || b.isNull())
        return threeWay(!a.isNull(), !b.isNull());
    if (a.data().index() != b.data().index()) {
        if (isNumber(a) && isNumber(b))
            return compare(a.toDecimal(), b.toDecimal());
        return compareTexts(a.toText(), b.toText(), caseSensitivity);
    }
    return std::visit(
        [&](const auto &left) -> int {
            using T = std::decay_t<decltype(left)>;
            const T &right = std::get<T>(b.data());
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<T, QString>)
                return compareTexts(left, right, caseSensitivity);
            else if constexpr (std::is_same_v<T, Decimal>)
                return compare(left, right);
            else
                return threeWay(left, right);
        },
        a.data());
}

} // namespace db
