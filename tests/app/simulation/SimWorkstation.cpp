#include "tests/app/simulation/SimWorkstation.h"

#include "app/core/OrderListCommands.h"
#include "platform/core/Exception.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Decimal.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QDeadlineTimer>
#include <QJsonDocument>

#include <chrono>
#include <thread>

namespace {

const char *const envPrefix = "ZMB_SIM_";

QString variable(const QProcessEnvironment &environment, const char *name)
{
    return environment.value(QLatin1String(envPrefix) + QLatin1String(name));
}

// The operations and how often each is drawn, out of the sum of the weights.
struct TWeightedOp
{
    void (TSimWorkstation::*op)();
    int weight;
};

QString messageOf(const core::Exception &error)
{
    return error.className() + QStringLiteral(": ") + error.message();
}

// The fields of the lower panel the workstations type into.
const QStringList dishFields = {QStringLiteral("GERICHTNAME"), QStringLiteral("PREIS"),
                                QStringLiteral("BESCHREIBUNG")};
const QStringList providerFields = {QStringLiteral("TELNR"), QStringLiteral("LIEFERMINIMUM")};
const QStringList amountFields = {QStringLiteral("PREIS"), QStringLiteral("LIEFERMINIMUM")};
// Typed amounts run from 100 to 999 (the columns hold five digits), the workstation's number
// in the cents.
constexpr int amountsPerWorkstation = 900;

} // namespace

void TSimWorkstationConfig::addTo(QProcessEnvironment &environment) const
{
    const auto put = [&](const char *name, const QString &value) {
        environment.insert(QLatin1String(envPrefix) + QLatin1String(name), value);
    };
    put("WS", QString::number(ws));
    put("KUERZEL", kuerzel);
    put("ADMIN", admin ? QStringLiteral("1") : QStringLiteral("0"));
    put("HOST", host);
    put("USER", user);
    put("PASSWORD", password);
    put("DATABASE", database);
    put("SEED", QString::number(seed));
    put("MS", QString::number(milliseconds));
    put("LOG", logFile);
}

TSimWorkstationConfig TSimWorkstationConfig::fromEnvironment()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    TSimWorkstationConfig config;
    config.ws = variable(environment, "WS").toInt();
    config.kuerzel = variable(environment, "KUERZEL");
    config.admin = variable(environment, "ADMIN") == QStringLiteral("1");
    config.host = variable(environment, "HOST");
    config.user = variable(environment, "USER");
    config.password = variable(environment, "PASSWORD");
    config.database = variable(environment, "DATABASE");
    config.seed = variable(environment, "SEED").toULongLong();
    config.milliseconds = variable(environment, "MS").toInt();
    config.logFile = variable(environment, "LOG");
    return config;
}

bool TSimWorkstationConfig::inEnvironment()
{
    return !qEnvironmentVariableIsEmpty("ZMB_SIM_LOG");
}

TSimWorkstation::TSimWorkstation(const TSimWorkstationConfig &config)
    : m_config(config), m_random(quint32(config.seed ^ (config.seed >> 32))),
      m_dm(std::make_unique<TDataModuleMain>()), m_log(config.logFile)
{
    m_session.sID = config.kuerzel;
    m_session.bAdmin = config.admin;
    m_dm->setMainView(&m_view);
    m_dm->setErrorReporter([this](const QString &lead, std::exception_ptr) { m_reported << lead; });
    m_dm->SQLConnectionZMB.setParams({QStringLiteral("DataBase=") + config.database,
                                      QStringLiteral("HostName=") + config.host,
                                      QStringLiteral("User_Name=") + config.user,
                                      QStringLiteral("Password=") + config.password});
    m_dm->SQLConnectionZMB.open();
    m_dm->pLogin(config.kuerzel);
    m_dm->pOpenDataSets();
    m_commands = std::make_unique<TOrderListCommands>(*m_dm, m_session, m_voteDialog);
    if (!m_log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw core::Exception(QStringLiteral("cannot write ") + config.logFile);
}

TSimWorkstation::~TSimWorkstation() = default;

int TSimWorkstation::run()
{
    const QDeadlineTimer deadline(m_config.milliseconds);
    int steps = 0;
    while (!deadline.hasExpired() && !m_bVerbindungWeg) {
        try {
            pStep();
        } catch (const db::EOleException &error) {
            // Moving in the lists reads from the server too.
            TSimEvent lost;
            lost.op = QStringLiteral("lost");
            lost.ws = m_config.ws;
            lost.error = QStringLiteral("lost: ") + messageOf(error);
            pWrite(lost);
            m_bVerbindungWeg = true;
        }
        ++steps;
    }
    TSimEvent done;
    done.op = QStringLiteral("done");
    done.ws = m_config.ws;
    done.anzahl = steps;
    pWrite(done);
    return steps;
}

void TSimWorkstation::pStep()
{
    static const TWeightedOp ops[] = {
        {&TSimWorkstation::pVote, 20},          {&TSimWorkstation::pRepeat, 6},
        {&TSimWorkstation::pChange, 8},         {&TSimWorkstation::pDelete, 8},
        {&TSimWorkstation::pEmpty, 1},          {&TSimWorkstation::pStar, 8},
        {&TSimWorkstation::pLoeschen, 5},       {&TSimWorkstation::pPrint, 4},
        {&TSimWorkstation::pToggle, 1},         {&TSimWorkstation::pSaveProvider, 1},
        {&TSimWorkstation::pSaveDish, 3},       {&TSimWorkstation::pEditDish, 4},
        {&TSimWorkstation::pEditProvider, 2},   {&TSimWorkstation::pDeleteDish, 2},
        {&TSimWorkstation::pDeleteProvider, 1}, {&TSimWorkstation::pTick, 6},
    };
    int total = 0;
    for (const TWeightedOp &op : ops)
        total += op.weight;
    int draw = int(m_random.bounded(total));
    for (const TWeightedOp &op : ops) {
        if (draw < op.weight) {
            (this->*op.op)();
            return;
        }
        draw -= op.weight;
    }
}

// Runs one operation with its questions answered, times it and logs it when it returns true.
// An error is logged with the operation (its outcome then open) and the workstation goes on as
// the program does after a reported error, with its lists read anew.
template <typename Op> void TSimWorkstation::pLogged(TSimEvent event, Op op)
{
    MessageBoxRecorder boxes;
    event.ws = m_config.ws;
    m_reported.clear();
    bool log = true;
    event.t0 = TSimEvent::now();
    try {
        log = op(event, boxes);
    } catch (const db::EOleException &error) {
        // The server is gone: the program reports it and ends, and so does the workstation.
        event.maybe = true;
        event.error = QStringLiteral("lost: ") + messageOf(error);
        m_bVerbindungWeg = true;
    } catch (const core::Exception &error) {
        event.maybe = true;
        event.error = messageOf(error);
    }
    event.t1 = TSimEvent::now();
    if (!m_reported.isEmpty() && event.error.isEmpty())
        event.error = m_reported.join(u'|');
    if (log || event.maybe)
        pWrite(event);
    if (event.maybe && !m_bVerbindungWeg)
        pRecover();
}

void TSimWorkstation::pRecover()
{
    MessageBoxRecorder boxes;
    m_dm->pAnbieterVerwerfen();
    m_dm->pGerichtVerwerfen();
    m_view.pEditfertig();
    for (db::ClientDataSet *dataSet :
         {&m_dm->ClientDataSetAnbieter, &m_dm->ClientDataSetGerichte, &m_dm->ClientDataSetVote,
          &m_dm->ClientDataSetFav, &m_dm->ClientDataSetStatistik})
        dataSet->close();
    m_dm->pOpenDataSets();
}

void TSimWorkstation::pWrite(const TSimEvent &event)
{
    m_log.write(QJsonDocument(event.toJson()).toJson(QJsonDocument::Compact) + '\n');
    m_log.flush();
}

bool TSimWorkstation::fbPickProvider(bool realOnly)
{
    db::ClientDataSet &anbieter = m_dm->ClientDataSetAnbieter;
    if (anbieter.recordCount() < (realOnly ? 2 : 1))
        return false;
    const int first = realOnly ? 2 : 1;
    anbieter.setRecNo(first + int(m_random.bounded(anbieter.recordCount() - first + 1)));
    return !realOnly || anbieter.fieldByName(u"ID").toInteger() != 0;
}

bool TSimWorkstation::fbPickDish()
{
    db::ClientDataSet &gerichte = m_dm->ClientDataSetGerichte;
    if (!gerichte.isActive() || gerichte.isEmpty())
        return false;
    gerichte.setRecNo(1 + int(m_random.bounded(gerichte.recordCount())));
    return gerichte.fieldByName(u"ID").toInteger() != 0;
}

// A dish to change or delete, as a person picks it: the mouse enters the provider's tiles, and
// half the time the first tile is clicked, so that the workstations often meet on one dish.
bool TSimWorkstation::fbPickTile()
{
    if (!fbPickProvider(true) || !fbEnterTiles())
        return false;
    if (!fbPickDish())
        return false;
    if (m_random.bounded(2) == 0)
        m_dm->ClientDataSetGerichte.setRecNo(1);
    return true;
}

// The dish tiles take the focus: their enter handler reads the menu anew out of edit mode. A
// person told there that the current row is gone chooses again: then false is returned.
bool TSimWorkstation::fbEnterTiles()
{
    return m_dm->fSpeisekarteNeuLesen() == TFehlenderBezug::Keiner;
}

// A person's moment between two clicks, in which the other workstations go on.
void TSimWorkstation::pPause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(m_random.bounded(8)));
}

QString TSimWorkstation::fsPickField(const QStringList &fields)
{
    QStringList choices = fields;
    if (m_numbers >= amountsPerWorkstation)
        choices.removeIf([](const QString &field) { return amountFields.contains(field); });
    return choices.at(int(m_random.bounded(int(choices.size()))));
}

// A value no workstation typed before. A dish keeps whether the simulation may delete it (an x
// in its name).
QString TSimWorkstation::fsTyped(const QString &field, const QString &before)
{
    if (amountFields.contains(field))
        return QStringLiteral("%1.%2")
            .arg(100 + m_numbers++)
            .arg(m_config.ws, 2, 10, QLatin1Char('0'));
    const QChar mark =
        field == QStringLiteral("GERICHTNAME") && before.contains(u'x') ? u'x' : u'n';
    return QStringLiteral("%1%2%3%4").arg(field.at(0)).arg(m_config.ws).arg(mark).arg(++m_remarks);
}

// As a person types into a field of the lower panel a moment after choosing the row: the click
// moves the focus into the panel, whose enter handler binds the provider details to the
// providers and reads the menu anew; the keys put the current row into edit and type over the
// value the panel shows then; a moment later comes the click on the save button. The row the
// keys go into is logged beside the one chosen. A person told on the click that the row is
// gone types nothing: then false is returned.
bool TSimWorkstation::fbTypeInto(TSimEvent &e, db::ClientDataSet &dataSet)
{
    pPause();
    m_view.pSetDataSourceToAnbieter();
    if (m_dm->fSpeisekarteNeuLesen() != TFehlenderBezug::Keiner)
        return false;
    const db::ClientDataSet &gerichte = m_dm->ClientDataSetGerichte;
    if (&dataSet == &gerichte) {
        e.dish = gerichte.fieldByName(u"ID").toInteger();
        e.anbieter = gerichte.fieldByName(u"ANBIETER_ID").toInteger();
    } else {
        e.anbieter = dataSet.fieldByName(u"ID").toInteger();
    }
    const bool amount = amountFields.contains(e.field);
    const db::Field &shown = dataSet.fieldByName(e.field);
    e.before = amount ? shown.toDecimal().toString() : shown.text();
    e.value = fsTyped(e.field, e.before);
    dataSet.edit();
    db::Field &field = dataSet.fieldByName(e.field);
    if (amount)
        field.setDecimal(*db::Decimal::fromString(e.value));
    else
        field.setText(e.value);
    pPause();
    return true;
}

// The cancel buttons, as the window runs them after a refused save.
void TSimWorkstation::pCancelDish()
{
    m_dm->pGerichtVerwerfen();
    m_view.pEditfertig();
    m_dm->fSpeisekarteNeuLesen();
}

void TSimWorkstation::pCancelProvider()
{
    m_dm->pAnbieterVerwerfen();
    if (!m_dm->ClientDataSetGerichte.isActive())
        m_dm->pAnbieterselect();
    m_view.pEditfertig();
    m_dm->fSpeisekarteNeuLesen();
}

bool TSimWorkstation::fbPickVote()
{
    db::ClientDataSet &vote = m_dm->ClientDataSetVote;
    if (!vote.isActive() || vote.isEmpty())
        return false;
    vote.setRecNo(1 + int(m_random.bounded(vote.recordCount())));
    return true;
}

QString TSimWorkstation::fsNextRemark()
{
    return QStringLiteral("w%1n%2").arg(m_config.ws).arg(++m_remarks);
}

qint64 TSimWorkstation::fiMaxVoteID()
{
    return m_dm->SQLConnectionZMB.select(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM vote"))
        .rows.at(0)
        .at(0)
        .toInteger();
}

// The votes that this vote may have stored: same voter, dish and remarks, newer than before.
QList<qint64> TSimWorkstation::fVoteCandidates(const TSimEvent &event)
{
    db::Params params;
    params.add(QStringLiteral("K")).setText(event.kuerzel);
    params.add(QStringLiteral("D")).setInteger(event.dish);
    params.add(QStringLiteral("O")).setText(event.remark);
    params.add(QStringLiteral("M")).setInteger(event.highestBefore);
    QList<qint64> ids;
    for (const auto &row :
         m_dm->SQLConnectionZMB
             .select(QStringLiteral("SELECT ID FROM vote WHERE Nutzer_Kuerzel = :K AND "
                                    "Gerichte_ID = :D AND Optionen = :O AND ID > :M ORDER BY ID"),
                     params)
             .rows)
        ids << row.at(0).toInteger();
    return ids;
}

// Without a refusal the vote is stored, even when it is already gone again by the time its
// candidates are read (another workstation emptied the list).
bool TSimWorkstation::fbVoteStored(const MessageBoxRecorder &boxes, bool declined)
{
    for (const forms::MessageRequest &box : boxes.shown())
        if (box.type == forms::mtError || (declined && box.type == forms::mtConfirmation))
            return false;
    return true;
}

// Stores a vote through store() with the outdated-list question answered: the highest vote ID
// read before bounds where its row can be, the candidates read after tell which rows it may
// have made.
void TSimWorkstation::pVoteLogged(const TSimEvent &event, bool decline,
                                  const std::function<void()> &store)
{
    pLogged(event, [&](TSimEvent &e, MessageBoxRecorder &boxes) {
        boxes.answer(decline ? forms::mrAbort : forms::mrYes);
        e.highestBefore = fiMaxVoteID();
        try {
            store();
        } catch (const core::Exception &error) {
            pLogEmptying(e, boxes, decline, messageOf(error));
            throw;
        }
        e.ids = fVoteCandidates(e);
        e.stored = fbVoteStored(boxes, decline);
        pLogEmptying(e, boxes, decline, QString());
        return true;
    });
}

// The emptying of the earlier days' votes that a Yes to the outdated-list question brings, as a
// write of its own. When the vote after it failed, the error may have come before it.
void TSimWorkstation::pLogEmptying(const TSimEvent &vote, const MessageBoxRecorder &boxes,
                                   bool declined, const QString &error)
{
    if (declined || boxes.count() == 0 || boxes.shown().first().type != forms::mtConfirmation)
        return;
    TSimEvent emptied = vote;
    emptied.op = QStringLiteral("emptyOld");
    emptied.t1 = TSimEvent::now();
    emptied.maybe = !error.isEmpty();
    emptied.error = error;
    pWrite(emptied);
}

// A vote, new or repeated: the outdated-list question, when it comes, is mostly answered Yes,
// which empties the earlier days' votes first.
void TSimWorkstation::pVote()
{
    if (!fbPickProvider(false) || !fbPickDish())
        return;
    TSimEvent event;
    event.op = QStringLiteral("vote");
    event.kuerzel = m_config.kuerzel;
    event.dish = m_dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger();
    event.anzahl = 1 + m_random.bounded(4);
    event.remark = fsNextRemark();
    const bool decline = m_random.bounded(8) == 0;
    pVoteLogged(event, decline, [&] {
        m_dm->pVoten(event.kuerzel, event.remark, int(event.dish), int(event.anzahl));
    });
}

void TSimWorkstation::pRepeat()
{
    if (!fbPickVote() || m_dm->fsVoteKuerzel() == m_config.kuerzel)
        return;
    const db::ClientDataSet &vote = m_dm->ClientDataSetVote;
    TSimEvent event;
    event.op = QStringLiteral("vote");
    event.kuerzel = m_config.kuerzel;
    event.dish = vote.fieldByName(u"Gerichte_ID").toInteger();
    event.anzahl = vote.fieldByName(u"Anzahl").toInteger();
    event.remark = vote.fieldByName(u"Optionen").text();
    pVoteLogged(event, false, [&] { m_commands->VoteUebernehmenClick(); });
}

void TSimWorkstation::pChange()
{
    if (!fbPickVote() || m_dm->fsVoteKuerzel() != m_config.kuerzel)
        return;
    const db::ClientDataSet &vote = m_dm->ClientDataSetVote;
    TSimEvent event;
    event.op = QStringLiteral("change");
    event.kuerzel = m_config.kuerzel;
    event.vote = m_dm->fiVoteID();
    event.dish = vote.fieldByName(u"Gerichte_ID").toInteger();
    event.anzahl = 1 + m_random.bounded(4);
    event.remark = fsNextRemark();
    event.before = vote.fieldByName(u"Optionen").text();
    pLogged(event, [&](TSimEvent &e, MessageBoxRecorder &) {
        m_dm->pVoteUpdate(e.kuerzel, e.before, e.remark, int(e.dish), int(e.vote), int(e.anzahl));
        return true;
    });
}

void TSimWorkstation::pDelete()
{
    if (!fbPickVote())
        return;
    TSimEvent event;
    event.op = QStringLiteral("delete");
    event.vote = m_dm->fiVoteID();
    event.kuerzel = m_dm->fsVoteKuerzel();
    event.dish = m_dm->ClientDataSetVote.fieldByName(u"Gerichte_ID").toInteger();
    event.before = m_dm->ClientDataSetVote.fieldByName(u"Optionen").text();
    pLogged(event, [&](TSimEvent &, MessageBoxRecorder &boxes) {
        m_commands->VoteEntfernenClick();
        return boxes.count() == 0; // else refused: another user's vote
    });
}

void TSimWorkstation::pEmpty()
{
    fbPickVote();
    TSimEvent event;
    event.op = m_config.admin ? QStringLiteral("emptyAll") : QStringLiteral("emptyOld");
    pLogged(event, [&](TSimEvent &, MessageBoxRecorder &boxes) {
        m_commands->JvBitBtnClearClick();
        return boxes.count() == 0; // else refused: today's list
    });
}

void TSimWorkstation::pStar()
{
    if (!fbPickProvider(false) || !fbPickDish())
        return;
    TSimEvent event;
    event.op = QStringLiteral("star");
    event.kuerzel = m_config.kuerzel;
    event.dish = m_dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger();
    const bool checked = m_random.bounded(2) == 0;
    pLogged(event, [&](TSimEvent &, MessageBoxRecorder &) {
        m_dm->pFavoritsetzen(true, checked);
        return true;
    });
}

void TSimWorkstation::pLoeschen()
{
    db::ClientDataSet &statistik = m_dm->ClientDataSetStatistik;
    if (!statistik.isActive() || statistik.isEmpty())
        return;
    statistik.setRecNo(1 + int(m_random.bounded(statistik.recordCount())));
    TSimEvent event;
    event.op = QStringLiteral("loeschen");
    event.kuerzel = m_config.kuerzel;
    event.dish = statistik.fieldByName(u"Gericht_ID").toInteger();
    pLogged(event, [&](TSimEvent &, MessageBoxRecorder &) {
        m_dm->StatistikLschenClick();
        return true;
    });
}

// As the print road does: lays out freshly read votes (of one provider name, or all) and marks
// exactly those.
void TSimWorkstation::pPrint()
{
    TSimEvent event;
    event.op = QStringLiteral("print");
    pLogged(event, [&](TSimEvent &e, MessageBoxRecorder &) {
        const QStringList names = m_dm->fslAnbieterMitVotes();
        const qsizetype pick = qsizetype(m_random.bounded(int(names.size()) + 1));
        QList<TDataModuleMain::TGedruckterVote> votes;
        if (pick == names.size()) {
            m_dm->ClientDataSetVote.refresh();
            votes = TDataModuleMain::fGedruckteVotes(m_dm->ClientDataSetVote);
        } else {
            e.provider = names.at(pick);
            m_dm->pOpenDrucken(e.provider);
            votes = TDataModuleMain::fGedruckteVotes(m_dm->ClientDataSetDrucken);
            m_dm->ClientDataSetDrucken.close();
        }
        for (const auto &vote : votes)
            e.ids << vote.iID;
        m_dm->pDruckUpdate(votes);
        return true;
    });
}

void TSimWorkstation::pToggle()
{
    if (!fbPickVote())
        return;
    TSimEvent event;
    event.op = QStringLiteral("toggle");
    event.provider = m_dm->ClientDataSetVote.fieldByName(u"Anbieter").text();
    pLogged(event, [&](TSimEvent &, MessageBoxRecorder &) {
        m_dm->pPrintedStateChange();
        return true;
    });
}

void TSimWorkstation::pSaveProvider()
{
    TSimEvent event;
    event.op = QStringLiteral("saveProvider");
    event.provider = QStringLiteral("P%1x%2").arg(m_config.ws).arg(++m_remarks);
    pLogged(event, [&](TSimEvent &e, MessageBoxRecorder &) {
        m_dm->pAnbieterNeu();
        m_dm->ClientDataSetAnbieter.fieldByName(u"NAME").setText(e.provider);
        e.stored = m_dm->fbAnbieterSpeichern(e.provider);
        if (!e.stored) {
            pCancelProvider();
            return false;
        }
        const db::ClientDataSet &anbieter = m_dm->ClientDataSetAnbieter;
        if (anbieter.fieldByName(u"NAME").text() == e.provider)
            e.anbieter = anbieter.fieldByName(u"ID").toInteger();
        return true;
    });
}

void TSimWorkstation::pSaveDish()
{
    if (!fbPickProvider(true))
        return;
    TSimEvent event;
    event.op = QStringLiteral("saveDish");
    event.remark = QStringLiteral("G%1x%2").arg(m_config.ws).arg(++m_remarks);
    pLogged(event, [&](TSimEvent &e, MessageBoxRecorder &) {
        m_dm->pGerichtNeu();
        m_dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").setText(e.remark);
        m_dm->ClientDataSetGerichte.fieldByName(u"PREIS").setDecimal(
            *db::Decimal::fromString(QStringLiteral("%1.50").arg(3 + m_random.bounded(9))));
        e.stored = m_dm->fbGerichtSpeichern();
        if (!e.stored) {
            pCancelDish();
            return false;
        }
        const db::ClientDataSet &gerichte = m_dm->ClientDataSetGerichte;
        if (gerichte.fieldByName(u"GERICHTNAME").text() == e.remark) {
            e.dish = gerichte.fieldByName(u"ID").toInteger();
            e.anbieter = gerichte.fieldByName(u"ANBIETER_ID").toInteger();
        }
        return true;
    });
}

// A change of one field of a dish the workstation shows, often one another workstation is
// changing or deleting at the same time.
void TSimWorkstation::pEditDish()
{
    if (!fbPickTile())
        return;
    TSimEvent event;
    event.op = QStringLiteral("editDish");
    event.chosen = m_dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger();
    event.field = fsPickField(dishFields);
    pLogged(event, [&](TSimEvent &e, MessageBoxRecorder &) {
        if (fbTypeInto(e, m_dm->ClientDataSetGerichte)) {
            e.stored = m_dm->fbGerichtSpeichern();
            if (!e.stored)
                pCancelDish();
        }
        return true;
    });
}

// The same for a provider's phone number or minimum order, the provider list as it was last
// read.
void TSimWorkstation::pEditProvider()
{
    if (!fbPickProvider(true))
        return;
    TSimEvent event;
    event.op = QStringLiteral("editProvider");
    event.chosen = m_dm->ClientDataSetAnbieter.fieldByName(u"ID").toInteger();
    event.field = fsPickField(providerFields);
    pLogged(event, [&](TSimEvent &e, MessageBoxRecorder &) {
        if (fbTypeInto(e, m_dm->ClientDataSetAnbieter)) {
            e.stored =
                m_dm->fbAnbieterSpeichern(m_dm->ClientDataSetAnbieter.fieldByName(u"NAME").text());
            if (!e.stored)
                pCancelProvider();
        }
        return true;
    });
}

// Only dishes and providers the simulation made are deleted, so the menu never runs dry.
void TSimWorkstation::pDeleteDish()
{
    if (!fbPickTile() ||
        !m_dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").text().contains(u'x'))
        return;
    TSimEvent event;
    event.op = QStringLiteral("deleteDish");
    event.dish = m_dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger();
    pLogged(event, [&](TSimEvent &, MessageBoxRecorder &boxes) {
        boxes.answer(forms::mrYes);
        boxes.answer(forms::mrYes);
        m_dm->pGerichtdelete();
        return true;
    });
}

void TSimWorkstation::pDeleteProvider()
{
    if (!fbPickProvider(true) ||
        !m_dm->ClientDataSetAnbieter.fieldByName(u"NAME").text().contains(u'x'))
        return;
    TSimEvent event;
    event.op = QStringLiteral("deleteProvider");
    event.anbieter = m_dm->ClientDataSetAnbieter.fieldByName(u"ID").toInteger();
    event.provider = m_dm->ClientDataSetAnbieter.fieldByName(u"NAME").text();
    pLogged(event, [&](TSimEvent &, MessageBoxRecorder &boxes) {
        boxes.answer(forms::mrYes);
        boxes.answer(forms::mrYes);
        m_dm->pAnbieterdelete();
        return true;
    });
}

// The order list's refresh timer and a look at the statistics page.
void TSimWorkstation::pTick()
{
    TSimEvent event;
    event.op = QStringLiteral("tick");
    pLogged(event, [&](TSimEvent &, MessageBoxRecorder &) {
        m_dm->pVoteNeuLaden();
        m_dm->ClientDataSetStatistik.refresh();
        return false;
    });
}
