/*
 * Runs the vote dialog. fiShowVote sets a mode flag, and the modal show triggers FormActivate,
 * which fills the dish fields from the data module's vote, statistics or dishes row as the flag
 * says. The vote button copies the remarks and portions into public fields before storing them
 * through the data module. Each handler runs under forms::guarded, so an exception is reported
 * with the control or form as its sender. The mode flags are cleared once the modal call returns.
 */
#include "app/forms/FormVote.h"

#include "ui_FormVote.h"

#include "app/core/DMMain.h"
#include "app/core/VoteRemarks.h"
#include "platform/forms/ExceptionRouting.h"

#include <QLineEdit>
#include <QLocale>

namespace {

constexpr int mrVoten = 11;
// Longest remarks text the line edit accepts, in characters.
constexpr int maxOptionLength = 100;

// Verdana sized in pixels rather than points, bold or regular.
QFont verdana(int pixels, bool bold)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Uses the default locale's currency symbol, because the symbol argument is empty, and two
// decimals, going through double; 4.5 under a German locale comes out as "4,50 €".
QString currencyText(const db::Field &preis)
{
    return QLocale().toCurrencyString(preis.toDecimal().toDouble(), QString(), 2);
}

} // namespace

TFormVote::TFormVote(TDataModuleMain &dm, QWidget *parent)
    : forms::Form(parent), ui(std::make_unique<Ui::TFormVote>()), m_dm(dm)
{
    ui->setupUi(this);
    pSetUpControls();
}

TFormVote::~TFormVote() = default;

void TFormVote::pSetUpControls()
{
    setKeyPreview(true);
    setFont(verdana(15, true));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    ui->KolmPanelHeader->setCaption(QStringLiteral("Vote"));
    ui->KolmPanelHeader->setFont(verdana(20, true));
    for (QWidget *label : {ui->LabelGericht, ui->LabelBeschreibung, ui->LabelPreis, ui->LabelAnzahl,
                           ui->LabelAnmerkungen})
        label->setFont(verdana(15, false));
    ui->EditOption->setMaxLength(maxOptionLength);
    for (TKolmButton *button : {ui->ButtonVoten, ui->ButtonAbbruch}) {
        button->setFont(verdana(13, true));
        button->setTabStop(false);
        button->setModalResult(mrVoten);
    }
    ui->ButtonVoten->setCaption(QStringLiteral("&Voten"));
    ui->ButtonAbbruch->setCaption(QStringLiteral("&Abbruch"));
    // A failing handler is reported with its control as the sender, however it was clicked.
    connect(ui->ButtonVoten, &forms::Button::OnClick, this,
            [this] { forms::guarded(ui->ButtonVoten, [this] { ButtonVotenClick(); }); });
    connect(ui->ButtonAbbruch, &forms::Button::OnClick, this,
            [this] { forms::guarded(ui->ButtonAbbruch, [this] { ButtonAbbruchClick(); }); });
    // The spin box reports only values it accepts; a typed 0 shows in its line edit alone.
    connect(ui->JvSpinEditAnzahl->findChild<QLineEdit *>(), &QLineEdit::textEdited, this,
            [this] { forms::guarded(ui->JvSpinEditAnzahl, [this] { JvSpinEditAnzahlChange(); }); });
}

int TFormVote::fiShowVote(TVoteMode mode)
{
    // Both flags are false in new-vote mode. FormActivate, run from showEvent inside ShowModal,
    // reads them to pick the row. They are reset afterwards, so a later show without fiShowVote
    // falls back to the menu page's dish.
    bEditieren = mode == TVoteMode::Editieren;
    bFavorit = mode == TVoteMode::Statistik;
    const int result = ShowModal();
    bEditieren = false;
    bFavorit = false;
    return result;
}

void TFormVote::showEvent(QShowEvent *event)
{
    forms::Form::showEvent(event);
    forms::guarded(this, [this] { FormActivate(); });
}

void TFormVote::FormActivate()
{
    // Read anew on every show, so the stored vote carries the user currently in the data module's
    // user row.
    sKuerzel = m_dm.ClientDataSetNutzer.fieldByName(u"Kuerzel").text();
    if (bEditieren)
        pShowEditVote();
    else if (bFavorit)
        pShowStatistikGericht();
    else
        pShowGericht();
    ui->EditOption->setFocus();
}

void TFormVote::pShowEditVote()
{
    const db::ClientDataSet &vote = m_dm.ClientDataSetVote;
    iGericht_ID = int(vote.fieldByName(u"Gerichte_ID").toInteger());
    // Kept in members for the vote click, where pVoteUpdate receives the old remarks alongside the
    // new ones.
    m_iVoteID = m_dm.fiVoteID();
    m_sOldOptionen = vote.fieldByName(u"Optionen").text();
    pShowDish(vote.fieldByName(u"Gericht").text(), vote.fieldByName(u"Beschreibung").text(),
              currencyText(vote.fieldByName(u"Preis")));
    ui->JvSpinEditAnzahl->setValue(int(vote.fieldByName(u"Anzahl").toInteger()));
    ui->EditOption->setText(m_sOldOptionen);
}

void TFormVote::pShowStatistikGericht()
{
    const db::ClientDataSet &statistik = m_dm.ClientDataSetStatistik;
    iGericht_ID = int(statistik.fieldByName(u"Gericht_ID").toInteger());
    pShowDish(statistik.fieldByName(u"Gerichtname").text(),
              statistik.fieldByName(u"Beschreibung").text(),
              currencyText(statistik.fieldByName(u"Preis")));
    // A new vote starts with no remarks and one portion.
    ui->EditOption->clear();
    ui->JvSpinEditAnzahl->setValue(1);
}

void TFormVote::pShowGericht()
{
    const db::ClientDataSet &gerichte = m_dm.ClientDataSetGerichte;
    iGericht_ID = int(gerichte.fieldByName(u"ID").toInteger());
    pShowDish(gerichte.fieldByName(u"GERICHTNAME").text(),
              gerichte.fieldByName(u"BESCHREIBUNG").text(),
              currencyText(gerichte.fieldByName(u"PREIS")));
    ui->EditOption->clear();
    ui->JvSpinEditAnzahl->setValue(1);
}

void TFormVote::pShowDish(const QString &sGericht, const QString &sBeschreibung,
                          const QString &sPreis)
{
    ui->EditGericht->setText(sGericht);
    ui->EditBeschreibung->setText(sBeschreibung);
    ui->JvValidateEditGerichtPreis->setText(sPreis);
}

void TFormVote::JvSpinEditAnzahlChange()
{
    const QString sText = ui->JvSpinEditAnzahl->cleanText();
    // Empty text is left alone so the user can clear the field and retype; anything below 1, such
    // as a typed "0", is raised to 1 at once.
    if (!sText.isEmpty() && sText.toInt() < 1)
        ui->JvSpinEditAnzahl->setValue(1);
}

void TFormVote::ButtonVotenClick()
{
    sOption = ui->EditOption->text();
    iAnzahl = ui->JvSpinEditAnzahl->Value();
    // Remarks the database would refuse stay in the dialog to be corrected.
    if (!VoteRemarks::fbSpeicherbar(sOption)) {
        // Takes back the modal result the button set, so ShowModal does not return and the typed
        // remarks stay for correction.
        setModalResult(forms::mrNone);
        VoteRemarks::pNichtSpeicherbarMelden();
        ui->EditOption->setFocus();
        return;
    }
    // A change passes the remarks and vote ID captured when the dialog opened; a new vote needs
    // only the user, dish and portions.
    if (bEditieren)
        m_dm.pVoteUpdate(sKuerzel, m_sOldOptionen, sOption, iGericht_ID, m_iVoteID, iAnzahl);
    else
        m_dm.pVoten(sKuerzel, sOption, iGericht_ID, iAnzahl);
}

void TFormVote::ButtonAbbruchClick()
{
    close();
}

void TFormVote::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Return) {
        // Zeroing the key keeps the base form from handling it too. Enter goes through Click, so
        // it takes the same guarded path as a mouse click on the button.
        key = 0;
        ui->ButtonVoten->Click();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        ButtonAbbruchClick();
    } else {
        forms::Form::KeyDown(key, shift);
    }
}
