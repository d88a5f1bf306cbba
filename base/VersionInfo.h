#pragma once

#include "platform/core/Exception.h"
#include "platform/core/VersionResource.h"

#include <QObject>
#include <QStringList>

#include <optional>

ZMB_DECLARE_EXCEPTION(EVersInfoError, core::Exception);

// Reads the version record of a program file: the numbers of its fixed record, the language and
// code page of its first translation and the ten standard strings of that translation. Failures
// raise EVersInfoError with an English text.
class TVersInfo : public QObject
{
    Q_OBJECT
public:
    explicit TVersInfo(QObject *AOwner = nullptr);

    QString FileName() const { return FFilename; }
    // Loads the version record at once; raises when there is none.
    void SetFileName(const QString &Value);
    // Whether VersionKeys and VersionInfo start with a title line.
    bool IncludeTitles() const { return FIncludeTitles; }
    void SetIncludeTitles(bool Value);

    QString ModuleVersionNumber() { return GetVersion(3); }
    QString ModuleProductVersion() { return GetVersion(5); }
    qint32 ModuleFlagsMask() { return GetFileAttributes(7); }
    qint32 ModuleFlags() { return GetFileAttributes(8); }
    qint32 ModuleOS() { return GetFileAttributes(9); }
    qint32 ModuleType() { return GetFileAttributes(10); }
    quint16 LanguageID() { return GetLangCharSet(1); }
    quint16 CharSet() { return GetLangCharSet(2); }
    QString LanguageName() { return GetLanguageName(); }
    QString CompanyName() { return GetVersionInfoString(1); }
    QString Description() { return GetVersionInfoString(2); }
    QString FileVersion() { return GetVersionInfoString(3); }
    QString InternalName() { return GetVersionInfoString(4); }
    QString Copyright() { return GetVersionInfoString(5); }
    QString Trademarks() { return GetVersionInfoString(6); }
    QString OriginalFileName() { return GetVersionInfoString(7); }
    QString ProductName() { return GetVersionInfoString(8); }
    QString ProductVersion() { return GetVersionInfoString(9); }
    QString Comments() { return GetVersionInfoString(10); }
    const QStringList &VersionKeys() { return GetVersionKeys(); }
    const QStringList &VersionInfo() { return GetVersionInfoStrings(); }
    // 'major.minor' of the file version with a minor part of at least two digits ('1.05').
    QString KolmVersionInfo() { return GetKolmVersionInfo(); }

    // A blank before every capital letter but the first: 'Original File Name'.
    static QString AddSpace(const QString &S);

private:
    void ExtractVersionData();
    bool FixedDataLoaded();
    bool LanguageDependentInfoLoaded();
    QString ErrFmt(int num) const;
    [[noreturn]] void raise(int num) const;

    QString GetVersion(int index);
    qint32 GetFileAttributes(int index);
    quint16 GetLangCharSet(int index);
    QString GetLanguageName();
    QString GetVersionInfoString(int index);
    const QStringList &GetVersionInfoStrings();
    const QStringList &GetVersionKeys();
    QString GetKolmVersionInfo();

    QString FFilename;
    std::optional<core::VersionResource> VIBuffer;
    bool HaveFixedData = false;
    QString CodeStr;
    quint16 FLanguage = 0;
    quint16 FCharSet = 0;
    QStringList FVersionKeys;
    QStringList FVersionInfo;
    bool FIncludeTitles = false;
};
