/*
 * Keeps the list of data links and the dataset they show, and passes the dataset's events on to
 * them. Attaching or detaching a dataset, switching the source on or off and destroying the source
 * send every link an UpdateState event; state() reports Inactive while disabled or without a
 * dataset.
 */
#include "platform/db/DataSource.h"

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataLink.h"

namespace db {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::~DataSource()
{
    setDataSet(nullptr);
    // A copy is walked so that changes to m_links made during the calls cannot disturb the loop.
    const QList<DataLink *> links = m_links;
    for (DataLink *link : links)
        link->setDataSource(nullptr);
}

void DataSource::setDataSet(ClientDataSet *dataSet)
{
    if (dataSet == m_dataSet)
        return;
    // The links see the old dataset go before the new one comes, so they take their fields anew.
    if (m_dataSet) {
        m_dataSet->removeDataSource(this);
        m_dataSet = nullptr;
        updateLinkStates();
    }
    m_dataSet = dataSet;
    if (m_dataSet) {
        m_dataSet->addDataSource(this);
        updateLinkStates();
    }
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    updateLinkStates();
}

DataSetState DataSource::state() const
{
    return m_enabled && m_dataSet ? m_dataSet->state() : DataSetState::Inactive;
}

void DataSource::edit()
{
    // Only a browsed dataset is put into edit; in edit, insert or inactive state nothing happens.
    if (m_autoEdit && state() == DataSetState::Browse)
        m_dataSet->edit();
}

void DataSource::notifyLinks(DataEvent event, const DataEventInfo &info, bool visualLinks)
{
    const QList<DataLink *> links = m_links;
    for (DataLink *link : links) {
        // A link removed by an earlier link's handler is still in the copy, so it is checked
        // against the live list and skipped.
        if (m_links.contains(link) && (visualLinks || !link->isVisualControl()))
            link->dataEvent(event, info);
    }
}

void DataSource::updateLinkStates()
{
    notifyLinks(DataEvent::UpdateState, {}, true);
}

} // namespace db
