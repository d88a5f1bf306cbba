#pragma once

#include "app/core/DMMain.h"
#include "app/core/Session.h"
#include "app/core/VoteDialog.h"
#include "tests/app/RecordingMainView.h"
#include "tests/app/simulation/SimEvent.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <functional>
#include <memory>

class MessageBoxRecorder;
class TOrderListCommands;

// What one simulated workstation is: its number, short name, administrator switch, the server
// it talks to (host or host:port; workstations may use different servers of one cluster), the
// database, its seed and run time, and the file its events go to. Travels to the workstation's
// process in environment variables.
struct TSimWorkstationConfig
{
    int ws = 0;
    QString kuerzel;
    bool admin = false;
    QString host;
    QString user;
    QString password;
    QString database;
    quint64 seed = 0;
    int milliseconds = 0;
    QString logFile;

    void addTo(QProcessEnvironment &environment) const;
    static TSimWorkstationConfig fromEnvironment();
    static bool inEnvironment();
};

// A workstation of the simulation: one data module on its own connection, logged in, running a
// seeded random mix of the program's operations on its (often stale) lists until its time is
// up, every question answered as a user would. Each write is logged as a TSimEvent.
class TSimWorkstation
{
public:
    explicit TSimWorkstation(const TSimWorkstationConfig &config);
    ~TSimWorkstation();

    // Runs until the time is up; the number of operations run.
    int run();

private:
    class TNoVoteDialog : public IVoteDialog
    {
    public:
        int fiShowVote(TVoteMode) override { return 2; }
    };

    void pStep();
    template <typename Op> void pLogged(TSimEvent event, Op op);
    void pRecover();
    void pWrite(const TSimEvent &event);

    bool fbPickProvider(bool realOnly);
    bool fbPickDish();
    bool fbPickTile();
    bool fbEnterTiles();
    void pPause();
    QString fsPickField(const QStringList &fields);
    QString fsTyped(const QString &field, const QString &before);
    bool fbTypeInto(TSimEvent &e, db::ClientDataSet &dataSet);
    void pCancelDish();
    void pCancelProvider();
    bool fbPickVote();
    QString fsNextRemark();
    qint64 fiMaxVoteID();
    QList<qint64> fVoteCandidates(const TSimEvent &event);
    static bool fbVoteStored(const MessageBoxRecorder &boxes, bool declined);
    void pVoteLogged(const TSimEvent &event, bool decline, const std::function<void()> &store);
    void pLogEmptying(const TSimEvent &vote, const MessageBoxRecorder &boxes, bool declined,
                      const QString &error);

    void pVote();
    void pRepeat();
    void pChange();
    void pDelete();
    void pEmpty();
    void pStar();
    void pLoeschen();
    void pPrint();
    void pToggle();
    void pSaveProvider();
    void pSaveDish();
    void pEditDish();
    void pEditProvider();
    void pDeleteDish();
    void pDeleteProvider();
    void pTick();

    TSimWorkstationConfig m_config;
    QRandomGenerator m_random;
    TRecordingMainView m_view;
    TNoVoteDialog m_voteDialog;
    TSession m_session;
    std::unique_ptr<TDataModuleMain> m_dm;
    std::unique_ptr<TOrderListCommands> m_commands;
    MessageBoxRecorder *m_boxes = nullptr; // the current operation's
    QStringList m_reported;
    QFile m_log;
    int m_remarks = 0;
    int m_numbers = 0;             // typed amounts so far
    bool m_bVerbindungWeg = false; // the server connection was lost: the workstation ends
};
