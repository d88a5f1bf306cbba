/*
 * Checks that BusyCursor shows a wait cursor for its lifetime and, when destroyed during exception
 * unwinding as well, puts back the cursor that was active before it.
 */
#include "platform/forms/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(BusyCursorTest, showsTheHourglassAndRestoresThePreviousCursorAlsoOnFailure)
{
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    try {
        forms::BusyCursor busy;
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("fehlgeschlagen");
    } catch (const std::runtime_error &) {
    }
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // Popping the cross cursor leaves none, so BusyCursor removed exactly its own entry.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
