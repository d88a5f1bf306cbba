/*
 * Constructs the library's dataset provider, passing the owner on.
 */
#include "base/KolmDataSetProvider.h"

TKolmDataSetProvider::TKolmDataSetProvider(QObject *aOwner) : db::DataSetProvider(aOwner) {}
