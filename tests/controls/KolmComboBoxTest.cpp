/*
 * Tests TKolmComboBox inside an EditFamilyWindow: how read-only handles keys, clicks, the wheel
 * and popup calls, the Modified flag, and case correction of typed text on leaving. It also covers
 * the focus and colour change when the list opens, and how the frame ring is painted through a
 * RecordingTheme. The base fixture counts the combo's key, change and drop-down events and keeps
 * the text seen at exit. The frame fixture clears the theme log before each repaint, so only that
 * paint's calls are compared.
 */
#include "platform/forms/Rect.h"
#include "tests/controls/EditFamilyTesting.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/RecordingTheme.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QStyle>
#include <QWheelEvent>

#include <gtest/gtest.h>

using forms::TColor;

namespace {

class KolmComboBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        combo = new TKolmComboBox(&window.window);
        combo->setGeometry(10, 10, 145, 24);
        combo->addItems(
            {QStringLiteral("Nicht scharf"), QStringLiteral("Mild"), QStringLiteral("Scharf")});
        // The Alt key's own press is kept out of keyDowns. A key that arrives as 0 passes this
        // filter, which is why the read-only test counts the Alt press.
        QObject::connect(combo, &TKolmComboBox::OnKeyDown, [this](int &key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_Alt)
                keyDowns << key;
        });
        QObject::connect(combo, &TKolmComboBox::OnKeyPress, [this](QChar &) { ++keyPresses; });
        QObject::connect(combo, &TKolmComboBox::OnChange, [this] { ++changes; });
        // Captures the text at the moment OnExit fires, which shows whether the case correction
        // has already happened by then.
        QObject::connect(combo, &TKolmComboBox::OnExit,
                         [this] { textAtExit = combo->currentText(); });
        QObject::connect(combo, &TKolmComboBox::OnDropDown, [this] { ++dropDowns; });
        ASSERT_NO_FATAL_FAILURE(window.show());
    }

    // Focuses the combo and clears the edit part first, so the typed text replaces the previous
    // entry instead of extending it.
    void type(const QString &text)
    {
        window.focus(combo);
        combo->lineEdit()->clear();
        QTest::keyClicks(combo, text);
    }

    EditFamilyWindow window;
    TKolmComboBox *combo = nullptr;
    QList<int> keyDowns;
    int keyPresses = 0;
    int changes = 0;
    int dropDowns = 0;
    QString textAtExit;
};

} // namespace

TEST_F(KolmComboBoxTest, readOnlyEveryKeyReachesTheKeyDownEventAsZeroAndChangesNothing)
{
    combo->setCurrentIndex(1);
    combo->setReadOnly(true);
    window.focus(combo);
    QTest::keyClick(combo, Qt::Key_A);
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(combo, Qt::Key_F4);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("é"));
    // Text from an input method arrives as a QInputMethodEvent, not as a key event. Read-only must
    // ignore it too, and it adds nothing to keyDowns.
    QApplication::sendEvent(combo, &composed);

    // Alt itself is a key too.
    EXPECT_EQ(keyDowns, (QList<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(keyPresses, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Mild"));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_FALSE(combo->Modified());
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Color(), DefaultEnterReadOnlyColor);
}

TEST_F(KolmComboBoxTest, readOnlyNeitherClickNorWheelNorCodeOpensTheListOrChangesTheEntry)
{
    combo->setCurrentIndex(1);
    combo->setReadOnly(true);
    // Clicks near the right end of the 145-wide box.
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(135, 12));
    EXPECT_TRUE(combo->hasFocus()) << "it still takes the focus";
    combo->showPopup();
    // One wheel notch downward.
    QWheelEvent wheel(QPointF(20, 12), combo->mapToGlobal(QPointF(20, 12)), {}, {0, -120},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);

    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(dropDowns, 0);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(combo->Color(), DefaultEnterReadOnlyColor);
}

TEST_F(KolmComboBoxTest, onlyTheUsersChangesSetModifiedWhichStays)
{
    combo->setCurrentIndex(2);
    // Setting the text from code leaves Modified false; only typing sets it.
    combo->setEditText(QStringLiteral("Würzig"));
    EXPECT_FALSE(combo->Modified());
    type(QStringLiteral("M"));
    EXPECT_TRUE(combo->Modified());
    EXPECT_EQ(changes, 1);
    // A change of index from code neither sets nor clears the flag.
    combo->setCurrentIndex(0);
    EXPECT_TRUE(combo->Modified()) << "only its users clear it";
    combo->setModified(false);
    // After the flag has been cleared by hand, stepping with Down counts as the user's choice and
    // sets it again.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_TRUE(combo->Modified()) << "choosing an entry";
}

TEST_F(KolmComboBoxTest, leavingCorrectsTheLetterCaseOfAnEntryBeforeTheExitEvent)
{
    type(QStringLiteral("mILD"));
    // "mILD" matches the "Mild" entry apart from letter case, and textAtExit shows that the box
    // already held "Mild" when OnExit ran.
    window.leave();
    EXPECT_EQ(textAtExit, QStringLiteral("Mild"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Mild"));

    type(QStringLiteral("mittel"));
    window.leave();
    EXPECT_EQ(combo->currentText(), QStringLiteral("mittel")) << "no entry: left as typed";

    type(QStringLiteral("scharf"));
    // Leaving while the window is in the background does not correct the letter case.
    window.leaveInBackground();
    EXPECT_EQ(combo->currentText(), QStringLiteral("scharf")) << "in the background";
}

TEST_F(KolmComboBoxTest, aReadOnlyComboBoxLeavesItsTextAlone)
{
    combo->setEditText(QStringLiteral("mild"));
    combo->setReadOnly(true);
    window.focus(combo);
    window.leave();
    EXPECT_EQ(combo->currentText(), QStringLiteral("mild"));
}

TEST_F(KolmComboBoxTest, openingTheListOfAnUnfocusedComboBoxFocusesItFirst)
{
    int closeUps = 0;
    QObject::connect(combo, &TKolmComboBox::OnCloseUp, [&] { ++closeUps; });
    combo->showPopup();
    EXPECT_TRUE(combo->DroppedDown());
    // The active colour shows that opening the list gave the combo the focus first.
    EXPECT_EQ(combo->Color(), DefaultEnterActiveColor);
    EXPECT_EQ(dropDowns, 1);
    combo->hidePopup();
    EXPECT_EQ(closeUps, 1);
    EXPECT_TRUE(combo->hasFocus());
}

TEST_F(KolmComboBoxTest, aDropDownHandlerThatMovesTheFocusAwayKeepsTheListClosed)
{
    // This handler moves the focus away during OnDropDown, after which the list must stay closed.
    QObject::connect(combo, &TKolmComboBox::OnDropDown, [this] { window.leave(); });
    combo->showPopup();
    EXPECT_FALSE(combo->DroppedDown());
}

namespace {

class KolmComboBoxFrameTest : public KolmComboBoxTest
{
protected:
    void repaint()
    {
        theme->clear();
        combo->repaint();
    }

    // The region between the box outline and an inner rectangle inset by b on the left, top and
    // bottom, and by b plus the scroll-bar extent on the right. The ring therefore also covers the
    // arrow button.
    QRegion ring(int b) const
    {
        const int arrow = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QRect R = combo->rect();
        return QRegion(R) - QRegion(forms::Rect(b, b, R.width() - arrow - b, R.height() - b));
    }

    RecordingTheme::Installed theme;
};

} // namespace

TEST_F(KolmComboBoxFrameTest, theRingTakesInTheButtonAndIsThreePixelsWithTheCoverBorder)
{
    for (const bool visualStyles : {true, false}) {
        // booleanMetric is the theme's answer to GetBooleanMetrics, and the sixth call depends on
        // it: PaintBackgnd when it is true, PaintDock when it is false.
        theme->booleanMetric = visualStyles;
        repaint();
        const QString fourth = visualStyles ? "PaintBackgnd" : "PaintDock";
        EXPECT_EQ(theme->names(),
                  (QStringList{"PaintFrame", "PaintBackgnd", "PaintBackgnd", "PaintDock",
                               "GetBooleanMetrics", fourth, "PaintEditFrame"}));
    }
    // These calls come from the last repaint, the one with visual styles off, because repaint
    // clears the log first.
    const auto backgrounds = theme->callsNamed("PaintBackgnd");
    EXPECT_EQ(backgrounds.at(0).color, forms::clGray);
    EXPECT_EQ(backgrounds.at(1).color, forms::clBtnFace);
    // The first call, PaintFrame, is clipped to a ring two pixels wide, and to three pixels with
    // the cover border.
    EXPECT_EQ(theme->calls().at(0).clip, ring(2));

    combo->setCoverBorder(true);
    repaint();
    EXPECT_EQ(theme->calls().at(0).clip, ring(3));
    // QRect(0, 0, 3, 24) is the three-pixel strip at the left edge.
    EXPECT_FALSE(combo->lineEdit()->geometry().intersects(QRect(0, 0, 3, 24)))
        << "the edit part stays inside the ring";
}

TEST_F(KolmComboBoxFrameTest, aModifiedComboBoxHandsRedToAllThreeFrameColours)
{
    combo->setReadOnly(true);
    combo->setModified(true);
    repaint();
    const ThemeCall frame = theme->callsNamed("PaintEditFrame").at(0);
    EXPECT_EQ(theme->callsNamed("PaintBackgnd").at(0).color, forms::clRed);
    EXPECT_EQ(frame.editInfo->FrameColor, forms::clRed);
    EXPECT_EQ(frame.itemInfo->FrameColor, forms::clRed);
    EXPECT_EQ(frame.editInfo->RightBtnInfo.BackColor, forms::clRed);
    // Only the frame colours turn red; the item's background stays the read-only colour.
    EXPECT_EQ(frame.itemInfo->BackColor, DefaultEnterReadOnlyColor);
    EXPECT_EQ(frame.editInfo->RightBtnWidth,
              QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

TEST(KolmComboBoxPaintTest, theCoverBorderPaintsTheInnerTwoPixelsInTheControlColour)
{
    TKolmComboBox combo;
    combo.resize(145, 24);
    combo.setColor(0x00336699);
    combo.setCoverBorder(true);
    const QImage image = renderWidget(combo);
    // Column 0 stays the gray outer line. Columns 1 and 2 take the control colour with the cover
    // border on, and the button-face colour with it off.
    EXPECT_EQ(forms::fromQColor(image.pixelColor(0, 12)), forms::clGray);
    EXPECT_EQ(forms::fromQColor(image.pixelColor(1, 12)), TColor(0x00336699));
    EXPECT_EQ(forms::fromQColor(image.pixelColor(2, 12)), TColor(0x00336699));

    combo.setCoverBorder(false);
    const QImage plain = renderWidget(combo);
    EXPECT_EQ(forms::fromQColor(plain.pixelColor(1, 12)), forms::ColorToRGB(forms::clBtnFace));
}
