#pragma once

#include "platform/db/Field.h"
#include "platform/db/RecordStore.h"

#include <QString>

#include <vector>

class QIODevice;

namespace db {

enum class PacketFormat
{
    Binary,
    Xml
};

// A value kept with the content of a dataset, not part of its rows.
struct OptionalParam
{
    QString name;
    Value value;
};

// The whole content of a client dataset: its field definitions, its rows with their change log,
// and its optional parameters. It travels from a provider to a dataset, and is saved and loaded
// in a binary form or an XML form, both our own, which carry the same content (names and texts
// with control characters too). Reading either form raises DatabaseError with a German message
// when the data is damaged: a value not of its field's kind or out of its range, a size no field
// can have; both forms refuse alike, and nothing is taken over then.
struct DataPacket
{
    std::vector<Field> fields; // definitions only
    std::vector<StoredRow> rows;
    std::vector<OptionalParam> optionalParams;
    // Whether the field definitions carry the sizes and origins to take over, or only names and
    // types to find the columns by.
    bool metaData = true;

    void write(QIODevice &device, PacketFormat format) const;
    // Recognises the form by its beginning.
    static DataPacket read(QIODevice &device);
    static DataPacket readFile(const QString &fileName);
};

} // namespace db
