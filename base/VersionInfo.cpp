/*
 * Reads a file's version resource through core::readVersionResource whenever the file name is set,
 * and answers questions about it lazily. The fixed part is checked on the first query that needs
 * it. The language part takes the first translation, whose language and code page form the
 * eight-hex-digit CodeStr that keys the string tables. Index arguments are 1-based, and errors go
 * through raise, which fills ErrMsgs with the file's bare name.
 */
#include "base/VersionInfo.h"

#include "base/Clipper.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

const std::array<QString, 10> VersInfoKey = {
    QStringLiteral("CompanyName"),      QStringLiteral("FileDescription"),
    QStringLiteral("FileVersion"),      QStringLiteral("InternalName"),
    QStringLiteral("LegalCopyright"),   QStringLiteral("Trademarks"),
    QStringLiteral("OriginalFileName"), QStringLiteral("ProductName"),
    QStringLiteral("ProductVersion"),   QStringLiteral("Comments"),
};

const std::array<QString, 5> ErrMsgs = {
    QStringLiteral("No file specified"),
    QStringLiteral("File %s not found or not accessible"),
    QStringLiteral("File %s has no version information"),
    QStringLiteral("Cannot read version information for file %s"),
    QStringLiteral("Cannot read translation table for file %s"),
};

QString bareFileName(const QString &fileName)
{
    // Cuts after the last backslash, slash or colon: C:\app\prog.exe gives prog.exe, and a name
    // with none of them stays whole (-1 + 1 = 0).
    const qsizetype folderEnd =
        std::max({fileName.lastIndexOf(QLatin1Char('\\')), fileName.lastIndexOf(QLatin1Char('/')),
                  fileName.lastIndexOf(QLatin1Char(':'))});
    return fileName.mid(folderEnd + 1);
}

QString dottedWords(quint32 high, quint32 low)
{
    // Two 16-bit halves from each word: high 0x00030014 and low 0x00000002 give 3.20.0.2.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(high >> 16)
        .arg(high & 0xFFFF)
        .arg(low >> 16)
        .arg(low & 0xFFFF);
}

} // namespace

TVersInfo::TVersInfo(QObject *AOwner) : QObject(AOwner) {}

void TVersInfo::SetFileName(const QString &Value)
{
    FFilename = Value;
    ExtractVersionData();
}

void TVersInfo::SetIncludeTitles(bool Value)
{
    FIncludeTitles = Value;
    // Both lists are cleared so the next Get rebuilds them with or without the title line.
    FVersionKeys.clear();
    FVersionInfo.clear();
}

QString TVersInfo::AddSpace(const QString &S)
{
    QString spaced;
    for (qsizetype i = 0; i < S.size(); ++i) {
        // Each capital letter after the first character gets a space before it: OriginalFileName
        // gives Original File Name.
        if (i > 0 && S.at(i) >= QLatin1Char('A') && S.at(i) <= QLatin1Char('Z'))
            spaced.append(QLatin1Char(' '));
        spaced.append(S.at(i));
    }
    return spaced;
}

// The language and code page are kept: the next string query reads them again.
void TVersInfo::ExtractVersionData()
{
    HaveFixedData = false;
    CodeStr.clear();
    VIBuffer = core::readVersionResource(FFilename);
    if (!VIBuffer) {
        const QString path = QString(FFilename).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // An existing regular file without a resource raises message 3; otherwise message 2.
        // Backslashes become slashes before the existence test.
        raise(QFileInfo(path).isFile() ? 3 : 2);
    }
}

bool TVersInfo::FixedDataLoaded()
{
    // An empty file name raises the first message as it stands, with no name filled in.
    if (FFilename.isEmpty())
        throw EVersInfoError(ErrMsgs[0]);
    if (!HaveFixedData && VIBuffer)
        HaveFixedData = VIBuffer->fixedFileInfo.has_value();
    return HaveFixedData;
}

bool TVersInfo::LanguageDependentInfoLoaded()
{
    if (FFilename.isEmpty())
        throw EVersInfoError(ErrMsgs[0]);
    // Only the first translation is used; language 0x0409 with code page 0x04b0 gives 040904b0, in
    // lowercase hex.
    if (CodeStr.isEmpty() && VIBuffer) {
        if (VIBuffer->translations.isEmpty())
            raise(5);
        FLanguage = VIBuffer->translations.front().language;
        FCharSet = VIBuffer->translations.front().codePage;
        CodeStr = QStringLiteral("%1%2")
                      .arg(FLanguage, 4, 16, QLatin1Char('0'))
                      .arg(FCharSet, 4, 16, QLatin1Char('0'));
    }
    return !CodeStr.isEmpty();
}

QString TVersInfo::ErrFmt(int num) const
{
    // num is 1-based: raise(2) uses ErrMsgs[1].
    return QString(ErrMsgs[num - 1]).replace(QStringLiteral("%s"), bareFileName(FFilename));
}

void TVersInfo::raise(int num) const
{
    throw EVersInfoError(ErrFmt(num));
}

QString TVersInfo::GetVersion(int index)
{
    if (!FixedDataLoaded())
        return {};
    const core::FixedFileInfo &fixed = *VIBuffer->fixedFileInfo;
    // Only index 3 (file version) and index 5 (product version) give a value; every other index
    // gives an empty string.
    if (index == 3)
        return dottedWords(fixed.dwFileVersionMS, fixed.dwFileVersionLS);
    if (index == 5)
        return dottedWords(fixed.dwProductVersionMS, fixed.dwProductVersionLS);
    return {};
}

qint32 TVersInfo::GetFileAttributes(int index)
{
    if (!FixedDataLoaded())
        return 0;
    const core::FixedFileInfo &fixed = *VIBuffer->fixedFileInfo;
    switch (index) {
    case 7:
        return static_cast<qint32>(fixed.dwFileFlagsMask);
    case 8:
        return static_cast<qint32>(fixed.dwFileFlags);
    case 9:
        return static_cast<qint32>(fixed.dwFileOS);
    case 10:
        return static_cast<qint32>(fixed.dwFileType);
    }
    return 0;
}

quint16 TVersInfo::GetLangCharSet(int index)
{
    if (!LanguageDependentInfoLoaded())
        return 0;
    // Index 1 gives the language and index 2 the code page; any other index gives 0.
    if (index == 1)
        return FLanguage;
    if (index == 2)
        return FCharSet;
    return 0;
}

QString TVersInfo::GetLanguageName()
{
    if (!LanguageDependentInfoLoaded())
        return {};
    return core::languageName(FLanguage);
}

QString TVersInfo::GetVersionInfoString(int index)
{
    if (!LanguageDependentInfoLoaded())
        return {};
    // A missing string table or key gives an empty string.
    return VIBuffer->stringTables.value(CodeStr).value(VersInfoKey[index - 1]);
}

const QStringList &TVersInfo::GetVersionInfoStrings()
{
    // Rebuilt on every call into the member that is returned by reference, so the list changes
    // with the next call; with titles it holds 11 entries, otherwise 10.
    FVersionInfo.clear();
    if (!LanguageDependentInfoLoaded())
        return FVersionInfo;
    if (FIncludeTitles)
        FVersionInfo.append(QStringLiteral("Version Description"));
    for (int index = 1; index <= static_cast<int>(VersInfoKey.size()); ++index)
        FVersionInfo.append(GetVersionInfoString(index));
    return FVersionInfo;
}

const QStringList &TVersInfo::GetVersionKeys()
{
    // Built once; it stays cached until SetIncludeTitles clears it.
    if (!FVersionKeys.isEmpty())
        return FVersionKeys;
    if (FIncludeTitles)
        FVersionKeys.append(QStringLiteral("Version Key"));
    for (const QString &key : VersInfoKey)
        FVersionKeys.append(AddSpace(key));
    return FVersionKeys;
}

QString TVersInfo::GetKolmVersionInfo()
{
    if (!FixedDataLoaded())
        return {};
    const quint32 versionMS = VIBuffer->fixedFileInfo->dwFileVersionMS;
    // The high word of the file version, a dot, then the low word passed to S_FillUpL with 2 and
    // '0'.
    return QString::number(versionMS >> 16) + QLatin1Char('.') +
           S_FillUpL(QString::number(versionMS & 0xFFFF), 2, QLatin1Char('0'));
}
