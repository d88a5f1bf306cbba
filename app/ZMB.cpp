/*
 * Starts the program: builds the application with its name and icon, installs the exception
 * handler and passes the INI paths, the arguments after the program name and the login callback to
 * fiRunProgram, whose result is the exit code.
 */
#include "app/core/IniPaths.h"
#include "app/forms/FormLogin.h"
#include "app/forms/ProgramIcon.h"
#include "app/forms/ProgramStart.h"
#include "base/ClipperSQL.h"
#include "base/ErrorBoxDlg.h"
#include "platform/forms/ExceptionRouting.h"

namespace {

std::optional<QString> pShowLoginForm()
{
    TFormLogin FormLogin;
    // Any modal result but mrGoOn is a cancelled login and gives no short name.
    if (FormLogin.ShowModal() != forms::mrGoOn)
        return std::nullopt;
    return FormLogin.sID();
}

} // namespace

int main(int argc, char **argv)
{
    forms::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZMB"));
    QApplication::setWindowIcon(ProgramIcon());
    InitializeHandler();
    // Stays 1 when the run throws, so a failed start-up exits non-zero.
    int exitCode = 1;
    try {
        exitCode = fiRunProgram(TIniPaths(), QApplication::arguments().mid(1), &pShowLoginForm);
    } catch (...) {
        // The start-up failed outside any window's handling: report it and end cleanly.
        S_ErrorBoxSQL(QString(), std::current_exception(), true);
    }
    UnInitializeHandler();
    return exitCode;
}
