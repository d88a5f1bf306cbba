#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

// An xdg-email placed first on the search path while it lives: it records the arguments it was
// started with and ends as told (by default without failure), so no mail client opens.
//
//     MailClientStandIn mail;
//     mail.failWith(3, "kein Programm");   // the next start fails with this text on stderr
//     codeThatSends();
//     EXPECT_EQ(mail.arguments().at(1), "ZMB: Neue Bestellung");
class MailClientStandIn
{
public:
    MailClientStandIn();
    ~MailClientStandIn();
    MailClientStandIn(const MailClientStandIn &) = delete;
    MailClientStandIn &operator=(const MailClientStandIn &) = delete;

    void failWith(int exitCode, const QString &message);
    // Takes the stand-in off the path, as on a machine without xdg-email.
    void remove();

    bool wasStarted() const;
    // The arguments of the last start.
    QStringList arguments() const;

private:
    QString argumentsFile() const;

    QTemporaryDir m_folder;
    QByteArray m_savedPath;
};
