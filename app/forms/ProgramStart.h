#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TDataModuleMain;
class TFormMain;
class TIniPaths;

// How the program goes on once its windows exist: the first "/id=" argument naming one to five
// characters logs in directly, otherwise the login dialog asks; then the message loop runs
// until the main window closes. A login that fails ends in the error report and exit code 1, as
// does an error that leaves the message loop, reported by the main window's handler.
class TProgramStart
{
public:
    // Shows the login dialog: the short name when it was confirmed.
    using LoginForm = std::function<std::optional<QString>()>;
    // Runs the message loop; its exit code.
    using MessageLoop = std::function<int()>;

    TProgramStart(TDataModuleMain &dm, TFormMain &formMain, LoginForm showLoginForm,
                  MessageLoop runMessageLoop);

    // The program's exit code.
    int fiRun(const QStringList &arguments);

private:
    int pShowLoginForm();
    int fiLoginAndRun();
    int fiRunMessageLoop();

    TDataModuleMain &m_dm;
    TFormMain &m_formMain;
    LoginForm m_showLoginForm;
    MessageLoop m_runMessageLoop;
};

// The program block after the application object: the data module connects (showing the
// connection dialog when the stored settings fail; without a connection the program ends
// silently with 0), the single windows are created in their order, then TProgramStart logs in
// and runs. windowCreated sees the main window before the login.
int fiRunProgram(const TIniPaths &iniPaths, const QStringList &arguments,
                 TProgramStart::LoginForm showLoginForm,
                 const std::function<void(TFormMain &)> &windowCreated = {});
