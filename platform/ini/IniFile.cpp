/*
 * Reads and writes INI profile files, matching section and key names after trimming and without
 * regard to case. Every IniFile call loads the whole file into a Profile, a list of text lines.
 * Reads use the first matching header and the first matching key in that section's body. Writes
 * patch or insert one line and save the whole file again, and they are checked first so that no
 * name or value can add lines or headers. Comments, blank lines and the file's line ending survive
 * a write.
 */
#include "platform/ini/IniFile.h"

#include "platform/core/CodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

#include <optional>

namespace ini {

namespace {

// The key as written, trimmed, and its value with surrounding blanks and one pair of enclosing
// quotes removed.
struct Entry
{
    QString key;
    QString value;
};

// The lines of a profile file and where its sections and keys are.
class Profile
{
public:
    static Profile load(const QString &fileName);
    void save(const QString &fileName) const;

    std::optional<int> sectionHeader(const QString &section) const;
    std::optional<int> keyLine(const QString &section, const QString &key) const;
    QList<Entry> entries(const QString &section) const;
    std::optional<Entry> entry(const QString &section, const QString &key) const;

    void write(const QString &section, const QString &key, const QString &value);

private:
    // The lines of a section's body: from after its header up to the next header.
    struct Body
    {
        // The first body line and one past the last; the two are equal when the header is followed
        // at once by another header or ends the file.
        int first;
        int end;
    };
    std::optional<Body> body(const QString &section) const;

    QStringList m_lines;
    QString m_lineEnd = QStringLiteral("\n");
    // Records whether load found the file, so save keeps its permissions instead of setting owner
    // read and write only.
    bool m_existed = false;
};

QString withoutEnclosingQuotes(const QString &value)
{
    // Strips one matching pair of double or single quotes round the whole value, e.g. "x y"
    // becomes x y; a lone or mismatched quote stays.
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == u'"' || value.front() == u'\''))
        return value.mid(1, value.size() - 2);
    return value;
}

std::optional<QString> headerName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    // Without a closing bracket the rest of the line is the name; text after the bracket is
    // ignored, e.g. "[ Main ] ;note" gives Main.
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

std::optional<Entry> entryOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf(u'=');
    // equals <= 0 rejects lines without '=' and lines that start with one.
    if (equals <= 0 || trimmed.startsWith(u';') || trimmed.startsWith(u'['))
        return std::nullopt;
    const QString key = trimmed.left(equals).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return Entry{key, withoutEnclosingQuotes(trimmed.mid(equals + 1).trimmed())};
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString readFailure(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Die INI-Datei \"%1\" kann nicht gelesen werden: %2")
        .arg(fileName, reason);
}

QString writeFailure(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Die INI-Datei \"%1\" kann nicht geschrieben werden: %2")
        .arg(fileName, reason);
}

Profile Profile::load(const QString &fileName)
{
    Profile profile;
    QFile file(fileName);
    // A missing file reads as empty with m_existed false; only a file that exists but cannot be
    // opened throws.
    if (!file.exists())
        return profile;
    if (!file.open(QIODevice::ReadOnly))
        throw EIniFileException(readFailure(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    profile.m_existed = true;
    // One CRLF anywhere makes save end every line with CRLF.
    if (bytes.contains("\r\n"))
        profile.m_lineEnd = QStringLiteral("\r\n");
    // Only a CR before a LF ends a line: a lone CR belongs to the text, as in a file written in
    // another encoding, which a write must give back unchanged.
    profile.m_lines = codepage::fromWindows1252(bytes).split(u'\n');
    for (QString &line : profile.m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // "a\nb\n" splits into a, b and an empty string; dropping the empty one means save writes back
    // exactly "a\nb\n".
    if (!profile.m_lines.isEmpty() && profile.m_lines.back().isEmpty())
        profile.m_lines.removeLast();
    return profile;
}

void Profile::save(const QString &fileName) const
{
    QString text;
    for (const QString &line : m_lines)
        text += line + m_lineEnd;
    // A new file is created readable and writable by its owner only.
    const QFileDevice::Permissions permissions =
        m_existed ? QFile::permissions(fileName) : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(fileName);
    // QSaveFile replaces the target only on commit, so a failure at any step leaves the old file
    // as it was.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(permissions) ||
        file.write(codepage::toWindows1252(text)) < 0 || !file.commit())
        throw EIniFileException(writeFailure(fileName, file.errorString()));
}

std::optional<int> Profile::sectionHeader(const QString &section) const
{
    const QString wanted = section.trimmed();
    for (int i = 0; i < m_lines.size(); ++i) {
        const std::optional<QString> name = headerName(m_lines[i]);
        if (name && sameName(*name, wanted))
            return i;
    }
    return std::nullopt;
}

std::optional<Profile::Body> Profile::body(const QString &section) const
{
    const std::optional<int> header = sectionHeader(section);
    if (!header)
        return std::nullopt;
    int end = *header + 1;
    // The body runs up to the next header of any name, or to the end of the file.
    while (end < m_lines.size() && !headerName(m_lines[end]))
        ++end;
    return Body{*header + 1, end};
}

std::optional<int> Profile::keyLine(const QString &section, const QString &key) const
{
    const std::optional<Body> lines = body(section);
    if (!lines)
        return std::nullopt;
    const QString wanted = key.trimmed();
    for (int i = lines->first; i < lines->end; ++i) {
        const std::optional<Entry> entry = entryOf(m_lines[i]);
        if (entry && sameName(entry->key, wanted))
            return i;
    }
    return std::nullopt;
}

// The first of several lines with the same key is the one that counts.
QList<Entry> Profile::entries(const QString &section) const
{
    QList<Entry> found;
    const std::optional<Body> lines = body(section);
    if (!lines)
        return found;
    QSet<QString> seen;
    for (int i = lines->first; i < lines->end; ++i) {
        std::optional<Entry> entry = entryOf(m_lines[i]);
        if (!entry)
            continue;
        const QString name = entry->key.toCaseFolded();
        if (seen.contains(name))
            continue;
        seen.insert(name);
        found.append(std::move(*entry));
    }
    return found;
}

std::optional<Entry> Profile::entry(const QString &section, const QString &key) const
{
    const std::optional<int> line = keyLine(section, key);
    return line ? entryOf(m_lines[*line]) : std::nullopt;
}

void Profile::write(const QString &section, const QString &key, const QString &value)
{
    if (const std::optional<int> line = keyLine(section, key)) {
        // Keeps the key as spelled in the file and rewrites the rest of the line, so old quotes
        // and indentation are gone.
        m_lines[*line] = entryOf(m_lines[*line])->key + u'=' + value;
        return;
    }
    const QString entry = key.trimmed() + u'=' + value;
    if (const std::optional<Body> lines = body(section)) {
        // Inserts after the section's last non-blank line, so blank lines before the next section
        // stay below the new entry; in an empty body the entry goes right under the header.
        int after = lines->first - 1;
        for (int i = lines->first; i < lines->end; ++i) {
            if (!m_lines[i].trimmed().isEmpty())
                after = i;
        }
        m_lines.insert(after + 1, entry);
        return;
    }
    // A new section goes at the end, after one blank line unless the file is empty or already ends
    // with a blank line.
    if (!m_lines.isEmpty() && !m_lines.back().trimmed().isEmpty())
        m_lines.append(QString());
    m_lines.append(u'[' + section.trimmed() + u']');
    m_lines.append(entry);
}

// Names and values that would change the file's structure, or text the file's code page cannot
// hold, are refused instead of being written damaged.
void checkWritable(const QString &fileName, const QString &section, const QString &key,
                   const QString &value)
{
    const auto hasLineBreak = [](const QString &text) {
        return text.contains(u'\n') || text.contains(u'\r');
    };
    const QString trimmedKey = key.trimmed();
    const bool badSection =
        section.trimmed().isEmpty() || section.contains(u']') || hasLineBreak(section);
    // A key containing '=' would split differently when read back, and one starting with ';' or
    // '[' would read back as a comment or a header.
    const bool badKey = trimmedKey.isEmpty() || trimmedKey.contains(u'=') ||
                        trimmedKey.startsWith(u';') || trimmedKey.startsWith(u'[') ||
                        hasLineBreak(trimmedKey);
    if (badSection || badKey || hasLineBreak(value))
        throw EIniFileException(writeFailure(
            fileName,
            QStringLiteral("Ungültiger Abschnitt oder Schlüssel \"[%1] %2\".").arg(section, key)));
    // Section, key and value are checked together because save converts the whole text to the
    // file's code page.
    if (!codepage::fitsWindows1252(section + key + value))
        throw EIniFileException(writeFailure(
            fileName, QStringLiteral("Der Wert von \"[%1] %2\" enthält Zeichen, die die Datei "
                                     "nicht speichern kann.")
                          .arg(section, key)));
}

// Leading and trailing blanks and a sign are allowed; hexadecimal after "$" or "0x" may use all
// 32 bits, as the profile readers of the platform take it.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    if (text.startsWith(u'$') || text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = text.mid(text.startsWith(u'$') ? 1 : 2);
        // For "$FFFFFFFF" the digits parse as 4294967295, and the cast to int gives -1.
        const uint value = digits.toUInt(&ok, 16);
        return ok && !digits.startsWith(u'+') && !digits.startsWith(u'-')
                   ? std::optional<int>(static_cast<int>(value))
                   : std::nullopt;
    }
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    // Each read loads the file again, so changes by other writers are seen; a missing file,
    // section or key gives the default.
    const std::optional<Entry> entry = Profile::load(m_fileName).entry(section, key);
    return entry ? entry->value : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    // An absent key reads as an empty string, which does not parse and so yields the default, as
    // any non-number such as "yes" does.
    return wholeNumber(readString(section, key, QString())).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any nonzero number is true; text that is no number gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Validation comes before the file is loaded, so a refused write leaves the file unchanged.
    checkWritable(m_fileName, section, key, value);
    Profile profile = Profile::load(m_fileName);
    profile.write(section, key, value);
    profile.save(m_fileName);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString &section) const
{
    // True even for a section with a header and no entries.
    return Profile::load(m_fileName).sectionHeader(section).has_value();
}

QStringList IniFile::readSection(const QString &section) const
{
    QStringList keys;
    for (const Entry &entry : Profile::load(m_fileName).entries(section))
        keys.append(entry.key);
    return keys;
}

QStringList IniFile::readSectionValues(const QString &section) const
{
    QStringList lines;
    // Each line is rebuilt from the parsed entry, so enclosing quotes and blanks round '=' are
    // gone.
    for (const Entry &entry : Profile::load(m_fileName).entries(section))
        lines.append(entry.key + u'=' + entry.value);
    return lines;
}

} // namespace ini
