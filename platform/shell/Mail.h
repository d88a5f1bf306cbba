#pragma once

#include "platform/core/Exception.h"

#include <QStringList>

namespace shell {

// A message for the user's mail client. It has no recipients: the user chooses them in the
// client's compose window and sends from there.
struct MailMessage
{
    QString subject;
    QString body;
    QStringList attachments;
};

// A message the mail client did not take; the message says why in the client's words.
ZMB_DECLARE_EXCEPTION(MailError, core::Exception);

// Opens the mail client's compose window with the message, through xdg-email with an argument
// list. Returns once xdg-email has handed the message over: when it ends without failure, or when
// it still runs after a few seconds (a client started by it keeps it waiting until the client
// closes, its window is open by then). MailError when xdg-email is missing, cannot start or ends
// with a failure.
void handOverMail(const MailMessage &message);

} // namespace shell
