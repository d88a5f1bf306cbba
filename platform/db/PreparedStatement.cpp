/*
 * Runs one statement through the MySQL/MariaDB C client's prepared-statement calls. The
 * constructor prepares the parsed text. execute binds each "?" to the value of the parameter its
 * marker names, runs the statement, and then either reports the rows affected or reads every row
 * into a ResultSet. Buffer is the storage whose addresses go to the library inside MYSQL_BIND, so
 * a buffers vector must not grow or die while the library may still read or write it. Library
 * failures go to raiseDatabaseError with the library's code and message.
 */
#include "platform/db/PreparedStatement.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/ResultReader.h"

#include <cstring>

namespace db {

// What a bound parameter or a fetched column points the client library to.
struct PreparedStatement::Buffer
{
    // Holds the bytes of texts, decimals and blobs; bind.buffer points into it.
    QByteArray bytes;
    qint64 integer = 0;
    double number = 0;
    MYSQL_TIME time{};
    // Written by the library on fetch: isNull for SQL NULL, error for a value that did not fit.
    my_bool isNull = 0;
    my_bool error = 0;
    // The real length of the value; on fetch it may exceed buffer_length, which marks a cut value.
    unsigned long length = 0;
};

namespace {

using Buffer = PreparedStatement::Buffer;

MYSQL_TIME timeOf(const QDate &date, const QTime &time, enum_mysql_timestamp_type kind)
{
    MYSQL_TIME value{};
    if (date.isValid()) {
        value.year = unsigned(date.year());
        value.month = unsigned(date.month());
        value.day = unsigned(date.day());
    }
    if (time.isValid()) {
        value.hour = unsigned(time.hour());
        value.minute = unsigned(time.minute());
        value.second = unsigned(time.second());
        value.second_part = unsigned(time.msec()) * 1000;
    }
    value.time_type = kind;
    return value;
}

// The bytes are moved into the buffer so that data() stays valid as long as the buffer does;
// bind.length points at buffer.length, not at a local.
void pointToBytes(MYSQL_BIND &bind, Buffer &buffer, enum_field_types type, QByteArray bytes)
{
    buffer.bytes = std::move(bytes);
    buffer.length = static_cast<unsigned long>(buffer.bytes.size());
    bind.buffer_type = type;
    bind.buffer = buffer.bytes.data();
    bind.buffer_length = buffer.length;
    bind.length = &buffer.length;
}

void bindValue(MYSQL_BIND &bind, Buffer &buffer, const Value &value)
{
    std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            // NULL needs no buffer; the type alone tells the library.
            if constexpr (std::is_same_v<T, std::monostate>) {
                bind.buffer_type = MYSQL_TYPE_NULL;
            } else if constexpr (std::is_same_v<T, qint64>) {
                buffer.integer = v;
                bind.buffer_type = MYSQL_TYPE_LONGLONG;
                bind.buffer = &buffer.integer;
            } else if constexpr (std::is_same_v<T, double>) {
                buffer.number = v;
                bind.buffer_type = MYSQL_TYPE_DOUBLE;
                bind.buffer = &buffer.number;
            } else if constexpr (std::is_same_v<T, Decimal>) {
                // A decimal is sent as its text, typed NEWDECIMAL, so the server parses it without
                // a detour through double.
                pointToBytes(bind, buffer, MYSQL_TYPE_NEWDECIMAL, v.toString().toLatin1());
            } else if constexpr (std::is_same_v<T, QDate>) {
                buffer.time = timeOf(v, {}, MYSQL_TIMESTAMP_DATE);
                bind.buffer_type = MYSQL_TYPE_DATE;
                bind.buffer = &buffer.time;
            } else if constexpr (std::is_same_v<T, QTime>) {
                buffer.time = timeOf({}, v, MYSQL_TIMESTAMP_TIME);
                bind.buffer_type = MYSQL_TYPE_TIME;
                bind.buffer = &buffer.time;
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                buffer.time = timeOf(v.date(), v.time(), MYSQL_TIMESTAMP_DATETIME);
                bind.buffer_type = MYSQL_TYPE_DATETIME;
                bind.buffer = &buffer.time;
            } else if constexpr (std::is_same_v<T, QString>) {
                pointToBytes(bind, buffer, MYSQL_TYPE_STRING, v.toUtf8());
            } else {
                pointToBytes(bind, buffer, MYSQL_TYPE_BLOB, v);
            }
        },
        value.data());
}

void prepareColumn(MYSQL_BIND &bind, Buffer &buffer, const Field &field, const MYSQL_FIELD &column)
{
    // These three are set for every column so that each fetch can report NULL, truncation and the
    // real length.
    bind.is_null = &buffer.isNull;
    bind.error = &buffer.error;
    bind.length = &buffer.length;
    if (isIntegerType(field.type())) {
        bind.buffer_type = MYSQL_TYPE_LONGLONG;
        bind.buffer = &buffer.integer;
        // The flag makes the library treat the 64-bit buffer as unsigned for an unsigned column.
        bind.is_unsigned = (column.flags & UNSIGNED_FLAG) != 0;
    } else if (field.type() == FieldType::Float) {
        bind.buffer_type = MYSQL_TYPE_DOUBLE;
        bind.buffer = &buffer.number;
    } else if (field.type() == FieldType::Date || field.type() == FieldType::Time ||
               field.type() == FieldType::DateTime) {
        bind.buffer_type = field.type() == FieldType::Date   ? MYSQL_TYPE_DATE
                           : field.type() == FieldType::Time ? MYSQL_TYPE_TIME
                                                             : MYSQL_TYPE_DATETIME;
        bind.buffer = &buffer.time;
    } else {
        // Texts, decimals and blobs arrive as bytes; longer ones are fetched again in full.
        buffer.bytes.resize(256);
        bind.buffer_type = MYSQL_TYPE_BLOB;
        bind.buffer = buffer.bytes.data();
        // fetchRows compares the reported length with this 256 to find values that were cut.
        bind.buffer_length = static_cast<unsigned long>(buffer.bytes.size());
    }
}

QDate dateOf(const MYSQL_TIME &time)
{
    return QDate(int(time.year), int(time.month), int(time.day));
}

QTime timeOfDay(const MYSQL_TIME &time)
{
    // A negative time value has no QTime, so it reads as invalid and, in columnValue, as NULL.
    if (time.neg)
        return {};
    return QTime(int(time.hour), int(time.minute), int(time.second), int(time.second_part / 1000));
}

Value columnValue(const Buffer &buffer, const Field &field)
{
    // NULL is checked first; the other buffer parts are left over from earlier rows then.
    if (buffer.isNull)
        return {};
    switch (field.type()) {
    case FieldType::Int8:
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::Int64:
        return buffer.integer;
    case FieldType::Float:
        return buffer.number;
    case FieldType::Date: {
        const QDate date = dateOf(buffer.time);
        // A zero date such as 0000-00-00 gives an invalid QDate and reads as NULL.
        return date.isValid() ? Value(date) : Value();
    }
    case FieldType::Time: {
        const QTime time = timeOfDay(buffer.time);
        return time.isValid() ? Value(time) : Value();
    }
    case FieldType::DateTime: {
        const QDateTime dateTime(dateOf(buffer.time), timeOfDay(buffer.time));
        return dateTime.isValid() ? Value(dateTime) : Value();
    }
    default:
        // Texts, decimals and blobs were bound as BLOB; their bytes are parsed by the field's
        // type.
        return valueFromText(field.type(), buffer.bytes.constData(), buffer.length);
    }
}

} // namespace

PreparedStatement::PreparedStatement(MYSQL *mysql, const ParsedSql &sql)
    : m_stmt(mysql_stmt_init(mysql)), m_markers(sql.markers)
{
    // Without a statement handle there is no statement error to ask for, so the connection's error
    // is used.
    if (!m_stmt)
        raiseDatabaseError(int(mysql_errno(mysql)), QString::fromUtf8(mysql_error(mysql)));
    const QByteArray text = sql.text.toUtf8();
    if (mysql_stmt_prepare(m_stmt, text.constData(), static_cast<unsigned long>(text.size())) !=
        0) {
        const int code = int(mysql_stmt_errno(m_stmt));
        const QString message = QString::fromUtf8(mysql_stmt_error(m_stmt));
        // The handle is closed before raising because the destructor does not run when a
        // constructor throws.
        mysql_stmt_close(m_stmt);
        raiseDatabaseError(code, message);
    }
}

PreparedStatement::~PreparedStatement()
{
    mysql_stmt_close(m_stmt);
}

void PreparedStatement::raiseLastError() const
{
    raiseDatabaseError(int(mysql_stmt_errno(m_stmt)), QString::fromUtf8(mysql_stmt_error(m_stmt)));
}

quint64 PreparedStatement::execute(const Params &params, ResultSet *result)
{
    // The library reads the bound buffers while executing: they live until then.
    std::vector<Buffer> buffers(m_markers.size());
    std::vector<MYSQL_BIND> binds(m_markers.size());
    // binds now point into buffers; both stay alive through mysql_stmt_execute.
    bindParams(params, buffers, binds);
    if (mysql_stmt_execute(m_stmt) != 0)
        raiseLastError();
    // No result columns means a statement such as INSERT or UPDATE; only the affected-row count is
    // returned.
    if (mysql_stmt_field_count(m_stmt) == 0)
        return mysql_stmt_affected_rows(m_stmt);
    // The rows are read even when the caller passes no result. A statement with rows returns 0.
    ResultSet rows = fetchRows();
    if (result)
        *result = std::move(rows);
    return 0;
}

void PreparedStatement::bindParams(const Params &params, std::vector<Buffer> &buffers,
                                   std::vector<MYSQL_BIND> &binds)
{
    // The server's count of "?" must match the markers from parseSql. A literal "?" in code adds
    // one: "a = ? and b = :b" counts 2 against 1 marker.
    if (mysql_stmt_param_count(m_stmt) != static_cast<unsigned long>(m_markers.size()))
        throw DatabaseError(QStringLiteral("Die Anweisung enthält ein '?' außerhalb von Texten; "
                                           "Parameter werden als :Name geschrieben"));
    // Zeroing leaves is_null, length and is_unsigned null or false for every parameter that
    // bindValue does not set.
    std::memset(binds.data(), 0, binds.size() * sizeof(MYSQL_BIND));
    for (qsizetype i = 0; i < m_markers.size(); ++i) {
        // Each marker is looked up by name, so a name that repeats binds the same value at each
        // place.
        const Param *param = params.find(m_markers[i]);
        if (!param || !param->isBound())
            throw DatabaseError(
                QStringLiteral("Für den Parameter '%1' wurde kein Wert gesetzt").arg(m_markers[i]));
        bindValue(binds[i], buffers[i], param->value());
    }
    // With no parameters there is nothing to bind, and binds.data() may be null.
    if (!binds.empty() && mysql_stmt_bind_param(m_stmt, binds.data()) != 0)
        raiseLastError();
}

ResultSet PreparedStatement::fetchRows()
{
    // The whole result is read to the client before any row is fetched.
    if (mysql_stmt_store_result(m_stmt) != 0)
        raiseLastError();
    MYSQL_RES *metadata = mysql_stmt_result_metadata(m_stmt);
    if (!metadata)
        raiseLastError();
    const unsigned count = mysql_num_fields(metadata);
    const MYSQL_FIELD *columns = mysql_fetch_fields(metadata);
    ResultSet set;
    for (unsigned i = 0; i < count; ++i)
        set.fields.push_back(fieldForColumn(columns[i]));
    mysql_free_result(metadata);

    // One buffer per column serves every row; each fetch overwrites it.
    std::vector<Buffer> buffers(count);
    std::vector<MYSQL_BIND> binds(count);
    std::memset(binds.data(), 0, binds.size() * sizeof(MYSQL_BIND));
    for (unsigned i = 0; i < count; ++i)
        prepareColumn(binds[i], buffers[i], set.fields[i], columns[i]);
    if (mysql_stmt_bind_result(m_stmt, binds.data()) != 0)
        raiseLastError();
    int status = 0;
    // MYSQL_DATA_TRUNCATED means some column was longer than its buffer. The row is still taken,
    // and its long columns are fetched again below.
    while ((status = mysql_stmt_fetch(m_stmt)) == 0 || status == MYSQL_DATA_TRUNCATED) {
        std::vector<Value> values;
        values.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            Buffer &buffer = buffers[i];
            // Only BLOB-bound columns can be cut. A length of 1000 against a buffer_length of 256
            // allocates 1000 bytes and fetches the column again from offset 0.
            if (!buffer.isNull && binds[i].buffer_type == MYSQL_TYPE_BLOB &&
                buffer.length > binds[i].buffer_length) {
                QByteArray full(qsizetype(buffer.length), Qt::Uninitialized);
                // The copy keeps the type and the is_null and length pointers; only the target and
                // its size change.
                MYSQL_BIND whole = binds[i];
                whole.buffer = full.data();
                whole.buffer_length = buffer.length;
                if (mysql_stmt_fetch_column(m_stmt, &whole, i, 0) != 0)
                    raiseLastError();
                values.push_back(
                    valueFromText(set.fields[i].type(), full.constData(), buffer.length));
                // The full value is already pushed, so the cut bytes in the buffer are not read.
                continue;
            }
            values.push_back(columnValue(buffer, set.fields[i]));
        }
        set.rows.push_back(std::move(values));
    }
    // Only the end of the rows ends them; anything else would leave the result cut short.
    if (status != MYSQL_NO_DATA)
        raiseLastError();
    return set;
}

} // namespace db
