/*
 * Tests TFormDrucken, the dialog that chooses a provider before an order is printed or mailed,
 * both on its own and on the way TPrintCommands::JvBitBtnPrintClick takes through TPrintWindows.
 * PrintFixture supplies the votes voteAB to voteGH and marks(), which maps each vote to its
 * ordered mark. SetUp opens the module for AB and builds a form on it. Dialog input is scripted
 * with QTimer::singleShot(0, …), whose callback runs once the modal loop is running. Preview,
 * message boxes, the mail client and the override cursor are taken over by responders and helpers
 * so that their use can be read back.
 */
#include "app/forms/FormDrucken.h"
#include "app/core/PrintCommands.h"
#include "app/forms/PrintWindows.h"
#include "controls/KolmButton.h"
#include "platform/forms/MessageDialog.h"
#include "platform/report/PrintPreview.h"
#include "tests/app/PrintFixture.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/MailClientStandIn.h"
#include "tests/support/OverrideCursor.h"

#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <optional>
#include <thread>

namespace {

// Creates the test output folder if needed and returns a path inside it for rendered images.
QString outputFile(const QString &name)
{
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    return QStringLiteral(ZMB_TEST_OUTPUT_DIR "/") + name;
}

// Collects all entry texts in list order.
QStringList itemsOf(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

} // namespace

class FormDruckenTest : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        if (HasFatalFailure())
            return;
        dm = openedDataModule("AB");
        form = std::make_unique<TFormDrucken>(*dm);
        combo = form->findChild<QComboBox *>("ComboBoxAnbieter");
    }

    // Looks up a TKolmButton by object name and dereferences it, so the name must exist on the
    // form.
    TKolmButton &button(const char *name) { return *form->findChild<TKolmButton *>(name); }

    // The vote page's print road with the program's windows: the provider chosen with the keys
    // (none: "Alle" stays chosen), then the button clicked.
    void printRoad(const char *buttonName, const std::optional<QString> &anbieter = std::nullopt)
    {
        // windows holds the program's dialog. The timer is parented to that dialog and fires once
        // JvBitBtnPrintClick has started the modal loop.
        TPrintWindows windows(*dm, nullptr);
        QTimer::singleShot(0, &windows.FormDrucken(), [&] {
            TFormDrucken &dialog = windows.FormDrucken();
            if (anbieter) {
                QComboBox *list = dialog.findChild<QComboBox *>("ComboBoxAnbieter");
                list->setFocus();
                // Pressing Key_Down once per index from the first entry reaches the chosen
                // provider. For index 0, and for a name not found (-1), no key is pressed.
                for (int down = list->findText(*anbieter); down > 0; --down)
                    QTest::keyClick(list, Qt::Key_Down);
            }
            QTest::mouseClick(dialog.findChild<TKolmButton *>(buttonName), Qt::LeftButton);
        });
        // Runs the whole print road and returns once the dialog has closed and the chosen action
        // is done.
        TPrintCommands(*dm, windows).JvBitBtnPrintClick();
    }
    // Mails with "Alle" still chosen.
    void sendByEMail() { printRoad("ButtonEMail"); }

    std::unique_ptr<TDataModuleMain> dm;
    std::unique_ptr<TFormDrucken> form;
    QComboBox *combo = nullptr;
};

TEST_F(FormDruckenTest, listsAlleFirstThenEachProviderWithVotes)
{
    form->show();
    QStringList items = itemsOf(*combo);
    ASSERT_FALSE(items.isEmpty());
    // "Alle" must be the first entry and already selected. The providers after it are sorted here,
    // because their order in the list is not part of the check.
    EXPECT_EQ(items.takeFirst(), "Alle");
    EXPECT_EQ(combo->currentIndex(), 0);
    items.sort();
    EXPECT_EQ(items, (QStringList{"Pizzeria Roma", "Wok Haus"}));
    EXPECT_EQ(form->windowTitle(), "Drucken");
    EXPECT_EQ(form->size(), QSize(296, 159));
    EXPECT_FALSE(combo->isEditable());
    // The rendered dialog is saved to the output folder so that it can be looked at.
    EXPECT_TRUE(renderWidget(*form).save(outputFile("print-dialog.png")));
}

TEST_F(FormDruckenTest, eachButtonEscapeAndTheFrameEndTheDialogWithTheirResults)
{
    // E-mail must end the dialog with 11 and print with 1, while cancel, Escape and closing the
    // frame each give 2.
    const std::vector<std::pair<QString, int>> cases{
        {"ButtonEMail", 11}, {"ButtonPrint", 1}, {"ButtonAbbruch", 2}, {"Escape", 2}, {"close", 2}};
    for (const auto &[action, expected] : cases) {
        // Structured bindings cannot be captured by a lambda in C++17, so action is copied into an
        // init-capture.
        QTimer::singleShot(0, form.get(), [this, action = action] {
            if (action == "Escape")
                QTest::keyClick(combo, Qt::Key_Escape);
            else if (action == "close")
                form->close();
            else
                button(action.toLatin1().constData()).Click();
        });
        // ShowModal runs the event loop in which the timer acts, and returns the code that ended
        // the dialog.
        EXPECT_EQ(form->ShowModal(), expected) << action.toStdString();
    }
    // The & in each caption marks the letter used with the Alt key.
    EXPECT_EQ(button("ButtonEMail").Caption(), "&E-Mail");
    EXPECT_EQ(button("ButtonPrint").Caption(), "&Drucken");
    EXPECT_EQ(button("ButtonAbbruch").Caption(), "&Abbrechen");
}

TEST_F(FormDruckenTest, theProgramsWindowsHandTheChosenProviderOnAndEmptyTheList)
{
    TPrintWindows windows(*dm, nullptr);
    QComboBox *list = windows.FormDrucken().findChild<QComboBox *>("ComboBoxAnbieter");
    QTimer::singleShot(0, &windows.FormDrucken(), [&] {
        // The list is set straight to Wok Haus, and print is clicked without using the keys.
        list->setCurrentIndex(list->findText("Wok Haus"));
        windows.FormDrucken().findChild<TKolmButton *>("ButtonPrint")->Click();
    });
    QStringList previews;
    // The responder records preview titles instead of showing a window, and the previous one is
    // restored after the road.
    const auto previous = report::setPreviewResponder(
        [&](const report::ReportDocument &, const QString &title) { previews << title; });
    TPrintCommands(*dm, windows).JvBitBtnPrintClick();
    report::setPreviewResponder(previous);
    EXPECT_EQ(previews, QStringList{"Bestellung Wok Haus"});
    // The program's list must be empty after the road, and only Wok Haus's votes EF and GH get
    // mark 1.
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(marks(), (QMap<int, int>{{voteAB, 0}, {voteCD, 0}, {voteEF, 1}, {voteGH, 1}}));
}

// Making the PDF and waiting for the mail client take a while; the hourglass shows it.
TEST_F(FormDruckenTest, theCursorIsBusyWhileTheOrderIsSentAndRestoredAfterwards)
{
    MailClientStandIn mail;
    // hold keeps the mail client from finishing until release, so the watcher thread can read the
    // cursor while the program waits.
    mail.hold();
    std::optional<Qt::CursorShape> whileSending;
    std::thread watcher([&] {
        // The program waits for the mail client meanwhile and touches no cursor.
        if (mail.waitUntilStarted())
            whileSending = overrideCursorShape();
        mail.release();
    });
    sendByEMail();
    watcher.join();
    // The cursor must be WaitCursor while the program waits and gone afterwards. With "Alle"
    // chosen, all four votes are marked.
    EXPECT_EQ(whileSending, Qt::WaitCursor);
    EXPECT_EQ(overrideCursorShape(), std::nullopt);
    EXPECT_EQ(marks().values(), (QList<int>{1, 1, 1, 1}));
}

TEST_F(FormDruckenTest, theCursorIsRestoredBeforeAFailureIsShown)
{
    // Two failures are arranged: the mail client exiting with code 4, and PROGRAMDATA pointing
    // below /dev/null so that the export folder cannot be created.
    const std::vector<std::pair<const char *, std::function<void(MailClientStandIn &)>>> failures{
        {"mail client", [](MailClientStandIn &mail) { mail.failWith(4, "abgestürzt"); }},
        {"export folder", [](MailClientStandIn &) { qputenv("PROGRAMDATA", "/dev/null/ZMB"); }}};
    for (const auto &[failure, arrange] : failures) {
        MailClientStandIn mail;
        arrange(mail);
        QList<std::optional<Qt::CursorShape>> atBoxes;
        const forms::MessageResponder previous =
            forms::setMessageResponder([&atBoxes](const forms::MessageRequest &) {
                atBoxes << overrideCursorShape();
                return forms::mrOk;
            });
        sendByEMail();
        forms::setMessageResponder(previous);
        EXPECT_EQ(atBoxes, QList<std::optional<Qt::CursorShape>>{std::nullopt}) << failure;
        EXPECT_EQ(overrideCursorShape(), std::nullopt) << failure;
    }
}

// A provider whose name was cleared and saved is one provider like any other, not "Alle": chosen
// with the keys and printed or sent with a click, only its own votes are marked as ordered.
TEST_F(FormDruckenTest, aProviderWithoutNameOrdersOnlyItsOwnVotes)
{
    // Adds a provider with an empty name, its dish Suppe at 4.00, and one vote by KL.
    const int suppe = addVote("KL", addDish(addProvider(""), "Suppe", "4.00"), 1);
    MailClientStandIn mail;
    QStringList previews;
    const auto previous = report::setPreviewResponder(
        [&](const report::ReportDocument &, const QString &title) { previews << title; });
    for (const char *chosen : {"ButtonPrint", "ButtonEMail"}) {
        SCOPED_TRACE(chosen);
        // Every mark is reset before each pass, so each button's effect is seen alone.
        otherWorkstation().exec("UPDATE vote SET Gedruckt = 0");
        // An empty QString, not nullopt, so the unnamed provider is chosen with the keys instead
        // of "Alle".
        printRoad(chosen, QString(""));
        EXPECT_EQ(marks(),
                  (QMap<int, int>{{voteAB, 0}, {voteCD, 0}, {voteEF, 0}, {voteGH, 0}, {suppe, 1}}));
    }
    report::setPreviewResponder(previous);
    // Only the print pass produces a preview, and its title ends in the empty name after the
    // space. The e-mail pass must have started the mail client.
    EXPECT_EQ(previews, QStringList{"Bestellung "});
    EXPECT_TRUE(mail.wasStarted());
}
