/*
 * Routes each cell's painting to a callback from its grid.
 */
#include "platform/forms/GridCellDelegate.h"

#include "platform/forms/ExceptionRouting.h"

#include <QPainter>

namespace forms {

GridCellDelegate::GridCellDelegate(Paint paint, QObject *parent)
    : QStyledItemDelegate(parent), m_paint(std::move(paint))
{}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // The painter state is restored even if the callback changes it or throws, since guarded
    // reports the error for the grid that owns the delegate.
    painter->save();
    guarded(parent(), [&] { m_paint(*painter, option, index); });
    painter->restore();
}

} // namespace forms
