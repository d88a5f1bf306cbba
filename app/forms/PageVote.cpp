/*
 * Builds the vote page: a vote grid on the data module's vote data source, a billing grid filled
 * from m_dm.fAbrechnung(), and a refresh timer whose on/off state and interval live in the user's
 * settings fields, bound to a check box and a spin edit. The popup entries and the three buttons
 * do not act on their own; each one emits the page signal of the same name through a pointer to
 * member. A timer tick reads through the session's nichtBereit with pReloadAndKeepRows as the
 * reload. Every tick, whether it succeeds or fails, ends in pEndTick, which stops the timer once
 * the box is unchecked.
 */
#include "app/forms/PageVote.h"

#include "ui_PageVote.h"

#include "app/core/DMMain.h"
#include "app/core/Session.h"
#include "platform/forms/Color.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Font.h"
#include "platform/forms/ImageList.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

// DBGridVoteDrawColumnCell finds the tick column by this title, so the column's title and that
// check must use the same string.
const QString titleBestellt = QStringLiteral("Bestellt");
// Only the first tick waits this long; each tick then sets the interval from the spin edit.
constexpr int designInterval = 1000;
constexpr int iconSize = 16;
// Index 1 because the constructor adds the empty icon first, at index 0, and the tick second.
constexpr int iconOrdered = 1;

// A green tick on a white disc: a vote that has been ordered.
QPixmap orderedIcon()
{
    QPixmap icon(iconSize, iconSize);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 1));
    painter.setBrush(QColor(225, 245, 225));
    // The 15-pixel circle sits half a pixel in, so its 1-pixel outline stays inside the 16-pixel
    // image.
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QPainterPath tick;
    tick.moveTo(4, 8.5);
    tick.lineTo(7, 11.5);
    tick.lineTo(12, 4.5);
    painter.setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    return icon;
}

QPixmap emptyIcon()
{
    QPixmap icon(iconSize, iconSize);
    icon.fill(Qt::transparent);
    return icon;
}

} // namespace

TPageVote::TPageVote(TDataModuleMain &dm, TSession &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TPageVote>()), m_dm(dm), m_session(session),
      m_popupMenuVote(new QMenu(this)),
      m_imageListTabellenIcon(new forms::ImageList(iconSize, iconSize, this))
{
    ui->setupUi(this);
    // The order of these two adds fixes the indices: 0 is empty and iconOrdered (1) is the tick.
    m_imageListTabellenIcon->add(emptyIcon());
    m_imageListTabellenIcon->add(orderedIcon());
    pSetUpGridVote();
    pSetUpGridAbrechnung();
    pSetUpRefresh();
    pSetUpPopupMenu();
    pSetUpButtons();
}

TPageVote::~TPageVote() = default;

forms::DBGrid &TPageVote::DBGridVote()
{
    return *ui->DBGridVote;
}

forms::StringGrid &TPageVote::StringGridAbrechnung()
{
    return *ui->StringGridAbrechnung;
}

TKolmButton &TPageVote::JvBitBtnPrint()
{
    return *ui->JvBitBtnPrint;
}

void TPageVote::pSetUpGridVote()
{
    forms::DBGrid &grid = *ui->DBGridVote;
    grid.setFont(forms::PixelFont(QStringLiteral("Verdana"), 15, true));
    grid.setTitleFont(forms::PixelFont(QStringLiteral("Verdana"), 16));
    grid.setIndicator(true);
    grid.setTitles(true);
    grid.setTabKeyNavigation(true);
    // The last column has no width given; it shows the field Gedruckt under the title
    // titleBestellt.
    grid.setColumns({{QStringLiteral("Anbieter"), QStringLiteral("Anbieter"), 190},
                     {QStringLiteral("Kuerzel"), QStringLiteral("Kürzel"), 73},
                     {QStringLiteral("Gericht"), QStringLiteral("Gerichte"), 356},
                     {QStringLiteral("Optionen"), QStringLiteral("Optionen"), 297},
                     {QStringLiteral("Anzahl"), QStringLiteral("Anzahl"), 73},
                     {QStringLiteral("Preis"), QStringLiteral("Preis"), 83},
                     {QStringLiteral("Gedruckt"), titleBestellt}});
    grid.setDataSource(&m_dm.JvDataSourceVote);
    grid.setPopupMenu(m_popupMenuVote);
    grid.setOnDrawColumnCell(
        [this](forms::DBGrid &g, forms::GridCell &cell) { DBGridVoteDrawColumnCell(g, cell); });
    connect(&grid, &forms::DBGrid::OnDblClick, this, &TPageVote::DBGridVoteDblClick);
    connect(&grid, &forms::DBGrid::OnKeyDown, this, &TPageVote::DBGridVoteKeyDown);
}

void TPageVote::pSetUpGridAbrechnung()
{
    forms::StringGrid &grid = *ui->StringGridAbrechnung;
    grid.setFont(forms::PixelFont(QStringLiteral("Verdana"), 15, true));
    grid.setColCount(3);
    // One fixed header row plus one body row, so the grid has a body before the first pGridFill.
    grid.setFixedRows(1);
    grid.setRowCount(2);
    grid.setDefaultRowHeight(20);
    grid.setFixedColor(forms::clWhite);
    for (const auto &[column, width] : {std::pair{0, 176}, {1, 143}, {2, 199}})
        grid.setColWidths(column, width);
    grid.setOnDrawCell([this](forms::StringGrid &g, forms::GridCell &cell) {
        StringGridAbrechnungDrawCell(g, cell);
    });
}

void TPageVote::pSetUpRefresh()
{
    m_timer.setObjectName(QStringLiteral("TimerAktualisierung"));
    m_timer.setInterval(designInterval);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { forms::guarded(&m_timer, [this] { TimerAktualisierungTimer(); }); });

    ui->KolmPanelAktualisieren->setFont(forms::PixelFont(QStringLiteral("Verdana"), 12));
    DBCheckBox &box = *ui->DBCheckBoxIntervall;
    box.setDataSource(&m_dm.JvDataSourceNutzer);
    box.setDataField(QStringLiteral("Aktualisierung"));
    // The box writes "1" or "0" into the field Aktualisierung of the user's row.
    box.setValueChecked(QStringLiteral("1"));
    box.setValueUnchecked(QStringLiteral("0"));
    connect(&box, &DBCheckBox::OnClick, this, &TPageVote::DBCheckBoxIntervallClick);

    DBSpinEdit &spin = *ui->JvDBSpinEditIntervall;
    // The value counts seconds, because the tick multiplies it by 1000: 1 to 120 s, in steps of 5.
    spin.setMinValue(1);
    spin.setMaxValue(120);
    spin.setIncrement(5);
    spin.setDataSource(&m_dm.JvDataSourceNutzer);
    spin.setDataField(QStringLiteral("Intervall"));
}

void TPageVote::pSetUpPopupMenu()
{
    m_popupMenuVote->setObjectName(QStringLiteral("PopupMenuVote"));
    // Each entry gets an object name, and its trigger emits the given signal of the page inside
    // forms::guarded, with the entry as the guarded object.
    const auto addEntry = [this](const char *name, const QString &caption, auto signal) {
        QAction *entry = m_popupMenuVote->addAction(caption);
        entry->setObjectName(QString::fromLatin1(name));
        connect(entry, &QAction::triggered, this, [this, entry, signal] {
            forms::guarded(entry, [this, signal] { emit(this->*signal)(); });
        });
    };
    addEntry("VoteUebernehmen", QStringLiteral("Voten"), &TPageVote::VoteUebernehmenClick);
    addEntry("VoteEdit", QStringLiteral("Anpassen"), &TPageVote::VoteEditClick);
    addEntry("VoteEntfernen", QStringLiteral("Entfernen"), &TPageVote::VoteEntfernenClick);
}

void TPageVote::pSetUpButtons()
{
    // As with the popup entries, each button's click emits the matching page signal under
    // forms::guarded.
    const auto setUp = [this](TKolmButton *button, const QString &caption, auto signal) {
        button->setCaption(caption);
        connect(button, &forms::Button::OnClick, this, [this, button, signal] {
            forms::guarded(button, [this, signal] { emit(this->*signal)(); });
        });
    };
    setUp(ui->JvBitBtnBestellt, QStringLiteral("&Bestell-Status wechseln"),
          &TPageVote::JvBitBtnBestelltClick);
    setUp(ui->JvBitBtnPrint, QStringLiteral("Liste &drucken / Versenden"),
          &TPageVote::JvBitBtnPrintClick);
    setUp(ui->JvBitBtnClear, QStringLiteral("&Liste löschen"), &TPageVote::JvBitBtnClearClick);
}

void TPageVote::pGridFill()
{
    forms::StringGrid &grid = *ui->StringGridAbrechnung;
    grid.setCells(0, 0, QStringLiteral("Anbieter"));
    grid.setCells(1, 0, QStringLiteral("Kürzel"));
    grid.setCells(2, 0, QStringLiteral("Preis"));
    const QList<TDataModuleMain::TAbrechnungZeile> zeilen = m_dm.fAbrechnung();
    m_session.nichtBereit.pWiederMelden();
    // One row for each billing line plus the header: three lines give RowCount 4, with data in
    // rows 1 to 3.
    grid.setRowCount(int(zeilen.size()) + 1);
    for (int i = 0; i < zeilen.size(); ++i) {
        grid.setCells(0, i + 1, zeilen[i].Anbieter);
        grid.setCells(1, i + 1, zeilen[i].ID);
        grid.setCells(2, i + 1, zeilen[i].Preis);
    }
    // With no lines only the header row is left, and no row is selected.
    if (grid.RowCount() > 1)
        grid.setRow(1);
}

void TPageVote::pUpdateVotelist(bool bEnabled)
{
    ui->JvDBSpinEditIntervall->setVisible(bEnabled);
    ui->Labelalle->setVisible(bEnabled);
    ui->LabelEinheit->setVisible(bEnabled);
    // The timer starts only when it is idle, because QTimer::start on a running timer would
    // restart its countdown.
    if (bEnabled && !m_timer.isActive())
        pStartRefresh();
}

void TPageVote::pLoginRefresh()
{
    const bool bAktualisieren = m_dm.fbAktualisierenLesen();
    // The box is clicked, not set, only when the stored choice differs from it; the controls then
    // follow whatever state the box ends up in.
    if (ui->DBCheckBoxIntervall->isChecked() != bAktualisieren)
        ui->DBCheckBoxIntervall->click();
    pUpdateVotelist(ui->DBCheckBoxIntervall->isChecked());
}

void TPageVote::pRestartRefresh()
{
    if (fbAktualisieren())
        pStartRefresh();
}

void TPageVote::pStartRefresh()
{
    m_session.nichtBereit.pWiederMelden();
    m_timer.start();
}

void TPageVote::DBCheckBoxIntervallClick()
{
    const bool bAktualisieren = fbAktualisieren();
    // The choice applies whether or not the settings file takes it.
    pUpdateVotelist(bAktualisieren);
    // The vote data set is opened if it is closed, before the choice is stored.
    if (!m_dm.ClientDataSetVote.isActive())
        m_dm.ClientDataSetVote.open();
    m_dm.pAktualisierenSpeichern(bAktualisieren);
}

bool TPageVote::fbAktualisieren() const
{
    return ui->DBCheckBoxIntervall->isChecked();
}

int TPageVote::fiIntervall() const
{
    return ui->JvDBSpinEditIntervall->Value();
}

void TPageVote::TimerAktualisierungTimer()
{
    // A report or dialog of the program is open: the person is answering it, and a report of
    // the refresh would stand on top of it. The next tick after it closes reads.
    if (QApplication::activeModalWidget())
        return;
    // Each tick sets the interval of the ticks after it.
    m_timer.setInterval(fiIntervall() * 1000);
    try {
        m_session.nichtBereit.pAktualisieren(
            m_dm, [this] { pReloadAndKeepRows(); }, m_timer.objectName());
    } catch (...) {
        pEndTick();
        throw;
    }
    pEndTick();
}

void TPageVote::pReloadAndKeepRows()
{
    m_dm.pVoteNeuLaden();
    forms::StringGrid &grid = *ui->StringGridAbrechnung;
    const int row = grid.Row();
    pGridFill();
    // The previous row is kept unless the list shrank below it. For example, row 3 with a single
    // line left gives RowCount 2, and since 3 > 1 the selection goes to row 0.
    grid.setRow(row > grid.RowCount() - 1 ? 0 : row);
    // What an outage left unread on the menu is read with the first tick the server answers.
    m_dm.pUngelesenesLesen();
}

void TPageVote::pEndTick()
{
    m_dm.pDatumanzeigen();
    // Unchecking the box does not stop the timer straight away; the next tick ends here and stops
    // it.
    if (!fbAktualisieren())
        m_timer.stop();
}

void TPageVote::DBGridVoteDrawColumnCell(forms::DBGrid &grid, forms::GridCell &cell)
{
    if (cell.selected)
        cell.background = cell.focused ? forms::toQColor(forms::clSkyBlue) : QColor(Qt::white);
    const bool bBestellt =
        grid.dataModel().value(cell.row, QStringLiteral("Gedruckt")).toInteger() != 0;
    // Rows already ordered (Gedruckt not 0) draw grey in every column.
    cell.textColor = bBestellt ? QColor(128, 128, 128) : QColor(Qt::black);
    // QList::value gives a default column with an empty title for a column index out of range, so
    // such a cell is drawn the default way.
    if (grid.dataModel().columns().value(cell.column).title != titleBestellt) {
        forms::drawCellDefault(cell);
        return;
    }
    cell.text.clear();
    forms::drawCellDefault(cell);
    if (bBestellt) {
        // The tick is centred across the cell at its top: left 900, width 60 gives x = 900 + 30 -
        // 8 = 922.
        const int x = cell.rect.left() + cell.rect.width() / 2 - iconSize / 2;
        cell.painter.drawPixmap(x, cell.rect.top(), m_imageListTabellenIcon->image(iconOrdered));
    }
}

void TPageVote::StringGridAbrechnungDrawCell(forms::StringGrid &, forms::GridCell &cell)
{
    // The white fill reaches 4 pixels left of the cell.
    cell.painter.fillRect(cell.rect.adjusted(-4, 0, 0, 0), Qt::white);
    cell.background = Qt::white;
    cell.textColor = Qt::black;
    cell.font.setBold(cell.row != 0);
    // The header row is plain and left-aligned; in body rows the price column (2) is right-aligned
    // and the text is bold.
    cell.alignment =
        Qt::AlignTop | (cell.row != 0 && cell.column == 2 ? Qt::AlignRight : Qt::AlignLeft);
    forms::drawCellDefault(cell);
}
