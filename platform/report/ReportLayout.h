#pragma once

#include "platform/db/Decimal.h"
#include "platform/db/Value.h"
#include "platform/report/ReportDocument.h"

#include <QHash>
#include <QList>

#include <map>

namespace db {
class ClientDataSet;
class Field;
} // namespace db

namespace report {

// The datasets a template may bind to, by the names the template uses.
using DataSets = QHash<QString, db::ClientDataSet *>;

// Lays a template out over its data: walks the report's dataset from its first row, starts a
// group's header whenever its field (or an outer group's) changes and ends it with its footer
// and its sums (showing its last row), and breaks pages where the next band no longer fits. The
// dataset is back on its row and its controls unchanged afterwards. Raises ReportError when the
// template names a dataset or field the data lacks.
class ReportLayout
{
public:
    static ReportDocument layOut(const ReportTemplate &report, const DataSets &dataSets);

private:
    ReportLayout(const ReportTemplate &report, const DataSets &dataSets);

    void run();
    void restorePosition(db::ClientDataSet &rows, quint64 position);
    void layOutRows(db::ClientDataSet &rows);
    void printRow(db::ClientDataSet &rows, quint64 previous);
    int firstChangedGroup(const QList<db::Value> &keys) const;
    void openGroups(int from);
    void closeGroups(int from);
    void addRowToSums(const Band &band);

    void place(const Band &band, double keepRoomBelow = 0);
    void startPage();
    void finishPage();
    std::vector<Element> filled(const Band &band) const;
    QString textOf(const Element &element) const;
    double stretchedHeight(const Band &band, std::vector<Element> &items) const;

    void checkBindings() const;
    void checkBand(const Band &band) const;
    db::ClientDataSet &dataSetOf(const QString &name, int line) const;
    db::Field &fieldOf(const QString &dataSet, const QString &field, int line) const;

    const ReportTemplate &m_report;
    const DataSets &m_dataSets;
    ReportDocument m_document;
    double m_y = 0;
    double m_pageContentTop = 0;
    QList<db::Value> m_groupKeys;
    std::map<const Element *, db::Decimal> m_sums;
};

} // namespace report
