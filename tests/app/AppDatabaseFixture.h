#pragma once

#include "app/core/DMMain.h"
#include "tests/app/RecordingMainView.h"
#include "tests/support/DatabaseFixture.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <exception>
#include <memory>

struct TConnectionValues;

// A fresh database holding the program's schema (made by its own creation script), a program
// folder and a program-data folder of the test's own, and ways to reach the database: a data
// module connected to it as a logged-in workstation would be, and a plain second connection
// acting as another workstation. Errors the data module reports are collected, not shown.
//
//     TEST_F(AppDatabaseFixture, ...) {
//         const int anbieter = addProvider("Pizzeria");
//         addDish(anbieter, "Margherita", "6.50");
//         auto dm = openedDataModule("ABC");   // logged in, datasets open
//         EXPECT_EQ(dm->ClientDataSetAnbieter.recordCount(), 2);
//     }
class AppDatabaseFixture : public DatabaseFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Where the data modules below connect: the test server, unless a test puts something
    // between them.
    virtual TestServer programServer() const { return server; }
    // Not connected; its INI paths point into the test's folders.
    std::unique_ptr<TDataModuleMain> makeDataModule();
    // Both connections open on the test database, as after a successful start-up.
    std::unique_ptr<TDataModuleMain> connectedDataModule();
    // Connected, logged in with the short name and pOpenDataSets done.
    std::unique_ptr<TDataModuleMain> openedDataModule(const QString &kuerzel);

    // The test server's values with the given database (empty: the test database).
    TConnectionValues serverValues(const QString &database = QString()) const;
    // Writes section "Database" of the connection INI in the program folder.
    void storeConnection(const TConnectionValues &values);

    // Another workstation's connection to the test database (opened on first use).
    TKolmSQLConnection &otherWorkstation();
    // Statements of the other workstation, values bound as parameters; the new row's ID.
    int addProvider(const QString &name, int liefert = 0);
    int addDish(int anbieterID, const QString &name, const QString &preis,
                const QString &beschreibung = QString());
    void addUser(const QString &kuerzel);
    // Adds the user first when missing.
    void addFavourite(const QString &kuerzel, int gerichtID, int zaehler, int favorit);

    QString programFile() const;
    QString programDataFolder() const { return m_programData.path(); }

    // Adds the report to reportedErrors.
    void recordReport(const QString &lead, std::exception_ptr error);
    static QString describedReport(const QString &lead, std::exception_ptr error);

    // The error report's run as the program block starts it, ended with the test: the report
    // takes the application's exceptions (until a main window takes them over) and has told
    // nothing yet. Before the main window is made.
    void startTheErrorReportsRun();
    // From here on the current folder is a folder of the test's own, below which the error report
    // writes its log.
    void moveToTheLogFolder();
    // From here on the errors the data module only logs also go to the real error log there.
    void logInTheRealLog(TDataModuleMain &dm);
    // Whether the log can be written from here on; a file in the place of the log's folder keeps
    // it from being written, even by root.
    void setLogWritable(bool writable);
    // The folder of the log, as the person is told it.
    QString logFolder() const;

    TRecordingMainView view;
    QStringList reportedErrors; // lead text and message of each reported error
    QStringList loggedErrors;   // likewise of each error only logged

private:
    QTemporaryDir m_programFolder;
    QTemporaryDir m_programData;
    QByteArray m_savedProgramData;
    bool m_hadProgramData = false;
    std::unique_ptr<TKolmSQLConnection> m_other;
    QTemporaryDir m_logFolder;
    const QString m_previousFolder = QDir::currentPath();
    bool m_errorReportsRun = false;
};
