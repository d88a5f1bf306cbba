#pragma once

#include "platform/core/Exception.h"

#include <QString>
#include <QStringList>

namespace ini {

ZMB_DECLARE_EXCEPTION(EIniFileException, core::Exception);

// A profile file with the rules of Windows INI files, which other workstations' files follow:
// section and key names match without regard to case, every read sees the file as it is on disk
// and every write goes to disk at once, a new key is appended to its section and a new section
// to the file, the order of the file is kept, booleans are written as 1 and 0, and a missing
// file or key reads as the caller's default. Text is stored in Windows-1252.
//
// A file this class creates is readable by its owner only: the connection settings it may hold
// include the stored password. An existing file keeps its permissions.
class IniFile
{
public:
    explicit IniFile(QString fileName);

    const QString &fileName() const { return m_fileName; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // A value that is no whole number (decimal, or hexadecimal after "$" or "0x") reads as the
    // default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    bool sectionExists(const QString &section) const;
    // Key names of a section in file order; values as "name=value" lines in the same order.
    QStringList readSection(const QString &section) const;
    QStringList readSectionValues(const QString &section) const;

private:
    QString m_fileName;
};

} // namespace ini
