#include "app/core/DMMain.h"

#include "app/core/MissingReference.h"
#include "platform/core/Abort.h"
#include "platform/db/DatabaseError.h"

namespace {

// Each dish row carries the user's favourite flag and order counter. Should older databases
// hold several favourites rows for one user and dish, the flag counts when any row has it and
// the counters add up; the counter keeps the whole range of its column.
const QString selectList = QStringLiteral(
    " SELECT g.ID, g.BILD, g.GERICHTNAME, g.BESCHREIBUNG, IFNULL(g.PREIS, 0) AS PREIS, "
    "g.MENGENRECHNER, g.SCHAERFE, g.ANBIETER_ID, cast(ifnull((select max(f.Favorit) from "
    "favoriten f where f.gerichte_id = g.id and f.nutzer_kuerzel = #Kuerzel# ), 0) as "
    "decimal(11,0)) as favorit, cast(ifnull((select sum(f.Zaehler) from favoriten f where "
    "f.gerichte_id = g.id and f.nutzer_kuerzel = #Kuerzel# ), 0) as decimal(11,0)) as "
    "haeufigkeit, a.NAME as NAME, a.TELNR as TELNR, a.MO as MO, a.DI as DI, a.MI as MI, a.DO as "
    "DO, a.FR as FR, a.SA  as SA, a.SO  as SO, a.FERIEN_VON  as FERIEN_VON, a.FERIEN_BIS  as "
    "FERIEN_BIS, cast(IFNULL(a.LIEFERT, 0) as decimal(2,0)) AS LIEFERT, IFNULL(a.LIEFERMINIMUM, "
    "0) AS LIEFERMINIMUM, IFNULL(a.VORTEIL, 0) AS VORTEIL");

const QString fromDishes =
    QStringLiteral(" FROM gerichte g LEFT JOIN anbieter a on g.ANBIETER_ID = a.ID ");

// The short name travels as a parameter, never as text.
QString withKuerzelParam(QString sql)
{
    return sql.replace(QStringLiteral("#Kuerzel#"), QStringLiteral(":Kuerzel"));
}

QString sortOrder(TSortierung sortierung)
{
    switch (sortierung) {
    case TSortierung::ABC:
        return QStringLiteral("Gerichtname, favorit");
    case TSortierung::Favoriten:
        return QStringLiteral("favorit DESC, Gerichtname");
    case TSortierung::Haeufigkeit:
        return QStringLiteral("haeufigkeit DESC");
    case TSortierung::Preis:
        return QStringLiteral("Preis, Gerichtname");
    }
    return QString();
}

QString favoritenSQL(std::optional<TSortierung> sortierung)
{
    const bool byCounter = sortierung == TSortierung::Haeufigkeit;
    return selectList + fromDishes +
           QStringLiteral("WHERE cast(ifnull((select max(f.Favorit) from favoriten f where "
                          "f.gerichte_id = g.id and f.nutzer_kuerzel = #Kuerzel#), 0) as "
                          "decimal(11,0)) = 1 ORDER BY ") +
           (byCounter ? QStringLiteral("haeufigkeit DESC, Gerichtname")
                      : QStringLiteral("Gerichtname"));
}

} // namespace

QString TDataModuleMain::fsGerichteAnbieterSQL(const QString &sOrder)
{
    return withKuerzelParam(selectList + fromDishes +
                            QStringLiteral("WHERE g.Anbieter_ID = :Anbieter_ID ORDER BY ") +
                            sOrder);
}

QString TDataModuleMain::fsGerichteSQL(int iAnbieterID, std::optional<TSortierung> sortierung,
                                       const QString &sCurrent)
{
    if (iAnbieterID == 0)
        return withKuerzelParam(favoritenSQL(sortierung));
    if (!sortierung)
        return sCurrent;
    return fsGerichteAnbieterSQL(sortOrder(*sortierung));
}

void TDataModuleMain::pOpenDataSets()
{
    ClientDataSetAnbieter.open();
    iAnbieter_ID = int(ClientDataSetAnbieter.fieldByName(u"ID").toInteger());
    ClientDataSetGerichte.params().byName(u"Anbieter_ID").setInteger(iAnbieter_ID);
    ClientDataSetGerichte.open();
    ClientDataSetVote.open();
    const QString sNutzer = ClientDataSetNutzer.fieldByName(u"Kuerzel").text();
    ClientDataSetFav.params()
        .byName(u"Gerichte_ID")
        .setInteger(ClientDataSetGerichte.fieldByName(u"ID").toInteger());
    ClientDataSetFav.params().byName(u"Nutzer_Kuerzel").setText(sNutzer);
    ClientDataSetFav.open();
    ClientDataSetStatistik.params().byName(u"Kuerzel").setText(sNutzer);
    ClientDataSetStatistik.open();
    m_view->pGridFill();
    pGerichtselect();
}

void TDataModuleMain::pAnbieterselect()
{
    iAnbieter_ID = int(ClientDataSetAnbieter.fieldByName(u"ID").toInteger());
    ClientDataSetGerichte.close();
    m_view->pIsFavorit(false);
    SQLQueryGerichte.setSql(
        fsGerichteSQL(iAnbieter_ID, m_view->fSortierung(), SQLQueryGerichte.sqlText()));
    if (iAnbieter_ID != 0)
        ClientDataSetGerichte.params().byName(u"Anbieter_ID").setInteger(iAnbieter_ID);
    else
        m_view->pIsFavorit(true);
    if (db::Param *kuerzel = SQLQueryGerichte.params().find(u"Kuerzel"))
        kuerzel->setText(Kuerzel);
    ClientDataSetGerichte.open();
    pEnableDishControls(!ClientDataSetGerichte.isEmpty());
    m_view->pEditfertig();
}

void TDataModuleMain::pEnableDishControls(bool bEnabled)
{
    for (TMainControl control : {TMainControl::ButtonRandom, TMainControl::ImageFavorit,
                                 TMainControl::ImageFavoritDisabled, TMainControl::CheckBoxFavorit})
        m_view->pSetEnabled(control, bEnabled);
    // The favourites view keeps its dishes locked against editing and deleting.
    for (TMainControl control :
         {TMainControl::ButtonGerichtDelete, TMainControl::JvDBImageGericht,
          TMainControl::DBEditGerichtName, TMainControl::DBMemoGerichtBeschreibung,
          TMainControl::JvValidateEditGerichtPreis, TMainControl::JvDBComboBoxSchaerfe})
        m_view->pSetEnabled(control, bEnabled && iAnbieter_ID != 0);
}

void TDataModuleMain::pGerichtselect()
{
    const qint64 gerichtID = ClientDataSetGerichte.fieldByName(u"ID").toInteger();
    ClientDataSetFav.close();
    ClientDataSetFav.params().byName(u"Gerichte_ID").setInteger(gerichtID);
    ClientDataSetFav.open();
    pLieferminimumFreigeben();
    m_view->pSetEnabled(TMainControl::CheckBoxFavorit, gerichtID != 0);
    m_view->pShowFavorit(ClientDataSetGerichte.fieldByName(u"favorit").toInteger() == 1);
}

void TDataModuleMain::pLieferminimumFreigeben(bool bLiefert)
{
    m_view->pSetEnabled(TMainControl::JvValidateEditLieferminimum, bLiefert);
    m_view->pSetEnabled(TMainControl::LabelAnbieterLieferminimum, bLiefert);
}

void TDataModuleMain::pLieferminimumFreigeben()
{
    pLieferminimumFreigeben(ClientDataSetAnbieter.isActive() &&
                            ClientDataSetAnbieter.fieldByName(u"LIEFERT").toInteger() != 0);
}

TFehlenderBezug TDataModuleMain::fSpeisekarteNeuLesen()
{
    if (m_view->fbEditMode() || !ClientDataSetAnbieter.isActive())
        return TFehlenderBezug::Keiner;
    ClientDataSetAnbieter.refresh();
    if (ClientDataSetAnbieter.fieldByName(u"ID").toInteger() != iAnbieter_ID) {
        ClientDataSetAnbieterAfterScroll(); // the refresh moved past the provider that is gone
        return TFehlenderBezug::Anbieter;
    }
    if (!ClientDataSetGerichte.isActive())
        return TFehlenderBezug::Keiner;
    const qint64 iGericht = ClientDataSetGerichte.fieldByName(u"ID").toInteger();
    ClientDataSetGerichte.refresh();
    if (iGericht == 0 || ClientDataSetGerichte.fieldByName(u"ID").toInteger() == iGericht)
        return TFehlenderBezug::Keiner;
    // The favourites view also loses a dish that is merely no favourite any more; only a dish
    // no longer stored is deleted.
    const bool bGeloescht = iAnbieter_ID != 0 || !fbVorhanden(QStringLiteral("gerichte"), iGericht);
    return bGeloescht ? TFehlenderBezug::Gericht : TFehlenderBezug::Keiner;
}

void TDataModuleMain::pUngelesenesLesen()
{
    // Outside edit mode only a failed read leaves these closed.
    if (m_view->fbEditMode() || !ClientDataSetAnbieter.isActive())
        return;
    if (!ClientDataSetGerichte.isActive())
        ClientDataSetAnbieterAfterScroll();
    else if (!ClientDataSetFav.isActive())
        pGerichtselect();
}

void TDataModuleMain::ClientDataSetAnbieterAfterScroll()
{
    // A provider being added stands past the end of the list: it has no dishes to select yet.
    if (ClientDataSetAnbieter.eof() || ClientDataSetAnbieter.state() == db::DataSetState::Insert)
        return;
    pAnbieterselect();
    pBindAnbieterDetails();
}

bool TDataModuleMain::fbAnbieterDetailsAufGerichte() const
{
    return !ClientDataSetGerichte.isEmpty() && !m_view->fbEditMode();
}

void TDataModuleMain::pBindAnbieterDetails()
{
    const bool onGerichte = m_view->fbAnbieterDetailsOnGerichte();
    if (fbAnbieterDetailsAufGerichte()) {
        if (!onGerichte)
            m_view->pSetDataSourceToGerichte();
    } else if (onGerichte) {
        m_view->pSetDataSourceToAnbieter();
    }
}

void TDataModuleMain::ClientDataSetAnbieterBeforeEdit()
{
    // The favourites row (ID 0; a provider being added has none yet) is no provider: it never
    // goes into edit, so it never reaches the change log.
    const db::Field &id = ClientDataSetAnbieter.fieldByName(u"ID");
    if (!id.isNull() && id.toInteger() == 0)
        throw core::EAbort(QStringLiteral("Die Favoriten sind kein Anbieter"));
    // A provider added in the favourites view is in edit mode already.
    if (iAnbieter_ID == 0)
        return;
    m_view->pEditieren();
    m_view->pSetEnabled(TMainControl::PanelGerichtDetails, false);
    m_view->pSetEnabled(TMainControl::ButtonAnbieterSave, true);
    m_view->pSetEnabled(TMainControl::ButtonAnbieterCancel, true);
    m_view->pSetEnabled(TMainControl::ButtonAnbieterAdd, false);
    m_view->pSetEnabled(TMainControl::ButtonAnbieterDelete, false);
    m_view->pSetEnabled(TMainControl::JvBitBtnCall, false);
}

void TDataModuleMain::ClientDataSetAnbieterAfterEdit()
{
    // Dishes that could not be read stay closed until the provider is chosen again; the person's
    // typing is no reason to tell that once more.
    if (ClientDataSetGerichte.isActive())
        ClientDataSetGerichte.refresh();
    m_view->pSetEnabled(TMainControl::PanelGerichtDetails, true);
}

void TDataModuleMain::ClientDataSetAnbieterAfterPost()
{
    // Read in place: a read that fails leaves the dishes showing.
    pNeuLesen(ClientDataSetGerichte);
}

void TDataModuleMain::ClientDataSetGerichteBeforeEdit()
{
    if (iAnbieter_ID == 0) {
        // Dishes are edited with their provider, not in the favourites view.
        m_view->pEditfertig();
        throw core::EAbort(
            QStringLiteral("Gerichte der Favoriten werden beim Anbieter bearbeitet"));
    }
    m_view->pEditieren();
    m_view->pSetEnabled(TMainControl::PanelAnbieterDetails, false);
    m_view->pSetEnabled(TMainControl::ButtonGerichtSave, true);
    m_view->pSetEnabled(TMainControl::ButtonGerichtCancel, true);
    for (TMainControl control : {TMainControl::ButtonGerichtAdd, TMainControl::ButtonGerichtDelete,
                                 TMainControl::ImageFavorit, TMainControl::ImageFavoritDisabled,
                                 TMainControl::CheckBoxFavorit})
        m_view->pSetEnabled(control, false);
}

void TDataModuleMain::ClientDataSetGerichteAfterScroll()
{
    if (!m_view->fbEditMode())
        pGerichtselect();
}

namespace {

// The server's number for a text the column's character set cannot hold: the tables store
// three-byte UTF-8, so emoji and other characters beyond it are refused.
constexpr int incorrectStringValue = 1366;

// The ID of the row that a refused change names, read without moving the dataset (a move of
// the providers would select another provider's dishes); 0 when the row is not in it.
qint64 fiZeilenID(const db::ClientDataSet &dataSet, db::ClientDataSet::Bookmark zeile)
{
    const qsizetype spalte = dataSet.fieldIndex(u"ID");
    for (int n = 1; n <= dataSet.recordCount(); ++n)
        if (dataSet.rowBookmark(n) == zeile)
            return dataSet.rowValue(n, spalte).toInteger();
    return 0;
}

QString fsAnderswoGeaendert(TFehlenderBezug zeile)
{
    return (zeile == TFehlenderBezug::Anbieter ? QStringLiteral("Der Anbieter")
                                               : QStringLiteral("Das Gericht")) +
           QStringLiteral(" wurde inzwischen von einem anderen Benutzer geändert.");
}

} // namespace

QString TDataModuleMain::fsAbgelehnteZeile(const db::ClientDataSet &dataSet,
                                           const db::ClientDataSet::ReconcileError &error)
{
    if (error.code == incorrectStringValue)
        return QStringLiteral("Der Text enthält Zeichen, die die Datenbank nicht speichern kann "
                              "(zum Beispiel Emojis).");
    const TFehlenderBezug bezug = fFehlenderBezug(db::DatabaseError(error.code, error.message));
    if (bezug != TFehlenderBezug::Keiner)
        return fsFehlenderBezug(bezug);
    // An update that found no row by its key and the values it changed, as they were read.
    if (error.code != 0 || error.kind != db::UpdateKind::Modify)
        return QString();
    const TFehlenderBezug zeile =
        &dataSet == &ClientDataSetAnbieter ? TFehlenderBezug::Anbieter : TFehlenderBezug::Gericht;
    return fbVorhanden(dataSet.provider()->updateTableName(), fiZeilenID(dataSet, error.bookmark))
               ? fsAnderswoGeaendert(zeile)
               : fsFehlenderBezug(zeile);
}

void TDataModuleMain::pReportReconcileError(const db::ClientDataSet &dataSet,
                                            const db::ClientDataSet::ReconcileError &error)
{
    pReportNichtGespeichert(fsAbgelehnteZeile(dataSet, error),
                            std::make_exception_ptr(db::DatabaseError(error.code, error.message)));
}

void TDataModuleMain::pReportNichtGespeichert(const QString &sGrund, std::exception_ptr error)
{
    // The error's own message follows the lead in the report.
    const QString nichtGespeichert = QStringLiteral("Die Änderungen wurden nicht gespeichert.");
    pReportError(sGrund.isEmpty() ? nichtGespeichert : sGrund + u'\n' + nichtGespeichert,
                 std::move(error));
}
