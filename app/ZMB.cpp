#include "app/core/DMMain.h"
#include "app/forms/DBLogin.h"
#include "app/forms/FormAbout.h"
#include "app/forms/FormLogin.h"
#include "app/forms/FormMain.h"
#include "app/forms/FormVote.h"
#include "app/forms/ProgramIcon.h"
#include "app/forms/ProgramStart.h"
#include "base/ClipperSQL.h"
#include "base/ErrorBoxDlg.h"
#include "platform/forms/ExceptionRouting.h"

namespace {

std::optional<QString> pShowLoginForm()
{
    TFormLogin FormLogin;
    if (FormLogin.ShowModal() != forms::mrGoOn)
        return std::nullopt;
    return FormLogin.sID();
}

// Connects to the database (asking for the connection when the stored one fails), creates the
// windows, logs in and runs until the main window closes; the program's exit code.
int fiRunProgram(const QStringList &arguments)
{
    TDataModuleMain DataModuleMain;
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

    TProgramStart start(DataModuleMain, FormMain, &pShowLoginForm,
                        [] { return QApplication::exec(); });
    return start.fiRun(arguments);
}

} // namespace

int main(int argc, char **argv)
{
    forms::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZMB"));
    QApplication::setWindowIcon(ProgramIcon());
    InitializeHandler();
    int exitCode = 1;
    try {
        exitCode = fiRunProgram(QApplication::arguments().mid(1));
    } catch (...) {
        // The start-up failed outside any window's handling: report it and end cleanly.
        S_ErrorBoxSQL(QString(), std::current_exception(), true);
    }
    UnInitializeHandler();
    return exitCode;
}
