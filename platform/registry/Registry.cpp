/*
 * Keeps a registry of keys and typed values in a single JSON file whose top-level object maps each
 * key's full path to an object of values, each value an object with a type and a data member.
 * Every public operation loads the whole file through Store::load, works on that copy, and saves
 * it back through Store::save when it changed. Nothing is cached apart from the file name and the
 * path of the open key. openKey has to succeed before any value operation, which requireOpen
 * enforces. Names are found case-insensitively by spellingIn, which returns the stored spelling so
 * that writes reuse it.
 */
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace registry {

namespace {

// Member names inside a stored value, which is kept as an object of the form {"type": ..., "data":
// ...}.
const QString typeKey = QStringLiteral("type");
const QString dataKey = QStringLiteral("data");
const QString stringType = QStringLiteral("string");
const QString integerType = QStringLiteral("integer");

// Turns '/' into '\', splits, trims each part and drops empty parts; e.g. "/Software//Foo / Bar\"
// becomes "Software\Foo\Bar". A path made only of separators and spaces becomes empty, which the
// callers treat as no key.
QString normalizedPath(const QString &key)
{
    QStringList parts = QString(key).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    return parts.join(u'\\');
}

// A linear scan that compares names case-insensitively and returns the stored spelling of the
// match, so a later insert overwrites that member instead of adding a second spelling.
std::optional<QString> spellingIn(const QJsonObject &object, const QString &name)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    return std::nullopt;
}

// The whole store: every key by its full path, each with its values.
class Store
{
public:
    static Store load(const QString &file);
    void save(const QString &file) const;

    std::optional<QString> key(const QString &path) const { return spellingIn(m_keys, path); }
    QJsonObject values(const QString &path) const;
    void createKey(const QString &path);
    void setValue(const QString &path, const QString &name, const QJsonObject &typed);

private:
    // Each member name is a key's full path, including every parent that createKey added, mapped
    // to an object of that key's values.
    QJsonObject m_keys;
};

// A missing file gives an empty store, so the first write creates the file. An unreadable file
// raises, and so does content that is not a JSON object; invalid JSON also yields a non-object
// document.
Store Store::load(const QString &file)
{
    Store store;
    QFile in(file);
    if (!in.exists())
        return store;
    if (!in.open(QIODevice::ReadOnly))
        throw ERegistryException(
            QStringLiteral("Die Registrierungsdatei \"%1\" kann nicht gelesen werden: %2")
                .arg(file, in.errorString()));
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll());
    if (!document.isObject())
        throw ERegistryException(
            QStringLiteral("Die Registrierungsdatei \"%1\" ist beschädigt.").arg(file));
    store.m_keys = document.object();
    return store;
}

void Store::save(const QString &file) const
{
    const QFileInfo info(file);
    // The folder is restricted to its owner only when this call creates it; an existing folder
    // keeps its permissions.
    const bool folderExisted = info.dir().exists();
    if (!folderExisted && QDir().mkpath(info.absolutePath()))
        QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
    // QSaveFile writes to a temporary file and replaces the store only on commit, so a failed save
    // leaves the old store whole.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        out.write(QJsonDocument(m_keys).toJson()) < 0 || !out.commit())
        throw ERegistryException(
            QStringLiteral("Die Registrierungsdatei \"%1\" kann nicht geschrieben werden: %2")
                .arg(file, out.errorString()));
}

QJsonObject Store::values(const QString &path) const
{
    const std::optional<QString> spelling = key(path);
    return spelling ? m_keys.value(*spelling).toObject() : QJsonObject();
}

// Adds every prefix of the path as its own member: "A\B\C" adds "A", "A\B" and "A\B\C" where they
// are missing. Prefixes that already exist in any spelling keep their values.
void Store::createKey(const QString &path)
{
    const QStringList parts = path.split(u'\\');
    for (qsizetype depth = 1; depth <= parts.size(); ++depth) {
        const QString prefix = parts.mid(0, depth).join(u'\\');
        if (!key(prefix))
            m_keys.insert(prefix, QJsonObject());
    }
}

void Store::setValue(const QString &path, const QString &name, const QJsonObject &typed)
{
    // Precondition: the key exists, which storeValue ensures before calling.
    const QString spelling = *key(path);
    QJsonObject values = m_keys.value(spelling).toObject();
    // A name matching an existing value case-insensitively replaces it under the old spelling. The
    // values object is a copy, so it has to be inserted back afterwards.
    values.insert(spellingIn(values, name).value_or(name), typed);
    m_keys.insert(spelling, values);
}

} // namespace

Registry::Registry() : Registry(defaultStoreFile()) {}

Registry::Registry(QString storeFile) : m_storeFile(std::move(storeFile)) {}

QString Registry::defaultStoreFile()
{
    // On Linux GenericConfigLocation is the XDG config home, so the store lives in a fixed
    // subfolder of it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zambrino/Registry.json");
}

bool Registry::keyExists(const QString &key) const
{
    const QString path = normalizedPath(key);
    // An empty path never exists. Otherwise the file is loaded anew on every call.
    return !path.isEmpty() && Store::load(m_storeFile).key(path).has_value();
}

bool Registry::openKey(const QString &key, bool canCreate)
{
    const QString path = normalizedPath(key);
    if (path.isEmpty())
        return false;
    Store store = Store::load(m_storeFile);
    // Opening an existing key only reads the file; a save happens only when a missing key is
    // created.
    if (!store.key(path)) {
        if (!canCreate)
            return false;
        store.createKey(path);
        store.save(m_storeFile);
    }
    // The normalized path as given is kept, not the stored spelling; later lookups match it
    // case-insensitively.
    m_currentKey = path;
    return true;
}

void Registry::closeKey()
{
    // An empty m_currentKey means that no key is open, which is what requireOpen checks.
    m_currentKey.clear();
}

namespace {

void requireOpen(const QString &currentKey)
{
    if (currentKey.isEmpty())
        throw ERegistryException(QStringLiteral("Es ist kein Registrierungsschlüssel geöffnet."));
}

// The typed data of a value; empty when the value is missing, and an error when it has another
// type.
std::optional<QJsonValue> dataOf(const QString &storeFile, const QString &key, const QString &name,
                                 const QString &type)
{
    // A value that is present with another type raises instead of returning empty, so readString
    // on an integer value fails rather than reading "".
    requireOpen(key);
    const QJsonObject values = Store::load(storeFile).values(key);
    const std::optional<QString> spelling = spellingIn(values, name);
    if (!spelling)
        return std::nullopt;
    const QJsonObject typed = values.value(*spelling).toObject();
    if (typed.value(typeKey).toString() != type)
        throw ERegistryException(QStringLiteral("Ungültiger Datentyp für '%1'.").arg(name));
    return typed.value(dataKey);
}

void storeValue(const QString &storeFile, const QString &key, const QString &name,
                const QString &type, const QJsonValue &data)
{
    requireOpen(key);
    Store store = Store::load(storeFile);
    // Creates the open key again if it has been removed from the file since openKey.
    if (!store.key(key))
        store.createKey(key);
    store.setValue(key, name, QJsonObject{{typeKey, type}, {dataKey, data}});
    store.save(storeFile);
}

} // namespace

QStringList Registry::valueNames() const
{
    requireOpen(m_currentKey);
    // Names in their stored spelling, in the sorted order QJsonObject keeps its keys.
    return Store::load(m_storeFile).values(m_currentKey).keys();
}

bool Registry::valueExists(const QString &name) const
{
    // Compares case-insensitively, so "Port" finds a value stored as "port".
    return valueNames().contains(name, Qt::CaseInsensitive);
}

QString Registry::readString(const QString &name) const
{
    // A missing value gives an undefined QJsonValue, whose toString is empty.
    return dataOf(m_storeFile, m_currentKey, name, stringType).value_or(QJsonValue()).toString();
}

int Registry::readInteger(const QString &name) const
{
    const std::optional<QJsonValue> data = dataOf(m_storeFile, m_currentKey, name, integerType);
    if (!data)
        throw ERegistryException(QStringLiteral("Der Wert '%1' ist nicht vorhanden.").arg(name));
    return data->toInt();
}

bool Registry::readBool(const QString &name) const
{
    // Any nonzero integer reads as true. A missing value raises through readInteger.
    return readInteger(name) != 0;
}

void Registry::writeString(const QString &name, const QString &value)
{
    storeValue(m_storeFile, m_currentKey, name, stringType, value);
}

void Registry::writeInteger(const QString &name, int value)
{
    storeValue(m_storeFile, m_currentKey, name, integerType, value);
}

void Registry::writeBool(const QString &name, bool value)
{
    // Stored as the integer 1 or 0, so both readInteger and readBool can read it.
    writeInteger(name, value ? 1 : 0);
}

} // namespace registry
