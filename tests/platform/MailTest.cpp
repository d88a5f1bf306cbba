/*
 * Checks handOverMail, which passes a MailMessage to an outside mail client and throws MailError
 * when that fails. Each test first creates a MailClientStandIn, which records the arguments the
 * client got and can be set to exit with a code and error text, or be removed. failureOf turns a
 * thrown MailError into its message and gives an empty string when nothing was thrown.
 */
#include "platform/shell/Mail.h"
#include "tests/support/MailClientStandIn.h"

#include <gtest/gtest.h>

using shell::handOverMail;
using shell::MailError;
using shell::MailMessage;

namespace {

// The body holds a vertical tab, CRLF and both kinds of quote, and the attachment path holds a
// space, so the first test shows each part reaching the client unaltered as one argument.
const MailMessage order{QStringLiteral("ZMB: Neue Bestellung"),
                        QStringLiteral("Hallo!\v\r\n\r\nZeile mit 'Quote' und \"Anführung\""),
                        {QStringLiteral("/tmp/a b/Liste.pdf")}};

QString failureOf(const MailMessage &message)
{
    try {
        handOverMail(message);
    } catch (const MailError &error) {
        return error.message();
    }
    return QString();
}

} // namespace

TEST(Mail, handsSubjectBodyAndAttachmentOverAsSeparateArguments)
{
    MailClientStandIn mail;
    handOverMail(order);
    EXPECT_EQ(mail.arguments(), (QStringList{"--subject", order.subject, "--body", order.body,
                                             "--attach", order.attachments.at(0)}));
}

TEST(Mail, aFailingClientRaisesWithItsOwnMessage)
{
    MailClientStandIn mail;
    mail.failWith(3, QStringLiteral("/usr/bin/xdg-email: 786: firefox: not found\n"
                                    "no method available for opening 'mailto:'"));
    // The client writes two lines, and only the last one becomes the message.
    EXPECT_EQ(failureOf(order), QStringLiteral("no method available for opening 'mailto:'"));
}

TEST(Mail, aSilentFailureNamesTheExitCode)
{
    MailClientStandIn mail;
    mail.failWith(4, QString());
    // With no error text, the exit code given to failWith, here 4, is put into the message.
    EXPECT_EQ(failureOf(order), QStringLiteral("Das E-Mail-Programm meldet den Fehler 4."));
}

TEST(Mail, noMailClientRaisesAGermanMessage)
{
    MailClientStandIn mail;
    mail.remove();
    EXPECT_TRUE(failureOf(order).contains(QStringLiteral("kein E-Mail-Programm")));
    // Without a client the call throws before any process is started.
    EXPECT_FALSE(mail.wasStarted());
}
