#pragma once

#include <QHeaderView>

namespace forms {

// The indicator column at the left of a data grid: a narrow fixed column that marks the current
// row with a small arrow.
class GridIndicator : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridIndicator(QWidget *parent = nullptr);

    void setCurrentRow(int row);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int m_currentRow = -1;
};

} // namespace forms
