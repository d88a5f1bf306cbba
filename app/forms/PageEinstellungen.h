#pragma once

#include "app/core/DBConnectionSetup.h"

#include <QWidget>

#include <functional>
#include <memory>

class TDataModuleMain;
class TKolmButton;
struct TSession;

namespace Ui {
class TPageEinstellungen;
}

// The administrator's settings page: the connection to the database. "Spei&chern und
// Verbinden" tests the server, finds or creates the database, reconnects the program's data
// to it and stores the values in the connection INI. A password the INI cannot hold, a
// database without the program's tables and a database not created are refused with a message
// before anything changes. A failed reconnect raises; the settings are then not stored.
class TPageEinstellungen : public QWidget
{
    Q_OBJECT
public:
    TPageEinstellungen(TDataModuleMain &dm, TSession &session, QWidget *parent = nullptr);
    ~TPageEinstellungen() override;

    // The page became the current one: each empty edit takes its stored value.
    void pShown();
    void KolmButtonVerbindenClick();
    TKolmButton &KolmButtonVerbinden();
    // Runs once the program's data and the user's row come from the database on the page.
    void setOnReconnected(std::function<void()> onReconnected);

private:
    // Asks for the new database's name and creates it; true when it did, the page's database
    // edit then holding that name.
    bool fbDefineDatabase();
    void pConnectNew();
    void pSaveConnection();
    bool fbServerAnswers();
    void pConnectAndSave();
    TConnectionValues fValues() const;

    std::unique_ptr<Ui::TPageEinstellungen> ui;
    TDataModuleMain &m_dm;
    TDBConnectionSetup m_setup;
    std::function<void()> m_onReconnected;
};
