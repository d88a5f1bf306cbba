#pragma once

#include "controls/DBDatePickerEdit.h"

#include <QCalendarWidget>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

// Clicks the date picker's arrow as a person opens its calendar; the calendar, now shown.
inline QCalendarWidget *openCalendar(DBDatePickerEdit &picker)
{
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(picker.width() - 6, picker.height() / 2));
    QCalendarWidget *calendar = picker.calendarWidget();
    EXPECT_TRUE(calendar->isVisible());
    return calendar;
}

// Each weekday's header shows whole in its column, inside the margins its cell draws text with.
inline void expectWeekdaysReadable(const QCalendarWidget &calendar)
{
    const auto *days = calendar.findChild<QTableView *>();
    const int margins =
        2 * (days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1);
    const QFontMetrics metrics(days->font());
    const QAbstractItemModel *model = days->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString header = model->index(0, column).data().toString();
        const QString shown =
            metrics.elidedText(header, Qt::ElideRight, days->columnWidth(column) - margins);
        EXPECT_EQ(shown.toStdString(), header.toStdString());
    }
}
