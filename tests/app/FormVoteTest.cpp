/*
 * Drives the vote dialog in its three modes with simulated keys, clicks and message-box answers,
 * then checks the modal result, the vote rows and the favourites counter. Each test hands
 * showAndDo the person's part, which runs once the dialog's modal loop is running; a watchdog ends
 * any dialog the part leaves open. SetUp moves the data module's provider and dish lists to a
 * fixed provider and dish before the dialog is built, and the new-vote mode shows that dish.
 * Message boxes are either recorded and answered by MessageBoxRecorder or shown for real and
 * clicked through votenAnswering.
 */
#include "app/forms/FormVote.h"
#include "controls/KolmButton.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/SpinEdit.h"
#include "tests/app/VotingFixture.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalWindowAnswer.h"
#include "tests/support/RealMessageBoxes.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

class FormVoteTest : public VotingFixture
{
protected:
    void SetUp() override
    {
        VotingFixture::SetUp();
        // A fatal failure in the base setup ends setup here; gtest then skips the test body.
        if (HasFatalFailure())
            return;
        dm = openedDataModule("ABC");
        // Both locates must succeed: they set the current provider and dish rows that the new-vote
        // mode fills the dialog from, as the first test's expectations show.
        ASSERT_TRUE(
            dm->ClientDataSetAnbieter.locate("NAME", {db::Value(QStringLiteral("Pizzeria"))}));
        ASSERT_TRUE(dm->ClientDataSetGerichte.locate("ID", {db::Value(qint64(pizza))}));
        dialog = std::make_unique<TFormVote>(*dm);
    }
    void TearDown() override
    {
        // Released in reverse order of creation: the dialog, built from *dm, goes before the data
        // module itself.
        dialog.reset();
        dm.reset();
        VotingFixture::TearDown();
    }

    // Looks the widget up by object name; a wrong name yields nullptr, and the test then crashes
    // on first use instead of failing with a message.
    QLineEdit *edit(const char *name) const
    {
        return dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    forms::SpinEdit *anzahl() const
    {
        return dialog->findChild<forms::SpinEdit *>(QStringLiteral("JvSpinEditAnzahl"));
    }
    TKolmButton *button(const char *name) const
    {
        return dialog->findChild<TKolmButton *>(QString::fromLatin1(name));
    }

    // Shows the dialog in the mode and runs the user's part once it is open; the modal result.
    int showAndDo(TVoteMode mode, std::function<void()> user)
    {
        // A dialog the user's part leaves open fails the test instead of hanging it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // On expiry the failure is recorded and done(-1) ends the modal loop, so fiShowVote
        // returns -1 and the test goes on.
        QObject::connect(&watchdog, &QTimer::timeout, dialog.get(), [this] {
            ADD_FAILURE() << "the dialog is still open";
            dialog->done(-1);
        });
        // A zero-delay single shot runs only when an event loop processes it, which happens inside
        // fiShowVote once the dialog is shown. The watchdog starts only after the person's part
        // has returned, so a slow part does not count against its 3000 ms.
        QTimer::singleShot(0, dialog.get(), [&] {
            user();
            watchdog.start(3000);
        });
        // Blocks in the dialog's modal loop until the dialog ends, then returns its modal result.
        const int result = dialog->fiShowVote(mode);
        watchdog.stop();
        return result;
    }
    // Clicks "&Voten" and answers the box it opens with the button, the dialog still on screen
    // while the box is; the box's text.
    QString votenAnswering(forms::TMsgDlgBtn answer)
    {
        QString asked;
        RealMessageBoxes boxes;
        // The first function opens the box by clicking "&Voten"; the second runs once the box is
        // open and closes it by clicking a button.
        answerModalWindow<forms::MessageBox>(
            [this] { QTest::mouseClick(button("ButtonVoten"), Qt::LeftButton); },
            [&](forms::MessageBox &box) {
                asked = box.text();
                // The dialog must still be shown while its own question is open.
                EXPECT_TRUE(dialog->isVisible());
                QTest::mouseClick(box.buttonFor(answer), Qt::LeftButton);
            });
        return asked;
    }
    void type(QWidget *widget, int key) { QTest::keyClick(widget, Qt::Key(key)); }
    void typeText(QWidget *widget, const QString &text) { QTest::keyClicks(widget, text); }

    std::unique_ptr<TDataModuleMain> dm;
    std::unique_ptr<TFormVote> dialog;
};

} // namespace

TEST_F(FormVoteTest, NewVoteShowsTheCurrentDishAndEnterStoresIt)
{
    // Rendered inside the person's part, while the dialog is on screen with the typed remarks;
    // after Return it is closed.
    QImage picture;
    const int result = showAndDo(TVoteMode::Neu, [&] {
        EXPECT_EQ(edit("EditGericht")->text(), "Margherita");
        EXPECT_EQ(edit("EditBeschreibung")->text(), "mit Basilikum");
        EXPECT_EQ(edit("JvValidateEditGerichtPreis")->text(),
                  QLocale().toCurrencyString(6.5, QString(), 2));
        EXPECT_EQ(anzahl()->Value(), 1);
        EXPECT_EQ(edit("EditOption")->text(), "");
        // The remarks field holds focus on opening, so typing goes straight into it.
        EXPECT_EQ(dialog->focusWidget(), edit("EditOption"));
        typeText(edit("EditOption"), "ohne \"Oliven\"");
        picture = renderWidget(*dialog);
        // Return in the remarks field ends the dialog as "&Voten" does, storing the quoted remarks
        // unchanged.
        type(edit("EditOption"), Qt::Key_Return);
    });
    EXPECT_EQ(result, 11);
    EXPECT_EQ(votes(), QStringList{vote("ABC", pizza, 1, "ohne \"Oliven\"")});
    // ABC's counter for the dish reads 1 after this single one-portion vote.
    EXPECT_EQ(counter("ABC", pizza), 1);
    EXPECT_FALSE(dialog->bEditieren);
    // mkpath creates the output folder with any missing parents; the macro is a string literal
    // joined with the file name at compile time.
    QDir().mkpath(ZMB_TEST_OUTPUT_DIR);
    ASSERT_TRUE(picture.save(ZMB_TEST_OUTPUT_DIR "/vote-dialog.png"));
}

TEST_F(FormVoteTest, EscapeAndAbbruchEndWithTwoAndVotenWithElevenAfterStoring)
{
    struct Case
    {
        const char *name;
        std::function<void()> act;
        int result;
        int votes;
    };
    // All cases run in order on the same dialog and database, so the vote count accumulates: the
    // three cancelling cases leave 0, "Voten" stores the first vote and "Enter im Zähler" the
    // second, hence 2.
    const Case cases[] = {
        {"Escape", [this] { type(edit("EditOption"), Qt::Key_Escape); }, 2, 0},
        {"Escape im Zähler",
         [this] {
             // With the counter focused, Escape must still cancel and Enter must still vote, so
             // the spin box does not keep these keys for itself.
             anzahl()->setFocus();
             type(anzahl(), Qt::Key_Escape);
         },
         2, 0},
        {"Abbruch", [this] { button("ButtonAbbruch")->Click(); }, 2, 0},
        {"Voten", [this] { button("ButtonVoten")->Click(); }, 11, 1},
        {"Enter im Zähler",
         [this] {
             anzahl()->setFocus();
             type(anzahl(), Qt::Key_Enter);
         },
         11, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(showAndDo(TVoteMode::Neu, c.act), c.result);
        EXPECT_EQ(votes().size(), c.votes);
    }
}

TEST_F(FormVoteTest, PortionsStayBetweenOneAndHundredAndRemarksAtHundredCharacters)
{
    showAndDo(TVoteMode::Neu, [&] {
        forms::SpinEdit *spin = anzahl();
        spin->setFocus();
        const struct
        {
            const char *typed;
            int value;
        } typings[] = {{"0", 1}, {"150", 100}, {"101", 100}, {"1000", 100}, {"42", 42}};
        for (const auto &t : typings) {
            SCOPED_TRACE(t.typed);
            // Selecting all first makes each typing replace the previous value instead of
            // appending to it.
            spin->selectAll();
            typeText(spin, t.typed);
            EXPECT_EQ(spin->Value(), t.value);
            // The text is checked too, so the box never goes on showing an out-of-range number
            // such as "150".
            EXPECT_EQ(spin->text(), QString::number(t.value));
        }
        spin->setValue(7);
        // Up steps by one, from 7 to 8; at 100 it stays at 100.
        type(spin, Qt::Key_Up);
        EXPECT_EQ(spin->Value(), 8);
        spin->setValue(100);
        type(spin, Qt::Key_Up);
        EXPECT_EQ(spin->Value(), 100);
        // 120 characters are typed, and the field keeps only the first 100.
        typeText(edit("EditOption"), QString(120, QChar('a')));
        EXPECT_EQ(edit("EditOption")->text().size(), 100);
        button("ButtonVoten")->Click();
    });
    // The vote carries the 100 portions set last before the click, and exactly 100 remark
    // characters.
    EXPECT_EQ(votes(), QStringList{vote("ABC", pizza, 100, QString(100, QChar('a')))});
}

TEST_F(FormVoteTest, ChangeModeShowsTheVoteAndMovesTheCounterByTheChange)
{
    // ABC starts with a counter of 3 for the dish and a vote of 3 portions; the refresh lets the
    // data module's vote list see the vote added beside it.
    addFavourite("ABC", pasta, 3, 0);
    addVote("ABC", pasta, 3, "scharf");
    dm->ClientDataSetVote.refresh();
    // The change mode fills the dialog from the current vote row.
    const int result = showAndDo(TVoteMode::Editieren, [&] {
        EXPECT_EQ(edit("EditGericht")->text(), "Penne");
        EXPECT_EQ(anzahl()->Value(), 3);
        EXPECT_EQ(edit("EditOption")->text(), "scharf");
        anzahl()->setValue(2);
        edit("EditOption")->setText("mild");
        button("ButtonVoten")->Click();
    });
    EXPECT_EQ(result, 11);
    EXPECT_EQ(votes(), QStringList{vote("ABC", pasta, 2, "mild")});
    // The counter moves by the change in portions, not by the new amount: 3 + (2 - 3) = 2.
    EXPECT_EQ(counter("ABC", pasta), 2);
    EXPECT_FALSE(dialog->bEditieren);
}

// Fault: the change took the vote's ID and old remarks from the list's current row when
// "&Voten" was clicked; a reload while the dialog was open could move that row.
TEST_F(FormVoteTest, AChangeHitsTheVoteTheDialogOpenedFor)
{
    const int first = addVote("ABC", pasta, 1, "eins");
    const int second = addVote("ABC", pizza, 1, "zwei");
    dm->ClientDataSetVote.refresh();
    // The dialog is opened for the first vote; inside, the list is reloaded and moved to the
    // second.
    gotoVote(*dm, first);
    showAndDo(TVoteMode::Editieren, [&] {
        // The refresh timer reloads the list and its current row moves.
        dm->ClientDataSetVote.refresh();
        gotoVote(*dm, second);
        // The old way: the current row's ID and remarks with the dialog's dish match no row.
        EXPECT_EQ(dm->fiVoteID(), second);
        edit("EditOption")->setText("eins geändert");
        button("ButtonVoten")->Click();
    });
    // Only the first vote takes the new remarks; the second keeps "zwei".
    EXPECT_EQ(votes(),
              (QStringList{vote("ABC", pasta, 1, "eins geändert"), vote("ABC", pizza, 1, "zwei")}));
}

TEST_F(FormVoteTest, StatisticsModeOffersTheStatisticsDish)
{
    // Pasta gets a counter of 4; refreshing the statistics list lets the statistics mode offer
    // that dish.
    addFavourite("ABC", pasta, 4, 1);
    dm->ClientDataSetStatistik.refresh();
    showAndDo(TVoteMode::Statistik, [&] {
        EXPECT_EQ(edit("EditGericht")->text(), "Penne");
        EXPECT_EQ(edit("JvValidateEditGerichtPreis")->text(),
                  QLocale().toCurrencyString(7.2, QString(), 2));
        EXPECT_EQ(anzahl()->Value(), 1);
        button("ButtonVoten")->Click();
    });
    EXPECT_EQ(votes(), QStringList{vote("ABC", pasta, 1, "")});
    // The one-portion vote raises the counter from 4 to 5.
    EXPECT_EQ(counter("ABC", pasta), 5);
    // The favourite flag is cleared once the dialog has voted.
    EXPECT_FALSE(dialog->bFavorit);
}

TEST_F(FormVoteTest, DeclinedOutdatedListStoresNothingAndTheDialogStillCloses)
{
    // XYZ's vote is written without refreshing ABC's data module; "&Voten" then asks about an
    // outdated list, which the recorder answers with abort.
    addVote("XYZ", pasta, 1, "", 1);
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrAbort);
    // Even when declined, the dialog ends with 11.
    EXPECT_EQ(showAndDo(TVoteMode::Neu, [&] { button("ButtonVoten")->Click(); }), 11);
    EXPECT_EQ(boxes.count(), 1);
    // Only XYZ's vote is left; nothing of ABC's was stored.
    EXPECT_EQ(votes(), QStringList{vote("XYZ", pasta, 1, "", 1)});
}

// The box that "&Voten" opens is answered with the dialog on screen; the dialog ends after.
TEST_F(FormVoteTest, TheDialogStaysWhileTheOutdatedListQuestionIsOpen)
{
    addVote("XYZ", pasta, 1, "", 1);
    QString asked;
    // votenAnswering clicks "&Voten" inside the person's part and answers yes in the real box
    // while the dialog is still visible.
    EXPECT_EQ(showAndDo(TVoteMode::Neu, [&] { asked = votenAnswering(forms::mbYes); }), 11);
    EXPECT_TRUE(asked.startsWith("Die Vote-Liste ist veraltet.")) << asked.toStdString();
    // After the yes, the table holds just ABC's new vote; XYZ's earlier vote is gone.
    EXPECT_EQ(votes(), QStringList{vote("ABC", pizza, 1, "")});
}

TEST_F(FormVoteTest, TheDialogStaysWhileTheDeletedDishIsReported)
{
    db::Params params;
    params.add("ID").setInteger(pizza);
    // The dish the dialog shows is deleted through another workstation's connection, so it is
    // missing by the time "&Voten" is clicked.
    otherWorkstation().exec("DELETE FROM gerichte WHERE ID = :ID", params);
    QString asked;
    EXPECT_EQ(showAndDo(TVoteMode::Neu, [&] { asked = votenAnswering(forms::mbOK); }), 11);
    EXPECT_TRUE(asked.startsWith("Das Gericht wurde inzwischen gelöscht.")) << asked.toStdString();
    // The report is answered with OK, the dialog still ends with 11, and no vote is stored.
    EXPECT_TRUE(votes().isEmpty());
}

// Remarks the database cannot hold (an emoji) are refused with a message, and the dialog stays
// open with them, so the person can correct them and vote, in either mode.
TEST_F(FormVoteTest, RefusedRemarksStayInTheOpenDialogToBeCorrected)
{
    addVote("ABC", pasta, 3, "scharf");
    dm->ClientDataSetVote.refresh();
    const struct
    {
        TVoteMode mode;
        const char *before;
        QStringList stored;
    } cases[] = {
        {TVoteMode::Editieren, "scharf", {vote("ABC", pasta, 3, "scharf ")}},
        {TVoteMode::Neu, "", {vote("ABC", pasta, 3, "scharf "), vote("ABC", pizza, 1, " ")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        MessageBoxRecorder boxes;
        const int result = showAndDo(c.mode, [&] {
            QLineEdit *remarks = edit("EditOption");
            type(remarks, Qt::Key_End);
            typeText(remarks, " ");
            // The emoji has no Qt key code, so it is sent as the text of an unknown key.
            QTest::sendKeyEvent(QTest::Click, remarks, Qt::Key_unknown, QStringLiteral("🌶"),
                                Qt::NoModifier);
            type(remarks, Qt::Key_Return);
            // Waiting lets any closing the dialog had started take effect before its visibility is
            // checked.
            QTest::qWait(50); // the dialog's loop would end it now
            ASSERT_TRUE(dialog->isVisible());
            // Compared as std::string so that a failure prints the text as UTF-8.
            EXPECT_EQ(remarks->text().toStdString(), c.before + std::string(" 🌶"));
            EXPECT_EQ(dialog->focusWidget(), remarks);
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text,
                      "Die Anmerkungen enthalten Zeichen, die die Datenbank nicht speichern "
                      "kann.\nIhr Vote wurde nicht gespeichert.");
            // One Backspace removes the whole emoji and leaves the remarks ending in a space, for
            // example "scharf " in the change case, which is then stored.
            type(remarks, Qt::Key_Backspace);
            QTest::mouseClick(button("ButtonVoten"), Qt::LeftButton);
        });
        EXPECT_EQ(result, 11);
        EXPECT_EQ(votes(), c.stored);
    }
}

// The error report names the button whose click failed, whether by mouse or by Enter.
TEST_F(FormVoteTest, AFailingVoteIsReportedWithTheButtonAsSender)
{
    QStringList senders;
    // The application's exception handler is replaced so that it collects the sender of each
    // failure, and the previous handler is put back at the end.
    const auto previous = forms::setApplicationExceptionHandler(
        [&](std::exception_ptr, QObject *sender) { senders << sender->objectName(); });
    // Renaming the vote table makes every vote write fail.
    execAdmin(QStringLiteral("ALTER TABLE vote RENAME TO vote_alt"));
    showAndDo(TVoteMode::Neu, [&] { QTest::mouseClick(button("ButtonVoten"), Qt::LeftButton); });
    showAndDo(TVoteMode::Neu, [&] { type(edit("EditOption"), Qt::Key_Return); });
    forms::setApplicationExceptionHandler(previous);
    // Both the click and Return in the remarks field report ButtonVoten, so Enter goes through the
    // button.
    EXPECT_EQ(senders, (QStringList{"ButtonVoten", "ButtonVoten"}));
}
