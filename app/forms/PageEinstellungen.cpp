/*
 * Backs the settings page that sets up the database connection. pShown fills empty edits from the
 * stored values. The connect button checks that the password can be stored, then tests the server.
 * It then either adopts an existing database or offers to create one, before switching the data
 * module to it and storing the values. Tests use the data module's KolmSQLConnectionNew, and the
 * callback set by setOnReconnected runs after each switch.
 */
#include "app/forms/PageEinstellungen.h"

#include "ui_PageEinstellungen.h"

#include "app/core/DMMain.h"
#include "base/Clipper.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/InputBox.h"

namespace {

// Shown both when the server does not answer and when no database gets created.
const QString sServerFehlt = QStringLiteral(
    "Verbindung fehlgeschlagen. Sind die Angaben korrekt und der Server erreichbar?");

void inform(const QString &text, const QString &caption)
{
    KolmMessageDlg(text, forms::mtInformation, {forms::mbOK}, 0, 0, caption);
}

} // namespace

TPageEinstellungen::TPageEinstellungen(TDataModuleMain &dm, TSession &, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TPageEinstellungen>()), m_dm(dm), m_setup(dm)
{
    ui->setupUi(this);
    ui->KolmButtonVerbinden->setCaption(QStringLiteral("Spei&chern und Verbinden"));
    ui->KolmButtonVerbinden->setTabStop(false);
    connect(ui->KolmButtonVerbinden, &forms::Button::OnClick, this, [this] {
        forms::guarded(ui->KolmButtonVerbinden, [this] { KolmButtonVerbindenClick(); });
    });
}

TPageEinstellungen::~TPageEinstellungen() = default;

TKolmButton &TPageEinstellungen::KolmButtonVerbinden()
{
    return *ui->KolmButtonVerbinden;
}

void TPageEinstellungen::setOnReconnected(std::function<void()> onReconnected)
{
    m_onReconnected = std::move(onReconnected);
}

void TPageEinstellungen::pShown()
{
    // Only empty edits are filled, so entries typed but not yet stored survive leaving and
    // re-showing the page.
    const TConnectionValues stored = m_setup.fStoredValues();
    const auto fillEmpty = [](QLineEdit *edit, const QString &value) {
        if (edit->text().isEmpty())
            edit->setText(value);
    };
    fillEmpty(ui->KolmEditServerIP, stored.HostName);
    fillEmpty(ui->KolmEditUser, stored.User_Name);
    fillEmpty(ui->KolmEditPasswort, stored.Password);
    fillEmpty(ui->KolmEditDatabase, stored.DataBase);
}

TConnectionValues TPageEinstellungen::fValues() const
{
    return {ui->KolmEditServerIP->text(), ui->KolmEditUser->text(), ui->KolmEditPasswort->text(),
            ui->KolmEditDatabase->text()};
}

void TPageEinstellungen::KolmButtonVerbindenClick()
{
    // Nothing may change when the settings could not be stored afterwards.
    if (!m_setup.fbPasswordStorable(fValues().Password))
        return;
    if (!fbServerAnswers()) {
        inform(sServerFehlt, QStringLiteral("Fehler"));
        return;
    }
    if (const std::optional<QString> listed = m_setup.fsListedDatabase(fValues().DataBase)) {
        // The server's own spelling: database names may differ in letter case only there.
        ui->KolmEditDatabase->setText(*listed);
        // When the program's tables are missing, nothing is connected or stored.
        if (!m_setup.fbProgramTablesPresent(m_dm.KolmSQLConnectionNew, *listed))
            return;
        pConnectAndSave();
        inform(QStringLiteral("Verbindung erfolgreich hergestellt"), QStringLiteral("Erfolg"));
        return;
    }
    // Reached when the server lists no database of that name. A newly created database is
    // connected and stored without the success message.
    const int answer = KolmMessageDlg(
        QStringLiteral("Die angegebene Datenbank ist nicht vorhanden. Soll sie jetzt angelegt "
                       "werden?"),
        forms::mtWarning, {forms::mbYes, forms::mbNo}, 0, 0,
        QStringLiteral("Benötigte Datenbank fehlt"));
    // Without a database created, as on "Nein": the program stays on the one it works with.
    if (answer != forms::mrYes || !fbDefineDatabase()) {
        inform(sServerFehlt, QStringLiteral("Fehler"));
        return;
    }
    pConnectAndSave();
}

bool TPageEinstellungen::fbServerAnswers()
{
    TKolmSQLConnection &connection = m_dm.KolmSQLConnectionNew;
    // Closed first so the new parameters take effect. Only host, user and password are set, so
    // this tests the server alone, not a database. On success the connection is opened and stays
    // open for the database checks that follow in the click handler.
    connection.close();
    const TConnectionValues values = fValues();
    connection.setParamValue(QStringLiteral("HostName"), values.HostName);
    connection.setParamValue(QStringLiteral("User_Name"), values.User_Name);
    connection.setParamValue(QStringLiteral("Password"), values.Password);
    if (!connection.fTestConnection())
        return false;
    connection.open();
    return true;
}

void TPageEinstellungen::pConnectAndSave()
{
    // Connecting comes first, so if pConnectNew throws, the values are not stored.
    pConnectNew();
    pSaveConnection();
}

bool TPageEinstellungen::fbDefineDatabase()
{
    QString sName = ui->KolmEditDatabase->text();
    // The query starts with the edit's current text; cancelling it and a failed creation both
    // return false.
    if (!forms::InputQuery(QStringLiteral("Datenbankname eingeben"),
                           QStringLiteral("Bitte geben Sie den Datenbankname an"), sName) ||
        !m_setup.pDefineDatabase(sName))
        return false;
    // The database just created is the one connected to and stored.
    ui->KolmEditDatabase->setText(sName);
    return true;
}

void TPageEinstellungen::pConnectNew()
{
    m_dm.pConnectNew(ui->KolmEditDatabase->text());
    // Runs after the data module has switched, so whatever it refreshes sees the new database.
    if (m_onReconnected)
        m_onReconnected();
}

void TPageEinstellungen::pSaveConnection()
{
    m_setup.pSave(fValues());
}
