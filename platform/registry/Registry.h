#pragma once

#include "platform/core/Exception.h"

#include <QString>
#include <QStringList>

namespace registry {

ZMB_DECLARE_EXCEPTION(ERegistryException, core::Exception);

// The current user's registry: keys named by paths with '\' between their parts, each holding
// typed values (string or integer; a boolean is an integer 0 or 1). Key and value names match
// without regard to case and keep the spelling they were created with. Every operation sees the
// store as it is on disk, and every write goes to disk at once. The store is one file below the
// XDG config home, readable by its owner only.
class Registry
{
public:
    // The store of the current user; tests and tools may name another file.
    Registry();
    explicit Registry(QString storeFile);

    static QString defaultStoreFile();

    bool keyExists(const QString &key) const;
    // Opens a key given by its full path; with canCreate a missing key and its parents are
    // created. False when the key is missing and may not be created.
    bool openKey(const QString &key, bool canCreate);
    void closeKey();
    bool hasCurrentKey() const { return !m_currentKey.isEmpty(); }

    // Operations on the open key; without one they raise.
    QStringList valueNames() const;
    bool valueExists(const QString &name) const;
    // A missing string reads as empty; a missing integer, and a value of the other type, raise.
    QString readString(const QString &name) const;
    int readInteger(const QString &name) const;
    bool readBool(const QString &name) const;
    void writeString(const QString &name, const QString &value);
    void writeInteger(const QString &name, int value);
    void writeBool(const QString &name, bool value);

private:
    QString m_storeFile;
    QString m_currentKey;
};

} // namespace registry
