#pragma once

#include "platform/core/Exception.h"
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSetProvider.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/forms/Beep.h"
#include "platform/forms/ExceptionRouting.h"
#include "tests/controls/EditFamilyTesting.h"
#include "tests/support/DbTestSupport.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QPointer>
#include <QStringList>

// Counts the beeps while it lives.
class BeepCounter
{
public:
    BeepCounter() : m_previous(forms::setBeepSound([this] { ++count; })) {}
    ~BeepCounter() { forms::setBeepSound(m_previous); }
    BeepCounter(const BeepCounter &) = delete;
    BeepCounter &operator=(const BeepCounter &) = delete;

    int count = 0;

private:
    forms::BeepSound m_previous;
};

// Stands in for the application's exception handler while it lives: records the class name and
// message of each exception and where the focus was when it arrived.
class HandledErrors
{
public:
    HandledErrors()
        : m_previous(
              forms::setApplicationExceptionHandler([this](std::exception_ptr error, QObject *) {
                  focusAtReport.append(QApplication::focusWidget());
                  try {
                      std::rethrow_exception(error);
                  } catch (const core::Exception &e) {
                      reports.append(e.className() + QStringLiteral(": ") + e.message());
                  } catch (const std::exception &e) {
                      reports.append(QString::fromUtf8(e.what()));
                  }
              }))
    {}
    ~HandledErrors() { forms::setApplicationExceptionHandler(m_previous); }
    HandledErrors(const HandledErrors &) = delete;
    HandledErrors &operator=(const HandledErrors &) = delete;

    QStringList reports;
    QList<QPointer<QWidget>> focusAtReport;

private:
    forms::ExceptionHandler m_previous;
};

// Dishes in the test database, read into a client dataset behind a data source.
class DishDataTest : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        execAdmin(QStringLiteral(
            "CREATE TABLE gerichte (ID int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
            "Gerichtname varchar(45) NOT NULL DEFAULT 'neu', Beschreibung varchar(150) DEFAULT '', "
            "Notiz text, Preis decimal(5,2) NOT NULL DEFAULT '0.00', Schaerfe smallint DEFAULT 0, "
            "Bild longblob) ENGINE=InnoDB DEFAULT CHARSET=utf8;"
            "INSERT INTO gerichte (ID, Gerichtname, Beschreibung, Notiz, Preis, Schaerfe) VALUES "
            "(1, 'Pizza', 'mit Käse', 'Teig vom Vortag', 7.50, 2), "
            "(2, 'Döner', '', NULL, 5.00, 4)"));
        connection.setParams(connectionParams(server, databaseName));
        query.setSql(QStringLiteral("SELECT ID, GERICHTNAME, BESCHREIBUNG, NOTIZ, PREIS, SCHAERFE, "
                                    "BILD FROM gerichte ORDER BY ID"));
        provider.setDataSet(&query);
        dishes.setProvider(&provider);
        dishes.open();
        source.setDataSet(&dishes);
    }

    QString dish(int id, const char *column)
    {
        return queryAdminValue(
            QStringLiteral("SELECT IFNULL(%1, 'NULL') FROM gerichte WHERE ID = %2")
                .arg(QString::fromLatin1(column))
                .arg(id));
    }

    db::Field &field(const char16_t *name) { return dishes.fieldByName(name); }

    // Writes the current row to the database.
    void postAndApply()
    {
        dishes.post();
        ASSERT_EQ(dishes.applyUpdates(0), 0);
    }

    // Whether the database holds exactly these bytes as the dish's picture.
    bool storedPictureIs(int id, const QByteArray &bytes)
    {
        const QString md5 =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        return dish(id, "MD5(Bild)") == md5;
    }

    db::Connection connection;
    db::Query query{&connection};
    db::DataSetProvider provider;
    db::ClientDataSet dishes;
    db::DataSource source;
};

// The dishes and a shown window for the data-aware controls under test.
class DataAwareControlTest : public DishDataTest
{
protected:
    void SetUp() override
    {
        DishDataTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(window.show());
    }

    EditFamilyWindow window;
};
