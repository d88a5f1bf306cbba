#pragma once

#include "platform/db/Field.h"

#include <QImage>
#include <QRect>

#include <memory>
#include <vector>

class QPainter;

namespace db {
class ClientDataSet;
}

namespace forms {

class BlobPictureCache;

// One tile of a control grid as its paint hook sees it: the canvas (clipped to the tile), the
// tile's rectangle, the dataset row it shows and that row's fields, read without moving the
// dataset.
class DBCtrlGridPanel
{
public:
    DBCtrlGridPanel(QPainter &canvas, const QRect &rect, int recNo, bool current,
                    const db::ClientDataSet &dataSet, BlobPictureCache &pictures);
    ~DBCtrlGridPanel();
    DBCtrlGridPanel(const DBCtrlGridPanel &) = delete;
    DBCtrlGridPanel &operator=(const DBCtrlGridPanel &) = delete;

    QPainter &Canvas() const { return m_canvas; }
    const QRect &Rect() const { return m_rect; }
    // The tile's row, 1 for the dataset's first.
    int RecNo() const { return m_recNo; }
    // The tile shows the dataset's current row.
    bool Current() const { return m_current; }

    // The field as it holds the tile's row: a copy of the dataset's field, so changing it changes
    // nothing. Raises DatabaseError ("Feld 'X' nicht gefunden") when there is none.
    const db::Field &fieldByName(QStringView name);
    // The picture in a blob field of the tile's row, fitted into the box keeping its
    // proportions; null when the field is empty or holds no readable picture. Each content is
    // decoded once, however often the tile is painted.
    QImage picture(QStringView fieldName, const QSize &box);

private:
    QPainter &m_canvas;
    QRect m_rect;
    int m_recNo;
    bool m_current;
    const db::ClientDataSet &m_dataSet;
    BlobPictureCache &m_pictures;
    std::vector<std::unique_ptr<db::Field>> m_fields;
};

} // namespace forms
