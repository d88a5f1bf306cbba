/*
 * Implements the helpers of a database-backed fixture for main-window tests. createMainWindow
 * connects a fresh data module and builds the window on it, and loggedInMainWindow then sets the
 * session's sID and runs pLogin. TearDown destroys the window before the data module it refers to,
 * then lets the database fixture clean up. Other helpers inject failures, such as a throwing print
 * click or table locks held by a second connection. Others answer the error report dialog, or
 * write and read rows through otherWorkstation() as if from another client.
 */
#include "tests/app/forms/MainWindowFixture.h"

#include "app/forms/PageVote.h"
#include "base/ClipperSQL.h"
#include "base/ErrorBoxDlg.h"
#include "controls/KolmButton.h"
#include "platform/db/Param.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/PageControl.h"
#include "tests/support/DbTestSupport.h"
#include "tests/support/ModalWindowAnswer.h"
#include "tests/support/OverrideCursor.h"
#include "tests/support/TabClick.h"
#include "tests/support/WindowClick.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

void MainWindowFixture::TearDown()
{
    // Cleared so that an error message left by one test is not seen by the next.
    TErrorBoxDialog::RsErrorMessage.clear();
    // The window goes before dm because it was built on *dm.
    window.reset();
    dm.reset();
    AppDatabaseFixture::TearDown();
}

TFormMain &MainWindowFixture::createMainWindow(const QStringList &arguments)
{
    // The old window is destroyed before the assignment below replaces the data module it was
    // built on.
    window.reset();
    dm = connectedDataModule();
    window = std::make_unique<TFormMain>(*dm, arguments);
    return *window;
}

TFormMain &MainWindowFixture::loggedInMainWindow(const QString &sID, const QStringList &arguments)
{
    TFormMain &formMain = createMainWindow(arguments);
    formMain.session().sID = sID;
    formMain.pLogin();
    return formMain;
}

void MainWindowFixture::clickTab(QWidget &page)
{
    ::clickTab(window->PageControlZMB(), page);
}

void MainWindowFixture::letThePrintClickFail()
{
    QObject::connect(&window->PageVote(), &TPageVote::JvBitBtnPrintClick, [this] {
        // Does nothing until a test sets printClickError.
        if (!printClickError)
            return;
        // The same error is thrown twice: once inside forms::guarded with the window, then again
        // out of the slot itself.
        forms::guarded(window.get(), [this] { throw *printClickError; });
        throw *printClickError;
    });
}

void MainWindowFixture::reportInTheRealWindow()
{
    moveToTheLogFolder();
    // Each report is recorded for the test and then shown through S_ErrorBoxSQL as the program
    // would show it.
    dm->setErrorReporter([this](const QString &lead, std::exception_ptr error) {
        recordReport(lead, error);
        S_ErrorBoxSQL(lead, std::move(error), true);
    });
}

MainWindowFixture::ReportSeen
MainWindowFixture::answerTheReport(const std::function<void()> &opening,
                                   const std::function<void()> &meanwhile)
{
    ReportSeen seen;
    // The third callback picks the dialog to answer: only a TErrorBoxDialog whose text lists
    // loaded modules.
    answerModalWindow<TErrorBoxDialog>(
        opening,
        [&](TErrorBoxDialog &report) {
            // Text and override cursor are captured while the report is open, before meanwhile
            // runs and before OK closes it.
            seen = {report.ReportAsText(), overrideCursorShape()};
            if (meanwhile)
                meanwhile();
            QTest::mouseClick(report.findChild<QWidget *>(QStringLiteral("OkBtn")), Qt::LeftButton);
        },
        [](TErrorBoxDialog &report) {
            return report.ReportAsText().contains(QLatin1String("List of loaded modules:"));
        });
    return seen;
}

void MainWindowFixture::clickPrint()
{
    clickThroughTheWindow(&window->PageVote().JvBitBtnPrint());
}

std::unique_ptr<TKolmSQLConnection> MainWindowFixture::holdTables(const QString &locks)
{
    // A one-second lock wait makes statements on the held tables fail quickly instead of blocking
    // the test.
    dm->SQLConnectionZMB.exec(QStringLiteral("SET SESSION lock_wait_timeout = 1"));
    auto holder = std::make_unique<TKolmSQLConnection>();
    holder->setParams(connectionParams(server, databaseName));
    // LOCK TABLES lasts for the session, so the tables stay held until the caller drops the
    // returned connection.
    holder->exec(QStringLiteral("LOCK TABLES ") + locks);
    return holder;
}

int MainWindowFixture::addVote(const QString &kuerzel, int gerichtID, int anzahl, bool bestellt,
                               const QString &optionen)
{
    // The user is added before the vote that names it.
    addUser(kuerzel);
    db::Params params;
    params.add(QStringLiteral("Kuerzel")).setText(kuerzel);
    params.add(QStringLiteral("Gericht")).setInteger(gerichtID);
    params.add(QStringLiteral("Anzahl")).setInteger(anzahl);
    // bestellt is stored in Gedruckt as 1 or 0.
    params.add(QStringLiteral("Gedruckt")).setInteger(bestellt ? 1 : 0);
    params.add(QStringLiteral("Optionen")).setText(optionen);
    otherWorkstation().exec(
        QStringLiteral(
            "INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, Gerichte_ID, Gedruckt, Datum) "
            "VALUES (:Anzahl, :Optionen, :Kuerzel, :Gericht, :Gedruckt, CURDATE())"),
        params);
    // LAST_INSERT_ID is per connection, so it is read through otherWorkstation(), which ran the
    // insert.
    return int(otherWorkstation()
                   .select(QStringLiteral("SELECT LAST_INSERT_ID()"))
                   .rows.at(0)
                   .at(0)
                   .toInteger());
}

void MainWindowFixture::deleteVotes()
{
    otherWorkstation().exec(QStringLiteral("DELETE FROM vote"));
}

QString MainWindowFixture::nutzerValue(const QString &kuerzel, const QString &column)
{
    db::Params params;
    params.add(QStringLiteral("Kuerzel")).setText(kuerzel);
    const auto result = otherWorkstation().select(
        QStringLiteral("SELECT %1 FROM nutzer WHERE Kuerzel = :Kuerzel").arg(column), params);
    // A Kuerzel with no row gives a null QString.
    return result.rows.empty() ? QString() : result.rows.at(0).at(0).toText();
}

void MainWindowFixture::saveRendering(const QImage &picture, const QString &name)
{
    const QString folder = QStringLiteral(ZMB_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/") + name));
}
