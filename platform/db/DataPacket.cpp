/*
 * Saves and loads a DataPacket (field definitions, optional parameters and stored rows with
 * status, deleted flag, current and original values) in a binary form and an XML form. Both forms
 * write each value as a kind name or tag plus its portable text, and both walk one shared table of
 * field attributes, so they carry the same content. read tells the forms apart by peeking for the
 * binary marker. checkContent then runs the same checks on either result, fitting every row value
 * to its field's type. Anything unreadable or ill-fitting ends in a DatabaseError through
 * raiseDamaged.
 */
#include "platform/db/DataPacket.h"

#include "platform/db/DatabaseError.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>

namespace db {

namespace {

// Marker written raw before the binary form; read tells the two forms apart by it alone.
const QByteArray binaryMagic("ZMBDATA\x01", 8);
// Both forms write this number, and both readers refuse any other.
constexpr int formatVersion = 1;

// Every refusal of read content goes through here. [[noreturn]] lets the helpers below end on it
// without a return statement.
[[noreturn]] void raiseDamaged(const QString &detail)
{
    throw DatabaseError(QStringLiteral("Die gespeicherten Daten sind beschädigt: %1").arg(detail));
}

// The kinds of values, in the order both forms number them.
enum class Kind : quint8
{
    Null,
    Integer,
    Float,
    Decimal,
    Date,
    Time,
    DateTime,
    String,
    Bytes
};

// Indexed by Kind. kindNamed turns a name back into Kind(i), and readValue refuses a tag at or
// past this size, so the list must keep Kind's order and count.
const std::array<const char *, 9> kindNames = {"Null", "Integer",  "Float",  "Decimal", "Date",
                                               "Time", "DateTime", "String", "Bytes"};

// Any variant alternative not matched above is taken as Bytes, which portableText reads as a
// QByteArray.
Kind kindOf(const Value &value)
{
    return std::visit(
        [](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return Kind::Null;
            else if constexpr (std::is_same_v<T, qint64>)
                return Kind::Integer;
            else if constexpr (std::is_same_v<T, double>)
                return Kind::Float;
            else if constexpr (std::is_same_v<T, db::Decimal>)
                return Kind::Decimal;
            else if constexpr (std::is_same_v<T, QDate>)
                return Kind::Date;
            else if constexpr (std::is_same_v<T, QTime>)
                return Kind::Time;
            else if constexpr (std::is_same_v<T, QDateTime>)
                return Kind::DateTime;
            else if constexpr (std::is_same_v<T, QString>)
                return Kind::String;
            else
                return Kind::Bytes;
        },
        value.data());
}

// Indexed by the FieldType value. typeNamed returns FieldType(i) and the writers index it with
// size_t(field.type()), so its order must match FieldType's.
const std::array<const char *, 13> typeNames = {"Unknown", "String",   "Memo",  "Int8",    "Int16",
                                                "Int32",   "Int64",    "Float", "Decimal", "Date",
                                                "Time",    "DateTime", "Blob"};

// An invalid QDate, QTime or QDateTime yields nothing rather than a null Value, so portableValue
// can report it as damage.
template <typename T> std::optional<Value> validValue(const T &value)
{
    return value.isValid() ? std::optional<Value>(value) : std::nullopt;
}

// Values in a portable text form: numbers in the SQL form, dates and times in ISO form.
QString portableText(const Value &value)
{
    switch (kindOf(value)) {
    case Kind::Null:
        // Null becomes empty text; the kind written beside it keeps it apart from an empty String.
        return {};
    case Kind::Integer:
        return QString::number(std::get<qint64>(value.data()));
    case Kind::Float:
        // With 17 significant digits a double reads back to the same value; for example 0.1 is
        // written as 0.10000000000000001.
        return QString::number(std::get<double>(value.data()), 'g', 17);
    case Kind::Decimal:
        return std::get<db::Decimal>(value.data()).toString();
    case Kind::Date:
        return std::get<QDate>(value.data()).toString(Qt::ISODate);
    case Kind::Time:
        return std::get<QTime>(value.data()).toString(Qt::ISODateWithMs);
    case Kind::DateTime:
        return std::get<QDateTime>(value.data()).toString(Qt::ISODateWithMs);
    case Kind::String:
        return std::get<QString>(value.data());
    case Kind::Bytes:
        // Bytes travel as Base64 text, so arbitrary bytes survive inside a QString in either form.
        return QString::fromLatin1(std::get<QByteArray>(value.data()).toBase64());
    }
    return {};
}

// Base64 text as written by the forms; anything else is damage.
std::optional<QByteArray> fromBase64(const QString &text)
{
    // AbortOnBase64DecodingErrors makes any character outside the Base64 alphabet fail the decode
    // instead of being skipped.
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? std::optional<QByteArray>(std::move(*decoded)) : std::nullopt;
}

// The value a text of the kind stands for; nothing when it is no value of that kind (an invalid
// date or time would otherwise become null).
std::optional<Value> portableValue(Kind kind, const QString &text)
{
    bool ok = true;
    switch (kind) {
    case Kind::Null:
        return Value();
    case Kind::Integer: {
        // toLongLong reports text outside qint64's range through ok. For example,
        // 9223372036854775808 yields nothing instead of a wrapped number.
        const qint64 integer = text.toLongLong(&ok);
        return ok ? std::optional<Value>(integer) : std::nullopt;
    }
    case Kind::Float: {
        const double number = text.toDouble(&ok);
        return ok ? std::optional<Value>(number) : std::nullopt;
    }
    case Kind::Decimal:
        return db::Decimal::fromString(text);
    case Kind::Date:
        return validValue(QDate::fromString(text, Qt::ISODate));
    case Kind::Time:
        return validValue(QTime::fromString(text, Qt::ISODateWithMs));
    case Kind::DateTime:
        return validValue(QDateTime::fromString(text, Qt::ISODateWithMs));
    case Kind::String:
        // Any text is a valid String, including empty text.
        return Value(text);
    case Kind::Bytes:
        return fromBase64(text);
    }
    return std::nullopt;
}

Value valueFromPortable(Kind kind, const QString &text)
{
    const std::optional<Value> value = portableValue(kind, text);
    // A text that does not parse as its kind is damage; the message names the text and the kind.
    if (!value)
        raiseDamaged(QStringLiteral("'%1' ist kein Wert der Art %2")
                         .arg(text, QString::fromLatin1(kindNames[size_t(kind)])));
    return *value;
}

Kind kindNamed(const QString &name)
{
    // Linear search over the kind names. An unknown name ends in raiseDamaged, so no out-of-range
    // Kind is ever made.
    for (size_t i = 0; i < kindNames.size(); ++i) {
        if (name == QLatin1String(kindNames[i]))
            return Kind(i);
    }
    raiseDamaged(QStringLiteral("unbekannte Wertart '%1'").arg(name));
}

FieldType typeNamed(const QString &name)
{
    // Same search for field types. Names must match exactly, including case.
    for (size_t i = 0; i < typeNames.size(); ++i) {
        if (name == QLatin1String(typeNames[i]))
            return FieldType(i);
    }
    raiseDamaged(QStringLiteral("unbekannter Feldtyp '%1'").arg(name));
}

// The attributes of a field definition, as name and text, in one list both forms share.
struct Attribute
{
    // get writes one attribute of a field as text, and set reads it back. The binary form writes
    // these texts in list order without names, so the order of fieldAttributes is part of that
    // form.
    const char *name;
    std::function<QString(const Field &)> get;
    std::function<void(Field &, const QString &)> set;
};

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool flagFrom(const QString &text)
{
    // Only exactly "0" or "1" is accepted. readBinary also passes its deleted byte through here,
    // so a byte of 2 is damage.
    if (text != u"0" && text != u"1")
        raiseDamaged(QStringLiteral("'%1' ist kein Schalterwert").arg(text));
    return text == u"1";
}

// A whole number as the forms write it; anything else is damage.
int numberFrom(const QString &text)
{
    bool ok = false;
    // Empty text, as a missing XML attribute reads, fails here too.
    const int number = text.toInt(&ok);
    if (!ok)
        raiseDamaged(QStringLiteral("'%1' ist keine ganze Zahl").arg(text));
    return number;
}

FieldAlignment alignmentFrom(const QString &text)
{
    const int alignment = numberFrom(text);
    // Only numbers from Left to Center are accepted, which assumes FieldAlignment's values lie
    // contiguously between the two.
    if (alignment < int(FieldAlignment::Left) || alignment > int(FieldAlignment::Center))
        raiseDamaged(QStringLiteral("unbekannte Ausrichtung %1").arg(alignment));
    return FieldAlignment(alignment);
}

const std::vector<Attribute> &fieldAttributes()
{
    // The origin setters pass the field's current other part and key flag back into setOrigin, so
    // setting one part keeps what was read before it.
    static const std::vector<Attribute> attributes = {
        {"originTable", [](const Field &f) { return f.originTable(); },
         [](Field &f, const QString &v) { f.setOrigin(v, f.originName(), f.isKey()); }},
        {"originName", [](const Field &f) { return f.originName(); },
         [](Field &f, const QString &v) { f.setOrigin(f.originTable(), v, f.isKey()); }},
        {"key", [](const Field &f) { return flag(f.isKey()); },
         [](Field &f, const QString &v) { f.setKey(flagFrom(v)); }},
        {"inUpdate", [](const Field &f) { return flag(f.inUpdate()); },
         [](Field &f, const QString &v) { f.setInUpdate(flagFrom(v)); }},
        {"readOnly", [](const Field &f) { return flag(f.isReadOnly()); },
         [](Field &f, const QString &v) { f.setReadOnly(flagFrom(v)); }},
        {"required", [](const Field &f) { return flag(f.isRequired()); },
         [](Field &f, const QString &v) { f.setRequired(flagFrom(v)); }},
        {"displayLabel", [](const Field &f) { return f.displayLabel(); },
         [](Field &f, const QString &v) { f.setDisplayLabel(v); }},
        {"displayFormat", [](const Field &f) { return f.displayFormat(); },
         [](Field &f, const QString &v) { f.setDisplayFormat(v); }},
        {"currency", [](const Field &f) { return flag(f.isCurrency()); },
         [](Field &f, const QString &v) { f.setCurrency(flagFrom(v)); }},
        {"alignment", [](const Field &f) { return QString::number(int(f.alignment())); },
         [](Field &f, const QString &v) { f.setAlignment(alignmentFrom(v)); }},
        {"editMask", [](const Field &f) { return f.editMask(); },
         [](Field &f, const QString &v) { f.setEditMask(v); }},
    };
    return attributes;
}

// The kind of the values a field of the type holds; Null for a field that holds any kind.
Kind kindHeldBy(FieldType type)
{
    // All four integer widths map to Integer; fitted leaves the width's range to field.converted.
    switch (type) {
    case FieldType::Unknown:
        return Kind::Null;
    case FieldType::String:
    case FieldType::Memo:
        return Kind::String;
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        return Kind::Integer;
    case FieldType::Float:
        return Kind::Float;
    case FieldType::Decimal:
        return Kind::Decimal;
    case FieldType::Date:
        return Kind::Date;
    case FieldType::Time:
        return Kind::Time;
    case FieldType::DateTime:
        return Kind::DateTime;
    case FieldType::Blob:
        return Kind::Bytes;
    }
    return Kind::Null;
}

// Both forms write every value as its field holds it: a value of another kind or out of the
// field's range comes from a damaged file, not from a dataset.
Value fitted(const Field &field, const Value &value)
{
    const Kind held = kindHeldBy(field.type());
    // Null values, and any value in a field of Unknown type, pass unchanged.
    if (value.isNull() || held == Kind::Null)
        return value;
    try {
        // The value must already be of the kind the field holds before converted is tried. For
        // example, an Integer in a String field is refused without calling converted.
        if (kindOf(value) == held)
            return field.converted(value);
    } catch (const DatabaseError &) {
        // out of the field's range: refused below
    }
    raiseDamaged(QStringLiteral("der Wert '%1' passt nicht zum Feld '%2' (%3)")
                     .arg(portableText(value), field.name(),
                          QString::fromLatin1(typeNames[size_t(field.type())])));
}

// A size counts characters or digits after the point; a Decimal keeps at most its maximum.
void checkSize(const Field &field)
{
    // Negative size or precision is refused for any type. For Decimal, a size above
    // Decimal::maxDigits is also refused.
    const bool decimal = field.type() == FieldType::Decimal;
    if (field.size() < 0 || field.precision() < 0 || (decimal && field.size() > Decimal::maxDigits))
        raiseDamaged(QStringLiteral("das Feld '%1' hat die ungültige Größe %2 (Stellen %3)")
                         .arg(field.name())
                         .arg(field.size())
                         .arg(field.precision()));
}

// A row carries a value for every field, and a changed row also its values as read: without them
// its change could be neither written back nor cancelled.
void checkRow(StoredRow &row, const std::vector<Field> &fields)
{
    const size_t columns = fields.size();
    // A Modified row needs original values for every field; other rows may carry none or a full
    // set. With 3 fields, an Unmodified row with 0 or 3 originals passes, a Modified row with 0
    // fails, and any row with 2 fails.
    const size_t original = row.status == RowStatus::Modified ? columns : 0;
    if (row.values.size() != columns ||
        (row.original.size() != original && row.original.size() != columns))
        raiseDamaged(QStringLiteral("eine Zeile hat nicht %1 Werte").arg(columns));
    // Both lists are replaced by their fitted values. After the size check, each index has a field
    // at the same position.
    for (RowValues *values : {&row.values, &row.original}) {
        for (size_t i = 0; i < values->size(); ++i)
            (*values)[i] = fitted(fields[i], (*values)[i]);
    }
}

// What both forms read is checked alike, so that they take and refuse the same content.
void checkContent(DataPacket &packet)
{
    // Field definitions were already checked while they were read, through setDefault; only the
    // rows are left here.
    for (StoredRow &row : packet.rows)
        checkRow(row, packet.fields);
}

// A field definition with its attributes; its default value is given once its size is known good.
void setDefault(Field &field, const Value &value)
{
    // checkSize runs first, so fitted and converted never see a field with a negative or oversized
    // size.
    checkSize(field);
    field.setDefaultValue(fitted(field, value));
}

// ---- binary form ----

void writeValue(QDataStream &out, const Value &value)
{
    // A value goes as its kind byte and its portable text, the same pair that the XML form writes
    // as an attribute and as character data.
    out << quint8(kindOf(value)) << portableText(value);
}

Value readValue(QDataStream &in)
{
    quint8 kind = 0;
    QString text;
    in >> kind >> text;
    // A failed stream or a tag at or past the number of kinds is damage. Without the bound,
    // Kind(kind) would index past kindNames.
    if (in.status() != QDataStream::Ok || kind >= kindNames.size())
        raiseDamaged(QStringLiteral("ein Wert fehlt"));
    return valueFromPortable(Kind(kind), text);
}

void writeValues(QDataStream &out, const RowValues &values)
{
    out << quint32(values.size());
    for (const Value &value : values)
        writeValue(out, value);
}

RowValues readValues(QDataStream &in)
{
    // The count comes from the stream unchecked. A count that runs past the data stops at the
    // first readValue that finds the stream failed.
    quint32 count = 0;
    in >> count;
    RowValues values;
    for (quint32 i = 0; i < count; ++i)
        values.push_back(readValue(in));
    return values;
}

void writeBinary(QIODevice &device, const DataPacket &packet)
{
    // The marker goes straight to the device before the QDataStream is set up, so it carries no
    // stream framing. read removes it the same way before calling readBinary.
    device.write(binaryMagic);
    QDataStream out(&device);
    // The stream version fixes how QString and the integers are encoded, and readBinary sets the
    // same one. Changing either side alone makes the other unreadable.
    out.setVersion(QDataStream::Qt_6_4);
    // Layout: format version and field count come first. Each field then gives its name, type
    // name, size, precision, attribute texts in fieldAttributes order and default value. Counted
    // parameters follow, then counted rows, each with a status byte, a deleted byte, its values
    // and its original values.
    out << qint32(formatVersion) << quint32(packet.fields.size());
    for (const Field &field : packet.fields) {
        out << field.name() << QString::fromLatin1(typeNames[size_t(field.type())])
            << qint32(field.size()) << qint32(field.precision());
        for (const Attribute &attribute : fieldAttributes())
            out << attribute.get(field);
        writeValue(out, field.defaultValue());
    }
    out << quint32(packet.optionalParams.size());
    for (const OptionalParam &param : packet.optionalParams) {
        out << param.name;
        writeValue(out, param.value);
    }
    out << quint32(packet.rows.size());
    for (const StoredRow &row : packet.rows) {
        out << quint8(row.status) << quint8(row.deleted);
        writeValues(out, row.values);
        writeValues(out, row.original);
    }
    // QDataStream errors are sticky, so this one check after all writes catches a failure
    // anywhere.
    if (out.status() != QDataStream::Ok)
        throw DatabaseError(QStringLiteral("Die Daten können nicht geschrieben werden: %1")
                                .arg(device.errorString()));
}

DataPacket readBinary(QIODevice &device)
{
    QDataStream in(&device);
    in.setVersion(QDataStream::Qt_6_4);
    qint32 version = 0;
    quint32 fieldCount = 0;
    in >> version >> fieldCount;
    // A short stream leaves the version at 0, which is refused here as well.
    if (version != formatVersion)
        raiseDamaged(QStringLiteral("unbekannte Version %1").arg(version));
    DataPacket packet;
    // The loops also stop once the stream fails; the status check at the end then reports the
    // early end.
    for (quint32 i = 0; i < fieldCount && in.status() == QDataStream::Ok; ++i) {
        QString name, type;
        qint32 size = 0, precision = 0;
        in >> name >> type >> size >> precision;
        // typeNamed refuses an unknown type name before the field is built. The attribute texts
        // are then read back in the same list order the writer used.
        Field field(name, typeNamed(type), size, precision);
        for (const Attribute &attribute : fieldAttributes()) {
            QString text;
            in >> text;
            attribute.set(field, text);
        }
        // The default value is read after the attributes and fitted against the finished field.
        setDefault(field, readValue(in));
        packet.fields.push_back(std::move(field));
    }
    quint32 paramCount = 0;
    in >> paramCount;
    for (quint32 i = 0; i < paramCount && in.status() == QDataStream::Ok; ++i) {
        OptionalParam param;
        in >> param.name;
        param.value = readValue(in);
        packet.optionalParams.push_back(std::move(param));
    }
    quint32 rowCount = 0;
    in >> rowCount;
    for (quint32 i = 0; i < rowCount && in.status() == QDataStream::Ok; ++i) {
        StoredRow row;
        quint8 status = 0;
        quint8 deleted = 0;
        in >> status >> deleted;
        // Status bytes above Inserted are refused, so RowStatus(status) stays in range. The XML
        // form maps the same three statuses by position in rowStatusNames.
        if (status > quint8(RowStatus::Inserted))
            raiseDamaged(QStringLiteral("unbekannter Zeilenstatus %1").arg(status));
        row.status = RowStatus(status);
        // The deleted byte goes through flagFrom, so any byte other than 0 or 1 is damage.
        row.deleted = flagFrom(QString::number(deleted));
        row.values = readValues(in);
        // The value counts are not matched against the fields here; checkContent in read does that
        // for either form.
        row.original = readValues(in);
        packet.rows.push_back(std::move(row));
    }
    if (in.status() != QDataStream::Ok)
        raiseDamaged(QStringLiteral("die Daten enden vorzeitig"));
    return packet;
}

// ---- XML form ----

const QString rowStatusNames[] = {QStringLiteral("Unmodified"), QStringLiteral("Modified"),
                                  QStringLiteral("Inserted")};

// Text that XML cannot carry unchanged (control characters, carriage returns) travels as Base64.
bool needsBase64(const QString &text)
{
    // Control characters other than tab and newline, every UTF-16 surrogate and U+FFFE and U+FFFF
    // all force Base64. So text with a carriage return or a character beyond the Basic
    // Multilingual Plane is encoded, while text with only tabs and newlines is not.
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c.isSurrogate() ||
               c.unicode() >= 0xFFFE;
    });
}

QString base64Text(const QString &text)
{
    // The Base64 is taken over the UTF-8 bytes, which is why fromBase64Text decodes with fromUtf8.
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString fromBase64Text(const QString &base64)
{
    const std::optional<QByteArray> bytes = fromBase64(base64);
    if (!bytes)
        raiseDamaged(QStringLiteral("'%1' ist kein Base64-Text").arg(base64));
    return QString::fromUtf8(*bytes);
}

QString base64Name(const QString &name)
{
    return name + QStringLiteral("-base64");
}

// Names and other texts of attributes that XML cannot carry unchanged travel as Base64 in an
// attribute of their own, "<name>-base64".
void writeTextAttribute(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    if (needsBase64(text))
        xml.writeAttribute(base64Name(name), base64Text(text));
    else
        xml.writeAttribute(name, text);
}

QString textAttribute(const QXmlStreamAttributes &attributes, const QString &name)
{
    // The Base64 attribute wins when present. When neither attribute is present, the result is
    // empty text.
    if (attributes.hasAttribute(base64Name(name)))
        return fromBase64Text(attributes.value(base64Name(name)).toString());
    return attributes.value(name).toString();
}

void writeXmlValue(QXmlStreamWriter &xml, const Value &value)
{
    const Kind kind = kindOf(value);
    xml.writeStartElement(QStringLiteral("VALUE"));
    xml.writeAttribute(QStringLiteral("kind"), QString::fromLatin1(kindNames[size_t(kind)]));
    const QString text = portableText(value);
    // Only String values are tested. Bytes are already Base64 from portableText, and the other
    // kinds are numbers or ISO text.
    if (kind == Kind::String && needsBase64(text)) {
        xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
        xml.writeCharacters(base64Text(text));
    } else {
        xml.writeCharacters(text);
    }
    xml.writeEndElement();
}

void writeXml(QIODevice &device, const DataPacket &packet)
{
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("ZMBDATA"));
    // Layout: ZMBDATA holds FIELDS, PARAMS and ROWS in that order. Each FIELD and PARAM carries
    // one VALUE for its default or parameter value. Each ROW carries one VALUE per field and, when
    // present, an ORIGINAL with its own VALUEs.
    xml.writeAttribute(QStringLiteral("version"), QString::number(formatVersion));
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const Field &field : packet.fields) {
        xml.writeStartElement(QStringLiteral("FIELD"));
        writeTextAttribute(xml, QStringLiteral("name"), field.name());
        xml.writeAttribute(QStringLiteral("type"),
                           QString::fromLatin1(typeNames[size_t(field.type())]));
        xml.writeAttribute(QStringLiteral("size"), QString::number(field.size()));
        xml.writeAttribute(QStringLiteral("precision"), QString::number(field.precision()));
        for (const Attribute &attribute : fieldAttributes())
            writeTextAttribute(xml, QString::fromLatin1(attribute.name), attribute.get(field));
        writeXmlValue(xml, field.defaultValue());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("PARAMS"));
    for (const OptionalParam &param : packet.optionalParams) {
        xml.writeStartElement(QStringLiteral("PARAM"));
        writeTextAttribute(xml, QStringLiteral("name"), param.name);
        writeXmlValue(xml, param.value);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("ROWS"));
    for (const StoredRow &row : packet.rows) {
        xml.writeStartElement(QStringLiteral("ROW"));
        xml.writeAttribute(QStringLiteral("status"), rowStatusNames[int(row.status)]);
        xml.writeAttribute(QStringLiteral("deleted"), flag(row.deleted));
        for (const Value &value : row.values)
            writeXmlValue(xml, value);
        // ORIGINAL is left out for a row without original values, so readRow leaves row.original
        // empty, as a binary count of zero does.
        if (!row.original.empty()) {
            xml.writeStartElement(QStringLiteral("ORIGINAL"));
            for (const Value &value : row.original)
                writeXmlValue(xml, value);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // hasError also covers failed writes to the device; the message uses the device's error
    // string.
    if (xml.hasError())
        throw DatabaseError(QStringLiteral("Die Daten können nicht geschrieben werden: %1")
                                .arg(device.errorString()));
}

// Reads the XML form element by element; every element is checked for the name it must have.
class XmlPacketReader
{
public:
    explicit XmlPacketReader(QIODevice &device) : m_xml(&device) {}

    DataPacket read()
    {
        // The element order is fixed. enter refuses any other element in place of ZMBDATA, FIELDS,
        // PARAMS or ROWS, and nothing after ROWS is read.
        enter(u"ZMBDATA");
        if (m_xml.attributes().value(QLatin1String("version")) != QString::number(formatVersion))
            raiseDamaged(QStringLiteral("unbekannte Version"));
        DataPacket packet;
        enter(u"FIELDS");
        // nextChild returns false at FIELDS's end element, so the next enter reads the sibling
        // PARAMS.
        while (nextChild(u"FIELD"))
            packet.fields.push_back(readField());
        enter(u"PARAMS");
        while (nextChild(u"PARAM")) {
            OptionalParam param{textAttribute(m_xml.attributes(), QStringLiteral("name")), {}};
            enter(u"VALUE");
            param.value = readValueBody();
            // readValueBody leaves the reader on VALUE's end. leave then reads on to PARAM's end
            // element, skipping anything after VALUE, so the next nextChild starts after the
            // PARAM.
            leave();
            packet.optionalParams.push_back(std::move(param));
        }
        enter(u"ROWS");
        while (nextChild(u"ROW"))
            packet.rows.push_back(readRow());
        return packet;
    }

private:
    Field readField()
    {
        // numberFrom refuses a missing size or precision, because empty text is no number. A
        // missing text attribute, by contrast, reads as empty text.
        const QXmlStreamAttributes attributes = m_xml.attributes();
        Field field(textAttribute(attributes, QStringLiteral("name")),
                    typeNamed(attributes.value(QLatin1String("type")).toString()),
                    numberFrom(attributes.value(QLatin1String("size")).toString()),
                    numberFrom(attributes.value(QLatin1String("precision")).toString()));
        for (const Attribute &attribute : fieldAttributes())
            attribute.set(field, textAttribute(attributes, QString::fromLatin1(attribute.name)));
        enter(u"VALUE");
        setDefault(field, readValueBody());
        leave();
        return field;
    }

    StoredRow readRow()
    {
        StoredRow row;
        const QStringView status = m_xml.attributes().value(QLatin1String("status"));
        // The status must equal one of rowStatusNames exactly, and its position gives the
        // RowStatus.
        const auto *name = std::find(std::begin(rowStatusNames), std::end(rowStatusNames), status);
        if (name == std::end(rowStatusNames))
            raiseDamaged(QStringLiteral("unbekannter Zeilenstatus '%1'").arg(status));
        row.status = RowStatus(name - std::begin(rowStatusNames));
        row.deleted = flagFrom(m_xml.attributes().value(QLatin1String("deleted")).toString());
        // VALUE and ORIGINAL children may come in any order, and ORIGINAL more than once, each
        // adding to the originals. checkRow checks the resulting counts later.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"VALUE") {
                row.values.push_back(readValueBody());
            } else if (m_xml.name() == u"ORIGINAL") {
                // This inner loop ends at ORIGINAL's end element, and the outer loop then
                // continues with the row's next child.
                while (nextChild(u"VALUE"))
                    row.original.push_back(readValueBody());
            } else {
                raiseDamaged(QStringLiteral("unerwartetes Element '%1'").arg(m_xml.name()));
            }
        }
        return row;
    }

    // The current VALUE element's value; afterwards the reader stands on its end.
    Value readValueBody()
    {
        // The attributes are read before readElementText, which moves the reader on to the end
        // element.
        const Kind kind = kindNamed(m_xml.attributes().value(QLatin1String("kind")).toString());
        const bool base64 = m_xml.attributes().value(QLatin1String("encoding")) == u"base64";
        QString text = m_xml.readElementText();
        // readElementText fails on a child element inside VALUE, and hasError reports that as
        // damage.
        if (m_xml.hasError())
            raiseDamaged(m_xml.errorString());
        if (base64)
            text = fromBase64Text(text);
        return valueFromPortable(kind, text);
    }

    void enter(QStringView name)
    {
        // The parser's own error is preferred, so malformed XML reports its real cause instead of
        // a missing element.
        if (!m_xml.readNextStartElement() || m_xml.name() != name)
            raiseDamaged(m_xml.hasError() ? m_xml.errorString()
                                          : QStringLiteral("das Element '%1' fehlt").arg(name));
    }

    void leave() { m_xml.skipCurrentElement(); }

    bool nextChild(QStringView name)
    {
        // False only at the end of the enclosing element. An element of another name is damage
        // rather than skipped.
        if (!m_xml.readNextStartElement()) {
            if (m_xml.hasError())
                raiseDamaged(m_xml.errorString());
            return false;
        }
        if (m_xml.name() != name)
            raiseDamaged(QStringLiteral("unerwartetes Element '%1'").arg(m_xml.name()));
        return true;
    }

    QXmlStreamReader m_xml;
};

} // namespace

void DataPacket::write(QIODevice &device, PacketFormat format) const
{
    if (format == PacketFormat::Binary)
        writeBinary(device, *this);
    else
        writeXml(device, *this);
}

DataPacket DataPacket::read(QIODevice &device)
{
    DataPacket packet;
    // peek leaves the bytes in the device, so XML input is parsed from its first byte. For the
    // binary form, the marker is read off explicitly first.
    if (device.peek(binaryMagic.size()) == binaryMagic) {
        device.read(binaryMagic.size());
        packet = readBinary(device);
    } else {
        packet = XmlPacketReader(device).read();
    }
    // The checks run after either form, so both accept and refuse the same rows.
    checkContent(packet);
    return packet;
}

DataPacket DataPacket::readFile(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened raises a DatabaseError naming the file, not a damage error.
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2")
                                .arg(fileName, file.errorString()));
    return read(file);
}

} // namespace db
