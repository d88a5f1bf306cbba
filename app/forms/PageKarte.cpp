/*
 * Shows the providers in a grid and the current provider's dishes as painted tiles, with panels
 * whose controls edit a provider's and a dish's fields through the data module's datasets. The
 * constructor builds controls, pictures, menus, data bindings and signal connections in that
 * order, and m_controls lets a TMainControl value reach its widget. pEditieren and pEditfertig set
 * and clear the session's bEdit flag, which most handlers check before acting. The provider detail
 * controls switch between the dishes' data source and the providers' source through
 * pBindAnbieterDetails. Focus entering the bottom panel or the tiles reads the menu again and
 * warns when the row it came for was deleted.
 */
#include "app/forms/PageKarte.h"

#include "app/core/DMMain.h"
#include "app/core/OrderListCommands.h"
#include "app/forms/KartePictures.h"
#include "base/Clipper.h"
#include "controls/Freistellungsdlg.h"
#include "controls/KolmGrafik.h"
#include "controls/KolmUtils.h"
#include "platform/forms/DBCtrlGridPanel.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Font.h"
#include "platform/forms/MessageDialog.h"
#include "platform/forms/PersonInput.h"
#include "platform/forms/TextDrawing.h"
#include "ui_PageKarte.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// Width and height of one tile, used by fTileLayout to divide the tile grid's size into whole
// columns and rows.
constexpr int iKachelBreite = 229;
constexpr int iKachelHoehe = 240;
// Width and height handed to fJpgKopieren before a new dish picture is stored in BILD.
const QSize bildGroesse(315, 236);

} // namespace

TPageKarte::TPageKarte(TDataModuleMain &dm, TSession &session, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_session(session), ui(std::make_unique<Ui::TPageKarte>()),
      m_random(QRandomGenerator::global())
{
    // setupUi must run first, since every later step reaches the controls through ui;
    // setUpControls fills m_controls, which pSetEnabled needs.
    ui->setupUi(this);
    setUpControls();
    setUpPictures();
    setUpPopups();
    bindControls();
    connectHandlers();
    connectTiles();
}

TPageKarte::~TPageKarte()
{
    // QWidget's own teardown still moves the focus, when ui and its controls are gone already.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// ---- setting up ------------------------------------------------------------------------------

void TPageKarte::setUpControls()
{
    // Five edits get bold Verdana at 15; the two detail captions below get 13.
    const QFont verdana = forms::PixelFont(QStringLiteral("Verdana"), 15, true);
    for (QWidget *edit : QList<QWidget *>{ui->DBEditAnbieterName, ui->DBEditGerichtName,
                                          ui->DBMemoGerichtBeschreibung, ui->JvDBComboBoxSchaerfe,
                                          ui->JvValidateEditGerichtPreis})
        edit->setFont(verdana);
    ui->LabelAnbieterDetails->setFont(forms::PixelFont(QStringLiteral("Verdana"), 13, true));
    ui->LabelGerichtDetails->setFont(forms::PixelFont(QStringLiteral("Verdana"), 13, true));
    ui->PanelAnbieterDetails->setColor(forms::clWhite);
    ui->PanelGerichtDetails->setColor(forms::clWhite);
    // The telephone edit checks its characters and holds at most 45 of them.
    ui->JvValidateEditAnbieterTel->setDisplayFormat(TValidateFormat::CheckChars);
    ui->JvValidateEditAnbieterTel->setMaxLength(45);
    // White, as their colour rules make them at the first change of the dish's state: until
    // then the memo would show the read-only colour it is built with, and the combo box the
    // desktop's colour, grey while disabled.
    ui->DBMemoGerichtBeschreibung->setColor(forms::clWhite);
    ui->JvDBComboBoxSchaerfe->setColor(forms::clWhite);
    // The memo, unlike the name edits, does not take its limit from the field by itself.
    ui->DBMemoGerichtBeschreibung->setMaxLength(
        m_dm.ClientDataSetGerichte.fieldByName(u"BESCHREIBUNG").size());
    // The three amount edits (advantage, minimum order, dish price) take two decimal places
    // between -999.99 and 999.99; both bounds are parsed from text and dereferenced at once, so
    // the literals must stay parseable.
    const db::Decimal grenze = *db::Decimal::fromString(u"999.99");
    for (DBValidateEdit *betrag : {ui->JvValidateEditVorteil, ui->JvValidateEditLieferminimum,
                                   ui->JvValidateEditGerichtPreis}) {
        betrag->setDisplayFormat(TValidateFormat::Currency);
        betrag->setDecimalPlaces(2);
        betrag->setMinValue(*db::Decimal::fromString(u"-999.99"));
        betrag->setMaxValue(grenze);
    }
    // A drop-down list takes no typed text, so only the five captions can be chosen.
    ui->JvDBComboBoxSchaerfe->setComboStyle(forms::csDropDownList);
    ui->JvDBComboBoxSchaerfe->setItems({QStringLiteral("Nicht scharf"), QStringLiteral("Mild"),
                                        QStringLiteral("Würzig"), QStringLiteral("Scharf"),
                                        QStringLiteral("Sehr scharf")});
    // Stored in the same order as the captions: "Würzig" is written as "2". The same number picks
    // the spiciness picture that pInsertPicturesInGrid draws on a tile, and 0 draws none.
    ui->JvDBComboBoxSchaerfe->setItemsValue({QStringLiteral("0"), QStringLiteral("1"),
                                             QStringLiteral("2"), QStringLiteral("3"),
                                             QStringLiteral("4")});
    // The group box's grey caption colour would pass to its radio buttons and make them look
    // disabled while they can be chosen.
    for (forms::RadioButton *radio :
         {ui->RadioButtonABC, ui->RadioButtonfav, ui->RadioButtonHaeufigkeit, ui->RadioButtonPreis})
        forms::setFontColor(*radio, forms::clWindowText);
    // The \r\n splits the tooltip over two lines.
    ui->ButtonRandom->setToolTip(
        QStringLiteral("zufälliges Gericht bei \r\ndiesem Anbieter wählen"));
    // pShowFavorit keeps exactly one of the two star images visible; this one starts hidden.
    ui->ImageFavoritDisabled->setVisible(false);
    // Save and discard stay off until adding or editing a provider or a dish switches them on.
    for (QWidget *button : QList<QWidget *>{ui->ButtonAnbieterSave, ui->ButtonAnbieterCancel,
                                            ui->ButtonGerichtSave, ui->ButtonGerichtCancel})
        button->setEnabled(false);
    // A value the edit refuses must not keep the person from discarding it.
    ui->ButtonAnbieterCancel->setGivesEditUp(true);
    ui->ButtonGerichtCancel->setGivesEditUp(true);
    // These four columns only hold until pShown calls pLayoutTiles, which sets columns and rows
    // from the grid's size.
    ui->DBCtrlGridGerichte->setPanelSize(QSize(242, 108));
    ui->DBCtrlGridGerichte->setColCount(4);
    ui->DBCtrlGridGerichte->setColor(forms::clWhite);
    ui->DBCtrlGridGerichte->setSelectedColor(forms::clSkyBlue);
    // The provider list shows one untitled column, NAME, 180 wide.
    ui->DBGridAnbieter->setColumns(
        {db::GridColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 180)});
    ui->DBGridAnbieter->setTitles(false);
    // With the tag at 0, the double-click state is cleared on the timer's second tick, so a second
    // click on the same tile counts only within about 200 ms of the first.
    TimerdblKlick.setInterval(100);
    // pSetEnabled finds its widget here; only the controls listed can be switched that way.
    m_controls = {
        {TMainControl::ButtonRandom, ui->ButtonRandom},
        {TMainControl::ButtonGerichtAdd, ui->ButtonGerichtAdd},
        {TMainControl::ButtonGerichtDelete, ui->ButtonGerichtDelete},
        {TMainControl::ButtonGerichtSave, ui->ButtonGerichtSave},
        {TMainControl::ButtonGerichtCancel, ui->ButtonGerichtCancel},
        {TMainControl::ImageFavorit, ui->ImageFavorit},
        {TMainControl::ImageFavoritDisabled, ui->ImageFavoritDisabled},
        {TMainControl::CheckBoxFavorit, ui->CheckBoxFavorit},
        {TMainControl::JvDBImageGericht, ui->JvDBImageGericht},
        {TMainControl::DBEditGerichtName, ui->DBEditGerichtName},
        {TMainControl::DBMemoGerichtBeschreibung, ui->DBMemoGerichtBeschreibung},
        {TMainControl::JvValidateEditGerichtPreis, ui->JvValidateEditGerichtPreis},
        {TMainControl::JvDBComboBoxSchaerfe, ui->JvDBComboBoxSchaerfe},
        {TMainControl::JvValidateEditLieferminimum, ui->JvValidateEditLieferminimum},
        {TMainControl::LabelAnbieterLieferminimum, ui->LabelAnbieterLieferminimum},
        {TMainControl::PanelGerichtDetails, ui->PanelGerichtDetails},
        {TMainControl::PanelAnbieterDetails, ui->PanelAnbieterDetails},
        {TMainControl::ButtonAnbieterAdd, ui->ButtonAnbieterAdd},
        {TMainControl::ButtonAnbieterDelete, ui->ButtonAnbieterDelete},
        {TMainControl::ButtonAnbieterSave, ui->ButtonAnbieterSave},
        {TMainControl::ButtonAnbieterCancel, ui->ButtonAnbieterCancel},
        {TMainControl::JvBitBtnCall, ui->JvBitBtnCall},
    };
}

void TPageKarte::setUpPictures()
{
    using KartePictures::TGlyph;
    // Several buttons share one glyph kind, but each adds its own picture.
    const QList<std::pair<TKolmButton *, TGlyph>> buttons = {
        {ui->ButtonAnbieterSave, TGlyph::Speichern},  {ui->ButtonAnbieterCancel, TGlyph::Verwerfen},
        {ui->ButtonAnbieterAdd, TGlyph::Hinzufuegen}, {ui->ButtonAnbieterDelete, TGlyph::Loeschen},
        {ui->ButtonGerichtSave, TGlyph::Speichern},   {ui->ButtonGerichtCancel, TGlyph::Verwerfen},
        {ui->ButtonGerichtAdd, TGlyph::Hinzufuegen},  {ui->ButtonGerichtDelete, TGlyph::Loeschen},
        {ui->JvBitBtnCall, TGlyph::Anrufen},          {ui->ButtonRandom, TGlyph::Zufall}};
    // Each button uses the shared list m_glyphs and shows the entry at the index that add returns
    // for its 24-pixel glyph.
    for (const auto &[button, glyph] : buttons) {
        button->setImages(&m_glyphs);
        button->setImageIndex(m_glyphs.add(KartePictures::Glyph(glyph, 24)));
    }
    // The favourite images get a 35-pixel star, filled for the current dish's favourite state and
    // not for the other.
    ui->ImageFavorit->Picture().setBitmap(KartePictures::Stern(true, 35).toImage());
    ui->ImageFavoritDisabled->Picture().setBitmap(KartePictures::Stern(false, 35).toImage());
    // Index i holds the picture for stored SCHAERFE value i, which the tiles look up by that
    // value.
    for (int i = 0; i < int(m_schaerfe.size()); ++i)
        m_schaerfe[i] = KartePictures::Schaerfe(i);
    // The tile star is as high as a spiciness picture, as both sit in the tile's bottom strip.
    m_stern = KartePictures::Stern(true, KartePictures::iSchaerfeHoehe);
    // The two star images stretch their picture to their size and paint an opaque background.
    for (TKolmImage *stern : {ui->ImageFavorit, ui->ImageFavoritDisabled}) {
        stern->setStretch(true);
        stern->setTransparent(false);
    }
}

void TPageKarte::setUpPopups()
{
    // The provider menu is handed to the grid, which shows it; the dish and picture menus are
    // opened by the lambdas below.
    PopupMenuAnbieter = new QMenu(this);
    AnbieterEinfuegen = PopupMenuAnbieter->addAction(QStringLiteral("Einfügen"));
    AnbieterEntfernen = PopupMenuAnbieter->addAction(QStringLiteral("Entfernen"));
    ui->DBGridAnbieter->setPopupMenu(PopupMenuAnbieter);
    PopupMenuGericht = new QMenu(this);
    GerichtVoten = PopupMenuGericht->addAction(QStringLiteral("Voten"));
    GerichtEinfuegen = PopupMenuGericht->addAction(QStringLiteral("Einfügen"));
    GerichtEntfernen = PopupMenuGericht->addAction(QStringLiteral("Entfernen"));
    PopupMenuBild = new QMenu(this);
    PopupMenuBild->addAction(QStringLiteral("Bild Löschen"), this, &TPageKarte::BildLschenClick);
    // The custom policy makes Qt emit customContextMenuRequested with a widget-relative point,
    // which mapToGlobal turns into the screen point popup needs.
    for (QWidget *owner : QList<QWidget *>{ui->DBCtrlGridGerichte, ui->JvDBImageGericht})
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->DBCtrlGridGerichte, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) {
                PopupMenuGericht->popup(ui->DBCtrlGridGerichte->mapToGlobal(at));
            });
    connect(
        ui->JvDBImageGericht, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { PopupMenuBild->popup(ui->JvDBImageGericht->mapToGlobal(at)); });
    // The menu entries run the same handlers as the buttons; pIsFavorit switches three of them
    // together with the edit controls.
    connect(AnbieterEinfuegen, &QAction::triggered, this, &TPageKarte::ButtonAnbieterAddClick);
    connect(AnbieterEntfernen, &QAction::triggered, this, &TPageKarte::AnbieterEntfernenClick);
    connect(GerichtVoten, &QAction::triggered, this, &TPageKarte::pVoteoeffnen);
    connect(GerichtEinfuegen, &QAction::triggered, this, &TPageKarte::ButtonGerichtAddClick);
    connect(GerichtEntfernen, &QAction::triggered, this, &TPageKarte::ButtonGerichtDeleteClick);
}

// Controls switched on and off together for a provider; the call button is counted among them.
QList<QWidget *> TPageKarte::anbieterEditControls() const
{
    return {ui->DBEditAnbieterName,
            ui->DBCheckBoxMo,
            ui->DBCheckBoxDi,
            ui->DBCheckBoxMi,
            ui->DBCheckBoxDo,
            ui->DBCheckBoxFr,
            ui->DBCheckBoxSa,
            ui->DBCheckBoxSo,
            ui->DBCheckBoxLiefert,
            ui->JvValidateEditAnbieterTel,
            ui->JvValidateEditLieferminimum,
            ui->JvValidateEditVorteil,
            ui->JvDBDatePickerEditFerienvon,
            ui->JvDBDatePickerEditFerienbis,
            ui->JvBitBtnCall};
}

// The dish fields switched together; the picture and the dish buttons are handled apart from them.
QList<QWidget *> TPageKarte::gerichtEditControls() const
{
    return {ui->DBEditGerichtName, ui->DBMemoGerichtBeschreibung, ui->JvValidateEditGerichtPreis,
            ui->JvDBComboBoxSchaerfe};
}

void TPageKarte::bindControls()
{
    // The dish controls are bound once, with source and field, to the dishes' data source.
    db::DataSource *gerichte = &m_dm.JvDataSourceGerichte;
    ui->DBEditGerichtName->setDataSource(gerichte);
    ui->DBEditGerichtName->setDataField(QStringLiteral("GERICHTNAME"));
    ui->DBMemoGerichtBeschreibung->setDataSource(gerichte);
    ui->DBMemoGerichtBeschreibung->setDataField(QStringLiteral("BESCHREIBUNG"));
    ui->JvValidateEditGerichtPreis->setDataSource(gerichte);
    ui->JvValidateEditGerichtPreis->setDataField(QStringLiteral("PREIS"));
    ui->JvDBComboBoxSchaerfe->setDataSource(gerichte);
    ui->JvDBComboBoxSchaerfe->setDataField(QStringLiteral("SCHAERFE"));
    ui->JvDBImageGericht->setDataSource(gerichte);
    ui->JvDBImageGericht->setDataField(QStringLiteral("BILD"));
    ui->DBCtrlGridGerichte->setDataSource(gerichte);
    ui->DBGridAnbieter->setDataSource(&m_dm.JvDataSourceAnbieter);
    // The provider detail controls get only their field names here; their data source comes from
    // pBindAnbieterDetails, at start the dishes' source, so these field names are then read from
    // that source.
    ui->DBEditAnbieterName->setDataField(QStringLiteral("NAME"));
    ui->JvValidateEditAnbieterTel->setDataField(QStringLiteral("TELNR"));
    ui->JvValidateEditVorteil->setDataField(QStringLiteral("VORTEIL"));
    ui->JvValidateEditLieferminimum->setDataField(QStringLiteral("LIEFERMINIMUM"));
    ui->JvDBDatePickerEditFerienvon->setDataField(QStringLiteral("FERIEN_VON"));
    ui->JvDBDatePickerEditFerienbis->setDataField(QStringLiteral("FERIEN_BIS"));
    ui->DBCheckBoxLiefert->setDataField(QStringLiteral("LIEFERT"));
    const QList<std::pair<DBCheckBox *, QString>> tage = {
        {ui->DBCheckBoxMo, QStringLiteral("MO")}, {ui->DBCheckBoxDi, QStringLiteral("DI")},
        {ui->DBCheckBoxMi, QStringLiteral("MI")}, {ui->DBCheckBoxDo, QStringLiteral("DO")},
        {ui->DBCheckBoxFr, QStringLiteral("FR")}, {ui->DBCheckBoxSa, QStringLiteral("SA")},
        {ui->DBCheckBoxSo, QStringLiteral("SO")}};
    for (const auto &[box, feld] : tage)
        box->setDataField(feld);
    // The day boxes and LIEFERT write "1" when checked and "0" when not, and show checked only for
    // "1".
    for (DBCheckBox *box :
         {ui->DBCheckBoxMo, ui->DBCheckBoxDi, ui->DBCheckBoxMi, ui->DBCheckBoxDo, ui->DBCheckBoxFr,
          ui->DBCheckBoxSa, ui->DBCheckBoxSo, ui->DBCheckBoxLiefert}) {
        box->setValueChecked(QStringLiteral("1"));
        box->setValueUnchecked(QStringLiteral("0"));
    }
    pBindAnbieterDetails(true);
}

void TPageKarte::connectHandlers()
{
    connect(ui->ButtonAnbieterAdd, &TKolmButton::OnClick, this,
            &TPageKarte::ButtonAnbieterAddClick);
    connect(ui->ButtonAnbieterSave, &TKolmButton::OnClick, this,
            &TPageKarte::ButtonAnbieterSaveClick);
    connect(ui->ButtonAnbieterCancel, &TKolmButton::OnClick, this,
            &TPageKarte::ButtonAnbieterCancelClick);
    connect(ui->ButtonAnbieterDelete, &TKolmButton::OnClick, this,
            &TPageKarte::ButtonAnbieterDeleteClick);
    connect(ui->ButtonGerichtAdd, &TKolmButton::OnClick, this, &TPageKarte::ButtonGerichtAddClick);
    connect(ui->ButtonGerichtSave, &TKolmButton::OnClick, this,
            &TPageKarte::ButtonGerichtSaveClick);
    connect(ui->ButtonGerichtCancel, &TKolmButton::OnClick, this,
            &TPageKarte::ButtonGerichtCancelClick);
    connect(ui->ButtonGerichtDelete, &TKolmButton::OnClick, this,
            &TPageKarte::ButtonGerichtDeleteClick);
    connect(ui->JvBitBtnCall, &TKolmButton::OnClick, this, &TPageKarte::JvBitBtnCallClick);
    connect(ui->ButtonRandom, &TKolmButton::OnClick, this, &TPageKarte::ButtonRandomClick);
    connect(ui->DBCheckBoxLiefert, &DBCheckBox::OnClick, this, &TPageKarte::DBCheckBoxLiefertClick);
    connect(ui->JvDBDatePickerEditFerienvon, &DBDatePickerEdit::OnChange, this,
            &TPageKarte::JvDBDatePickerEditFerienChange);
    connect(ui->JvDBDatePickerEditFerienbis, &DBDatePickerEdit::OnChange, this,
            &TPageKarte::JvDBDatePickerEditFerienChange);
    connect(ui->JvDBImageGericht, &forms::DBImage::OnDblClick, this,
            &TPageKarte::JvDBImageGerichtDblClick);
    connect(ui->ImageFavorit, &TKolmImage::OnClick, this, &TPageKarte::ImageFavoritClick);
    connect(ui->ImageFavoritDisabled, &TKolmImage::OnClick, this, &TPageKarte::ImageFavoritClick);
    for (forms::RadioButton *radio :
         {ui->RadioButtonABC, ui->RadioButtonfav, ui->RadioButtonHaeufigkeit, ui->RadioButtonPreis})
        connect(radio, &forms::RadioButton::OnClick, this, &TPageKarte::RadioGroupSortierungClick);
    // Each tick runs TimerdblKlickTimer, which ends the double-click window.
    connect(&TimerdblKlick, &QTimer::timeout, this, &TPageKarte::TimerdblKlickTimer);
    QWidget *panel = ui->PanelBottomSpeisenkarte;
    // The panel handler runs only when the focus moves in from outside the panel: going from one
    // edit inside it to another, alt is inside too, so nothing is read again.
    connect(qApp, &QApplication::focusChanged, this,
            forms::guardedSlot(panel, [this, panel](QWidget *alt, QWidget *neu) {
                if (neu && panel->isAncestorOf(neu) && !(alt && panel->isAncestorOf(alt)))
                    PanelBottomSpeisenkarteEnter();
            }));
    // The grid takes the Enter events and its viewport the mouse presses, so each gets the filter;
    // the tiles' filter watches FocusIn.
    ui->DBGridAnbieter->installEventFilter(this);
    ui->DBGridAnbieter->viewport()->installEventFilter(this);
    // The release pairs with the press recorded in eventFilter.
    connect(ui->DBGridAnbieter, &forms::DBGrid::OnMouseUp, this,
            &TPageKarte::DBGridAnbieterMouseUp);
    ui->DBCtrlGridGerichte->installEventFilter(this);
}

void TPageKarte::connectTiles()
{
    forms::DBCtrlGrid *kacheln = ui->DBCtrlGridGerichte;
    // The tiles are drawn by DBCtrlGridGerichtePaintPanel for each panel, one dish row at a time.
    connect(kacheln, &forms::DBCtrlGrid::OnPaintPanel, this,
            &TPageKarte::DBCtrlGridGerichtePaintPanel);
    connect(kacheln, &forms::DBCtrlGrid::OnClick, this, &TPageKarte::DBCtrlGridGerichteClick);
    connect(kacheln, &forms::DBCtrlGrid::OnDblClick, this, &TPageKarte::pVoteoeffnen);
    connect(kacheln, &forms::DBCtrlGrid::OnKeyDown, this,
            [this](int &key, Qt::KeyboardModifiers) { DBCtrlGridGerichteKeyDown(key); });
    connect(kacheln, &forms::DBCtrlGrid::OnEnter, this, &TPageKarte::DBCtrlGridGerichteEnter);
    // Moving the pointer over the tiles gives them the focus, with the reason the FocusIn filter
    // counts as by hand.
    connect(kacheln, &forms::DBCtrlGrid::OnMouseEnter, kacheln,
            [this, kacheln] { pFocusUnterDemZeiger(kacheln); });
}

void TPageKarte::pFocusUnterDemZeiger(QWidget *control)
{
    // The pointer only passed by: what the focus reads is no action of the person. Also called
    // from the event filter, which no handler of the program guards.
    forms::guarded(control, [this, control] {
        // pNebenbei runs the focus change through the session's nichtBereit; MouseFocusReason
        // later makes the tiles' FocusIn set m_bKachelnVonHand.
        m_session.nichtBereit.pNebenbei(m_dm,
                                        [control] { control->setFocus(Qt::MouseFocusReason); });
    });
}

bool TPageKarte::eventFilter(QObject *watched, QEvent *event)
{
    // The provider list takes the focus under the mouse, so that its wheel scrolls it.
    if (watched == ui->DBGridAnbieter && event->type() == QEvent::Enter && !m_session.bEdit)
        pFocusUnterDemZeiger(ui->DBGridAnbieter);
    // The provider current at the press; DBGridAnbieterMouseUp compares it with the one current at
    // the release.
    if (watched == ui->DBGridAnbieter->viewport() && event->type() == QEvent::MouseButtonPress)
        m_iAnbieterBeimDruck = m_dm.iAnbieter_ID;
    // The focus enters the tiles right after; whether the person brought it there.
    if (watched == ui->DBCtrlGridGerichte && event->type() == QEvent::FocusIn) {
        // A FocusIn event is a QFocusEvent; its reason separates mouse and keys from focus set by
        // code, such as the OtherFocusReason used in PanelBottomSpeisenkarteEnter.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        m_bKachelnVonHand = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                            reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    }
    // The filter never consumes an event, so the watched controls still handle each one.
    return QWidget::eventFilter(watched, event);
}

// ---- the data module's calls -----------------------------------------------------------------

void TPageKarte::pSetEnabled(TMainControl control, bool enabled)
{
    // Looks the widget up in the map filled by setUpControls.
    m_controls.value(control)->setEnabled(enabled);
}

void TPageKarte::pShowFavorit(bool favorit)
{
    // The check box keeps the flag that ImageFavoritClick passes on.
    ui->CheckBoxFavorit->setChecked(favorit);
    ui->ImageFavorit->setVisible(favorit);
    ui->ImageFavoritDisabled->setVisible(!favorit);
}

// bState true locks the page for the favourites view; false unlocks it. In edit mode nothing
// changes, so an edit in progress keeps its controls.
void TPageKarte::pIsFavorit(bool bState)
{
    if (m_session.bEdit)
        return;
    const bool enabled = !bState;
    for (QWidget *control : gerichtEditControls() + anbieterEditControls())
        control->setEnabled(enabled);
    // The dish buttons, the picture and the provider delete follow the same lock as the edit
    // fields.
    for (QWidget *control : QList<QWidget *>{ui->ButtonGerichtDelete, ui->ButtonGerichtAdd,
                                             ui->JvDBImageGericht, ui->ButtonAnbieterDelete})
        control->setEnabled(enabled);
    pSetSortierungEnabled(enabled);
    // Adding a provider and voting stay in the menus; the other three entries follow the lock.
    for (QAction *entry : {AnbieterEntfernen, GerichtEinfuegen, GerichtEntfernen})
        entry->setEnabled(enabled);
    // Adding a provider stays possible in both states.
    ui->ButtonAnbieterAdd->setEnabled(true);
    // Unlocked, the minimum order still waits for "Kann liefern".
    if (enabled)
        m_dm.pLieferminimumFreigeben();
}

void TPageKarte::pSetSortierungEnabled(bool enabled)
{
    for (forms::RadioButton *radio :
         {ui->RadioButtonABC, ui->RadioButtonfav, ui->RadioButtonHaeufigkeit, ui->RadioButtonPreis})
        radio->setEnabled(enabled);
}

void TPageKarte::pEditieren()
{
    // Both lists are locked, so the current rows cannot change under the edit.
    ui->DBGridAnbieter->setEnabled(false);
    ui->DBCtrlGridGerichte->setEnabled(false);
    m_session.bEdit = true;
    ui->ButtonRandom->setEnabled(false);
    pSetSortierungEnabled(false);
}

void TPageKarte::pEditfertig()
{
    ui->DBGridAnbieter->setEnabled(true);
    ui->GroupBoxAnbieter->setEnabled(true);
    ui->DBCtrlGridGerichte->setEnabled(true);
    // Cleared before anything below reads the datasets, for the handlers that skip work in edit
    // mode.
    m_session.bEdit = false;
    // Drawing at random needs dishes to draw from.
    ui->ButtonRandom->setEnabled(m_dm.ClientDataSetGerichte.isActive() &&
                                 !m_dm.ClientDataSetGerichte.isEmpty());
    // The sort choice comes back with the lists; the favourites view keeps it locked.
    pSetSortierungEnabled(m_dm.iAnbieter_ID != 0);
    // Save and discard go off in every case; the add and delete buttons are left to the caller.
    for (QWidget *button : QList<QWidget *>{ui->ButtonGerichtSave, ui->ButtonGerichtCancel,
                                            ui->ButtonAnbieterSave, ui->ButtonAnbieterCancel})
        button->setEnabled(false);
}

void TPageKarte::pBindAnbieterDetails(bool bGerichte)
{
    // true points the provider details at the dishes' source, false at the providers' source; all
    // of them always switch together.
    db::DataSource *source = bGerichte ? &m_dm.JvDataSourceGerichte : &m_dm.JvDataSourceAnbieter;
    ui->DBEditAnbieterName->setDataSource(source);
    for (DBCheckBox *box :
         {ui->DBCheckBoxMo, ui->DBCheckBoxDi, ui->DBCheckBoxMi, ui->DBCheckBoxDo, ui->DBCheckBoxFr,
          ui->DBCheckBoxSa, ui->DBCheckBoxSo, ui->DBCheckBoxLiefert})
        box->setDataSource(source);
    for (DBValidateEdit *edit : {ui->JvValidateEditAnbieterTel, ui->JvValidateEditLieferminimum,
                                 ui->JvValidateEditVorteil})
        edit->setDataSource(source);
    ui->JvDBDatePickerEditFerienvon->setDataSource(source);
    ui->JvDBDatePickerEditFerienbis->setDataSource(source);
}

void TPageKarte::pSetDataSourceToAnbieter()
{
    pBindAnbieterDetails(false);
    // Its result, which names a deleted row, is not used here.
    m_dm.fSpeisekarteNeuLesen();
}

void TPageKarte::pSetDataSourceToGerichte()
{
    pBindAnbieterDetails(true);
    // Skipped in edit mode and while the dishes' dataset is closed.
    if (!m_session.bEdit && m_dm.ClientDataSetGerichte.isActive())
        m_dm.ClientDataSetGerichte.refresh();
}

bool TPageKarte::fbAnbieterDetailsOnGerichte() const
{
    // The name edit stands for all provider details, as pBindAnbieterDetails always sets them
    // together.
    return ui->DBEditAnbieterName->DataSource() == &m_dm.JvDataSourceGerichte;
}

std::optional<TSortierung> TPageKarte::fSortierung() const
{
    const QList<std::pair<forms::RadioButton *, TSortierung>> choices = {
        {ui->RadioButtonABC, TSortierung::ABC},
        {ui->RadioButtonfav, TSortierung::Favoriten},
        {ui->RadioButtonHaeufigkeit, TSortierung::Haeufigkeit},
        {ui->RadioButtonPreis, TSortierung::Preis}};
    // The first checked radio wins; none checked, for example after pShown cleared them all, gives
    // no sort.
    for (const auto &[radio, sortierung] : choices)
        if (radio->Checked())
            return sortierung;
    return std::nullopt;
}

// ---- the frame's calls -----------------------------------------------------------------------

void TPageKarte::pShown()
{
    // A stored code i checks radios[i]: 0 alphabetic, 1 favourites, 2 frequency, 3 price; a code
    // of -1 or 4 clears every radio.
    const QList<forms::RadioButton *> radios = {ui->RadioButtonABC, ui->RadioButtonfav,
                                                ui->RadioButtonHaeufigkeit, ui->RadioButtonPreis};
    const int iCode = m_dm.fiSortierungLesen(m_session.sID);
    if (iCode >= 0 && iCode < radios.size())
        radios.at(iCode)->setChecked(true);
    else
        for (forms::RadioButton *radio : radios)
            radio->setChecked(false);
    // Reads the menu, then gives the tiles the focus and lays them out for the grid's current size
    // before repainting both lists.
    m_dm.fSpeisekarteNeuLesen();
    ui->DBCtrlGridGerichte->setFocus();
    pLayoutTiles();
    ui->DBCtrlGridGerichte->update();
    ui->DBGridAnbieter->viewport()->update();
}

QSize TPageKarte::fTileLayout(const QSize &area)
{
    // Columns round down: a width of 700 gives 3 columns of 229, and a width below 229 still gives
    // 1.
    const int iSpalten = area.width() / iKachelBreite;
    int iZeilen = area.height() / iKachelHoehe;
    const int iRest2 = 2 * (area.height() % iKachelHoehe);
    // Rows round to the nearest whole tile, a tie going to the even count: height 500 gives 2
    // (rest 20), height 600 gives 2 (rest 120, even), height 840 gives 4 (rest 120, 3 is odd).
    if (iRest2 > iKachelHoehe || (iRest2 == iKachelHoehe && iZeilen % 2 == 1))
        ++iZeilen;
    return QSize(qMax(1, iSpalten), qMax(1, iZeilen));
}

void TPageKarte::pLayoutTiles()
{
    const QSize layout = fTileLayout(ui->DBCtrlGridGerichte->size());
    ui->DBCtrlGridGerichte->setColCount(layout.width());
    ui->DBCtrlGridGerichte->setRowCount(layout.height());
}

bool TPageKarte::fbWheel(int delta)
{
    db::ClientDataSet &gerichte = m_dm.ClientDataSetGerichte;
    // false lets the caller handle the wheel itself when the tiles lack the focus or hold no open
    // dataset.
    if (!ui->DBCtrlGridGerichte->hasFocus() || !gerichte.isActive())
        return false;
    // A positive delta moves to the previous dish; a negative delta, or 0, moves to the next.
    if (delta > 0)
        gerichte.prior();
    else
        gerichte.next();
    return true;
}

void TPageKarte::pEscapeInEditMode()
{
    if (!m_session.bEdit)
        return;
    // Both rows are discarded, as either kind of edit may be in progress.
    m_dm.pGerichtVerwerfen();
    m_dm.pAnbieterVerwerfen();
    pVerworfen();
    // ButtonGerichtAddClick disabled the provider panel; neither pVerworfen nor pEditfertig
    // switches it on again.
    ui->PanelAnbieterDetails->setEnabled(true);
    ui->PanelGerichtDetails->setEnabled(true);
    m_dm.ClientDataSetAnbieter.first();
    // Reopens the dishes only when the discard left them closed, then moves to the first
    // provider's first dish.
    if (!m_dm.ClientDataSetGerichte.isActive())
        m_dm.pAnbieterselect();
    m_dm.ClientDataSetGerichte.first();
    pFavoritenSperren();
}

void TPageKarte::pAktion(QWidget *control, bool bDruck)
{
    // A call with the same forms::personInput value as the previous call returns at once, so one
    // input reported by several controls runs once.
    const quint64 aktion = forms::personInput();
    if (std::exchange(m_iLetzteAktion, aktion) == aktion)
        return;
    // Only a press can have missed the entering read that pDruckAuf makes up for.
    if (bDruck)
        pDruckAuf(control);
    pNachAktionLesen();
}

void TPageKarte::pNachAktionLesen()
{
    // After the action's own work. Not under a box or dialog the action opened: the person is
    // answering it, and the dialog may stand on the current dish.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checks for a modal widget when the queued call runs, not when it was queued, so a
            // box the action opened still blocks it.
            forms::guarded(this, [this] {
                // The read that left it unread was told; trying again is no action of the
                // person's.
                if (!QApplication::activeModalWidget())
                    m_dm.pStillLesen([this] { m_dm.pUngelesenesLesen(); }, objectName());
            });
        },
        Qt::QueuedConnection);
}

void TPageKarte::pDruckAuf(QWidget *control)
{
    // Runs only while an entering has left the menu unread, which fSpeisekarteBeimBetreten marks,
    // and while a widget holds the focus.
    QWidget *fokus = QApplication::focusWidget();
    if (!m_bBetretenUngelesen || !fokus)
        return;
    // A widget counts as inside an area when it is the area itself or any child of it.
    const auto enthaelt = [](const QWidget *bereich, const QWidget *w) {
        return bereich == w || bereich->isAncestorOf(w);
    };
    // The press moves no focus into the area, so no entering reads for it.
    if (enthaelt(ui->PanelBottomSpeisenkarte, control) &&
        enthaelt(ui->PanelBottomSpeisenkarte, fokus))
        PanelBottomSpeisenkarteEnter();
    else if (enthaelt(ui->DBCtrlGridGerichte, control) && enthaelt(ui->DBCtrlGridGerichte, fokus)) {
        // Marked by hand so that DBCtrlGridGerichteEnter reports a deleted row for this press.
        m_bKachelnVonHand = true;
        DBCtrlGridGerichteEnter();
    }
}

bool TPageKarte::fbEnterPressed()
{
    // false in edit mode, or when the tiles have the focus, whose own key handler opens the vote
    // on Return, so the caller handles the key.
    if (m_session.bEdit || ui->DBCtrlGridGerichte->hasFocus())
        return false;
    pVoteoeffnen();
    return true;
}

void TPageKarte::pVoteoeffnen()
{
    // Without m_commands nothing opens.
    if (m_commands)
        m_commands->pVoteoeffnen();
}

// ---- providers -------------------------------------------------------------------------------

void TPageKarte::ButtonAnbieterAddClick()
{
    // Runs before pEditieren sets bEdit, since pIsFavorit does nothing in edit mode; it unlocks
    // everything and the lines below then narrow it to the provider fields.
    pIsFavorit(false);
    pEditieren();
    for (QWidget *control : anbieterEditControls())
        control->setEnabled(true);
    ui->ButtonAnbieterSave->setEnabled(true);
    ui->ButtonAnbieterCancel->setEnabled(true);
    for (QWidget *control :
         gerichtEditControls() + QList<QWidget *>{ui->ButtonAnbieterAdd, ui->ButtonAnbieterDelete,
                                                  ui->ButtonGerichtDelete, ui->ButtonGerichtAdd,
                                                  ui->ImageFavorit, ui->ImageFavoritDisabled,
                                                  ui->JvDBImageGericht})
        control->setEnabled(false);
    pSetSortierungEnabled(false);
    // The details switch to the providers' source before pAnbieterNeu, so the new row is the one
    // they show.
    pSetDataSourceToAnbieter();
    m_dm.pAnbieterNeu();
    ui->DBEditAnbieterName->setFocus();
}

void TPageKarte::ButtonAnbieterSaveClick()
{
    // A refused save returns at once, leaving the page in its edit state.
    if (!m_dm.fbAnbieterSpeichern(ui->DBEditAnbieterName->text()))
        return;
    pAnbieterNeuFreigeben();
    pSetDataSourceToAnbieter();
    pFavoritenSperren();
}

void TPageKarte::pFavoritenSperren()
{
    // Edit mode held the lock off while the list moved onto FAVORITEN; it follows now.
    if (m_dm.ClientDataSetAnbieter.fieldByName(u"ID").toInteger() == 0)
        pIsFavorit(true);
}

void TPageKarte::pAnbieterNeuFreigeben()
{
    // Switches back on the provider buttons that adding a provider disabled.
    ui->ButtonAnbieterAdd->setEnabled(true);
    ui->ButtonAnbieterDelete->setEnabled(true);
    ui->JvBitBtnCall->setEnabled(true);
}

void TPageKarte::ButtonAnbieterCancelClick()
{
    m_dm.pAnbieterVerwerfen();
    pVerworfen();
    // A provider given up while being added closed the dishes.
    if (!m_dm.ClientDataSetGerichte.isActive())
        m_dm.pAnbieterselect();
    // A save refused for a row deleted or changed meanwhile kept what was typed until now.
    m_dm.fSpeisekarteNeuLesen();
    pFavoritenSperren();
}

void TPageKarte::pVerworfen()
{
    // The edit mode ends before anything is read again: a read that fails is reported and
    // leaves the page usable, not locked in an edit that holds nothing any more.
    pEditfertig();
    pAnbieterNeuFreigeben();
    // Adding a dish was disabled by either add; discarding either one switches it on again.
    ui->ButtonGerichtAdd->setEnabled(true);
}

void TPageKarte::ButtonAnbieterDeleteClick()
{
    // The row is deleted before the edit mode ends, so pEditfertig sets the random button and the
    // sort radios from the lists that remain.
    m_dm.pAnbieterdelete();
    pEditfertig();
    ui->ButtonAnbieterAdd->setEnabled(true);
}

void TPageKarte::AnbieterEntfernenClick()
{
    // Unlike the button, the menu entry leaves the edit mode flag and the buttons as they are.
    m_dm.pAnbieterdelete();
}

void TPageKarte::DBCheckBoxLiefertClick()
{
    // The box writes its state into the row only when the focus leaves it.
    m_dm.pLieferminimumFreigeben(ui->DBCheckBoxLiefert->isChecked());
}

void TPageKarte::JvDBDatePickerEditFerienChange()
{
    // An empty date moves neither.
    const QDate von = ui->JvDBDatePickerEditFerienvon->Date();
    const QDate bis = ui->JvDBDatePickerEditFerienbis->Date();
    // A "to" date before the "from" date is set to it: from 10th and to 5th gives to 10th. That
    // change may raise OnChange again, which then finds the dates equal and stops.
    if (von.isValid() && bis.isValid() && bis < von)
        ui->JvDBDatePickerEditFerienbis->setDate(von);
}

void TPageKarte::JvBitBtnCallClick()
{
    // A blank or whitespace-only number dials nothing; otherwise only its digits follow the
    // PhoneTo: scheme.
    const QString sTel = ui->JvValidateEditAnbieterTel->text();
    if (!sTel.trimmed().isEmpty())
        S_ShellRun(QStringLiteral("PhoneTo:") + DigitsOnly(sTel), QString(), QString());
}

void TPageKarte::PanelBottomSpeisenkarteEnter()
{
    if (m_session.bEdit)
        return;
    // The bottom panel edits the provider, so its details read the providers' source before the
    // menu is read.
    pBindAnbieterDetails(false);
    const TFehlenderBezug geloescht = fSpeisekarteBeimBetreten();
    if (geloescht == TFehlenderBezug::Keiner)
        return;
    // The focus came for a row that another workstation deleted: another row stands in its
    // place now, and the person chooses again before anything typed lands in it.
    QWidget *waehlen = geloescht == TFehlenderBezug::Anbieter
                           ? static_cast<QWidget *>(ui->DBGridAnbieter)
                           : ui->DBCtrlGridGerichte;
    // OtherFocusReason keeps the tiles' filter from counting this as the person's focus.
    waehlen->setFocus(Qt::OtherFocusReason);
    pGeloeschtMelden(geloescht);
}

TFehlenderBezug TPageKarte::fSpeisekarteBeimBetreten()
{
    TFehlenderBezug geloescht = TFehlenderBezug::Keiner;
    // Stays true until the read runs; when the focus is only given back, it stays set, so a later
    // press makes pDruckAuf do the read.
    m_bBetretenUngelesen = true;
    const auto lesen = [&] {
        geloescht = m_dm.fSpeisekarteNeuLesen();
        m_bBetretenUngelesen = false;
    };
    switch (forms::focusArrival()) {
    case forms::FocusArrival::GivenBack:
        // Closing a box of the program sets nothing off.
        break;
    case forms::FocusArrival::WithTheWindow:
        // With the whole window, the read runs through the session's nichtBereit rather than
        // directly.
        m_session.nichtBereit.pNebenbei(m_dm, lesen);
        break;
    case forms::FocusArrival::WithinTheWindow:
        lesen();
        break;
    }
    return geloescht;
}

void TPageKarte::pGeloeschtMelden(TFehlenderBezug geloescht)
{
    // A warning titled "Hinweis" with one OK button; the text names which kind of row is missing.
    KolmMessageDlg(fsFehlenderBezug(geloescht), forms::mtWarning, {forms::mbOK}, 0, 0,
                   QStringLiteral("Hinweis"));
}

// ---- dishes ----------------------------------------------------------------------------------

void TPageKarte::ButtonGerichtAddClick()
{
    // The new row comes first; pEditieren then locks the lists on it.
    m_dm.pGerichtNeu();
    pEditieren();
    // As when a dish is edited: the provider waits until the dish is saved or given up.
    ui->PanelAnbieterDetails->setEnabled(false);
    ui->ButtonGerichtSave->setEnabled(true);
    ui->ButtonGerichtCancel->setEnabled(true);
    ui->ButtonGerichtAdd->setEnabled(false);
    ui->ButtonGerichtDelete->setEnabled(false);
    for (QWidget *control : gerichtEditControls() + QList<QWidget *>{ui->JvDBImageGericht})
        control->setEnabled(true);
    ui->DBEditGerichtName->setFocus();
}

void TPageKarte::ButtonGerichtSaveClick()
{
    // A refused save keeps the page in its edit state.
    if (m_dm.fbGerichtSpeichern())
        pGerichtFertig();
}

void TPageKarte::ButtonGerichtCancelClick()
{
    m_dm.pGerichtVerwerfen();
    // Ends the edit mode before the read below, as pVerworfen does for a provider.
    pGerichtFertig();
    // A save refused for a row deleted or changed meanwhile kept what was typed until now.
    m_dm.fSpeisekarteNeuLesen();
}

void TPageKarte::pGerichtFertig()
{
    pEditfertig();
    // Switches on what adding a dish disabled, together with the favourite controls.
    for (QWidget *control :
         QList<QWidget *>{ui->PanelAnbieterDetails, ui->ButtonGerichtAdd, ui->ButtonGerichtDelete,
                          ui->ImageFavorit, ui->ImageFavoritDisabled, ui->CheckBoxFavorit})
        control->setEnabled(true);
}

void TPageKarte::ButtonGerichtDeleteClick()
{
    // The Delete key on the tiles and the menu entry also come here.
    m_dm.pGerichtdelete();
}

void TPageKarte::JvDBImageGerichtDblClick()
{
    // The provider box is locked while the dialog is open and unlocked again on every result.
    ui->GroupBoxAnbieter->setEnabled(false);
    TFormFreistellungsdialog dialog(window());
    dialog.pSetSize(1260, 945, 1);
    // Only OK takes over the cut-out picture.
    if (dialog.ShowModal() == forms::mrOk)
        pBildUebernehmen(dialog.aAktAusschnittBmp());
    ui->GroupBoxAnbieter->setEnabled(true);
}

void TPageKarte::pBildUebernehmen(const QImage &bild)
{
    // A fresh picture object's defaults are the stored format: baseline, quality 90.
    graphics::JpegImage jpeg;
    jpeg.assign(bild);
    // The row is put in edit state before its BILD field is written.
    m_dm.ClientDataSetGerichte.edit();
    // The picture is copied onto itself at the stored size before it is saved into the field.
    fJpgKopieren(jpeg, jpeg, bildGroesse.width(), bildGroesse.height(), true, false);
    pSaveJPEGToBlob(jpeg, m_dm.ClientDataSetGerichte.fieldByName(u"BILD"));
}

void TPageKarte::BildLschenClick()
{
    // The row stays in edit state after the field is cleared, until it is saved or discarded.
    m_dm.ClientDataSetGerichte.edit();
    m_dm.ClientDataSetGerichte.fieldByName(u"BILD").clear();
}

// ---- favourite star, random dish, sort choice --------------------------------------------

void TPageKarte::ImageFavoritClick()
{
    // The dishes read anew show the star of the dish's new flag.
    if (!m_dm.ClientDataSetGerichte.isEmpty())
        m_dm.pFavoritsetzen(false, ui->CheckBoxFavorit->Checked());
    // Repainted in every case, so the tiles show the current flags.
    ui->DBCtrlGridGerichte->update();
}

void TPageKarte::ButtonRandomClick()
{
    // Passes the shared generator taken in the constructor.
    m_dm.pZufallsgericht(*m_random);
}

void TPageKarte::RadioGroupSortierungClick()
{
    const std::optional<TSortierung> sortierung = fSortierung();
    // Nothing is read or stored when no radio is checked.
    if (!sortierung)
        return;
    // The choice applies whether or not the settings file takes it.
    m_dm.pAnbieterselect();
    m_dm.pSortierungSpeichern(m_session.sID, *sortierung);
}

// ---- dish tiles ------------------------------------------------------------------------------

void TPageKarte::DBCtrlGridGerichteClick()
{
    // In edit mode a click only shows a notice and starts no double click.
    if (m_session.bEdit) {
        forms::showMessageDialog(forms::makeMessageRequest(QStringLiteral("Editmodus aktiv"),
                                                           forms::mtCustom, {forms::mbOK},
                                                           forms::mbOK, QString()));
        return;
    }
    const QString sID = m_dm.ClientDataSetGerichte.fieldByName(u"ID").text();
    // The first click opens the window and remembers the dish; a second click on the same dish
    // within it opens the vote, and a click on another dish only takes its place without
    // restarting the timer.
    if (!bDblKlick) {
        bDblKlick = true;
        TimerdblKlick.start();
        sKlickedID = sID;
    } else if (sID == sKlickedID) {
        pVoteoeffnen();
    } else {
        sKlickedID = sID;
    }
}

void TPageKarte::TimerdblKlickTimer()
{
    // The first tick only counts; the second closes the window and resets the tag for the next
    // click.
    if (m_iTimerTag == 1) {
        bDblKlick = false;
        TimerdblKlick.stop();
        m_iTimerTag = 0;
    } else {
        ++m_iTimerTag;
    }
}

void TPageKarte::DBCtrlGridGerichteKeyDown(int &Key)
{
    // Delete acts only outside the favourites view (ID 0) and only while the delete button is
    // enabled, so the key obeys the same locks as the button.
    if (Key == Qt::Key_Delete && m_dm.iAnbieter_ID != 0 && ui->ButtonGerichtDelete->isEnabled())
        ButtonGerichtDeleteClick();
    else if (Key == Qt::Key_Return)
        pVoteoeffnen();
}

void TPageKarte::DBCtrlGridGerichteEnter()
{
    if (m_session.bEdit)
        return;
    const TFehlenderBezug geloescht = fSpeisekarteBeimBetreten();
    // The provider details follow the source the data module names for the current view.
    pBindAnbieterDetails(m_dm.fbAnbieterDetailsAufGerichte());
    // The person brought the focus with the pointer or a key for the row that was current, and
    // another row stands in its place now. The modal notice takes the clicks and keys that came
    // with it, so none of them acts on that row unseen. A page shown again shows what is
    // stored without a word.
    if (geloescht != TFehlenderBezug::Keiner && m_bKachelnVonHand)
        pGeloeschtMelden(geloescht);
}

void TPageKarte::DBGridAnbieterMouseUp()
{
    // A click on the provider whose dishes could not be read reads them again; a click that
    // picked another provider has read its dishes already.
    const bool bSelberAnbieter = std::exchange(m_iAnbieterBeimDruck, {}) == m_dm.iAnbieter_ID;
    // Rereads only when the same provider is still current, no edit is in progress and its dishes
    // are closed.
    if (bSelberAnbieter && !m_session.bEdit && !m_dm.ClientDataSetGerichte.isActive())
        m_dm.pAnbieterselect();
}

void TPageKarte::DBCtrlGridGerichtePaintPanel(forms::DBCtrlGridPanel &panel)
{
    QPainter &canvas = panel.Canvas();
    // Laid out from the bottom up inside a 4-pixel margin: the bottom strip is as high as a
    // spiciness picture, the description 16 pixels above it, the name 19 pixels above that, and
    // the picture takes what is left with a 2-pixel gap.
    const QRect r = panel.Rect().adjusted(4, 4, -4, -4);
    const QRect unten(r.left(), r.bottom() - KartePictures::iSchaerfeHoehe + 1, r.width(),
                      KartePictures::iSchaerfeHoehe);
    const QRect beschreibung(r.left(), unten.top() - 18, r.width(), 16);
    const QRect name(r.left(), beschreibung.top() - 20, r.width(), 19);
    const QRect bild(r.left(), r.top(), r.width(), name.top() - r.top() - 2);
    const QImage picture = panel.picture(u"BILD", bild.size());
    // A row without a picture leaves its area empty; otherwise the picture is centred in it by
    // moving its centre onto the area's centre.
    if (!picture.isNull())
        canvas.drawImage(
            QRect(QPoint(0, 0), picture.size())
                .translated(bild.center() - QRect(QPoint(0, 0), picture.size()).center()),
            picture);
    canvas.setPen(Qt::black);
    canvas.setFont(forms::PixelFont(QStringLiteral("Verdana"), 14, true));
    canvas.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    panel.fieldByName(u"GERICHTNAME").text());
    QFont kursiv = forms::PixelFont(QStringLiteral("Verdana"), 12);
    kursiv.setItalic(true);
    canvas.setFont(kursiv);
    // A description of several lines is joined into one and cut with an ellipsis at the right to
    // the strip's width.
    canvas.drawText(beschreibung, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    canvas.fontMetrics().elidedText(
                        forms::singleLine(panel.fieldByName(u"BESCHREIBUNG").text()),
                        Qt::ElideRight, beschreibung.width()));
    canvas.setFont(forms::PixelFont(QStringLiteral("Verdana"), 14, true));
    // The price sits at the right of the bottom strip, which the spiciness picture and the star
    // share from the left.
    canvas.drawText(unten, Qt::AlignRight | Qt::AlignVCenter,
                    panel.fieldByName(u"PREIS").displayText());
    pInsertPicturesInGrid(panel, unten);
}

void TPageKarte::pInsertPicturesInGrid(forms::DBCtrlGridPanel &panel, const QRect &unten)
{
    QPainter &canvas = panel.Canvas();
    // The star sits 8 pixels right of the spiciness picture's place, whether or not that picture
    // is drawn.
    if (panel.fieldByName(u"favorit").toInteger() == 1)
        canvas.drawPixmap(unten.left() + KartePictures::iSchaerfeBreite + 8, unten.top(), m_stern);
    // Rows with ID 0 get no spiciness picture.
    if (panel.fieldByName(u"ID").toInteger() == 0)
        return;
    const int iSchaerfe = int(panel.fieldByName(u"SCHAERFE").toInteger());
    // Level 0, and any value the picture array does not hold, draws nothing.
    if (iSchaerfe > 0 && iSchaerfe < int(m_schaerfe.size()))
        canvas.drawPixmap(unten.topLeft(), m_schaerfe[iSchaerfe]);
}
