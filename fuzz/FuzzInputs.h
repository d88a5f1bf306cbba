#pragma once

#include <QByteArray>

// What each fuzzer does with one input, shared by the fuzzers in this folder and by the test that
// replays every input that ever crashed one. Each reader may refuse an input with its own
// exception; anything else escaping, a crash, a hang or a broken promise (a round trip that does
// not give back what went in, a write that loses other entries) is a fault.
namespace fuzzinputs {

// The bytes as an INI file: read, then write one key and check nothing else changed.
void feedIniFile(const QByteArray &bytes);
// The bytes as the stored form of a password in an INI file.
void feedStoredPassword(const QByteArray &bytes);
void feedBase64(const QByteArray &bytes);
// The first byte picks the format the caller names (none, JPEG, PNG), the rest is the picture.
void feedPicture(const QByteArray &bytes);
// The bytes as a report template file in UTF-8.
void feedReportTemplate(const QByteArray &bytes);

} // namespace fuzzinputs
