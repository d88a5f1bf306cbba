#pragma once

#include "app/core/MainView.h"
#include "app/core/Session.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Form.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <exception>
#include <memory>

class IVoteDialog;
class QMenu;
class TDataModuleMain;
class TOrderListCommands;
class TPrintCommands;
class TPrintWindows;
class TPageEinstellungen;
class TPageKarte;
class TPageStatistik;
class TPageVote;

namespace forms {
class ApplicationEvents;
class PageControl;
class TrayIcon;
} // namespace forms

namespace Ui {
class TFormMain;
}

// The program's main window: the top panel with the short name, the list date and the about
// button, and the four pages (vote, menu, statistics, and settings for administrators). It
// decides the page changes, the window-wide keys, the close path with the write-back of the
// user's row, the notification-area icon, and the handling of every exception that leaves an
// event handler. It is the data module's main view and forwards each call to the page concerned.
class TFormMain : public forms::Form, public IMainView
{
    Q_OBJECT
public:
    // Reads the switches "/admin", "/systray" and "/?" from the arguments.
    TFormMain(TDataModuleMain &dm, const QStringList &arguments, QWidget *parent = nullptr);
    ~TFormMain() override;

    TSession &session() { return m_session; }
    // The per-person amounts of the quantity calculator, from the settings table.
    int iNudeln = 0;
    int iFleisch = 0;
    // "/?" asked for the program's end: no login dialog, no message loop.
    bool fbEndRequested() const { return m_bEndRequested; }

    // Logs in session().sID, opens the user's data and shows the window.
    void pLogin();
    // The application's exception handler.
    void pHandleException(std::exception_ptr E, QObject *Sender);
    // The end of the desktop session: the close path; false when the user keeps the window.
    bool fbSessionEnde();
    // The popup entry "Schließen" of the notification-area icon.
    void SchliessenClick();
    void JvTrayIconmAINDblClick();
    void SpeedButtonAboutClick();
    // The about box the about button shows.
    void setFormAbout(forms::Form *formAbout) { m_formAbout = formAbout; }
    // The vote dialog that the order list, the dish tiles and the statistics open.
    void setVoteDialog(IVoteDialog &FormVote);
    TPrintWindows &PrintWindows() { return *m_printWindows; }

    TPageVote &PageVote() { return *m_pageVote; }
    TPageKarte &PageKarte() { return *m_pageKarte; }
    TPageStatistik &PageStatistik() { return *m_pageStatistik; }
    TPageEinstellungen &PageEinstellungen() { return *m_pageEinstellungen; }
    forms::PageControl &PageControlZMB();
    forms::TrayIcon &JvTrayIconMain() { return *m_trayIcon; }
    QString fsListDate() const;
    bool fbListDateShown() const;

    // ---- IMainView: the menu calls go to the menu page, the order list's to the vote page --
    void pSetEnabled(TMainControl control, bool enabled) override;
    void pShowFavorit(bool favorit) override;
    void pIsFavorit(bool bFavorit) override;
    void pEditieren() override;
    void pEditfertig() override;
    void pSetDataSourceToAnbieter() override;
    void pSetDataSourceToGerichte() override;
    bool fbAnbieterDetailsOnGerichte() const override;
    void pGridFill() override;
    void pShowListDate(const QString &sText) override;
    std::optional<TSortierung> fSortierung() const override;
    bool fbEditMode() const override { return m_session.bEdit; }

signals:
    // The window closed through its close path, shown or hidden in the notification area.
    void OnClose();

protected:
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar &key) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate(const QStringList &arguments);
    void pSetUpFrame();
    void pSetUpPages();
    void pSetUpTrayIcon();
    void pSetUpPrinting();
    void pShowHelp();
    void pReadAmounts();
    void PageControlZMBChanging(bool &AllowChange);
    void PageControlZMBChange();
    void ApplicationEventsMainMessage(QObject *receiver, QEvent *event, bool &handled);
    // Asks in edit mode, then writes the user's row: true when the window may close.
    bool FormCloseQuery();
    // The close box or Alt+F4: ignored in edit mode, hides into the icon when it is active.
    bool fbCloseCommandHandled();
    bool fbPageShown(const QWidget *page) const;
    // In edit mode, minimising, maximising and the like are taken back, once per command.
    void pWindowStateChanged();

    std::unique_ptr<Ui::TFormMain> ui;
    TDataModuleMain &m_dm;
    TSession m_session;
    TPageVote *m_pageVote;
    TPageKarte *m_pageKarte;
    TPageStatistik *m_pageStatistik;
    TPageEinstellungen *m_pageEinstellungen;
    forms::TrayIcon *m_trayIcon;
    QMenu *m_popupMenuTray;
    forms::ApplicationEvents *m_applicationEvents;
    forms::Form *m_formAbout = nullptr;
    std::unique_ptr<TOrderListCommands> m_orderListCommands;
    std::unique_ptr<TPrintWindows> m_printWindows;
    std::unique_ptr<TPrintCommands> m_printCommands;
    forms::ExceptionHandler m_previousExceptionHandler;
    bool m_bEndRequested = false;
    // A close by the program ("Schließen", session end), not by the window's close command.
    bool m_bCloseByProgram = false;
    // The close path has run (session end) or must not run (lost connection).
    bool m_bCloseDecided = false;
    // The window's state as last set outside edit mode; edit mode keeps it.
    Qt::WindowStates m_stateOutsideEdit = Qt::WindowNoState;
    // Until it expires, a take-back is pending: waiting to run, or its answer awaited.
    QDeadlineTimer m_takeBackPending;
};
