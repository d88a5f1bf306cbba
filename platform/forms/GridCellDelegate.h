#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace forms {

// Hands the painting of every cell to its grid; the grids are read-only, so it never edits.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using Paint =
        std::function<void(QPainter &, const QStyleOptionViewItem &, const QModelIndex &)>;

    GridCellDelegate(Paint paint, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        return nullptr;
    }

private:
    Paint m_paint;
};

} // namespace forms
