#include "base/Protokoll.h"

#include "platform/core/CodePage.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/InOutError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

const QByteArray lineEnd = QByteArrayLiteral("\r\n");

// Lines end at CR LF, LF or CR; a line end at the very end opens no further line.
QList<QByteArray> splitLines(const QByteArray &content)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] != '\r' && content[i] != '\n')
            continue;
        lines.append(content.mid(start, i - start));
        if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < content.size())
        lines.append(content.mid(start));
    return lines;
}

QByteArray readWhole(const QString &fileName)
{
    QFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        core::EInOutError::raiseLast(fileName);
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        core::EInOutError::raiseLast(fileName);
    return content;
}

// The shortened log goes to a new file that replaces the old one only once it is complete, so a
// failure on the way leaves the old log as it was.
void replaceWhole(const QString &fileName, const QList<QByteArray> &lines)
{
    QSaveFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        core::EInOutError::raiseLast(fileName);
    for (const QByteArray &line : lines)
        file.write(line + lineEnd);
    if (!file.commit())
        core::EInOutError::raiseLast(fileName);
}

// A log within the limit stays the file it is, so nothing another writer appends meanwhile is
// lost and readers following the file keep seeing it grow.
void keepNewestLines(const QString &fileName, qint32 maxLines)
{
    QList<QByteArray> lines = splitLines(readWhole(fileName));
    if (lines.size() <= maxLines)
        return;
    lines.remove(0, lines.size() - maxLines);
    replaceWhole(fileName, lines);
}

void appendToFile(const QString &fileName, const QByteArray &bytes)
{
    const QByteArray path = QFile::encodeName(fileName);
    const int descriptor =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (descriptor < 0)
        core::EInOutError::raiseLast(fileName);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t chunk =
            ::write(descriptor, bytes.constData() + written, bytes.size() - written);
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk < 0) {
            const int error = errno;
            ::close(descriptor);
            throw core::EInOutError(error, fileName);
        }
        written += chunk;
    }
    if (::close(descriptor) != 0)
        core::EInOutError::raiseLast(fileName);
}

} // namespace

TKolmProtokoll::TKolmProtokoll(QObject *AOwner) : QObject(AOwner) {}

void TKolmProtokoll::Protokoll(const QString &sProtokolltext)
{
    if (!bEnabled)
        return;
    if (bErsterAufruf)
        prepareOldFile();
    bErsterAufruf = false;
    appendToFile(aFileName, codepage::toWindows1252(withPrefixes(sProtokolltext)) + lineEnd);
}

// A failing cut raises before the first call counts as done, so the next call tries again. A
// file that cannot be deleted is not reported; the line then goes to the old file.
void TKolmProtokoll::prepareOldFile()
{
    if (!QFileInfo::exists(aFileName))
        return;
    if (bDeleteOldFile)
        QFile::remove(aFileName);
    else if (iMaxLines > 0)
        keepNewestLines(aFileName, iMaxLines);
}

QString TKolmProtokoll::withPrefixes(const QString &text) const
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    QString line = text;
    if (bUhrzeit)
        line = locale.toString(now.time(), core::longTimeFormat()) + QLatin1Char(' ') + line;
    if (bDatum)
        line = locale.toString(now.date(), core::shortDateFormat()) + QLatin1Char(' ') + line;
    return line;
}
