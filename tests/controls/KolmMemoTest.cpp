/*
 * Tests the memo's themed border. A ring two pixels wide at the left and top and one pixel wide at
 * the right and bottom is painted through a fixed series of theme calls. Its background turns from
 * gray to red once text is typed, and a press paints the pushed state only when it does not focus
 * the memo. It also checks that OnChange stays silent for text set while read-only, and that the
 * scroll helpers reach all four edges. The fixture puts the memo into a shown EditFamilyWindow
 * with a RecordingTheme installed.
 */
#include "tests/controls/EditFamilyTesting.h"
#include "tests/support/RecordingTheme.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class KolmMemoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        memo = new TKolmMemo(&window.window);
        memo->setGeometry(10, 10, 185, 89);
        ASSERT_NO_FATAL_FAILURE(window.show());
    }

    // Clears before repainting so that the recorded names hold only this paint's calls.
    void repaint()
    {
        theme->clear();
        memo->repaint();
    }

    EditFamilyWindow window;
    RecordingTheme::Installed theme;
    TKolmMemo *memo = nullptr;
};

} // namespace

TEST_F(KolmMemoTest, theRingIsTwoPixelsLeftAndTopAndOneRightAndBottom)
{
    for (const bool visualStyles : {true, false}) {
        theme->booleanMetric = visualStyles;
        repaint();
        // The boolean metric decides whether the sixth call is a second background or a second
        // dock.
        const QString second = visualStyles ? "PaintBackgnd" : "PaintDock";
        EXPECT_EQ(theme->names(),
                  (QStringList{"GetIntegerMetrics", "PaintFrame", "PaintBackgnd", "PaintDock",
                               "GetBooleanMetrics", second, "PaintButton"}));
    }
    const QRect R(0, 0, 185, 89);
    // The clip is the full rectangle less the one shrunk by 2 at the left and top and 1 at the
    // right and bottom; it is checked against the calls of the last pass, the one without visual
    // styles.
    const QRegion ring = QRegion(R) - QRegion(R.marginsRemoved({2, 2, 1, 1}));
    for (const ThemeCall &call : theme->calls()) {
        if (call.name.startsWith("Paint")) {
            EXPECT_EQ(call.clip, ring) << call.name.toStdString();
        }
    }
    const ThemeCall frame = theme->callsNamed("PaintFrame").at(0);
    // The frame is painted with zero back and frame colours, and the dock at the top position.
    EXPECT_EQ(frame.itemInfo->BackColor, forms::TColor(0));
    EXPECT_EQ(frame.itemInfo->FrameColor, forms::TColor(0));
    EXPECT_EQ(theme->callsNamed("PaintDock").at(0).index, theme::DockTop);
}

TEST_F(KolmMemoTest, aPressedMemoPaintsTheDownStateUnlessFocused)
{
    // A press that does not focus the memo.
    memo->setFocusPolicy(Qt::NoFocus);
    // With NoFocus the press still repaints, and the frame is drawn pushed.
    theme->clear();
    QTest::mousePress(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_FALSE(theme->callsNamed("PaintFrame").isEmpty()) << "pressing repaints";
    EXPECT_TRUE(theme->callsNamed("PaintFrame").at(0).itemInfo->Pushed);
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));

    // With StrongFocus the press focuses the memo, so the frame is not drawn pushed.
    memo->setFocusPolicy(Qt::StrongFocus);
    theme->clear();
    QTest::mousePress(memo->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(theme->callsNamed("PaintFrame").at(0).itemInfo->Pushed);
}

TEST_F(KolmMemoTest, typingTurnsTheRingRed)
{
    window.focus(memo);
    repaint();
    // Focused but unchanged, the ring is gray; one typed key makes it red.
    EXPECT_EQ(theme->callsNamed("PaintBackgnd").at(0).color, forms::clGray);
    QTest::keyClick(memo, Qt::Key_A);
    repaint();
    EXPECT_EQ(theme->callsNamed("PaintBackgnd").at(0).color, forms::clRed);
}

TEST_F(KolmMemoTest, aReadOnlyMemoReportsNoChangeOfItsText)
{
    int changes = 0;
    QObject::connect(memo, &TKolmMemo::OnChange, [&] { ++changes; });
    memo->setPlainText(QStringLiteral("Mit Knoblauch"));
    EXPECT_EQ(changes, 1);
    // After setReadOnly, setting the text fires no OnChange, so the count stays at 1.
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral("Ohne Knoblauch"));
    EXPECT_EQ(changes, 1);
}

TEST(KolmMemoScrollTest, scrollsToItsFourEdges)
{
    TKolmMemo memo;
    memo.resize(120, 60);
    memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    memo.setPlainText(QStringLiteral("Eine recht lange Zeile Beschreibung\n").repeated(30));
    QScrollBar *vertical = memo.verticalScrollBar();
    QScrollBar *horizontal = memo.horizontalScrollBar();
    // The memo is shown so the scroll bars get their ranges; 30 long unwrapped lines give maximums
    // above zero in both directions.
    memo.show();
    memo.ScrollBottom();
    memo.ScrollRight();
    EXPECT_GT(vertical->value(), 0);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    EXPECT_GT(horizontal->value(), 0);
    EXPECT_EQ(horizontal->value(), horizontal->maximum());
    memo.ScrollTop();
    memo.ScrollLeft();
    EXPECT_EQ(vertical->value(), 0);
    EXPECT_EQ(horizontal->value(), 0);
}
