/*
 * Checks that a tab sheet fills itself with its colour and passes that colour into its children's
 * Window palette role.
 */
#include "controls/KolmJvPageControl.h"
#include "tests/controls/WidgetRendering.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(TTabSheetTest, showsItsColourBehindItsControls)
{
    TTabSheet sheet;
    sheet.resize(60, 40);
    sheet.setColor(forms::RGB(10, 120, 230));
    auto *label = new QLabel(QStringLiteral("x"), &sheet);
    // The label is kept clear of (5, 5), so that pixel shows the sheet itself.
    label->setGeometry(30, 20, 20, 15);
    const QImage image = renderWidget(sheet);
    EXPECT_EQ(image.pixel(5, 5), qRgb(10, 120, 230));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(10, 120, 230));
}
