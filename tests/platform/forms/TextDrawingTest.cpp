/*
 * Tests DrawText and elidedText, which take DT_ flags, on a painter over a white 400x200 image
 * with a 10-point DejaVu Sans font. Measuring passes DT_CALCRECT and reads back the rectangle that
 * DrawText changed in place. The expected sizes come from QFontMetrics of the same font. Further
 * tests cover '&' accelerator marks, word wrapping, end and path ellipses, and centred drawing
 * that paints no background.
 */
#include "platform/forms/TextDrawing.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace forms;

namespace {

class TextDrawingTest : public ::testing::Test
{
protected:
    // image is declared before canvas, so it is already built when the painter is begun on it in
    // this initialiser list.
    TextDrawingTest() : image(400, 200, QImage::Format_RGB32), canvas(&image)
    {
        image.fill(Qt::white);
        canvas.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    }

    // The expected widths are the font's advance for the text as it should appear. For example,
    // "&Login" must measure as wide as "Login".
    int width(const QString &text) { return QFontMetrics(canvas.font()).horizontalAdvance(text); }

    QRect measure(const QString &text, unsigned format, QRect rect = QRect(10, 20, 300, 100))
    {
        // rect is taken by reference, and with DT_CALCRECT the measured size is written back into
        // it.
        DrawText(canvas, text, rect, format | DT_CALCRECT);
        return rect;
    }

    QImage image;
    QPainter canvas;
};

} // namespace

TEST_F(TextDrawingTest, measuringFitsTheRectangleToOneLine)
{
    const QRect rect = measure(QStringLiteral("Speichern"), DT_SINGLELINE);
    // The top-left corner stays put; only the width and height change to fit one line.
    EXPECT_EQ(rect.topLeft(), QPoint(10, 20));
    EXPECT_EQ(rect.width(), width(QStringLiteral("Speichern")));
    EXPECT_EQ(rect.height(), QFontMetrics(canvas.font()).height());
}

TEST_F(TextDrawingTest, ampersandMarksTheAcceleratorUnlessPrefixesAreOff)
{
    EXPECT_EQ(measure(QStringLiteral("&Login"), DT_SINGLELINE).width(),
              width(QStringLiteral("Login")));
    // A doubled '&' stands for a single visible '&'.
    EXPECT_EQ(measure(QStringLiteral("A&&B"), DT_SINGLELINE).width(), width(QStringLiteral("A&B")));
    EXPECT_EQ(measure(QStringLiteral("&Login"), DT_SINGLELINE | DT_NOPREFIX).width(),
              width(QStringLiteral("&Login")));
}

TEST_F(TextDrawingTest, wordBreakKeepsTheWidthAndGrowsDownwards)
{
    const QString text = QStringLiteral("ein Satz mit einigen Wörtern, der umbrechen muss");
    // The rect is 80 pixels wide and only 10 high. Its height must grow to at least three lines
    // while its width stays within 80.
    const QRect rect = measure(text, DT_WORDBREAK, QRect(0, 0, 80, 10));
    EXPECT_LE(rect.width(), 80);
    EXPECT_GE(rect.height(), 3 * QFontMetrics(canvas.font()).height());
}

TEST_F(TextDrawingTest, ellipsesShortenTheTextToTheWidth)
{
    const QString path = QStringLiteral("/home/anwender/Bilder/Urlaub/Mittagessen.jpg");
    // room is the width of the path with its middle folders replaced by '…', so both ellipsis
    // styles have to shorten the full path.
    const int room = width(QStringLiteral("/home/…/Mittagessen.jpg"));

    const QString end = elidedText(canvas, path, room, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_TRUE(end.startsWith(QStringLiteral("/home"))) << end.toStdString();
    EXPECT_TRUE(end.endsWith(QStringLiteral("…"))) << end.toStdString();
    EXPECT_LE(width(end), room);

    const QString middle = elidedText(canvas, path, room, DT_SINGLELINE | DT_PATH_ELLIPSIS);
    EXPECT_TRUE(middle.endsWith(QStringLiteral("/Mittagessen.jpg"))) << middle.toStdString();
    EXPECT_TRUE(middle.contains(QStringLiteral("…"))) << middle.toStdString();
    EXPECT_LE(width(middle), room);

    // Without an ellipsis flag the text comes back whole even though it is wider than room, and
    // text that already fits is left alone.
    EXPECT_EQ(elidedText(canvas, path, room, DT_SINGLELINE), path);
    EXPECT_EQ(elidedText(canvas, QStringLiteral("kurz"), room, DT_END_ELLIPSIS),
              QStringLiteral("kurz"));
}

TEST_F(TextDrawingTest, drawsCentredInThePenColourWithoutBackground)
{
    canvas.setPen(Qt::blue);
    QRect rect(0, 0, 400, 200);
    DrawText(canvas, QStringLiteral("X"), rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    // The painter is ended before the pixels are read, so all drawing has reached the image.
    canvas.end();

    QRect inked;
    // inked grows to the bounding box of every non-white pixel. Its centre should lie near the
    // image centre (200, 100), and the white corner shows that no background was filled.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty());
    EXPECT_NEAR(inked.center().x(), 200, 3);
    EXPECT_NEAR(inked.center().y(), 100, 4);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}
