/*
 * Carries out the fixture's helpers. SetUp runs after the base fixture's, points PROGRAMDATA at
 * the test's own folder and runs, on a connection to the server alone, the statement the data
 * module builds from the test database's name. TearDown undoes the steps in reverse order: error
 * handler, current folder, second connection, PROGRAMDATA, then the base fixture. Data modules
 * built here send their reports and logged errors as "lead|message" strings into reportedErrors
 * and loggedErrors. The other-workstation helpers insert through one second connection and read
 * the new row's ID on that same connection.
 */
#include "tests/app/AppDatabaseFixture.h"

#include "app/core/DBConnectionSetup.h"
#include "base/ClipperSQL.h"
#include "base/ErrorBoxDlg.h"
#include "base/ErrorLog.h"
#include "platform/db/DatabaseError.h"
#include "platform/diagnostics/ExceptionInfo.h"
#include "tests/support/DbTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

void AppDatabaseFixture::SetUp()
{
    DatabaseFixture::SetUp();
    // Nothing else is set up when the base fixture already failed.
    if (HasFatalFailure())
        return;
    // Presence and value are both kept, so TearDown can tell an unset variable from an empty one
    // and restore either.
    m_hadProgramData = qEnvironmentVariableIsSet("PROGRAMDATA");
    m_savedProgramData = qgetenv("PROGRAMDATA");
    qputenv("PROGRAMDATA", m_programData.path().toLocal8Bit());
    TKolmSQLConnection serverLevel;
    // An empty database name connects to the server without selecting a database.
    serverLevel.setParams(connectionParams(server, QString()));
    serverLevel.exec(TDataModuleMain::fsMakeSQLToSeachForDatabases(databaseName));
}

void AppDatabaseFixture::TearDown()
{
    // InitializeHandler and UnInitializeHandler are paired: the handler is undone only when a test
    // started it.
    if (m_errorReportsRun)
        UnInitializeHandler();
    // m_previousFolder was taken when the fixture was built, before any test moved to the log
    // folder.
    QDir::setCurrent(m_previousFolder);
    m_other.reset();
    if (m_hadProgramData)
        qputenv("PROGRAMDATA", m_savedProgramData);
    else
        qunsetenv("PROGRAMDATA");
    DatabaseFixture::TearDown();
}

QString AppDatabaseFixture::programFile() const
{
    // The program file lies in the temporary program folder, so the data module's INI paths
    // derived from it stay there.
    return m_programFolder.filePath(QStringLiteral("ZMB"));
}

std::unique_ptr<TDataModuleMain> AppDatabaseFixture::makeDataModule()
{
    auto dm = std::make_unique<TDataModuleMain>(TIniPaths(programFile()));
    dm->setMainView(&view);
    // Both callbacks capture the fixture, so a data module made here must not outlive the test.
    dm->setErrorReporter(
        [this](const QString &lead, std::exception_ptr error) { recordReport(lead, error); });
    dm->setErrorLogger([this](const QString &lead, std::exception_ptr error) {
        loggedErrors << describedReport(lead, std::move(error));
    });
    return dm;
}

void AppDatabaseFixture::recordReport(const QString &lead, std::exception_ptr error)
{
    reportedErrors << describedReport(lead, std::move(error));
}

void AppDatabaseFixture::startTheErrorReportsRun()
{
    InitializeHandler();
    m_errorReportsRun = true;
}

void AppDatabaseFixture::moveToTheLogFolder()
{
    // ASSERT_TRUE in a void helper ends only the helper; the calling test goes on unless it checks
    // for a fatal failure.
    ASSERT_TRUE(m_logFolder.isValid());
    QDir::setCurrent(m_logFolder.path());
}

void AppDatabaseFixture::logInTheRealLog(TDataModuleMain &dm)
{
    moveToTheLogFolder();
    dm.setErrorLogger([this](const QString &lead, std::exception_ptr error) {
        loggedErrors << describedReport(lead, error);
        // The error is first recorded and then passed on to the program's own SQL error box and
        // log.
        S_ErrorBoxSQL(lead, std::move(error), false);
    });
}

void AppDatabaseFixture::setLogWritable(bool writable)
{
    // Removes a folder and a file at the log's path alike, so any earlier state is gone; writable
    // leaves the path empty.
    QDir(logFolder()).removeRecursively();
    QFile::remove(logFolder());
    if (writable)
        return;
    // An empty file takes the folder's place, so the folder cannot be made there.
    QFile blocker(logFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

QString AppDatabaseFixture::logFolder() const
{
    // cleanPath drops redundant separators and "." or ".." parts, so the path matches how it is
    // written in messages.
    return QDir::cleanPath(ErrorLog::folderFor(m_logFolder.path()));
}

QString AppDatabaseFixture::describedReport(const QString &lead, std::exception_ptr error)
{
    // With no message the text after the bar is empty, for example "lead|".
    return lead + QStringLiteral("|") +
           diagnostics::describeException(std::move(error)).message.value_or(QString());
}

std::unique_ptr<TDataModuleMain> AppDatabaseFixture::connectedDataModule()
{
    auto dm = makeDataModule();
    // The program connection gets the test database, the second one only the server; both take
    // programServer(), which a subclass may override.
    dm->SQLConnectionZMB.setParams(connectionParams(programServer(), databaseName));
    dm->KolmSQLConnectionNew.setParams(connectionParams(programServer(), QString()));
    dm->SQLConnectionZMB.open();
    dm->KolmSQLConnectionNew.open();
    return dm;
}

std::unique_ptr<TDataModuleMain> AppDatabaseFixture::openedDataModule(const QString &kuerzel)
{
    auto dm = connectedDataModule();
    dm->pLogin(kuerzel);
    dm->pOpenDataSets();
    return dm;
}

TConnectionValues AppDatabaseFixture::serverValues(const QString &database) const
{
    return {QStringLiteral("%1:%2").arg(server.host).arg(server.port), server.user, server.password,
            database.isNull() ? databaseName : database};
}

void AppDatabaseFixture::storeConnection(const TConnectionValues &values)
{
    auto dm = makeDataModule();
    // A fresh data module writes the values, so they land in the INI below the test's program
    // folder.
    TDBConnectionSetup(*dm).pSave(values);
}

TKolmSQLConnection &AppDatabaseFixture::otherWorkstation()
{
    // Opened once and kept until TearDown resets it.
    if (!m_other) {
        m_other = std::make_unique<TKolmSQLConnection>();
        m_other->setParams(connectionParams(server, databaseName));
        m_other->open();
    }
    return *m_other;
}

int AppDatabaseFixture::addProvider(const QString &name, int liefert)
{
    db::Params params;
    params.add(QStringLiteral("Name")).setText(name);
    params.add(QStringLiteral("Liefert")).setInteger(liefert);
    otherWorkstation().exec(
        QStringLiteral("INSERT INTO anbieter (Name, Liefert) VALUES (:Name, :Liefert)"), params);
    // LAST_INSERT_ID is per connection, so it must run on the connection that did the insert; the
    // first cell of the only row holds the ID.
    return int(otherWorkstation()
                   .select(QStringLiteral("SELECT LAST_INSERT_ID()"))
                   .rows.at(0)
                   .at(0)
                   .toInteger());
}

int AppDatabaseFixture::addDish(int anbieterID, const QString &name, const QString &preis,
                                const QString &beschreibung)
{
    db::Params params;
    params.add(QStringLiteral("Anbieter")).setInteger(anbieterID);
    params.add(QStringLiteral("Name")).setText(name);
    params.add(QStringLiteral("Preis")).setText(preis);
    params.add(QStringLiteral("Beschreibung")).setText(beschreibung);
    otherWorkstation().exec(
        QStringLiteral("INSERT INTO gerichte (Anbieter_ID, Gerichtname, Preis, Beschreibung) "
                       "VALUES (:Anbieter, :Name, :Preis, :Beschreibung)"),
        params);
    return int(otherWorkstation()
                   .select(QStringLiteral("SELECT LAST_INSERT_ID()"))
                   .rows.at(0)
                   .at(0)
                   .toInteger());
}

void AppDatabaseFixture::addUser(const QString &kuerzel)
{
    db::Params params;
    params.add(QStringLiteral("Kuerzel")).setText(kuerzel);
    // INSERT IGNORE passes over a duplicate-key error, so the helper can be called for a user
    // already present.
    otherWorkstation().exec(QStringLiteral("INSERT IGNORE INTO nutzer (Kuerzel) VALUES (:Kuerzel)"),
                            params);
}

void AppDatabaseFixture::addFavourite(const QString &kuerzel, int gerichtID, int zaehler,
                                      int favorit)
{
    // The user goes in first, so the favourite's short name has a row in nutzer.
    addUser(kuerzel);
    db::Params params;
    params.add(QStringLiteral("Kuerzel")).setText(kuerzel);
    params.add(QStringLiteral("Gericht")).setInteger(gerichtID);
    params.add(QStringLiteral("Zaehler")).setInteger(zaehler);
    params.add(QStringLiteral("Favorit")).setInteger(favorit);
    otherWorkstation().exec(
        QStringLiteral("INSERT INTO favoriten (Nutzer_Kuerzel, Gerichte_ID, Zaehler, Favorit) "
                       "VALUES (:Kuerzel, :Gericht, :Zaehler, :Favorit)"),
        params);
}
