/*
 * Sets up the statistics grid on the data module's statistics data source, together with its popup
 * menu of "Voten" and "Löschen", and routes the grid's double-click, keys, pointer entry and menu
 * entries to the page's handlers, each call wrapped in forms::guarded. Voting opens the vote
 * dialog in statistics mode, and deleting is handed to the data module's own handler. Delete on
 * the grid fires the menu's delete entry, and Enter or Return counts as a double-click.
 */
#include "app/forms/PageStatistik.h"

#include "ui_PageStatistik.h"

#include "app/core/DMMain.h"
#include "app/core/VoteDialog.h"
#include "platform/forms/Color.h"
#include "platform/forms/ExceptionRouting.h"

#include <QEvent>

namespace {

QFont gridFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(15);
    font.setBold(true);
    return font;
}

} // namespace

TPageStatistik::TPageStatistik(TDataModuleMain &dm, TSession &session, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TPageStatistik>()), m_dm(dm), m_session(session)
{
    ui->setupUi(this);
    // The menu's entries are created before pSetUpGrid hands the menu to the grid.
    pSetUpPopupMenu();
    pSetUpGrid();
}

TPageStatistik::~TPageStatistik() = default;

void TPageStatistik::pSetUpGrid()
{
    forms::DBGrid &grid = *ui->DBGridStatistik;
    grid.setFont(gridFont());
    // A font of its own brings its own colour; the group box's grey would make the rows look
    // disabled.
    forms::setFontColor(grid, forms::clWindowText);
    // Each column is given as field name, title and width in pixels, so the field Gericht shows
    // under the title "Gerichte".
    grid.setColumns({{QStringLiteral("Gericht"), QStringLiteral("Gerichte"), 512},
                     {QStringLiteral("Anzahl"), QStringLiteral("Anzahl"), 79},
                     {QStringLiteral("Favorit"), QStringLiteral("Favorit"), 73},
                     {QStringLiteral("Anbieter_Name"), QStringLiteral("Anbieter"), 183}});
    grid.setDataSource(&m_dm.JvDataSourceStatistik);
    grid.setPopupMenu(&PopupMenuStatistik);
    // The page watches the grid so that the pointer entering it moves the focus there (see
    // eventFilter).
    grid.installEventFilter(this);
    connect(&grid, &forms::DBGrid::OnDblClick, this,
            [this] { forms::guarded(this, [this] { DBGridStatistikDblClick(); }); });
    connect(&grid, &forms::DBGrid::OnKeyDown, this, [this](int &key, Qt::KeyboardModifiers shift) {
        forms::guarded(this, [&] { DBGridStatistikKeyDown(key, shift); });
    });
}

void TPageStatistik::pSetUpPopupMenu()
{
    m_voten = PopupMenuStatistik.addAction(QStringLiteral("Voten"));
    m_loeschen = PopupMenuStatistik.addAction(QStringLiteral("Löschen"));
    connect(m_voten, &QAction::triggered, this,
            [this] { forms::guarded(this, [this] { StatistikVotenClick(); }); });
    connect(m_loeschen, &QAction::triggered, this,
            [this] { forms::guarded(this, [this] { StatistikLschenClick(); }); });
}

void TPageStatistik::DBGridStatistikDblClick()
{
    StatistikVotenClick();
}

void TPageStatistik::DBGridStatistikKeyDown(int &key, Qt::KeyboardModifiers)
{
    // Delete goes through the action rather than calling the handler, so it runs in the action's
    // guarded slot just as a menu click does.
    if (key == Qt::Key_Delete)
        m_loeschen->trigger();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        DBGridStatistikDblClick();
}

void TPageStatistik::DBGridStatistikMouseEnter()
{
    ui->DBGridStatistik->setFocus();
}

void TPageStatistik::StatistikVotenClick()
{
    const db::ClientDataSet &statistik = m_dm.ClientDataSetStatistik;
    // Nothing opens without a vote dialog, or when the statistics are closed or empty, or when the
    // current row has no dish name.
    if (!m_voteDialog || !statistik.isActive() || statistik.isEmpty() ||
        statistik.fieldByName(u"Gericht").text().isEmpty())
        return;
    m_voteDialog->fiShowVote(TVoteMode::Statistik);
}

void TPageStatistik::StatistikLschenClick()
{
    m_dm.StatistikLschenClick();
}

bool TPageStatistik::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->DBGridStatistik && event->type() == QEvent::Enter)
        forms::guarded(this, [this] { DBGridStatistikMouseEnter(); });
    // The event always goes on to the base filter, so the grid still gets its own Enter event.
    return QWidget::eventFilter(watched, event);
}
