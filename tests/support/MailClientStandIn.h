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
//
// Held, it keeps running once started until released, so another thread can look at the
// program while it waits for the mail client:
//
//     mail.hold();
//     std::thread watcher([&] { if (mail.waitUntilStarted()) look(); mail.release(); });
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

    void hold();
    // Whether the held stand-in was started within a few seconds.
    bool waitUntilStarted() const;
    void release();

    bool wasStarted() const;
    // The arguments of the last start.
    QStringList arguments() const;

private:
    QString path(const char *name) const;

    QTemporaryDir m_folder;
    QByteArray m_savedPath;
};
