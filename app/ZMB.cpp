#include "app/core/DMMain.h"
#include "app/forms/DBLogin.h"
#include "app/forms/FormAbout.h"
#include "app/forms/FormLogin.h"
#include "app/forms/FormMain.h"
#include "app/forms/ProgramIcon.h"
#include "app/forms/ProgramStart.h"
#include "base/ErrorBoxDlg.h"
#include "platform/forms/ExceptionRouting.h"

// The program: connect to the database (asking for the connection when the stored one fails),
// create the windows, log in directly by "/id=" or through the login dialog, and run until the
// main window closes.
int main(int argc, char **argv)
{
    forms::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZMB"));
    QApplication::setWindowIcon(ProgramIcon());
    InitializeHandler();
    const QStringList arguments = QApplication::arguments().mid(1);

    TDataModuleMain DataModuleMain;
    DataModuleMain.DataModuleCreate(&TFormDBLogin::fiShowAtStart);
    // Without a connection the dialog has said everything: end without a further message.
    if (DataModuleMain.bError)
        return 0;

    TFormMain FormMain(DataModuleMain, arguments);
    // FormVote (TFormVote): the vote dialog is created here, after FormMain.
    // FormDrucken (TFormDrucken): the print dialog is created here, after FormVote.
    TFormAbout FormAbout(&FormMain);
    FormMain.setFormAbout(&FormAbout);

    TProgramStart start(
        DataModuleMain, FormMain,
        []() -> std::optional<QString> {
            TFormLogin FormLogin;
            if (FormLogin.ShowModal() != forms::mrGoOn)
                return std::nullopt;
            return FormLogin.sID();
        },
        [] { return QApplication::exec(); });
    const int exitCode = start.fiRun(arguments);
    UnInitializeHandler();
    return exitCode;
}
