#include "controls/DBDatePickerEdit.h"

#include "platform/db/Field.h"
#include "platform/forms/ExceptionRouting.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace {

// Shown as no date; it lies before every date the program stores.
const QDate NoDate(1752, 9, 14);

constexpr int daysPerWeek = 7;

} // namespace

DBDatePickerEdit::DBDatePickerEdit(QWidget *parent) : QDateEdit(parent), DataFieldControl(this)
{
    setMinimumDate(NoDate);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    setKeyboardTracking(false);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    shownDate(QDate());
    m_link.onDataChange = [this] { DataChange(); };
    m_link.onEditingChange = [this] { EditingChange(); };
    m_link.onActiveChange = [this] { EditingChange(); };
    connect(this, &QDateEdit::dateChanged, this,
            [this](const QDate &shown) { forms::guarded(this, [&] { dateEdited(shown); }); });
}

QDate DBDatePickerEdit::Date() const
{
    return date() == NoDate ? QDate() : date();
}

void DBDatePickerEdit::setDate(const QDate &date)
{
    QDateEdit::setDate(date.isValid() ? date : NoDate);
}

void DBDatePickerEdit::DataChange()
{
    const db::Field *field = m_link.field();
    shownDate(field ? field->toDate() : QDate());
    EditingChange();
}

void DBDatePickerEdit::EditingChange()
{
    setReadOnly(!m_link.canModify());
}

void DBDatePickerEdit::shownDate(const QDate &date)
{
    m_loading = true;
    setDate(date);
    m_loading = false;
}

void DBDatePickerEdit::dateEdited(const QDate &shown)
{
    if (m_loading)
        return;
    db::Field *field = m_link.field();
    if (!field || !m_link.edit()) {
        DataChange();
        return;
    }
    try {
        if (shown == NoDate)
            field->clear();
        else
            field->setDate(shown);
    } catch (...) {
        DataChange();
        throw;
    }
    emit OnChange();
}

// The blank of no date has no parts to step through; Qt's date edit would keep the focus there.
bool DBDatePickerEdit::focusNextPrevChild(bool next)
{
    if (!Date().isValid())
        return QAbstractSpinBox::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

void DBDatePickerEdit::keyPressEvent(QKeyEvent *event)
{
    const bool clears = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (clears && !isReadOnly() && lineEdit()->selectedText() == lineEdit()->text()) {
        setDate(QDate());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DBDatePickerEdit::mousePressEvent(QMouseEvent *event)
{
    fitCalendarToWeekdays();
    QDateEdit::mousePressEvent(event);
    // The calendar of no date opens at today; quietly, as only a day chosen in it is a change.
    QCalendarWidget *calendar = calendarWidget();
    if (!Date().isValid() && calendar->isVisible()) {
        const QSignalBlocker quiet(calendar);
        calendar->setSelectedDate(QDate::currentDate());
    }
}

// Qt makes the calendar's columns a little narrower than its cells need for their text, so in a
// larger font the widest weekday ("Mo.") is cut to "…"; the calendar is made wide enough.
void DBDatePickerEdit::fitCalendarToWeekdays()
{
    QCalendarWidget *calendar = calendarWidget();
    const auto *days = calendar->findChild<QTableView *>();
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1);
    const QFontMetrics metrics(days->font());
    int widest = 0;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        widest = std::max(widest, metrics.horizontalAdvance(
                                      calendar->locale().dayName(day, QLocale::ShortFormat)));
    calendar->setMinimumWidth(daysPerWeek * (widest + margins));
}

void DBDatePickerEdit::stepBy(int steps)
{
    if (!Date().isValid()) {
        setDate(QDate::currentDate());
        return;
    }
    QDateEdit::stepBy(steps);
}
