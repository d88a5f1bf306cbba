/*
 * Caches decoded blob pictures in a QCache keyed by row and field and costed by pixel bytes. Each
 * entry keeps its source content, so a changed blob is detected by comparison. The fitted copy is
 * rescaled only when the requested size changes.
 */
#include "platform/forms/BlobPictureCache.h"

#include "platform/graphics/PictureReader.h"

#include <exception>

namespace forms {

namespace {

qsizetype costOf(const QImage &picture)
{
    // A null or empty picture still costs one, so failed decodes are cached too and are not
    // decoded again.
    return qMax<qsizetype>(1, picture.sizeInBytes());
}

} // namespace

QImage decodeBlobPicture(const QByteArray &content)
{
    if (content.isEmpty())
        return {};
    try {
        return graphics::readPictureBytes(content);
    } catch (const std::exception &) {
        return {};
    }
}

BlobPictureCache::BlobPictureCache(qsizetype maxBytes)
    : m_entries(maxBytes), m_decoder(decodeBlobPicture)
{}

void BlobPictureCache::setDecoder(Decoder decoder)
{
    m_decoder = std::move(decoder);
    // Entries made by the previous decoder are dropped so they are decoded again with the new one.
    clear();
}

QImage BlobPictureCache::picture(quint64 row, int field, const QByteArray &content)
{
    return entryFor(row, field, content).picture;
}

QImage BlobPictureCache::fittedPicture(quint64 row, int field, const QByteArray &content,
                                       const QSize &box)
{
    Entry &entry = entryFor(row, field, content);
    if (entry.picture.isNull() || box.isEmpty())
        return {};
    const QSize fittedSize = entry.picture.size().scaled(box, Qt::KeepAspectRatio);
    // A 400x300 picture in a 100x100 box gives 100x75. The scaled copy is remade only when that
    // size differs from the kept one.
    if (entry.fitted.size() != fittedSize)
        entry.fitted =
            entry.picture.scaled(fittedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return entry.fitted;
}

BlobPictureCache::Entry &BlobPictureCache::entryFor(quint64 row, int field,
                                                    const QByteArray &content)
{
    const QPair<quint64, int> key(row, field);
    // Content equal to the cached content reuses the entry; different content for the same key
    // falls through and replaces it.
    if (Entry *entry = m_entries.object(key); entry && entry->content == content)
        return *entry;
    Entry decoded{content, m_decoder(content), {}};
    const qsizetype cost = costOf(decoded.picture);
    // A picture dearer than the whole limit is not kept; it is shown once all the same.
    if (cost > m_entries.maxCost()) {
        m_entries.remove(key);
        // The returned reference stays valid only until the next lookup replaces this member.
        m_uncached = std::move(decoded);
        return m_uncached;
    }
    auto *entry = new Entry(std::move(decoded));
    // QCache takes ownership and may evict least recently used entries to stay within the limit.
    m_entries.insert(key, entry, cost);
    return *entry;
}

} // namespace forms
