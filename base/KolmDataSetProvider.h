#pragma once

#include "platform/db/DataSetProvider.h"

// The library's dataset provider; it adds nothing to the platform's.
class TKolmDataSetProvider : public db::DataSetProvider
{
    Q_OBJECT
public:
    explicit TKolmDataSetProvider(QObject *aOwner = nullptr);
};
