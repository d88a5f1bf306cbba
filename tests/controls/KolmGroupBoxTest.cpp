/*
 * Tests how the group box paints. The theme paints a frame, a background, a dock and a button, all
 * clipped to the box's outline, which starts half a caption height down and is broken where the
 * caption sits. A boolean metric decides whether the second background or a second dock is
 * painted. A themed background first fills the whole box, and gray lines at the bottom and right
 * can be switched off. The fixture measures the caption's height TH and width TW in the box's own
 * font, so the expected geometry follows whatever font the platform gives.
 */
#include "controls/KolmGroupBox.h"
#include "platform/forms/Rect.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/RecordingTheme.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using forms::Rect;
using namespace theme;

namespace {

class KolmGroupBoxTest : public ::testing::Test
{
protected:
    KolmGroupBoxTest()
    {
        box.resize(120, 80);
        box.setCaption(QStringLiteral("Anbieter"));
        const QFontMetrics metrics(box.font());
        TH = metrics.height();
        TW = metrics.horizontalAdvance(QStringLiteral("Anbieter"));
    }

    TKolmGroupBox box;
    int TH = 0;
    int TW = 0;
};

} // namespace

TEST_F(KolmGroupBoxTest, paintsOnlyARingBrokenByTheCaption)
{
    RecordingTheme::Installed theme;
    theme->clear();
    renderWidget(box);

    ASSERT_EQ(theme->names(),
              (QStringList{"PaintFrame", "GetViewColor", "PaintBackgnd", "PaintDock",
                           "GetBooleanMetrics", "PaintBackgnd", "PaintButton"}));
    const QRect ring = Rect(0, TH / 2, 120, 80);
    // The clip is the whole box less the caption cut-out (which starts two pixels left of the box)
    // and less the inside, leaving only the outline for every Paint call.
    const QRegion clip = QRegion(0, 0, 120, 80) - QRegion(Rect(-2, 0, TW, TH + 1)) -
                         QRegion(Rect(1, TH / 2 + 1, 119, 79));
    for (const ThemeCall &call : theme->calls()) {
        if (!call.name.startsWith(QLatin1String("Paint")))
            continue;
        EXPECT_EQ(call.rect, ring) << call.name.toStdString();
        EXPECT_EQ(call.clip, clip) << call.name.toStdString();
    }
    const auto backgrounds = theme->callsNamed(QStringLiteral("PaintBackgnd"));
    EXPECT_EQ(backgrounds[0].color, theme->viewColor);
    EXPECT_EQ(backgrounds[1].color, forms::clBtnShadow);
    // The fifth call, GetBooleanMetrics, asks for metric index 5.
    EXPECT_EQ(theme->calls()[4].index, 5);

    // The frame call must carry item info equal to this value: view type 0x1001, options 0x21,
    // enabled.
    TTBXItemInfo normal;
    normal.ViewType = 0x1001;
    normal.ItemOptions = 0x21;
    normal.Enabled = true;
    EXPECT_EQ(theme->calls()[0].itemInfo, normal);
}

TEST_F(KolmGroupBoxTest, withoutVisualStylesTheDockIsPaintedAgain)
{
    RecordingTheme::Installed theme;
    // With the boolean metric false, the sixth call is a second PaintDock instead of the
    // shadow-coloured PaintBackgnd.
    theme->booleanMetric = false;
    theme->clear();
    renderWidget(box);
    EXPECT_EQ(theme->names(),
              (QStringList{"PaintFrame", "GetViewColor", "PaintBackgnd", "PaintDock",
                           "GetBooleanMetrics", "PaintDock", "PaintButton"}));
}

TEST_F(KolmGroupBoxTest, themedBackgroundFillsTheWholeBoxFirst)
{
    RecordingTheme::Installed theme;
    box.setThemedBackground(true);
    box.setColor(0x00102030);
    theme->clear();
    renderWidget(box);
    // With a themed background, the first PaintBackgnd covers the whole box with an empty clip,
    // and the later one uses the box colour 0x00102030.
    ASSERT_EQ(theme->names().mid(0, 5), (QStringList{"GetViewColor", "PaintBackgnd", "PaintDock",
                                                     "GetBooleanMetrics", "PaintBackgnd"}));
    EXPECT_EQ(theme->calls()[1].rect, QRect(0, 0, 120, 80));
    EXPECT_TRUE(theme->calls()[1].clip.isEmpty());
    EXPECT_EQ(theme->calls()[4].color, 0x00102030u);
    EXPECT_EQ(theme->calls().size(), 12);
}

TEST_F(KolmGroupBoxTest, linesAtTheBottomAndRightAreGrayUnlessSwitchedOff)
{
    box.setColor(forms::clWhite);
    QImage image = renderWidget(box);
    // With the lines on, row 79 and column 119 show gray 128 while the inside shows the box
    // colour.
    EXPECT_EQ(image.pixel(60, 79), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(119, 40), qRgb(128, 128, 128));
    EXPECT_EQ(image.pixel(60, 40), qRgb(255, 255, 255)) << "the inside shows the colour";

    // With both lines off, the bottom and right fall back to the clBtnShadow ring colour; the top
    // line begins two pixels past the caption width.
    box.setLineBottom(false);
    box.setLineRight(false);
    const QRgb ring = forms::toQColor(forms::clBtnShadow).rgb();
    image = renderWidget(box);
    EXPECT_EQ(image.pixel(60, 79), ring);
    EXPECT_EQ(image.pixel(119, 40), ring);
    EXPECT_EQ(image.pixel(TW + 2, TH / 2), ring) << "the top line starts after the caption";
}

TEST_F(KolmGroupBoxTest, anEmptyCaptionKeepsOneBlankFree)
{
    // With no caption, a gap one blank wide still breaks the top line: pixel blank - 1 shows the
    // white inside and pixel blank shows the ring.
    box.setCaption(QString());
    box.setColor(forms::clWhite);
    const int blank = QFontMetrics(box.font()).horizontalAdvance(u' ');
    const QImage image = renderWidget(box);
    const QRgb ring = forms::toQColor(forms::clBtnShadow).rgb();
    EXPECT_EQ(image.pixel(blank - 1, TH / 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(blank, TH / 2), ring);
}
