/*
 * Builds and runs the main window. It creates the four pages over one shared session, wires the
 * pages' signals to the print and order-list command objects, sets up the tray icon and serves as
 * the data module's main view. Start-up runs in the constructor, pLogin later shows the window for
 * a short name, and setVoteDialog creates the order-list commands. closeEvent tells user closes
 * from program closes, hides the window instead when the tray icon is active, and asks
 * FormCloseQuery before the data module writes the window size and refresh settings. The
 * application's exception handler set here ends the program when the server connection is lost.
 */
#include "app/forms/FormMain.h"

#include "ui_FormMain.h"

#include "app/core/CommandLine.h"
#include "app/core/DMMain.h"
#include "app/core/OrderListCommands.h"
#include "app/core/PrintCommands.h"
#include "app/forms/PageEinstellungen.h"
#include "app/forms/PageKarte.h"
#include "app/forms/PageStatistik.h"
#include "app/forms/PageVote.h"
#include "app/forms/PrintWindows.h"
#include "app/forms/ProgramIcon.h"
#include "base/Clipper.h"
#include "controls/KolmButton.h"
#include "platform/diagnostics/ExceptionInfo.h"
#include "platform/forms/ApplicationEvents.h"
#include "platform/forms/Color.h"
#include "platform/forms/Font.h"
#include "platform/forms/MessageDialog.h"
#include "platform/forms/PersonInput.h"
#include "platform/forms/TrayIcon.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QSessionManager>
#include <QStyle>
#include <QWheelEvent>

namespace {

const QString sHilfe = QStringLiteral("/admin = Startet das Programm im Admin-Modus.\n"
                                      "/id=<Kürzel> = Automatischer Login mit angegebenem Kürzel.\n"
                                      "/systray = Erzeugt ein Icon im Systemtray.\n"
                                      "/? = Öffnen dieser Übersicht.");
const QString sVerbindungWeg =
    QStringLiteral("Verbindung zum Server wurde unterbrochen. Das Programm wird nun beendet.");
// The exit code handed to QCoreApplication::exit when the server connection is lost.
constexpr int lostConnectionExitCode = 1;
// How long a window system takes at most to answer a take-back of a window command.
constexpr qint64 takeBackAnswerMs = 250;

} // namespace

TFormMain::TFormMain(TDataModuleMain &dm, const QStringList &arguments, QWidget *parent)
    : forms::Form(parent), ui(std::make_unique<Ui::TFormMain>()), m_dm(dm),
      m_trayIcon(new forms::TrayIcon(this)), m_popupMenuTray(new QMenu(this)),
      m_applicationEvents(new forms::ApplicationEvents(this))
{
    // The focus's arrival is known from the first window on.
    forms::watchPersonInput();
    ui->setupUi(this);
    // The pages must exist before pSetUpPrinting, which connects to m_pageVote. FormCreate comes
    // last because it switches pages and tabs and reads the arguments.
    pSetUpFrame();
    pSetUpPages();
    pSetUpTrayIcon();
    pSetUpPrinting();
    m_dm.setMainView(this);
    FormCreate(arguments);
}

TFormMain::~TFormMain()
{
    // The dialog's own teardown still hides the window and sends events; by then this is no
    // TFormMain any more, so its handlers must be gone.
    delete m_applicationEvents;
    // All connections from the application object to this window are dropped, among them the
    // commitDataRequest handler.
    disconnect(qApp, nullptr, this, nullptr);
    m_dm.setMainView(nullptr);
    // The handler that FormCreate replaced is put back, so the application no longer calls into
    // this window.
    forms::setApplicationExceptionHandler(std::move(m_previousExceptionHandler));
}

void TFormMain::pSetUpFrame()
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcon());
    setKeyPreview(true);
    setFont(forms::PixelFont(QStringLiteral("Tahoma"), 11));
    forms::setBackgroundColor(*this, forms::clWindow);
    ui->PanelTop->setColor(forms::clInactiveCaption);
    ui->PanelTop->setCaption(QStringLiteral("Zambrino"));
    ui->PanelTop->setFont(forms::PixelFont(QStringLiteral("Tahoma"), 16, true));
    ui->LabelShowID->setFont(forms::PixelFont(QStringLiteral("Tahoma"), 11));
    ui->LabelDatum->setFont(forms::PixelFont(QStringLiteral("Verdana"), 13));
    ui->SpeedButtonAbout->setFlat(true);
    ui->SpeedButtonAbout->setGlyph(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(19, 19));
    connect(ui->SpeedButtonAbout, &forms::SpeedButton::OnClick, this,
            [this] { forms::guarded(ui->SpeedButtonAbout, [this] { SpeedButtonAboutClick(); }); });
    connect(m_applicationEvents, &forms::ApplicationEvents::OnMessage, this,
            &TFormMain::ApplicationEventsMainMessage);
    // When the session manager asks to commit data at the end of a session, a refused close query
    // cancels the session end.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            forms::guardedSlot(this, [this](QSessionManager &manager) {
                if (!fbSessionEnde())
                    manager.cancel();
            }));
}

void TFormMain::pSetUpPages()
{
    forms::PageControl &pages = *ui->PageControlZMB;
    pages.setFont(forms::PixelFont(QStringLiteral("Verdana"), 15));
    // All four pages share m_session, so flags such as bEdit and bAdmin set by this window are
    // seen by each of them.
    m_pageVote = new TPageVote(m_dm, m_session);
    m_pageKarte = new TPageKarte(m_dm, m_session);
    m_pageStatistik = new TPageStatistik(m_dm, m_session);
    m_pageEinstellungen = new TPageEinstellungen(m_dm, m_session);
    pages.addPage(m_pageVote, QStringLiteral("&Vote"));
    pages.addPage(m_pageKarte, QStringLiteral("&Speisekarte "));
    pages.addPage(m_pageStatistik, QStringLiteral("S&tatistik "));
    pages.addPage(m_pageEinstellungen, QStringLiteral("&Einstellungen "));
    m_pageVote->setObjectName(QStringLiteral("TabSheetVote"));
    m_pageKarte->setObjectName(QStringLiteral("TabSheetKarte"));
    m_pageStatistik->setObjectName(QStringLiteral("TabSheetStatistik"));
    // These names are what pHandleException puts into an error header when a page is the sender.
    m_pageEinstellungen->setObjectName(QStringLiteral("TabsheetEinstellungen"));
    // The user's row of the new database brings its refresh settings, as at login.
    m_pageEinstellungen->setOnReconnected([this] { m_pageVote->pLoginRefresh(); });
    connect(&pages, &forms::PageControl::OnChanging, this, &TFormMain::PageControlZMBChanging);
    connect(&pages, &forms::PageControl::OnChange, this, &TFormMain::PageControlZMBChange);
}

void TFormMain::pSetUpPrinting()
{
    m_printWindows = std::make_unique<TPrintWindows>(m_dm, this);
    m_printCommands = std::make_unique<TPrintCommands>(m_dm, *m_printWindows);
    // The command objects are owned through unique_ptr members; the lambdas reach them through raw
    // pointers.
    TPrintCommands *commands = m_printCommands.get();
    connect(m_pageVote, &TPageVote::JvBitBtnPrintClick, this,
            [commands] { commands->JvBitBtnPrintClick(); });
    connect(m_pageVote, &TPageVote::JvBitBtnBestelltClick, this,
            [commands] { commands->pPrintedStateChange(); });
    // The print button's popup menu: the two report templates.
    QWidget &print = m_pageVote->JvBitBtnPrint();
    // With ActionsContextMenu, a right click on the print button lists the two actions added
    // below.
    print.setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction *editAll =
        new QAction(QStringLiteral("QuickReport für alle Anbieter anpassen"), &print);
    QAction *editOne =
        new QAction(QStringLiteral("QuickReport für einzelne Anbieter anpassen"), &print);
    print.addAction(editAll);
    print.addAction(editOne);
    connect(editAll, &QAction::triggered, this, [commands] { commands->EditAllClick(); });
    connect(editOne, &QAction::triggered, this, [commands] { commands->EditOneClick(); });
}

void TFormMain::setVoteDialog(IVoteDialog &FormVote)
{
    // Until this runs, the vote page's order-list signals have no receiver. The Karte page gets
    // the same commands, and the statistics page gets the same dialog.
    m_orderListCommands = std::make_unique<TOrderListCommands>(m_dm, m_session, FormVote);
    TOrderListCommands *commands = m_orderListCommands.get();
    connect(m_pageVote, &TPageVote::JvBitBtnClearClick, this,
            [commands] { commands->JvBitBtnClearClick(); });
    connect(m_pageVote, &TPageVote::VoteUebernehmenClick, this,
            [commands] { commands->VoteUebernehmenClick(); });
    connect(m_pageVote, &TPageVote::VoteEditClick, this, [commands] { commands->VoteEditClick(); });
    connect(m_pageVote, &TPageVote::VoteEntfernenClick, this,
            [commands] { commands->VoteEntfernenClick(); });
    connect(m_pageVote, &TPageVote::DBGridVoteDblClick, this,
            [commands] { commands->DBGridVoteDblClick(); });
    connect(m_pageVote, &TPageVote::DBGridVoteKeyDown, this,
            [commands](int &Key, Qt::KeyboardModifiers) { commands->DBGridVoteKeyDown(Key); });
    m_pageKarte->setOrderListCommands(commands);
    m_pageStatistik->pSetVoteDialog(FormVote);
}

void TFormMain::pSetUpTrayIcon()
{
    m_trayIcon->setIcon(ProgramIcon());
    m_trayIcon->setHint(QStringLiteral("Zambrino"));
    QAction *schliessen = m_popupMenuTray->addAction(QStringLiteral("Schließen"));
    schliessen->setObjectName(QStringLiteral("Schliessen"));
    connect(schliessen, &QAction::triggered, this,
            [this, schliessen] { forms::guarded(schliessen, [this] { SchliessenClick(); }); });
    m_trayIcon->setPopupMenu(m_popupMenuTray);
    connect(m_trayIcon, &forms::TrayIcon::OnDblClick, this,
            [this] { forms::guarded(m_trayIcon, [this] { JvTrayIconmAINDblClick(); }); });
}

void TFormMain::FormCreate(const QStringList &arguments)
{
    // The previous handler is kept so that the destructor can restore it.
    m_previousExceptionHandler = forms::setApplicationExceptionHandler(
        [this](std::exception_ptr E, QObject *Sender) { pHandleException(std::move(E), Sender); });
    m_session.bEdit = false;
    m_session.bAdmin = false;
    ui->PageControlZMB->setActivePage(m_pageVote);
    // The settings tab stays hidden unless /admin is given, which also sets bAdmin.
    ui->PageControlZMB->setTabVisible(m_pageEinstellungen, false);
    if (CommandLine::fbAdmin(arguments)) {
        m_session.bAdmin = true;
        ui->PageControlZMB->setTabVisible(m_pageEinstellungen, true);
    }
    if (CommandLine::fbSystray(arguments))
        m_trayIcon->setActive(true);
    if (CommandLine::fbHilfe(arguments))
        pShowHelp();
    m_dm.iniPaths().fsUserIniPath();
    pReadAmounts();
}

void TFormMain::pShowHelp()
{
    forms::showMessageDialog(forms::makeMessageRequest(sHilfe, forms::mtInformation, {forms::mbOK},
                                                       forms::mbOK, QStringLiteral("Übersicht")));
    m_bEndRequested = true;
}

void TFormMain::pReadAmounts()
{
    db::ClientDataSet &einstellungen = m_dm.ClientDataSetEinstellungen;
    // The amounts come from the first row of the settings dataset, which is closed again after
    // both fields are read.
    einstellungen.open();
    einstellungen.first();
    iFleisch = int(einstellungen.fieldByName(u"hackfleischmenge").toInteger());
    iNudeln = int(einstellungen.fieldByName(u"nudelmenge").toInteger());
    einstellungen.close();
}

void TFormMain::pLogin()
{
    // The short name is upper-cased before it reaches the data module and the label.
    const QString sKuerzel = Upper(m_session.sID);
    m_dm.pLogin(sKuerzel);
    m_pageVote->pLoginRefresh();
    ui->LabelShowID->setText(QStringLiteral("ID: ") + sKuerzel);
    const db::ClientDataSet &nutzer = m_dm.ClientDataSetNutzer;
    // The window size comes from the user's row and never goes below the minimum size: a stored
    // width of 0 gives minimumWidth().
    resize(std::max(int(nutzer.fieldByName(u"Fenster_Breite").toInteger()), minimumWidth()),
           std::max(int(nutzer.fieldByName(u"Fenster_Hoehe").toInteger()), minimumHeight()));
    m_dm.pOpenDataSets();
    m_dm.pDatumanzeigen();
    show();
}

// ---- pages -----------------------------------------------------------------------------------

forms::PageControl &TFormMain::PageControlZMB()
{
    return *ui->PageControlZMB;
}

bool TFormMain::fbPageShown(const QWidget *page) const
{
    return ui->PageControlZMB->ActivePage() == page;
}

void TFormMain::PageControlZMBChanging(bool &AllowChange)
{
    // While an edit is in progress the tab cannot be changed.
    AllowChange = !m_session.bEdit;
}

void TFormMain::PageControlZMBChange()
{
    // The date label is shown, with fresh text, only on the vote page and is hidden on every other
    // page.
    if (fbPageShown(m_pageVote)) {
        m_dm.pDatumanzeigen();
        ui->LabelDatum->show();
    } else {
        ui->LabelDatum->hide();
    }
    if (fbPageShown(m_pageEinstellungen))
        m_pageEinstellungen->pShown();
    if (fbPageShown(m_pageKarte))
        m_pageKarte->pShown();
}

QString TFormMain::fsListDate() const
{
    return ui->LabelDatum->text();
}

bool TFormMain::fbListDateShown() const
{
    return !ui->LabelDatum->isHidden();
}

// ---- keys, wheel, size and window commands ---------------------------------------------------

void TFormMain::KeyDown(int &key, Qt::KeyboardModifiers)
{
    // Return on the settings page clicks "Verbinden" while it is enabled. On other pages, and for
    // other keys, nothing happens here.
    if (key != Qt::Key_Return || !fbPageShown(m_pageEinstellungen))
        return;
    TKolmButton &verbinden = m_pageEinstellungen->KolmButtonVerbinden();
    if (verbinden.isEnabled()) {
        key = 0;
        verbinden.Click();
    }
}

void TFormMain::KeyPress(QChar &key)
{
    if (!fbPageShown(m_pageKarte))
        return;
    if (key == QChar(u'\r')) {
        // Opened here, the vote dialog must not open again in the focused control.
        if (m_pageKarte->fbEnterPressed())
            key = QChar();
    } else if (key == QChar(u'\x1b') && m_session.bEdit) {
        // Escape is handled only on the Karte page and only while an edit is in progress.
        m_pageKarte->pEscapeInEditMode();
    }
}

void TFormMain::ApplicationEventsMainMessage(QObject *receiver, QEvent *event, bool &handled)
{
    // Only events for widgets inside this window count. Mouse presses and double-clicks reach
    // pAktion with true; key presses and wheel turns reach it with false.
    if (!receiver->isWidgetType() || static_cast<QWidget *>(receiver)->window() != this)
        return;
    auto *control = static_cast<QWidget *>(receiver);
    forms::guarded(this, [&] {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_pageKarte->pAktion(control, true);
            break;
        case QEvent::KeyPress:
            m_pageKarte->pAktion(control, false);
            break;
        case QEvent::Wheel:
            m_pageKarte->pAktion(control, false);
            if (fbPageShown(m_pageKarte))
                handled = m_pageKarte->fbWheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
            break;
        default:
            break;
        }
    });
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    forms::Form::resizeEvent(event);
    // The Karte tiles are laid out again on every resize, shown or not.
    forms::guarded(this, [this] { m_pageKarte->pLayoutTiles(); });
}

void TFormMain::changeEvent(QEvent *event)
{
    forms::Form::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        pWindowStateChanged();
}

void TFormMain::pWindowStateChanged()
{
    // WindowActive is masked off, so a change of activation alone is never taken for a state
    // change.
    const Qt::WindowStates state = windowState() & ~Qt::WindowActive;
    if (!m_session.bEdit) {
        // Outside an edit, each state is remembered as the one that a take-back returns to.
        m_stateOutsideEdit = state;
        return;
    }
    // The window system may answer a take-back by reporting the refused state once more. A
    // report while the answer is awaited is that answer, not a new command: asking again on it
    // would ask on every answer for as long as the edit lasts. Every take-back aims at the one
    // state the edit began with, so the window settles there instead of flipping.
    if (state == m_stateOutsideEdit || !m_takeBackPending.hasExpired())
        return;
    // A Forever deadline never expires, so the take-back counts as pending until the queued call
    // runs and then allows the answer takeBackAnswerMs.
    m_takeBackPending = QDeadlineTimer(QDeadlineTimer::Forever);
    // The call is queued so that setWindowState runs after the current state-change event has
    // finished.
    QMetaObject::invokeMethod(
        this,
        [this] {
            forms::guarded(this, [this] {
                // The edit may have ended before the queued call runs; the state is then left as
                // it is.
                if (m_session.bEdit)
                    setWindowState(m_stateOutsideEdit);
            });
            m_takeBackPending.setRemainingTime(takeBackAnswerMs);
        },
        Qt::QueuedConnection);
}

// ---- closing ---------------------------------------------------------------------------------

void TFormMain::closeEvent(QCloseEvent *event)
{
    // exchange reads the flag and clears it, so a program close applies to this one close event
    // only.
    const bool bByProgram = std::exchange(m_bCloseByProgram, false);
    // A user close during an edit is ignored; with the tray icon active it hides the window and
    // stops the refresh instead.
    if (!bByProgram && fbCloseCommandHandled()) {
        event->ignore();
        return;
    }
    // m_bCloseDecided, set at a session end or a lost connection, skips the close question.
    bool bClose = m_bCloseDecided;
    if (!bClose)
        forms::guarded(this, [&] { bClose = FormCloseQuery(); });
    if (bClose) {
        event->accept();
        // OnClose is emitted only for a close that is accepted.
        emit OnClose();
    } else {
        event->ignore();
    }
}

bool TFormMain::fbCloseCommandHandled()
{
    if (m_session.bEdit)
        return true;
    if (!m_trayIcon->Active())
        return false;
    hide();
    m_pageVote->pStopRefresh();
    return true;
}

bool TFormMain::FormCloseQuery()
{
    // The user is asked only during an edit, and any answer but Yes keeps the window open.
    // Otherwise height, width, refresh interval and refresh flag are handed to the data module.
    if (m_session.bEdit &&
        KolmMessageDlgDefaultButton(QStringLiteral("Möchten Sie wirklich beenden?\nAlle Änderungen "
                                                   "gehen dabei verloren!"),
                                    forms::mtWarning, {forms::mbYes, forms::mbNo}, 0, forms::mbYes,
                                    QString()) != forms::mrYes)
        return false;
    m_dm.pAnwendungschliessen(
        {height(), width(), m_pageVote->fiIntervall(), m_pageVote->fbAktualisieren()});
    return true;
}

bool TFormMain::fbSessionEnde()
{
    forms::countPersonInput();
    // The close query runs only once; after a refusal the flag stays false, so the next request
    // asks again.
    if (!m_bCloseDecided)
        forms::guarded(this, [this] { m_bCloseDecided = FormCloseQuery(); });
    if (!m_bCloseDecided)
        return false;
    // Marking the close as the program's keeps closeEvent from turning it into hiding in the tray.
    m_bCloseByProgram = true;
    close();
    return true;
}

void TFormMain::SchliessenClick()
{
    // The tray menu's close item really closes the window rather than hiding it.
    m_bCloseByProgram = true;
    close();
}

void TFormMain::JvTrayIconmAINDblClick()
{
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // Pending events are handled so the window is shown and raised before the vote page's refresh
    // restarts.
    QCoreApplication::processEvents();
    if (fbPageShown(m_pageVote)) {
        ui->LabelDatum->show();
        m_pageVote->pRestartRefresh();
    }
}

void TFormMain::SpeedButtonAboutClick()
{
    if (m_formAbout)
        m_formAbout->ShowModal();
}

// ---- exceptions ------------------------------------------------------------------------------

void TFormMain::pHandleException(std::exception_ptr E, QObject *Sender)
{
    const QString sClass = diagnostics::describeException(E).className;
    // The exception's class name is compared as a string. On a match the refresh stops, any later
    // close skips FormCloseQuery, and the exit is queued so that this handler returns first.
    if (sClass == QStringLiteral("EOleException")) {
        // The server is gone: end without the close question and without writing the user row.
        m_pageVote->pStopRefresh();
        m_bCloseDecided = true;
        m_dm.pReportError(sVerbindungWeg, std::move(E));
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(lostConnectionExitCode); }, Qt::QueuedConnection);
        return;
    }
    // Exceptions that the session's nichtBereit recognizes for this connection go to its own
    // report instead of the generic one.
    if (m_session.nichtBereit.fbNichtBereit(E, m_dm.SQLConnectionZMB)) {
        m_session.nichtBereit.pMelden(m_dm, std::move(E));
        return;
    }
    const QString sSender = Sender ? Sender->objectName() : QString();
    // Any other exception gets a header built from the exception and the sender's object name,
    // which is empty when there is no sender.
    m_dm.pReportError(TDataModuleMain::fsFehlerKopf(E, sSender), E);
}

// ---- the data module's calls -----------------------------------------------------------------

void TFormMain::pSetEnabled(TMainControl control, bool enabled)
{
    // This method and those down to pSetDataSourceToGerichte pass the data module's calls to the
    // Karte page unchanged.
    m_pageKarte->pSetEnabled(control, enabled);
}

void TFormMain::pShowFavorit(bool favorit)
{
    m_pageKarte->pShowFavorit(favorit);
}

void TFormMain::pIsFavorit(bool bFavorit)
{
    m_pageKarte->pIsFavorit(bFavorit);
}

void TFormMain::pEditieren()
{
    m_pageKarte->pEditieren();
}

void TFormMain::pEditfertig()
{
    m_pageKarte->pEditfertig();
}

void TFormMain::pSetDataSourceToAnbieter()
{
    m_pageKarte->pSetDataSourceToAnbieter();
}

void TFormMain::pSetDataSourceToGerichte()
{
    m_pageKarte->pSetDataSourceToGerichte();
}

bool TFormMain::fbAnbieterDetailsOnGerichte() const
{
    return m_pageKarte->fbAnbieterDetailsOnGerichte();
}

void TFormMain::pGridFill()
{
    m_pageVote->pGridFill();
}

void TFormMain::pShowListDate(const QString &sText)
{
    // fsListDate reads this text back, and fbListDateShown reports whether the label is visible.
    ui->LabelDatum->setText(sText);
}

std::optional<TSortierung> TFormMain::fSortierung() const
{
    return m_pageKarte->fSortierung();
}
