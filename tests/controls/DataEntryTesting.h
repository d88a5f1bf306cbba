#pragma once

#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "tests/controls/DataAwareTesting.h"

// A provider with its details held in memory behind a data source, and a shown window for the
// controls under test.
class ProviderDetailsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        providers.addField(QStringLiteral("ID"), db::FieldType::Int32).setKey(true);
        providers.addField(QStringLiteral("TELNR"), db::FieldType::String, 45);
        providers.addField(QStringLiteral("VORTEIL"), db::FieldType::Decimal, 2, 7);
        providers.addField(QStringLiteral("FERIEN_VON"), db::FieldType::Date);
        providers.createDataSet();
        providers.append();
        providers.fieldByName(u"ID").setInteger(1);
        providers.fieldByName(u"VORTEIL").setText(QStringLiteral("7,5"));
        providers.post();
        source.setDataSet(&providers);
        ASSERT_NO_FATAL_FAILURE(window.show());
    }

    db::Field &field(const char16_t *name) { return providers.fieldByName(name); }

    db::ClientDataSet providers;
    db::DataSource source;
    EditFamilyWindow window;
};
