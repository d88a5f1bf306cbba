#pragma once

#include "app/core/PrintView.h"
#include "tests/app/AppDatabaseFixture.h"

#include <QDir>

#include <functional>

// The print road's windows for tests: the dialog answers as told and every call is recorded.
class TRecordingPrintView : public IPrintView
{
public:
    int fiShowDruckDialog(TDruckAuswahl &auswahl) override
    {
        ++dialogShown;
        if (whileDialogShown)
            whileDialogShown();
        auswahl = {anbieter.isNull(), anbieter};
        return result;
    }
    void pShowPreview(const report::ReportDocument &document, const QString &sTitel) override
    {
        previews << sTitel;
        previewed = document;
    }
    void pEditTemplate(const QString &sFileName, const report::DataSets &dataSets) override
    {
        editedTemplates << QFileInfo(sFileName).fileName();
        editedDataSets = dataSets;
        druckenOpenWhileEditing = dataSets.value("ClientDataSetDrucken")->isActive();
    }

    int result = 2;
    QString anbieter; // null: "Alle"
    std::function<void()> whileDialogShown;
    int dialogShown = 0;
    QStringList previews;
    report::ReportDocument previewed;
    QStringList editedTemplates;
    report::DataSets editedDataSets;
    bool druckenOpenWhileEditing = false;
};

// An office day's order list: Pizzeria Roma with two votes, Wok Haus with two, Bistro without
// any; the report templates are found in the current folder, as the program finds them.
class PrintFixture : public AppDatabaseFixture
{
protected:
    void SetUp() override
    {
        AppDatabaseFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_savedCurrent = QDir::currentPath();
        QDir::setCurrent(QDir::cleanPath(ZMB_TEST_DATA_DIR "/../../app/reports"));
        roma = addProvider("Pizzeria Roma");
        wok = addProvider("Wok Haus");
        addProvider("Bistro");
        salami = addDish(roma, "Pizza Salami", "6.90", "mit Peperoni");
        nudeln = addDish(wok, "Gebratene Nudeln", "5.50", "mit Huhn");
        voteAB = addVote("AB", salami, 2, "extra scharf");
        voteCD = addVote("CD", salami, 1);
        voteEF = addVote("EF", nudeln, 3, "ohne Ei");
        voteGH = addVote("GH", nudeln, 1);
    }

    void TearDown() override
    {
        if (!m_savedCurrent.isEmpty())
            QDir::setCurrent(m_savedCurrent);
        AppDatabaseFixture::TearDown();
    }

    // A vote stored by another workstation; a null text stores no remarks (NULL).
    int addVote(const QString &kuerzel, int gerichtID, int anzahl,
                const QString &optionen = QString())
    {
        addUser(kuerzel);
        db::Params params;
        params.add("Kuerzel").setText(kuerzel);
        params.add("Gericht").setInteger(gerichtID);
        params.add("Anzahl").setInteger(anzahl);
        if (optionen.isNull())
            params.add("Optionen", db::FieldType::String).setNull();
        else
            params.add("Optionen").setText(optionen);
        otherWorkstation().exec(
            "INSERT INTO vote (Anzahl, Optionen, Nutzer_Kuerzel, Gerichte_ID, Datum) "
            "VALUES (:Anzahl, :Optionen, :Kuerzel, :Gericht, CURDATE())",
            params);
        return int(
            otherWorkstation().select("SELECT LAST_INSERT_ID()").rows.at(0).at(0).toInteger());
    }

    // Vote ID -> its ordered mark, as the database holds them now.
    QMap<int, int> marks()
    {
        QMap<int, int> result;
        for (const auto &row : otherWorkstation().select("SELECT ID, Gedruckt FROM vote").rows)
            result[int(row.at(0).toInteger())] = int(row.at(1).toInteger());
        return result;
    }

    void setMark(int voteID, int gedruckt)
    {
        db::Params params;
        params.add("ID").setInteger(voteID);
        params.add("Gedruckt").setInteger(gedruckt);
        otherWorkstation().exec("UPDATE vote SET Gedruckt = :Gedruckt WHERE ID = :ID", params);
    }

    int roma = 0, wok = 0, salami = 0, nudeln = 0;
    int voteAB = 0, voteCD = 0, voteEF = 0, voteGH = 0;

private:
    QString m_savedCurrent;
};
