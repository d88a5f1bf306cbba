/*
 * Acts as one logged-in workstation. The constructor points its data module's connections at the
 * database and at the server level, logs in and opens the data sets. tick runs one refresh round,
 * and tickStatements returns the SQL texts of two queries.
 */
#include "bench/support/BenchWorkstation.h"

BenchWorkstation::BenchWorkstation(const BenchServer &server, const QString &database,
                                   const QString &kuerzel)
    : m_dm(std::make_unique<TDataModuleMain>(
          TIniPaths(m_programFolder.filePath(QStringLiteral("ZMB")))))
{
    m_dm->SQLConnectionZMB.setParams(server.connectionParams(database));
    m_dm->KolmSQLConnectionNew.setParams(server.connectionParams(QString()));
    m_dm->SQLConnectionZMB.open();
    m_dm->pLogin(kuerzel);
    m_dm->pOpenDataSets();
}

void BenchWorkstation::tick()
{
    m_dm->pVoteNeuLaden();
    m_dm->fAbrechnung();
    m_dm->pDatumanzeigen();
}

QList<QByteArray> BenchWorkstation::tickStatements()
{
    m_dm->fAbrechnung();
    return {m_dm->SQLQueryVote.sqlText().toUtf8(), m_dm->SQLQueryUniversal.sqlText().toUtf8()};
}
