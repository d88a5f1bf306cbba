#include "app/forms/ProgramStart.h"

#include "app/core/CommandLine.h"
#include "app/core/DMMain.h"
#include "app/core/ShortName.h"
#include "app/forms/DBLogin.h"
#include "app/forms/FormAbout.h"
#include "app/forms/FormMain.h"
#include "app/forms/FormVote.h"

#include <QApplication>

namespace {

constexpr int loginFailedExitCode = 1;
constexpr int escapedErrorExitCode = 1;

} // namespace

TProgramStart::TProgramStart(TDataModuleMain &dm, TFormMain &formMain, LoginForm showLoginForm,
                             MessageLoop runMessageLoop)
    : m_dm(dm), m_formMain(formMain), m_showLoginForm(std::move(showLoginForm)),
      m_runMessageLoop(std::move(runMessageLoop))
{}

int TProgramStart::fiRun(const QStringList &arguments)
{
    for (const QString &sID : CommandLine::fslDirectLoginIDs(arguments)) {
        m_formMain.session().sID = sID;
        if (!CommandLine::fbDirectLoginFits(sID))
            continue;
        if (ShortName::fbSpeicherbar(sID))
            return fiLoginAndRun();
        ShortName::pNichtSpeicherbarMelden();
    }
    return pShowLoginForm();
}

int TProgramStart::pShowLoginForm()
{
    // A pending end request ("/?") closes the dialog at once, as cancelled.
    if (m_formMain.fbEndRequested())
        return 0;
    const std::optional<QString> sID = m_showLoginForm();
    if (!sID)
        return 0;
    m_formMain.session().sID = *sID;
    return fiLoginAndRun();
}

int TProgramStart::fiLoginAndRun()
{
    try {
        m_formMain.pLogin();
    } catch (...) {
        m_formMain.hide();
        m_dm.pReportError(
            QStringLiteral("Die Anmeldung ist fehlgeschlagen. Das Programm wird nun beendet."),
            std::current_exception());
        return loginFailedExitCode;
    }
    return m_formMain.fbEndRequested() ? 0 : fiRunMessageLoop();
}

int TProgramStart::fiRunMessageLoop()
{
    try {
        return m_runMessageLoop();
    } catch (...) {
        // Every handler and slot of ours reports inside the exception routing. What still got
        // through Qt has left its loop in an undefined state: the main window's handler reports
        // it like any other error, also a silent abort, which would end the program unexplained.
        m_formMain.pHandleException(std::current_exception(), &m_formMain);
        return escapedErrorExitCode;
    }
}

int fiRunProgram(const TIniPaths &iniPaths, const QStringList &arguments,
                 TProgramStart::LoginForm showLoginForm,
                 const std::function<void(TFormMain &)> &windowCreated)
{
    TDataModuleMain DataModuleMain{iniPaths};
    DataModuleMain.DataModuleCreate(&TFormDBLogin::fiShowAtStart);
    // Without a connection the dialog has said everything: end without a further message.
    if (DataModuleMain.bError)
        return 0;

    TFormMain FormMain(DataModuleMain, arguments);
    TFormVote FormVote(DataModuleMain, &FormMain);
    FormMain.setVoteDialog(FormVote);
    // FormDrucken, the print dialog, belongs to the main window's print road.
    TFormAbout FormAbout(&FormMain);
    FormMain.setFormAbout(&FormAbout);
    if (windowCreated)
        windowCreated(FormMain);

    // The program ends when its main window closes, also while that is hidden in the
    // notification area, and never merely because some last shown window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&FormMain, &TFormMain::OnClose, qApp, [] { QCoreApplication::exit(0); });
    TProgramStart start(DataModuleMain, FormMain, std::move(showLoginForm),
                        [] { return QApplication::exec(); });
    return start.fiRun(arguments);
}
