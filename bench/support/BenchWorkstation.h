#pragma once

#include "app/core/DMMain.h"
#include "bench/support/BenchServer.h"

#include <QTemporaryDir>

#include <memory>

// A workstation of the program without its windows: a data module connected to the benchmark
// database, logged in with datasets open as after the program's start, its INI files in a
// folder of its own. tick() does the data part of the vote page's refresh tick.
class BenchWorkstation
{
public:
    BenchWorkstation(const BenchServer &server, const QString &database, const QString &kuerzel);

    TDataModuleMain &dm() { return *m_dm; }
    // Reload of the order list keeping the current row, the settlement, the list date.
    void tick();
    // The texts of the two statements a tick sends.
    QList<QByteArray> tickStatements();

private:
    QTemporaryDir m_programFolder;
    std::unique_ptr<TDataModuleMain> m_dm;
};
