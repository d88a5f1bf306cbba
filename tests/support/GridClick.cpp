/*
 * Finds the one row whose column 0 shows exactly the text, using the model's match from index
 * (0,0), and clicks the centre of that cell through the window system.
 */
#include "tests/support/GridClick.h"

#include "tests/support/WindowClick.h"

#include <QAbstractItemView>

#include <gtest/gtest.h>

void clickRowShowing(QAbstractItemView *view, const QString &text)
{
    ASSERT_NE(view, nullptr);
    const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole,
                                                       text, 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    clickThroughTheWindow(view->viewport(), view->visualRect(found.at(0)).center());
}
