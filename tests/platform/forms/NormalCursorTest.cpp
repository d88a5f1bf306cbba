#include "platform/forms/NormalCursor.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/Form.h"
#include "platform/forms/InputBox.h"
#include "platform/forms/MessageDialog.h"
#include "platform/forms/OpenPictureDialog.h"
#include "platform/report/PrintPreview.h"
#include "tests/support/ModalWindowAnswer.h"
#include "tests/support/OverrideCursor.h"
#include "tests/support/RealMessageBoxes.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

using namespace forms;

namespace {

// The pointer as the steps leave it: at first, inside a busy phase and after it.
std::vector<std::optional<Qt::CursorShape>> pointersAroundABusyPhase()
{
    std::vector<std::optional<Qt::CursorShape>> seen{overrideCursorShape()};
    {
        const BusyCursor busy;
        seen.push_back(overrideCursorShape());
    }
    seen.push_back(overrideCursorShape());
    return seen;
}

} // namespace

TEST(NormalCursorTest, nestsWithTheHourglassAndChangesNothingOutsideABusyPhase)
{
    {
        const NormalCursor waiting;
        EXPECT_EQ(overrideCursorShape(), std::nullopt) << "a window's own pointers stay";
    }
    {
        const BusyCursor busy;
        {
            const NormalCursor waiting;
            EXPECT_EQ(pointersAroundABusyPhase(),
                      (std::vector<std::optional<Qt::CursorShape>>{Qt::ArrowCursor, Qt::WaitCursor,
                                                                   Qt::ArrowCursor}));
        }
        EXPECT_EQ(overrideCursorShape(), Qt::WaitCursor);
    }
    EXPECT_EQ(overrideCursorShape(), std::nullopt);
}

// Each kind of window that waits for the person, opened while the hourglass shows: the pointer
// is the normal one while it is open, the hourglass of a busy phase inside it comes and goes,
// and once it is closed the hourglass is back.
TEST(NormalCursorTest, everyModalWindowOpenedWhileBusyShowsTheNormalPointer)
{
    const RealMessageBoxes realBoxes;
    const InputResponder inputs = setInputResponder({});
    const std::vector<std::pair<const char *, std::function<void()>>> windows{
        {"form", [] { Form().ShowModal(); }},
        {"message box",
         [] {
             showMessageDialog(makeMessageRequest(QStringLiteral("?"), mtError, {mbOK}, mbOK, {}));
         }},
        {"input box",
         [] {
             QString value;
             InputQuery(QStringLiteral("Datenbank"), QStringLiteral("Name:"), value);
         }},
        {"picture file", [] { OpenPictureDialog().Execute(); }},
        {"print preview",
         [] { report::showPrintPreview(report::ReportDocument(), QStringLiteral("Bestellung")); }},
    };
    for (const auto &[name, opening] : windows) {
        SCOPED_TRACE(name);
        std::vector<std::optional<Qt::CursorShape>> whileOpen;
        {
            const BusyCursor busy;
            answerModalWindow<QDialog>(opening, [&whileOpen](QDialog &window) {
                whileOpen = pointersAroundABusyPhase();
                window.reject();
            });
            EXPECT_EQ(overrideCursorShape(), Qt::WaitCursor);
        }
        EXPECT_EQ(whileOpen, (std::vector<std::optional<Qt::CursorShape>>{
                                 Qt::ArrowCursor, Qt::WaitCursor, Qt::ArrowCursor}));
        EXPECT_EQ(overrideCursorShape(), std::nullopt);
    }
    setInputResponder(inputs);
}
