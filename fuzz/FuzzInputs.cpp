/*
 * Feeds fuzz inputs to the readers: INI files through a scratch file in the temp folder, stored
 * passwords, Base64, pictures and report templates. Each function checks its promises with
 * require, which prints and aborts so that the fuzzer keeps the input. Exceptions by which a
 * reader may refuse bad input are caught, and only where that refusal is allowed.
 */
#include "fuzz/FuzzInputs.h"

#include "base/Mem_Util.h"
#include "base/StoredPassword.h"
#include "platform/core/CodePage.h"
#include "platform/core/RangeError.h"
#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/PictureReader.h"
#include "platform/ini/IniFile.h"
#include "platform/report/ReportError.h"
#include "platform/report/TemplateReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace fuzzinputs {

namespace {

// A broken promise ends the run like a crash, so the fuzzer keeps the input.
void require(bool promise, const char *what)
{
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

QString scratchIniFile()
{
    // The process id keeps parallel fuzzer processes from sharing one scratch file.
    return QDir::temp().filePath(
        QStringLiteral("zmb-fuzz-%1.ini").arg(QCoreApplication::applicationPid()));
}

} // namespace

void feedIniFile(const QByteArray &bytes)
{
    const QString fileName = scratchIniFile();
    QFile file(fileName);
    // A failed write aborts as well, since checks on a partial file would mean nothing.
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(bytes) == bytes.size(),
            "scratch INI written");
    file.close();
    ini::IniFile aIni(fileName);
    const QString section = QStringLiteral("Database");
    aIni.readInteger(section, QStringLiteral("Port"), 0);
    aIni.readBool(section, QStringLiteral("Admin"), false);
    const QStringList keys = aIni.readSection(section);
    // Another section's values before the write, compared with the same section afterwards.
    const QStringList before = aIni.readSectionValues(QStringLiteral("Other"));
    aIni.writeString(section, QStringLiteral("Password"), QStringLiteral("neu"));
    require(aIni.readString(section, QStringLiteral("Password"), QString()) == u"neu",
            "a written value reads back");
    require(aIni.readSectionValues(QStringLiteral("Other")) == before,
            "a write leaves other sections alone");
    // The Password key is skipped case-insensitively because it is the one just written; every
    // other key read before must still be there.
    for (const QString &key : keys) {
        if (key.compare(u"Password", Qt::CaseInsensitive) != 0)
            require(aIni.readSection(section).contains(key), "a write keeps the other keys");
    }
    // Reached only by a run without abort; an aborted run leaves its scratch file behind.
    QFile::remove(fileName);
}

void feedStoredPassword(const QByteArray &bytes)
{
    // The input is capped at 65535 bytes and read as Windows-1252, and the round trip starts from
    // whatever password the parser made of it.
    const QString password = passwordFromStoredForm(codepage::fromWindows1252(bytes.left(65535)));
    require(passwordFromStoredForm(storedPasswordForm(password)) == password,
            "a stored password reads back");
}

void feedBase64(const QByteArray &bytes)
{
    try {
        const QByteArray decoded = Base64DecStr(bytes);
        // Only bytes that decode are round-tripped, and the encoder's output must decode back to
        // the same bytes.
        require(Base64DecStr(Base64EncStr(decoded)) == decoded, "decoded Base64 encodes back");
    } catch (const core::ERangeError &) {
        require(bytes.size() > 65535, "only overlong Base64 is refused");
    }
}

void feedPicture(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    static const QByteArray formats[] = {QByteArray(), QByteArrayLiteral("jpeg"),
                                         QByteArrayLiteral("png")};
    // The first byte modulo 3 picks the format: byte 4 gives 4 % 3 = 1, so JPEG; the reader gets
    // the bytes after it.
    const QByteArray &format = formats[static_cast<unsigned char>(bytes[0]) % 3];
    try {
        // Refusing with EInvalidGraphic is allowed; succeeding with a null image breaks the
        // promise.
        const QImage picture = graphics::readPictureBytes(bytes.mid(1), format);
        require(!picture.isNull(), "a picture read is not empty");
    } catch (const graphics::EInvalidGraphic &) {
    }
}

void feedReportTemplate(const QByteArray &bytes)
{
    try {
        // Only ReportError counts as a refusal; any other exception escapes to the fuzzer as a
        // fault.
        report::TemplateReader::read(QString::fromUtf8(bytes),
                                     QStringLiteral("/nonexistent-zmb-fuzz-folder"));
    } catch (const report::ReportError &) {
    }
}

} // namespace fuzzinputs
