#pragma once

#include "app/forms/FormMain.h"
#include "platform/db/DatabaseError.h"
#include "tests/app/AppDatabaseFixture.h"

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The real main window on a data module connected to a fresh test database, with the votes of
// other workstations arranged through a second connection.
class MainWindowFixture : public AppDatabaseFixture
{
protected:
    void TearDown() override;

    // Connected, not logged in: what the program block has when it creates the main window.
    TFormMain &createMainWindow(const QStringList &arguments = {});
    // Created and logged in with the short name.
    TFormMain &loggedInMainWindow(const QString &sID, const QStringList &arguments = {});

    // A vote of another workstation (the user is added when missing); its ID.
    int addVote(const QString &kuerzel, int gerichtID, int anzahl, bool bestellt = false,
                const QString &optionen = QString());
    void deleteVotes();
    // A column of the user's row, read on the other workstation.
    QString nutzerValue(const QString &kuerzel, const QString &column);

    // A click on the page's tab of the window.
    void clickTab(QWidget &page);
    // From here on a click on the vote page's print button meets printClickError, while there is
    // one, twice: in a handler the click sets off, which reports it for the window, and in its
    // own.
    void letThePrintClickFail();
    void clickPrint();

    // Another session holds the tables ("vote WRITE, ...") with a table lock while the returned
    // connection is open; from here on the program's statements wait a second for such a lock.
    std::unique_ptr<TKolmSQLConnection> holdTables(const QString &locks);

    // From here on the data module's reports show in the real report window as well, as in the
    // program; the window's log goes to a folder of the test's own.
    void reportInTheRealWindow();
    struct ReportSeen
    {
        QString text;
        std::optional<Qt::CursorShape> pointer; // while the report waited for the person
    };
    // Runs `opening`, which shows the real report window, and answers it with OK as a person
    // does once its details are built, after `meanwhile` ran while it is open.
    static ReportSeen answerTheReport(const std::function<void()> &opening,
                                      const std::function<void()> &meanwhile = {});

    // Saves the image as build/test-output/<name>.
    static void saveRendering(const QImage &picture, const QString &name);

    std::unique_ptr<TDataModuleMain> dm;
    std::unique_ptr<TFormMain> window;
    std::optional<db::DatabaseError> printClickError;
};
