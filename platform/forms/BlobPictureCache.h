#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QSize>

#include <functional>

namespace forms {

// Decoded pictures of blob contents, so that controls showing many rows decode each picture once.
// An entry belongs to one row (its bookmark) and one field and holds the content it was decoded
// from: new content for the same key decodes again. The fitted copy for one box is kept beside,
// so repainting at the same size neither decodes nor scales. The least recently used entries
// go when the decoded pixels pass the cost limit.
class BlobPictureCache
{
public:
    // Makes a picture of a blob's content; a null image for an empty or unreadable one.
    using Decoder = std::function<QImage(const QByteArray &content)>;

    static constexpr qsizetype kDefaultMaxBytes = 128 * 1024 * 1024;

    explicit BlobPictureCache(qsizetype maxBytes = kDefaultMaxBytes);

    void setDecoder(Decoder decoder);

    // The picture of the content as it is; null when there is none.
    QImage picture(quint64 row, int field, const QByteArray &content);
    // The picture fitted into the box keeping its proportions (enlarged or reduced).
    QImage fittedPicture(quint64 row, int field, const QByteArray &content, const QSize &box);

    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        QByteArray content;
        QImage picture;
        QImage fitted;
    };

    Entry &entryFor(quint64 row, int field, const QByteArray &content);

    QCache<QPair<quint64, int>, Entry> m_entries;
    Entry m_uncached;
    Decoder m_decoder;
};

// The decoder the cache starts with: any picture format the program reads, within its memory
// limit; damaged content gives a null image.
QImage decodeBlobPicture(const QByteArray &content);

} // namespace forms
