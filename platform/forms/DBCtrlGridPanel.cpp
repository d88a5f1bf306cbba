/*
 * Gives a tile's paint handler read access to its row without moving the dataset. Field values are
 * loaded into separate Field copies from the row's stored value. Pictures come from the grid's
 * shared BlobPictureCache, keyed by the row's bookmark and the field index, so decoded images
 * outlive the panel.
 */
#include "platform/forms/DBCtrlGridPanel.h"

#include "platform/db/ClientDataSet.h"
#include "platform/forms/BlobPictureCache.h"

namespace forms {

DBCtrlGridPanel::DBCtrlGridPanel(QPainter &canvas, const QRect &rect, int recNo, bool current,
                                 const db::ClientDataSet &dataSet, BlobPictureCache &pictures)
    : m_canvas(canvas), m_rect(rect), m_recNo(recNo), m_current(current), m_dataSet(dataSet),
      m_pictures(pictures)
{}

DBCtrlGridPanel::~DBCtrlGridPanel() = default;

const db::Field &DBCtrlGridPanel::fieldByName(QStringView name)
{
    const qsizetype index = m_dataSet.fieldIndex(name);
    for (const auto &field : m_fields) {
        // Copies are matched by field name and kept for the panel's lifetime, so asking twice for
        // one field returns the same copy. They are destroyed with the panel once the paint
        // handler returns.
        if (field->name() == m_dataSet.field(index).name())
            return *field;
    }
    auto field = std::make_unique<db::Field>(m_dataSet.field(index).definition());
    field->loadValue(m_dataSet.rowValue(m_recNo, index));
    m_fields.push_back(std::move(field));
    return *m_fields.back();
}

QImage DBCtrlGridPanel::picture(QStringView fieldName, const QSize &box)
{
    const qsizetype index = m_dataSet.fieldIndex(fieldName);
    return m_pictures.fittedPicture(m_dataSet.rowBookmark(m_recNo), index,
                                    m_dataSet.rowValue(m_recNo, index).toBytes(), box);
}

} // namespace forms
