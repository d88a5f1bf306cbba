#pragma once

#include "platform/db/DataEvent.h"
#include "platform/db/DataSetState.h"

#include <QList>
#include <QObject>

namespace db {

class ClientDataSet;
class DataLink;

// Connects data links (and so data-aware controls) to a dataset. With auto-edit, a link that
// starts a change puts a browsed dataset into edit state.
class DataSource : public QObject
{
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr);
    ~DataSource() override;

    ClientDataSet *dataSet() const { return m_dataSet; }
    void setDataSet(ClientDataSet *dataSet);
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    // A disabled data source shows its links an inactive dataset.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    DataSetState state() const;
    // Puts a browsed dataset into edit state when auto-edit is on.
    void edit();

private:
    friend class ClientDataSet;
    friend class DataLink;

    void notifyLinks(DataEvent event, const DataEventInfo &info, bool visualLinks);
    void updateLinkStates();
    void addLink(DataLink *link) { m_links.append(link); }
    void removeLink(DataLink *link) { m_links.removeAll(link); }

    ClientDataSet *m_dataSet = nullptr;
    bool m_autoEdit = true;
    bool m_enabled = true;
    QList<DataLink *> m_links;
};

} // namespace db
