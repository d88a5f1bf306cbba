// Start-up: from process start to the logged-in main window shown, median of 9 starts. Each
// start is a process of its own running the program block's steps (connection from the INI,
// windows, direct login) with a message loop that ends once the main window has painted; the
// time is taken from outside, from starting the process to its "shown" line.
//
//   zmb_bench_startup [--smoke]   (server from ZMB_DB_*; bench/run startup starts one)

#include "app/core/DMMain.h"
#include "app/forms/FormMain.h"
#include "app/forms/ProgramIcon.h"
#include "app/forms/ProgramStart.h"
#include "base/ClipperSQL.h"
#include "base/ErrorBoxDlg.h"
#include "base/StoredPassword.h"
#include "bench/support/BenchDatabase.h"
#include "bench/support/Figures.h"
#include "platform/core/Exception.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/ini/IniFile.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

const QString windowSwitch = QStringLiteral("--window");
const QString shownLine = QStringLiteral("shown");
const QString kuerzel = QStringLiteral("U000");

// Ends the message loop once the watched window has painted.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            std::puts(qPrintable(shownLine));
            std::fflush(stdout);
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

// The program block's steps, with the INI files beside programFile; no login dialog.
int runProgram(const QString &programFile, const QStringList &arguments)
{
    FirstPaint firstPaint;
    return fiRunProgram(
        TIniPaths(programFile), arguments, [] { return std::nullopt; },
        [&firstPaint](TFormMain &FormMain) { FormMain.installEventFilter(&firstPaint); });
}

int runWindow(int argc, char **argv)
{
    forms::Application application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZMB"));
    QApplication::setWindowIcon(ProgramIcon());
    InitializeHandler();
    int exitCode = 1;
    try {
        const QStringList arguments = QApplication::arguments();
        exitCode = runProgram(arguments.value(2), arguments.mid(3));
    } catch (...) {
        S_ErrorBoxSQL(QString(), std::current_exception(), true);
    }
    UnInitializeHandler();
    return exitCode;
}

// Milliseconds from starting a window process to its "shown" line.
double timeOneStart(const QString &programFile)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double start = figures::wallMicros();
    process.start(QCoreApplication::applicationFilePath(),
                  {windowSwitch, programFile, QStringLiteral("/id=") + kuerzel});
    QString line;
    while (line != shownLine && process.waitForReadyRead(20000)) {
        while (process.canReadLine() && line != shownLine)
            line = QString::fromUtf8(process.readLine()).trimmed();
    }
    const double elapsed = (figures::wallMicros() - start) / 1000;
    process.waitForFinished(20000);
    if (line != shownLine)
        throw core::Exception(
            QStringLiteral("the main window was not shown (exit code %1)").arg(process.exitCode()));
    return elapsed;
}

void writeConnectionIni(const QString &iniFile, const BenchServer &server, const QString &database)
{
    ini::IniFile connectionIni(iniFile);
    const QString section = QStringLiteral("Database");
    connectionIni.writeString(section, QStringLiteral("HostName"), server.hostAndPort());
    connectionIni.writeString(section, QStringLiteral("User_Name"), server.user);
    connectionIni.writeString(section, QStringLiteral("Password"),
                              storedPasswordForm(server.password));
    connectionIni.writeString(section, QStringLiteral("DataBase"), database);
}

int runBenchmark(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const bool smoke = QCoreApplication::arguments().contains(QStringLiteral("--smoke"));
    QTemporaryDir folder;
    qputenv("PROGRAMDATA", folder.filePath(QStringLiteral("programdata")).toLocal8Bit());
    try {
        const BenchServer server = BenchServer::fromEnvironment();
        BenchDatabase database(server);
        database.fillOrderList(100);
        const QString programFile = folder.filePath(QStringLiteral("ZMB"));
        writeConnectionIni(programFile + QStringLiteral(".INI"), server, database.name());
        timeOneStart(programFile); // the first start finds nothing in the caches
        std::vector<double> times;
        for (int i = 0; i < (smoke ? 1 : 9); ++i)
            times.push_back(timeOneStart(programFile));
        figures::print(QStringLiteral("startup.main_window_shown"), figures::median(times) / 1000,
                       QStringLiteral("s"), 0.5);
    } catch (const core::Exception &error) {
        QTextStream(stderr) << "zmb_bench_startup: " << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == windowSwitch)
        return runWindow(argc, argv);
    return runBenchmark(argc, argv);
}
