#pragma once

#include <QByteArray>
#include <QString>

// The database password as the INI files keep it: the Windows-1252 bytes of the password,
// scrambled by S_CRYPT, as Base64 text. An empty password is an empty value.

// The password's Windows-1252 bytes; a password they cannot hold unchanged (a character outside
// the code page, or #0) raises EPasswordError with a German message naming the characters.
QByteArray passwordToWindows1252(const QString &password);

QString storedPasswordForm(const QString &password);
QString passwordFromStoredForm(const QString &stored);
