// Writes a new connection INI (section Database) for the program, with the password in its
// stored form, so that a run starts on a server it did not have to be told about by hand.
//
//   zmb-connection-ini FILE HOST[:PORT] USER DATABASE   (the password comes as one line on stdin)
//
// The password travels on stdin, not on the command line, where every user could read it. An
// existing file is left alone: it may hold settings made in the program.

#include "base/StoredPassword.h"
#include "platform/core/Exception.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "zmb-connection-ini: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 4)
        return fail(QStringLiteral("usage: zmb-connection-ini FILE HOST[:PORT] USER DATABASE "
                                   "(password on stdin)"));
    const QString &file = arguments.at(0);
    if (QFileInfo::exists(file))
        return fail(file + QStringLiteral(" exists already; left as it is"));

    const QString section = QStringLiteral("Database");
    try {
        const QString password = storedPasswordForm(QTextStream(stdin).readLine());
        ini::IniFile connectionIni(file);
        connectionIni.writeString(section, QStringLiteral("HostName"), arguments.at(1));
        connectionIni.writeString(section, QStringLiteral("User_Name"), arguments.at(2));
        connectionIni.writeString(section, QStringLiteral("Password"), password);
        connectionIni.writeString(section, QStringLiteral("DataBase"), arguments.at(3));
    } catch (const core::Exception &error) {
        return fail(error.message());
    }
    return 0;
}
