#include "app/forms/FormMain.h"

#include "app/core/NotReadyNotice.h"
#include "app/core/VoteDialog.h"

#include "app/forms/FormVote.h"
#include "app/forms/PageKarte.h"
#include "app/forms/PageStatistik.h"
#include "app/forms/PageVote.h"
#include "base/ClipperSQL.h"
#include "base/ErrorBoxDlg.h"
#include "controls/DBDatePickerEdit.h"
#include "controls/DBSpinEdit.h"
#include "controls/KolmButton.h"
#include "controls/KolmDBMemo.h"
#include "controls/KolmFixedStuff.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Param.h"
#include "platform/forms/DBCtrlGrid.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/PageControl.h"
#include "platform/forms/RadioButton.h"
#include "tests/app/HeldRow.h"
#include "tests/app/RecordingVoteDialog.h"
#include "tests/app/forms/MainWindowFixture.h"
#include "tests/controls/CalendarTesting.h"
#include "tests/controls/DateTyping.h"
#include "tests/support/GridClick.h"
#include "tests/support/MarkClick.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalWindowAnswer.h"
#include "tests/support/OverrideCursor.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/TabKey.h"
#include "tests/support/WindowClick.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSessionManager>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace {

// Counts the window's state changes, as the window sees them.
class StateChangeCounter : public QObject
{
public:
    StateChangeCounter(QWidget &window, int &count) : m_window(window), m_count(count)
    {
        m_window.installEventFilter(this);
    }
    ~StateChangeCounter() override { m_window.removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            ++m_count;
        return false;
    }

private:
    QWidget &m_window;
    int &m_count;
};

// A command of the window system that changes the window's state, as its title bar gives it.
struct WindowCommand
{
    const char *name;
    void (QWidget::*give)();
};
constexpr WindowCommand minimise{"minimise", &QWidget::showMinimized};
constexpr WindowCommand maximise{"maximise", &QWidget::showMaximized};
constexpr WindowCommand fullScreen{"full screen", &QWidget::showFullScreen};

// A window system that answers every take-back of a window command by reporting the refused
// state once more at once, and the state asked for only a moment later. Counts the take-backs.
class ReReportingWindowSystem : public QObject
{
public:
    ReReportingWindowSystem(QWidget &window, Qt::WindowStates editState)
        : m_window(window), m_editState(editState)
    {
        m_window.installEventFilter(this);
    }
    ~ReReportingWindowSystem() override { m_window.removeEventFilter(this); }
    int takeBacks() const { return m_takeBacks; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A take-back is the program's own change to the edit's state; the platform's echoes of
        // each change come spontaneously.
        if (event->type() != QEvent::WindowStateChange || event->spontaneous() || m_reporting ||
            state(m_window.windowState()) != m_editState)
            return false;
        ++m_takeBacks;
        const Qt::WindowStates refused =
            state(static_cast<QWindowStateChangeEvent *>(event)->oldState());
        QTimer::singleShot(0, this, [this, refused] { report(refused); });
        QTimer::singleShot(30, this, [this] { report(m_editState); });
        return false;
    }

private:
    static Qt::WindowStates state(Qt::WindowStates states) { return states & ~Qt::WindowActive; }
    void report(Qt::WindowStates states)
    {
        m_reporting = true;
        m_window.setWindowState(states);
        m_reporting = false;
    }

    QWidget &m_window;
    const Qt::WindowStates m_editState;
    bool m_reporting = false;
    int m_takeBacks = 0;
};

// The menu page inside the real main window: what the window does for it.
class MainWindowMenuTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Two providers without dishes, one that delivers and one that does not.
        addProvider(QStringLiteral("Abholung"), 0);
        addProvider(QStringLiteral("Lieferdienst"), 1);
        const int pizzeria = addProvider(QStringLiteral("Pizzeria Napoli"));
        margherita = addDish(pizzeria, QStringLiteral("Margherita"), QStringLiteral("6.50"));
        salami = addDish(pizzeria, QStringLiteral("Salami"), QStringLiteral("7.50"));
        tonno = addDish(pizzeria, QStringLiteral("Tonno"), QStringLiteral("8.50"));
        loggedInMainWindow(QStringLiteral("abc"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        clickTab(window->PageKarte());
        ASSERT_TRUE(dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"),
                                                     {QStringLiteral("Pizzeria Napoli")}));
    }
    template <typename T = QWidget> T *child(const char *name)
    {
        T *widget = window->PageKarte().findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    qint64 currentDish() const { return dm->ClientDataSetGerichte.fieldByName(u"ID").toInteger(); }
    // One notch of the wheel towards the user.
    void wheelTowardsUser(QWidget *widget)
    {
        QWheelEvent wheel(QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }
    // The mouse comes over the widget.
    void hover(QWidget *widget)
    {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(widget, &enter);
    }
    void clickProvider(const QString &name)
    {
        clickRowShowing(child<QAbstractItemView>("DBGridAnbieter"), name);
    }
    // The names in the provider list, one line.
    std::string shownProviders()
    {
        const QAbstractItemModel *model = child<QAbstractItemView>("DBGridAnbieter")->model();
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names.join(QStringLiteral(" | ")).toStdString();
    }
    std::string storedProviders()
    {
        QStringList names = {QStringLiteral("FAVORITEN")};
        for (const auto &row :
             otherWorkstation()
                 .select(QStringLiteral("SELECT Name FROM anbieter ORDER BY Name"))
                 .rows)
            names << row.at(0).toText();
        return names.join(QStringLiteral(" | ")).toStdString();
    }
    // The dishes on the tiles, in their order, read without moving the current one.
    QList<qint64> shownDishes()
    {
        const db::ClientDataSet &dishes = dm->ClientDataSetGerichte;
        const qsizetype id = dishes.fieldIndex(u"ID");
        QList<qint64> ids;
        for (int n = 1; n <= dishes.recordCount(); ++n)
            ids << dishes.rowValue(n, id).toInteger();
        return ids;
    }
    QList<qint64> storedDishes(qint64 anbieter)
    {
        QList<qint64> ids;
        for (const auto &row : otherWorkstation()
                                   .select(QStringLiteral("SELECT ID FROM gerichte WHERE "
                                                          "Anbieter_ID = %1 ORDER BY Gerichtname")
                                               .arg(anbieter))
                                   .rows)
            ids << row.at(0).toInteger();
        return ids;
    }
    void deleteProvider(qint64 anbieter)
    {
        for (const char *sql :
             {"DELETE FROM gerichte WHERE Anbieter_ID = %1", "DELETE FROM anbieter WHERE ID = %1"})
            otherWorkstation().exec(QString::fromLatin1(sql).arg(anbieter));
    }
    // The star of the dish details as a person sees it, and its hidden check box.
    QList<bool> star()
    {
        return {!child("ImageFavorit")->isHidden(), !child("ImageFavoritDisabled")->isHidden(),
                child<TKolmCheckBox>("CheckBoxFavorit")->Checked()};
    }
    QList<bool> starOf(bool favorit) { return {favorit, !favorit, favorit}; }
    void clickStar()
    {
        QTest::mouseClick(child(star().at(0) ? "ImageFavorit" : "ImageFavoritDisabled"),
                          Qt::LeftButton);
    }
    // Every provider and dish as the database holds them, one line.
    std::string storedMenu()
    {
        QStringList rows;
        for (const char *sql :
             {"SELECT CONCAT_WS(' ', ID, Name, TelNr) FROM anbieter ORDER BY ID",
              "SELECT CONCAT_WS(' ', ID, Anbieter_ID, Gerichtname, Preis) FROM gerichte ORDER BY "
              "ID"})
            for (const auto &row : otherWorkstation().select(QString::fromLatin1(sql)).rows)
                rows << row.at(0).toText();
        return rows.join(QStringLiteral(" | ")).toStdString();
    }
    // The current provider's name and the current dish's price, as the page shows them and as
    // the database holds them.
    std::string shownMenuRow()
    {
        return (dm->ClientDataSetAnbieter.fieldByName(u"NAME").text() + u' ' +
                dm->ClientDataSetGerichte.fieldByName(u"PREIS").text())
            .toStdString();
    }
    std::string storedMenuRow()
    {
        const auto stored = [this](const QString &sql, qint64 id) {
            const auto rows = otherWorkstation().select(sql.arg(id)).rows;
            return rows.empty() ? QString() : rows.at(0).at(0).toText();
        };
        return (stored(QStringLiteral("SELECT Name FROM anbieter WHERE ID = %1"),
                       dm->iAnbieter_ID) +
                u' ' +
                stored(QStringLiteral("SELECT Preis FROM gerichte WHERE ID = %1"), currentDish()))
            .toStdString();
    }
    // No holidays but Lieferdienst's, from 1 to 20 August 2024, read anew by the page.
    void resetHolidays()
    {
        otherWorkstation().exec(QStringLiteral(
            "UPDATE anbieter SET Ferien_von = IF(Name = 'Lieferdienst', '2024-08-01', NULL), "
            "Ferien_bis = IF(Name = 'Lieferdienst', '2024-08-20', NULL)"));
        clickTab(window->PageVote());
        clickTab(window->PageKarte());
    }
    // The provider's holidays as stored, "-" for none: "2024-08-01 2024-08-20".
    std::string storedHolidays(const QString &provider)
    {
        return otherWorkstation()
            .select(QStringLiteral("SELECT CONCAT(IFNULL(Ferien_von, '-'), ' ', "
                                   "IFNULL(Ferien_bis, '-')) FROM anbieter WHERE Name = '%1'")
                        .arg(provider))
            .rows.at(0)
            .at(0)
            .toText()
            .toStdString();
    }
    // The holidays as the page shows them, in the form of storedHolidays.
    std::string shownHolidays()
    {
        QStringList days;
        for (const char *name : {"JvDBDatePickerEditFerienvon", "JvDBDatePickerEditFerienbis"}) {
            const QString shown = child<DBDatePickerEdit>(name)->text().trimmed();
            days << (shown.isEmpty() ? QStringLiteral("-")
                                     : QDate::fromString(shown, QStringLiteral("dd.MM.yyyy"))
                                           .toString(Qt::ISODate));
        }
        return days.join(u' ').toStdString();
    }
    void clickRadio(const char *name) { clickMark(child<QAbstractButton>(name)); }
    // Runs `opening`, which shows a real message box, and answers it with OK as a person does,
    // after `meanwhile` had a look at it; the box's text.
    static QString answerTheBox(const std::function<void()> &opening,
                                const std::function<void(QWidget &)> &meanwhile = {})
    {
        QString text;
        RealMessageBoxes boxes;
        answerModalWindow<forms::MessageBox>(opening, [&](forms::MessageBox &box) {
            text = box.text();
            if (meanwhile)
                meanwhile(box);
            QTest::mouseClick(box.buttonFor(forms::mbOK), Qt::LeftButton);
        });
        return text;
    }
    // The user's settings file can be neither read nor written then, by root either.
    void putAFolderAtTheSettingsFile()
    {
        const QString file = dm->iniPaths().fsUserIniPath();
        QFile::remove(file);
        ASSERT_TRUE(QDir().mkpath(file));
    }
    // Until a click on a tile pairs with no further one.
    void waitForTheClickPairing()
    {
        QTest::qWait(3 * window->PageKarte().TimerdblKlick.interval());
    }
    // A click on the dish's tile through the window, once the click pairing of an earlier one is
    // over.
    void clickDish(qint64 gericht)
    {
        waitForTheClickPairing();
        ASSERT_TRUE(shownDishes().contains(gericht));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, tileInWindow(gericht));
        ASSERT_EQ(currentDish(), gericht);
    }
    // A point of a control in the coordinates of the window, for input through the window
    // system: it reaches the control under the pointer, or the one with the focus, unless a
    // modal window blocks it.
    QPoint inWindow(const QWidget *control, const QPoint &at) const
    {
        return control->mapTo(window.get(), at);
    }
    void clickThroughTheWindow(const char *name) { ::clickThroughTheWindow(child(name)); }
    // Keys to whichever control has the focus, as a person types.
    static void typeIntoTheFocus(const QString &keys)
    {
        QTest::keyClicks(QApplication::focusWidget(), keys);
    }
    // Clicks into the edit, selects its text and types over it, as a person does.
    QLineEdit *typeOver(const char *editName, const QString &typed)
    {
        auto *edit = child<QLineEdit>(editName);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeIntoTheFocus(typed);
        return edit;
    }
    void startEditingTheDishName()
    {
        auto *name = child("DBEditGerichtName");
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("X"));
        ASSERT_TRUE(window->session().bEdit);
    }
    // As a person does: the mouse leaves the lists, a click into the provider's detail binds the
    // details to the provider, the keys change it.
    void typeInto(const char *detail, const QString &text)
    {
        hover(child("DBGridAnbieter"));
        QTest::mouseClick(child(detail), Qt::LeftButton);
        QTest::keyClicks(child(detail), text);
    }
    // Each named control of the menu page as a person finds it: enabled or not and, where it
    // can be typed into, read-only or not; the entries of its popup menus likewise.
    std::map<std::string, std::string> controlStates()
    {
        std::map<std::string, std::string> states;
        for (const QWidget *control : window->PageKarte().findChildren<QWidget *>()) {
            const QString name = control->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                continue;
            const QVariant readOnly = control->property("readOnly");
            states[name.toStdString()] =
                std::string(control->isEnabled() ? "enabled" : "disabled") +
                (!readOnly.isValid() ? ""
                 : readOnly.toBool() ? ", read-only"
                                     : ", writable");
        }
        for (const QMenu *menu : window->PageKarte().findChildren<QMenu *>())
            for (const QAction *entry : menu->actions())
                states[(menu->actions().at(0)->text() + QStringLiteral(" menu: ") + entry->text())
                           .toStdString()] = entry->isEnabled() ? "enabled" : "disabled";
        return states;
    }
    // From here on every read of the lists meets a node of a cluster that has lost the others,
    // while nodeNotReady holds; reads counts them. The refresh is off, so that only what the
    // test does reads.
    void readsMeetTheNodeNotReady()
    {
        window->PageVote().pStopRefresh();
        for (db::ClientDataSet *dataSet :
             {&dm->ClientDataSetAnbieter, &dm->ClientDataSetGerichte, &dm->ClientDataSetFav,
              &dm->ClientDataSetNutzer, &dm->ClientDataSetVote})
            dataSet->beforeGetRecords = [this](db::ClientDataSet &) {
                ++reads;
                if (nodeNotReady)
                    throw notReady;
            };
        nodeNotReady = true;
    }
    // While it stands, the server refuses the user's row to every write as a node that has lost
    // the others does.
    struct UserRowNotReady
    {
        explicit UserRowNotReady(MainWindowMenuTest &test) : test(test)
        {
            test.execAdmin(QStringLiteral(
                "CREATE TRIGGER zmb_test_not_ready BEFORE UPDATE ON nutzer FOR EACH ROW SIGNAL "
                "SQLSTATE '08S01' SET MYSQL_ERRNO = 1047, MESSAGE_TEXT = 'WSREP has not yet "
                "prepared node for application use'"));
        }
        ~UserRowNotReady() { test.execAdmin(QStringLiteral("DROP TRIGGER zmb_test_not_ready")); }
        MainWindowMenuTest &test;
    };
    // A point of a tile in the coordinates of the window.
    QPoint tileInWindow(qint64 gericht)
    {
        auto *tiles = child<forms::DBCtrlGrid>("DBCtrlGridGerichte");
        return inWindow(tiles, tiles->panelRect(int(shownDishes().indexOf(gericht))).center());
    }

    int margherita = 0, salami = 0, tonno = 0;
    const db::DatabaseError notReady{1047, "WSREP has not yet prepared node for application use"};
    const QString toldToAnAction = TNotReadyNotice::fsMeldung() + u'|' + notReady.message();
    const QString toldByTheRefresh = TNotReadyNotice::fsMeldungLesen() + u'|' + notReady.message();
    bool nodeNotReady = false;
    int reads = 0;
    // The reports so far and the ones expected, for a readable comparison.
    std::string told() const { return reportedErrors.join(QStringLiteral(" || ")).toStdString(); }
    static std::string expected(const QStringList &reports)
    {
        return reports.join(QStringLiteral(" || ")).toStdString();
    }
};

// Counts the times the dialog opens and leaves it each time with a key, as a person would:
// Escape unless told, after what happens meanwhile elsewhere.
class OpeningCounter : public QObject
{
public:
    explicit OpeningCounter(QWidget &dialog, Qt::Key key = Qt::Key_Escape,
                            std::function<void()> meanwhile = {})
        : m_dialog(dialog), m_key(key), m_meanwhile(std::move(meanwhile))
    {
        dialog.installEventFilter(this);
    }
    int opened = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ++opened;
            QTimer::singleShot(0, &m_dialog, [this] {
                if (m_meanwhile)
                    m_meanwhile();
                QWidget *focused = m_dialog.focusWidget();
                QTest::keyClick(focused ? focused : &m_dialog, m_key);
            });
        }
        return false;
    }

private:
    QWidget &m_dialog;
    Qt::Key m_key;
    std::function<void()> m_meanwhile;
};

} // namespace

// The window hands the page its order-list commands: Enter, a double click on a tile and the
// tiles' "Voten" open the vote dialog for the current dish.
TEST_F(MainWindowMenuTest, TheMenuPageVotesThroughTheWindowsVoteDialog)
{
    TRecordingVoteDialog voteDialog;
    window->setVoteDialog(voteDialog);
    auto *tiles = child<forms::DBCtrlGrid>("DBCtrlGridGerichte");
    child("DBGridAnbieter")->setFocus();
    QTest::keyClick(child("DBGridAnbieter"), Qt::Key_Return);
    EXPECT_EQ(voteDialog.modes, QList<TVoteMode>{TVoteMode::Neu});
    QMouseEvent dbl(QEvent::MouseButtonDblClick, tiles->panelRect(0).center(),
                    tiles->mapToGlobal(tiles->panelRect(0).center()), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tiles, &dbl);
    EXPECT_EQ(voteDialog.modes.size(), 2);
}

// Keys on the focused tiles: Enter of either kind opens the vote dialog once, Delete deletes the
// current dish of a real provider after the question, and no other key deletes anything.
TEST_F(MainWindowMenuTest, KeysOnTheTilesVoteOrDeleteTheCurrentDish)
{
    const qint64 pizzeria = dm->iAnbieter_ID;
    addFavourite(QStringLiteral("ABC"), tonno, 1, 1);
    TFormVote voteDialog(*dm, window.get());
    window->setVoteDialog(voteDialog);
    OpeningCounter votes(voteDialog);
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool favourites;
        int opened;
        int questions;
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, false, 1, 0},
        {"Enter des Ziffernblocks", Qt::Key_Enter, Qt::KeypadModifier, false, 1, 0},
        {"Punkt", Qt::Key_Period, Qt::NoModifier, false, 0, 0},
        {"Entf in den Favoriten", Qt::Key_Delete, Qt::NoModifier, true, 0, 0},
        {"Entf", Qt::Key_Delete, Qt::NoModifier, false, 0, 1},
    };
    auto *tiles = child<forms::DBCtrlGrid>("DBCtrlGridGerichte");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString provider = QLatin1String(c.favourites ? "FAVORITEN" : "Pizzeria Napoli");
        ASSERT_TRUE(dm->ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {provider}));
        MessageBoxRecorder boxes;
        boxes.answer(forms::mrYes);
        votes.opened = 0;
        const qsizetype dishes = storedDishes(pizzeria).size();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        tiles->setFocus();
        QTest::keyClick(tiles, c.key, c.modifiers);
        EXPECT_EQ(votes.opened, c.opened);
        EXPECT_EQ(boxes.count(), c.questions);
        EXPECT_EQ(dishes - storedDishes(pizzeria).size(), c.questions);
    }
}

TEST_F(MainWindowMenuTest, WheelOverTheTilesMovesToTheNextDishOverTheProvidersNot)
{
    auto *tiles = child<forms::DBCtrlGrid>("DBCtrlGridGerichte");
    ASSERT_EQ(currentDish(), margherita);
    tiles->setFocus();
    wheelTowardsUser(tiles);
    EXPECT_EQ(currentDish(), salami) << "one dish per notch";
    wheelTowardsUser(child("JvDBImageGericht")); // the big picture, while the tiles have the focus
    EXPECT_EQ(currentDish(), tonno);
    auto *providers = child("DBGridAnbieter");
    providers->setFocus();
    wheelTowardsUser(providers);
    EXPECT_EQ(currentDish(), tonno);
}

// Every road that ends on FAVORITEN gives up the edit and leaves the page exactly as selecting
// FAVORITEN does: its details, dish add, provider delete, the phone button and the popup entries
// locked.
TEST_F(MainWindowMenuTest, EveryRoadOntoFavoritenLocksItAsSelectingItDoes)
{
    struct Road
    {
        QString name;
        std::function<void()> select; // FAVORITEN selected as the road starts
        std::function<void()> edit;
        std::function<void()> leave;
    };
    const auto clickButton = [this](const char *name) {
        return [this, name] { QTest::mouseClick(child(name), Qt::LeftButton); };
    };
    const auto byMouse = [this] {
        clickProvider(QStringLiteral("Lieferdienst"));
        clickProvider(QStringLiteral("FAVORITEN"));
    };
    const auto escape = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); };
    const QList<Road> roads = {
        {QStringLiteral("Escape from a dish edit"), byMouse,
         [this] {
             clickProvider(QStringLiteral("Pizzeria Napoli"));
             startEditingTheDishName();
         },
         escape},
        {QStringLiteral("Escape from a provider edit"), byMouse,
         [this] {
             clickProvider(QStringLiteral("Pizzeria Napoli"));
             typeInto("DBEditAnbieterName", QStringLiteral("X"));
             ASSERT_TRUE(window->session().bEdit);
         },
         escape},
        {QStringLiteral("Escape from a provider being added"), byMouse,
         [this, clickButton] {
             clickButton("ButtonAnbieterAdd")();
             QTest::keyClicks(child("DBEditAnbieterName"), QStringLiteral("Halb fertig"));
         },
         escape},
        {QStringLiteral("provider deleted"), byMouse,
         [this] { clickProvider(QStringLiteral("Abholung")); },
         [clickButton] {
             MessageBoxRecorder boxes;
             boxes.answer(forms::mrYes);
             clickButton("ButtonAnbieterDelete")();
         }},
        {QStringLiteral("the only provider given up while being added"),
         [this] {
             // The current provider gone, the list read anew selects FAVORITEN.
             clickProvider(QStringLiteral("Lieferdienst"));
             for (const char *sql :
                  {"DELETE FROM favoriten", "DELETE FROM gerichte", "DELETE FROM anbieter"})
                 otherWorkstation().exec(QString::fromLatin1(sql));
             clickTab(window->PageVote());
             clickTab(window->PageKarte());
             ASSERT_EQ(shownProviders(), "FAVORITEN");
         },
         clickButton("ButtonAnbieterAdd"), clickButton("ButtonAnbieterCancel")},
    };
    addFavourite(QStringLiteral("ABC"), tonno, 1, 1);
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name.toStdString());
        road.select();
        const std::map<std::string, std::string> selected = controlStates();
        ASSERT_EQ(selected.at("DBEditAnbieterName"), "disabled, read-only");
        road.edit();
        road.leave();
        EXPECT_FALSE(window->session().bEdit);
        EXPECT_EQ(dm->iAnbieter_ID, 0);
        for (const db::ClientDataSet *dataSet :
             {&dm->ClientDataSetAnbieter, &dm->ClientDataSetGerichte}) {
            EXPECT_EQ(dataSet->state(), db::DataSetState::Browse);
            EXPECT_EQ(dataSet->changeCount(), 0);
        }
        const std::map<std::string, std::string> landed = controlStates();
        for (const auto &[control, state] : selected)
            EXPECT_EQ(landed.at(control), state) << control;
    }
}

// After Escape nothing a person types, pastes or clicks reaches the favourites row; the lists
// are read anew and a real provider's change is saved.
TEST_F(MainWindowMenuTest, FavoritenTakesNoInputAfterEscape)
{
    typeInto("DBEditAnbieterName", QStringLiteral("X"));
    ASSERT_TRUE(window->session().bEdit);
    QTest::keyClick(child("DBEditAnbieterName"), Qt::Key_Escape);
    saveRendering(window->grab().toImage(), QStringLiteral("main-window-menu-after-escape.png"));
    ASSERT_EQ(dm->ClientDataSetAnbieter.fieldByName(u"NAME").text(), QStringLiteral("FAVORITEN"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Y"));
    typeInto("DBEditAnbieterName", QStringLiteral("X"));
    QTest::keyClick(child("DBEditAnbieterName"), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(child("DBEditAnbieterName"), Qt::Key_Insert, Qt::ShiftModifier);
    QTest::mouseClick(child("DBCheckBoxLiefert"), Qt::LeftButton);
    EXPECT_FALSE(window->session().bEdit);
    EXPECT_EQ(dm->ClientDataSetAnbieter.state(), db::DataSetState::Browse);
    clickProvider(QStringLiteral("Lieferdienst"));
    EXPECT_EQ(dm->ClientDataSetAnbieter.changeCount(), 0);

    clickTab(window->PageVote());
    clickTab(window->PageKarte());
    EXPECT_EQ(shownProviders(), storedProviders());
    typeInto("JvValidateEditAnbieterTel", QStringLiteral("0711"));
    QTest::mouseClick(child("ButtonAnbieterSave"), Qt::LeftButton);
    EXPECT_FALSE(window->session().bEdit);
    EXPECT_EQ(otherWorkstation()
                  .select(QStringLiteral("SELECT TelNr FROM anbieter WHERE Name = 'Lieferdienst'"))
                  .rows.at(0)
                  .at(0)
                  .toText(),
              QStringLiteral("0711"));
    EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join('\n').toStdString();
}

TEST_F(MainWindowMenuTest, EditModeKeepsThePageAndTheWindowOpen)
{
    startEditingTheDishName();
    MessageBoxRecorder boxes;
    clickTab(window->PageStatistik());
    EXPECT_EQ(window->PageControlZMB().ActivePage(), &window->PageKarte());
    EXPECT_FALSE(window->close()) << "the close box does nothing in edit mode";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(boxes.count(), 0);

    child<TKolmButton>("ButtonGerichtSave")->Click();
    EXPECT_FALSE(window->session().bEdit);
    clickTab(window->PageStatistik());
    EXPECT_EQ(window->PageControlZMB().ActivePage(), &window->PageStatistik());
}

// Minimising or maximising the window during an edit is refused once: the window settles in the
// state it had, keeps the edit and takes keys, and is closed through the close question.
TEST_F(MainWindowMenuTest, AWindowCommandDuringAnEditIsRefusedAndTheWindowSettles)
{
    startEditingTheDishName();
    int stateChanges = 0;
    StateChangeCounter counter(*window, stateChanges);
    for (const WindowCommand &c : {minimise, maximise, fullScreen}) {
        SCOPED_TRACE(c.name);
        std::invoke(c.give, window.get());
        QTest::qWait(100);
        const int settled = stateChanges;
        QTest::qWait(500);
        EXPECT_EQ(stateChanges, settled) << "the state flips on";
        EXPECT_EQ(window->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->session().bEdit);
    }
    auto *name = child<QLineEdit>("DBEditGerichtName");
    QTest::keyClicks(name, QStringLiteral("Y"));
    EXPECT_TRUE(name->text().endsWith(QStringLiteral("XY"))) << name->text().toStdString();
    MessageBoxRecorder boxes;
    boxes.answer(forms::mrYes);
    window->SchliessenClick();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_FALSE(window->isVisible());
}

// A window system that answers each take-back with the refused state again is not asked again on
// that answer: one take-back per command the person gave, also for a command given twice, and
// the window ends in the state the edit began with.
TEST_F(MainWindowMenuTest, AWindowSystemReReportingARefusedStateIsAskedOncePerCommand)
{
    startEditingTheDishName();
    ReReportingWindowSystem windowSystem(*window, Qt::WindowNoState);
    int given = 0;
    for (const WindowCommand &c : {minimise, minimise, maximise, fullScreen}) {
        ++given;
        SCOPED_TRACE(std::to_string(given) + ". command: " + c.name);
        std::invoke(c.give, window.get());
        QTest::qWait(600);
        EXPECT_EQ(windowSystem.takeBacks(), given);
        EXPECT_EQ(window->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->session().bEdit);
    }
    // Reports that come before the take-back has run ask nothing more either.
    window->showMaximized();
    for (int i = 0; i < 3; ++i) {
        QWindowStateChangeEvent again(Qt::WindowNoState);
        QApplication::sendEvent(window.get(), &again);
    }
    QTest::qWait(600);
    EXPECT_EQ(windowSystem.takeBacks(), given + 1);
    EXPECT_EQ(window->windowState() & ~Qt::WindowActive, Qt::WindowNoState);
    clickThroughTheWindow("ButtonGerichtCancel");
    EXPECT_FALSE(window->session().bEdit);
}

// What another workstation changed on the menu shows when the page is shown again or the focus
// enters the details below the lists. The current provider and dish stay current while they
// exist; when the current provider is gone, the one now current shows its own dishes, and the
// focus that came for the gone provider's details says so.
TEST_F(MainWindowMenuTest, MenuChangesOfOtherWorkstationsShowWhenThePageOrTheDetailsAreEntered)
{
    struct Case
    {
        QString name;
        std::function<void()> enter;
        int toldOfTheDeletion;
    };
    const QList<Case> cases = {
        {QStringLiteral("page shown again"),
         [this] {
             clickTab(window->PageVote());
             clickTab(window->PageKarte());
         },
         0},
        {QStringLiteral("focus enters the details"),
         [this] {
             hover(child("DBGridAnbieter")); // the focus leaves the details
             QTest::mouseClick(child("DBEditAnbieterName"), Qt::LeftButton);
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const qint64 anbieter = dm->iAnbieter_ID;
        const qint64 gericht = currentDish();
        ASSERT_NE(gericht, 0);
        addDish(addProvider(QStringLiteral("Neu ") + c.name), QStringLiteral("Erstes"),
                QStringLiteral("5.00"));
        addDish(int(anbieter), QStringLiteral("Dazu"), QStringLiteral("4.00"));
        c.enter();
        EXPECT_EQ(shownProviders(), storedProviders());
        EXPECT_EQ(dm->iAnbieter_ID, anbieter);
        EXPECT_EQ(currentDish(), gericht);
        EXPECT_EQ(shownDishes(), storedDishes(anbieter));

        deleteProvider(anbieter);
        MessageBoxRecorder boxes;
        c.enter();
        EXPECT_EQ(boxes.count(), c.toldOfTheDeletion);
        EXPECT_EQ(shownProviders(), storedProviders());
        EXPECT_NE(dm->iAnbieter_ID, anbieter);
        EXPECT_EQ(dm->iAnbieter_ID, dm->ClientDataSetAnbieter.fieldByName(u"ID").toInteger());
        EXPECT_EQ(shownDishes(), storedDishes(dm->iAnbieter_ID));
    }
    saveRendering(window->grab().toImage(), QStringLiteral("main-window-menu-refreshed.png"));
}

// When the window gets the activation back (after Alt+Tab to another window) and the focus
// returns into the details, their refresh runs outside any event. An error there is reported as
// anywhere else while the loop goes on; a lost connection ends the program with its message.
TEST_F(MainWindowMenuTest, AnErrorOfTheDetailsRefreshWhenTheWindowIsActivatedAgainIsReported)
{
    const struct
    {
        const char *name;
        std::function<void()> fail;
        std::function<void()> restore;
        QString lead;
        int exitCode;
    } cases[] = {
        {"refresh fails",
         [this] { execAdmin(QStringLiteral("RENAME TABLE anbieter TO anbieter_weg")); },
         [this] { execAdmin(QStringLiteral("RENAME TABLE anbieter_weg TO anbieter")); },
         QStringLiteral("[DatabaseError in PanelBottomSpeisenkarte ]"), 0},
        {"connection lost",
         [this] {
             otherWorkstation().exec(
                 QStringLiteral("KILL CONNECTION %1").arg(dm->SQLConnectionZMB.sessionId()));
         },
         [] {},
         QStringLiteral("Verbindung zum Server wurde unterbrochen. Das Programm wird nun beendet."),
         1},
    };
    // Only the refresh of the details may meet the database here.
    window->PageVote().pStopRefresh();
    QWidget *details = child("DBEditAnbieterName");
    QTest::mouseClick(details, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), details);
    QWidget otherWindow;
    otherWindow.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reportedErrors.clear();
        otherWindow.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otherWindow));
        c.fail();
        QTimer::singleShot(0, window.get(), [this] { window->activateWindow(); });
        // The loop still runs after the report, unless it ends the program.
        QTimer goOn;
        goOn.setSingleShot(true);
        QObject::connect(&goOn, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        goOn.start(500);
        int exitCode = -1;
        EXPECT_NO_THROW(exitCode = QCoreApplication::exec());
        c.restore();
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_EQ(QApplication::focusWidget(), details);
        ASSERT_EQ(reportedErrors.size(), 1);
        EXPECT_TRUE(reportedErrors[0].startsWith(c.lead + QStringLiteral("|")))
            << reportedErrors[0].toStdString();
    }
}

// A sort choice the settings file cannot take applies all the same, for the rest of the session;
// that it is not remembered is said once, naming the file, while the dishes stay shown and
// editable. Restoring the choice the file gives writes nothing, so showing the page says nothing.
TEST_F(MainWindowMenuTest, ASortChoiceTheSettingsFileCannotTakeAppliesAndIsReportedOnce)
{
    const struct
    {
        const char *name;
        std::function<void()> arrange;
    } cases[] = {
        {"a folder stands at the file's path", [this] { putAFolderAtTheSettingsFile(); }},
        {"the short name holds letters the file cannot store",
         [this] {
             loggedInMainWindow(QStringLiteral("жаб"));
             ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
             clickTab(window->PageKarte());
             clickProvider(QStringLiteral("Pizzeria Napoli"));
         }},
    };
    // By price Tonno comes first, by name last.
    otherWorkstation().exec(
        QStringLiteral("UPDATE gerichte SET Preis = 5 WHERE ID = %1").arg(tonno));
    const QList<qint64> byName = {margherita, salami, tonno};
    const QList<qint64> byPrice = {tonno, margherita, salami};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            MessageBoxRecorder boxes;
            c.arrange();
            ASSERT_EQ(boxes.count(), 0) << boxes.last().text.toStdString();
        }
        const QString file = dm->iniPaths().fsUserIniPath();
        const QString told =
            answerTheBox([this] { clickRadio("RadioButtonPreis"); },
                         [&](QWidget &box) {
                             saveRendering(box.grab().toImage(),
                                           QStringLiteral("message-sort-choice-not-stored.png"));
                             EXPECT_EQ(shownDishes(), byPrice);
                         });
        EXPECT_TRUE(told.contains(file)) << told.toStdString();
        // The file's sentence ends with one full stop, whether its reason brings one or not.
        EXPECT_TRUE(told.contains(QStringLiteral(
            ".\nDie Einstellung gilt bis zum Programmende, wird aber nicht gespeichert.")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral(".."))) << told.toStdString();
        EXPECT_EQ(shownDishes(), byPrice);
        EXPECT_EQ(child<QLineEdit>("DBEditAnbieterName")->text(), "Pizzeria Napoli");
        saveRendering(window->grab().toImage(),
                      QStringLiteral("main-window-menu-sort-choice-not-stored.png"));

        MessageBoxRecorder boxes;
        clickRadio("RadioButtonABC");
        EXPECT_EQ(shownDishes(), byName);
        clickRadio("RadioButtonPreis");
        clickTab(window->PageVote());
        clickTab(window->PageKarte());
        EXPECT_TRUE(child<forms::RadioButton>("RadioButtonPreis")->Checked());
        EXPECT_EQ(shownDishes(), byPrice);
        QTest::mouseClick(child("ButtonGerichtAdd"), Qt::LeftButton);
        EXPECT_TRUE(window->session().bEdit);
        QTest::mouseClick(child("ButtonGerichtCancel"), Qt::LeftButton);
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join('\n').toStdString();
        if (QFileInfo(file).isDir())
            QDir(file).removeRecursively();
    }
}

// A settings file that cannot be read at start-up: the program starts with the defaults, the
// refresh on, and says so once, naming the file. The providers, the sort choice and the refresh
// box work on without a further word, though none of them is remembered.
TEST_F(MainWindowMenuTest, ASettingsFileThatCannotBeReadIsReportedOnceAtStartUp)
{
    putAFolderAtTheSettingsFile();
    const QString file = dm->iniPaths().fsUserIniPath();
    // A new user: the refresh flag of the row is empty, so the start ticks the box.
    const QString told = answerTheBox([this] { loggedInMainWindow(QStringLiteral("xyz")); });
    EXPECT_TRUE(told.contains(file)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("kann nicht gelesen werden"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(".\nBis zum Programmende gelten die "
                                             "Standardeinstellungen")))
        << told.toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *refresh = window->PageVote().findChild<QAbstractButton *>("DBCheckBoxIntervall");
    auto *interval = window->PageVote().findChild<QWidget *>("JvDBSpinEditIntervall");
    EXPECT_TRUE(refresh->isChecked());
    EXPECT_TRUE(window->PageVote().TimerAktualisierung().isActive());
    EXPECT_TRUE(dm->ClientDataSetVote.isActive());

    MessageBoxRecorder boxes;
    clickTab(window->PageKarte());
    clickProvider(QStringLiteral("Pizzeria Napoli"));
    EXPECT_EQ(shownDishes(), QList<qint64>({margherita, salami, tonno}));
    clickRadio("RadioButtonPreis");
    EXPECT_EQ(child<QLineEdit>("DBEditAnbieterName")->text(), "Pizzeria Napoli");
    clickTab(window->PageVote());
    clickMark(refresh);
    EXPECT_FALSE(refresh->isChecked());
    EXPECT_FALSE(interval->isVisibleTo(window.get()));
    clickMark(refresh);
    EXPECT_TRUE(refresh->isChecked());
    EXPECT_TRUE(interval->isVisibleTo(window.get()));
    EXPECT_TRUE(window->PageVote().TimerAktualisierung().isActive());
    EXPECT_EQ(boxes.count(), 0) << boxes.last().text.toStdString();
    EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join('\n').toStdString();
}

// After the statistics page's "Löschen" the dish is no favourite: the star shows it, and a click
// makes it one again.
TEST_F(MainWindowMenuTest, StarFollowsLoeschenOnTheStatisticsPage)
{
    clickStar();
    ASSERT_EQ(star(), starOf(true));
    clickTab(window->PageStatistik());
    auto *statistik =
        window->PageStatistik().findChild<QWidget *>(QStringLiteral("DBGridStatistik"));
    statistik->setFocus();
    QTest::keyClick(statistik, Qt::Key_Delete);
    clickTab(window->PageKarte());
    EXPECT_EQ(star(), starOf(false));
    clickStar();
    EXPECT_EQ(star(), starOf(true));
    EXPECT_EQ(otherWorkstation()
                  .select(QStringLiteral("SELECT Favorit FROM favoriten WHERE Gerichte_ID = %1")
                              .arg(margherita))
                  .rows.at(0)
                  .at(0)
                  .toInteger(),
              1);
}

// A new dish stays current once saved, wherever its name sorts it, and the star shows its own
// flag, not the one of the favourite that was current before.
TEST_F(MainWindowMenuTest, SavedDishStaysCurrentWithItsOwnStar)
{
    clickStar(); // Margherita is a favourite
    for (const QString &name : {QStringLiteral("Antipasti"), QStringLiteral("Zucchini")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(dm->ClientDataSetGerichte.locate(QStringLiteral("ID"), {qint64(margherita)}));
        ASSERT_EQ(star(), starOf(true));
        QTest::mouseClick(child("ButtonGerichtAdd"), Qt::LeftButton);
        QTest::keyClicks(child("DBEditGerichtName"), name);
        QTest::mouseClick(child("ButtonGerichtSave"), Qt::LeftButton);
        ASSERT_FALSE(window->session().bEdit);
        EXPECT_EQ(
            currentDish(),
            otherWorkstation()
                .select(
                    QStringLiteral("SELECT ID FROM gerichte WHERE Gerichtname = '%1'").arg(name))
                .rows.at(0)
                .at(0)
                .toInteger());
        EXPECT_EQ(star(), starOf(false));
    }
}

// A value the edit refuses is told once for each click on "speichern": the edit keeps the focus
// the click came for and what was typed, and nothing is saved. "Änderungen verwerfen" and Escape
// give the edit up, telling the refusal once more at most.
TEST_F(MainWindowMenuTest, AValueTheEditRefusesIsToldOncePerClickOnSave)
{
    struct Case
    {
        const char *name;
        std::function<void()> choose;
        const char *edit;
        QString typed;
        bool pasted; // holds characters that no key of the edit types
        const char *save;
        const char *discard;
        QString told;
    };
    const auto dish = [this] {
        clickProvider(QStringLiteral("Pizzeria Napoli"));
        clickDish(salami);
    };
    const QList<Case> cases = {
        {"a price out of range", dish, "JvValidateEditGerichtPreis", QStringLiteral("12345"), false,
         "ButtonGerichtSave", "ButtonGerichtCancel",
         QStringLiteral("Der Betrag muss zwischen -999,99 und 999,99 liegen.")},
        {"a price that is no amount", dish, "JvValidateEditGerichtPreis", QStringLiteral("12-3"),
         false, "ButtonGerichtSave", "ButtonGerichtCancel",
         QStringLiteral("'12-3' ist kein gültiger Betrag.")},
        {"a phone number with a blank", [this] { clickProvider(QStringLiteral("Lieferdienst")); },
         "JvValidateEditAnbieterTel", QStringLiteral("0711 123"), true, "ButtonAnbieterSave",
         "ButtonAnbieterCancel", QStringLiteral("'0711 123' enthält unzulässige Zeichen.")},
    };
    const struct
    {
        const char *name;
        std::function<void(const Case &)> giveUp;
    } waysOut[] = {
        {"Escape",
         [](const Case &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Änderungen verwerfen", [this](const Case &c) { clickThroughTheWindow(c.discard); }},
    };
    MessageBoxRecorder boxes;
    for (const auto &wayOut : waysOut) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + wayOut.name);
            c.choose();
            const std::string stored = storedMenu();
            auto *edit = child<QLineEdit>(c.edit);
            if (c.pasted) {
                QGuiApplication::clipboard()->setText(c.typed);
                QTest::mouseClick(edit, Qt::LeftButton);
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            } else {
                typeOver(c.edit, c.typed);
            }
            ASSERT_EQ(edit->text(), c.typed);
            ASSERT_TRUE(window->session().bEdit);
            for (const char *click : {"first click", "second click"}) {
                SCOPED_TRACE(click);
                reportedErrors.clear();
                clickThroughTheWindow(c.save);
                ASSERT_EQ(reportedErrors.size(), 1) << reportedErrors.join(" || ").toStdString();
                EXPECT_TRUE(reportedErrors.first().endsWith(QLatin1Char('|') + c.told))
                    << reportedErrors.first().toStdString();
                EXPECT_EQ(QApplication::focusWidget(), edit);
                EXPECT_EQ(edit->text(), c.typed);
                EXPECT_TRUE(window->session().bEdit);
                EXPECT_EQ(storedMenu(), stored);
            }
            reportedErrors.clear();
            wayOut.giveUp(c);
            EXPECT_LE(reportedErrors.size(), 1) << reportedErrors.join(" || ").toStdString();
            EXPECT_FALSE(window->session().bEdit);
            EXPECT_NE(edit->text(), c.typed);
            EXPECT_EQ(storedMenu(), stored);
        }
    }
    EXPECT_EQ(boxes.count(), 0);
}

// Tab in the description moves on to the price and Shift+Tab back, typing nothing and starting
// no edit, as in the edits around it; Enter makes a new line. Told to want tabs, the description
// takes Tab as text.
TEST_F(MainWindowMenuTest, TabInTheDescriptionMovesTheFocusAndTypesNothing)
{
    auto *memo = child<TKolmDBMemo>("DBMemoGerichtBeschreibung");
    QWidget *price = child("JvValidateEditGerichtPreis");
    const auto tab = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    clickDish(salami);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), memo);
    const QString shown = memo->toPlainText();
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing ? "editing" : "browsing");
        if (editing) {
            typeIntoTheFocus(QStringLiteral("X"));
            tab(Qt::Key_Return);
            typeIntoTheFocus(QStringLiteral("Y"));
            ASSERT_EQ(memo->toPlainText().count(u'\n'), shown.count(u'\n') + 1);
        }
        const QString typed = memo->toPlainText();
        tab(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), price);
        tab(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), memo);
        EXPECT_EQ(memo->toPlainText(), typed);
        EXPECT_EQ(window->session().bEdit, editing);
    }

    memo->setWantTabs(true);
    tab(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_TRUE(memo->toPlainText().contains(u'\t'));
    tab(Qt::Key_Escape);
    EXPECT_FALSE(window->session().bEdit);
    EXPECT_EQ(memo->toPlainText(), shown);
}

// An edit of the dish, given up with Escape or saved, leaves every control of the page as it
// looked before, the description in FAVORITEN and on a dish among them.
TEST_F(MainWindowMenuTest, AnEditEndedLeavesThePageLookingAsBefore)
{
    addFavourite(QStringLiteral("ABC"), tonno, 1, 1);
    // The fill colour and the enabled state of each named control, in FAVORITEN and on a dish,
    // with the focus in the lists.
    const auto looks = [this] {
        std::map<std::string, std::string> seen;
        for (const QString &provider :
             {QStringLiteral("FAVORITEN"), QStringLiteral("Pizzeria Napoli")}) {
            clickProvider(provider);
            if (provider != QStringLiteral("FAVORITEN"))
                clickDish(salami);
            for (const QWidget *control : window->PageKarte().findChildren<QWidget *>()) {
                const QString name = control->objectName();
                if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                    continue;
                seen[(provider + u' ' + name).toStdString()] =
                    control->palette().color(QPalette::Base).name().toStdString() +
                    (control->isEnabled() ? " enabled" : " disabled");
            }
        }
        return seen;
    };
    const std::map<std::string, std::string> before = looks();
    ASSERT_EQ(before.at("FAVORITEN DBMemoGerichtBeschreibung"), "#ffffff disabled");
    ASSERT_EQ(before.at("Pizzeria Napoli DBMemoGerichtBeschreibung"), "#ffffff enabled");
    const struct
    {
        const char *name;
        std::function<void()> edit;
        std::function<void()> end;
    } roads[] = {
        {"dish name given up with Escape", [this] { startEditingTheDishName(); },
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"dish name saved", [this] { startEditingTheDishName(); },
         [this] { QTest::mouseClick(child("ButtonGerichtSave"), Qt::LeftButton); }},
        {"description given up with Escape",
         [this] {
             QTest::mouseClick(child<TKolmDBMemo>("DBMemoGerichtBeschreibung")->viewport(),
                               Qt::LeftButton);
             typeIntoTheFocus(QStringLiteral("X"));
         },
         [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"description saved",
         [this] {
             QTest::mouseClick(child<TKolmDBMemo>("DBMemoGerichtBeschreibung")->viewport(),
                               Qt::LeftButton);
             typeIntoTheFocus(QStringLiteral("X"));
         },
         [this] { QTest::mouseClick(child("ButtonGerichtSave"), Qt::LeftButton); }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        clickDish(salami);
        road.edit();
        ASSERT_TRUE(window->session().bEdit);
        road.end();
        ASSERT_FALSE(window->session().bEdit);
        saveRendering(window->grab().toImage(),
                      QStringLiteral("main-window-menu-after-%1.png")
                          .arg(QString::fromLatin1(road.name).replace(u' ', u'-')));
        const std::map<std::string, std::string> after = looks();
        for (const auto &[control, look] : before)
            EXPECT_EQ(after.at(control), look) << control;
    }
}

// The minimum order can be edited exactly while "Kann liefern" is ticked: also after choosing a
// provider without dishes, after "Änderungen verwerfen", for a new provider and after Escape,
// which lands on FAVORITEN, whose box is locked. The click counts before the box writes it.
TEST_F(MainWindowMenuTest, MinimumOrderIsEditableExactlyWhileKannLiefernIsTicked)
{
    auto *liefert = child<QCheckBox>("DBCheckBoxLiefert");
    struct Step
    {
        QString name;
        std::function<void()> act;
        bool ticked;
        bool favoriten = false;
    };
    const QList<Step> steps = {
        {QStringLiteral("a provider that delivers"),
         [this] { clickProvider(QStringLiteral("Lieferdienst")); }, true},
        {QStringLiteral("a provider that does not"),
         [this] { clickProvider(QStringLiteral("Abholung")); }, false},
        {QStringLiteral("ticked"), [liefert] { QTest::mouseClick(liefert, Qt::LeftButton); }, true},
        {QStringLiteral("Änderungen verwerfen"),
         [this] { QTest::mouseClick(child("ButtonAnbieterCancel"), Qt::LeftButton); }, false},
        {QStringLiteral("Anbieter hinzufügen"),
         [this] { QTest::mouseClick(child("ButtonAnbieterAdd"), Qt::LeftButton); }, false},
        {QStringLiteral("ticked for the new provider"),
         [liefert] { QTest::mouseClick(liefert, Qt::LeftButton); }, true},
        {QStringLiteral("Escape"), [liefert] { QTest::keyClick(liefert, Qt::Key_Escape); }, false,
         true},
        {QStringLiteral("back to a provider that delivers"),
         [this] { clickProvider(QStringLiteral("Lieferdienst")); }, true},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name.toStdString());
        step.act();
        EXPECT_EQ(liefert->isChecked(), step.ticked);
        EXPECT_EQ(liefert->isEnabled(), !step.favoriten);
        EXPECT_EQ(child("JvValidateEditLieferminimum")->isEnabled(), step.ticked);
        EXPECT_EQ(child("LabelAnbieterLieferminimum")->isEnabled(), step.ticked);
    }
}

// A holiday calendar opened on a provider without holidays and left with Escape changes nothing
// and starts no edit.
TEST_F(MainWindowMenuTest, AHolidayCalendarLeftWithEscapeStartsNoEdit)
{
    clickProvider(QStringLiteral("Abholung"));
    auto *von = child<DBDatePickerEdit>("JvDBDatePickerEditFerienvon");
    QCalendarWidget *calendar = openCalendar(*von);
    expectWeekdaysReadable(*calendar);
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    EXPECT_TRUE(
        calendar->grab().save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/main-window-calendar.png")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_FALSE(window->session().bEdit);
    EXPECT_TRUE(dm->ClientDataSetAnbieter.fieldByName(u"FERIEN_VON").isNull());
    EXPECT_FALSE(von->Date().isValid());
}

// Tab and Shift+Tab leave a holiday date as they leave the fields around it: an empty one, as on
// most providers, at once; one with a date after its day, month and year. Neither starts an edit.
TEST_F(MainWindowMenuTest, TabAndShiftTabLeaveAHolidayDateAfterItsLastPart)
{
    otherWorkstation().exec(
        QStringLiteral("UPDATE anbieter SET Ferien_von = '2024-08-01', "
                       "Ferien_bis = '2024-08-20' WHERE Name = 'Lieferdienst'"));
    clickTab(window->PageVote());
    clickTab(window->PageKarte()); // reads the holidays anew
    auto *von = child<DBDatePickerEdit>("JvDBDatePickerEditFerienvon");
    auto *bis = child<DBDatePickerEdit>("JvDBDatePickerEditFerienbis");
    const struct
    {
        QString provider;
        int parts;
    } cases[] = {{QStringLiteral("Abholung"), 1}, {QStringLiteral("Lieferdienst"), 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.provider.toStdString());
        clickProvider(c.provider);
        ASSERT_EQ(von->Date().isValid(), c.parts > 1);
        ASSERT_EQ(bis->Date().isValid(), c.parts > 1);
        // Into the day of "Ferien von".
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          inWindow(von, QPoint(4, von->height() / 2)));
        ASSERT_EQ(QApplication::focusWidget(), von);

        EXPECT_EQ(tabsToLeave(*von, true), c.parts);
        EXPECT_EQ(QApplication::focusWidget(), bis);
        EXPECT_EQ(tabsToLeave(*bis, true), c.parts);
        EXPECT_NE(QApplication::focusWidget(), von);
        pressTab(*bis, false);
        ASSERT_EQ(QApplication::focusWidget(), bis);
        EXPECT_EQ(tabsToLeave(*bis, false), c.parts);
        EXPECT_EQ(QApplication::focusWidget(), von);
        EXPECT_EQ(tabsToLeave(*von, false), c.parts);
        EXPECT_EQ(QApplication::focusWidget(), child("DBCheckBoxSo"));
        EXPECT_FALSE(window->session().bEdit);
    }
}

// A date typed into "Ferien von" or "bis", empty or set, wherever the caret stands, with or
// without dots, is what "Anbieter speichern" stores, whether Tab, Enter or the save click itself
// ends the typing. The first key starts the provider's edit, so Enter opens no vote dialog.
TEST_F(MainWindowMenuTest, AHolidayDateTypedIsStoredAsTyped)
{
    TRecordingVoteDialog voteDialog;
    window->setVoteDialog(voteDialog);
    const char *von = "JvDBDatePickerEditFerienvon";
    const char *bis = "JvDBDatePickerEditFerienbis";
    struct End
    {
        const char *name;
        Qt::Key key; // none for the save click
    };
    const End tab{"Tab", Qt::Key_Tab};
    const End enter{"Enter", Qt::Key_Return};
    const End saveClick{"save click", Qt::Key_unknown};
    struct Case
    {
        QString provider;
        const char *picker;
        Caret caret;
        QString typed;
        End end;
        std::string stored;
    };
    const Case cases[] = {
        {QStringLiteral("Abholung"), von, Caret::Start, QStringLiteral("24.12.2026"), tab,
         "2026-12-24 -"},
        {QStringLiteral("Abholung"), bis, Caret::End, QStringLiteral("31122026"), enter,
         "- 2026-12-31"},
        {QStringLiteral("Abholung"), von, Caret::Middle, QStringLiteral("24122026"), saveClick,
         "2026-12-24 -"},
        {QStringLiteral("Pizzeria Napoli"), bis, Caret::Start, QStringLiteral("02.01.2027"),
         saveClick, "- 2027-01-02"},
        {QStringLiteral("Lieferdienst"), von, Caret::Middle, QStringLiteral("01.01.2027"), tab,
         "2027-01-01 2027-01-01"},
        {QStringLiteral("Lieferdienst"), bis, Caret::Start, QStringLiteral("31082024"), enter,
         "2024-08-01 2024-08-31"},
        {QStringLiteral("Lieferdienst"), von, Caret::End, QStringLiteral("05.08.2024"), saveClick,
         "2024-08-05 2024-08-20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.provider.toStdString() + ", " + c.picker + ", " + nameOf(c.caret) + ", " +
                     c.typed.toStdString() + ", " + c.end.name);
        resetHolidays();
        clickProvider(c.provider);
        auto *picker = child<DBDatePickerEdit>(c.picker);
        ASSERT_NO_FATAL_FAILURE(clickIntoTheDate(*picker, c.caret));
        typeThroughTheWindow(*picker, c.typed.left(1));
        EXPECT_TRUE(window->session().bEdit);
        typeThroughTheWindow(*picker, c.typed.mid(1));
        if (c.end.key != saveClick.key)
            QTest::keyClick(window->windowHandle(), c.end.key);
        clickThroughTheWindow("ButtonAnbieterSave");
        EXPECT_EQ(storedHolidays(c.provider), c.stored);
        EXPECT_FALSE(window->session().bEdit);
        EXPECT_EQ(shownHolidays(), c.stored);
    }
    EXPECT_TRUE(voteDialog.modes.isEmpty());
    saveRendering(window->grab().toImage(), QStringLiteral("main-window-menu-typed-holiday.png"));
}

// A typed text that is no date is refused with a message, whether Tab, Enter or the save click
// ends the typing: "Ferien von" shows its date again and keeps the focus, nothing is stored. The
// box closed with a click sets off no second refusal, and the save then stores the dates shown.
TEST_F(MainWindowMenuTest, AHolidayTextThatIsNoDateIsRefusedAndNothingStored)
{
    const struct
    {
        const char *name;
        std::function<void()> end;
    } ends[] = {
        {"Tab", [this] { QTest::keyClick(window->windowHandle(), Qt::Key_Tab); }},
        {"Enter", [this] { QTest::keyClick(window->windowHandle(), Qt::Key_Return); }},
        {"save click", [this] { clickThroughTheWindow("ButtonAnbieterSave"); }},
    };
    for (const auto &end : ends) {
        SCOPED_TRACE(end.name);
        resetHolidays();
        clickProvider(QStringLiteral("Lieferdienst"));
        auto *von = child<DBDatePickerEdit>("JvDBDatePickerEditFerienvon");
        ASSERT_NO_FATAL_FAILURE(clickIntoTheDate(*von, Caret::Middle));
        typeThroughTheWindow(*von, QStringLiteral("32.12.2026"));
        EXPECT_EQ(answerTheBox(end.end), QStringLiteral("'32.12.2026' ist kein gültiges Datum."));
        MessageBoxRecorder boxes;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_EQ(QApplication::focusWidget(), von);
        EXPECT_EQ(von->text(), QStringLiteral("01.08.2024"));
        EXPECT_EQ(storedHolidays(QStringLiteral("Lieferdienst")), "2024-08-01 2024-08-20");
        clickThroughTheWindow("ButtonAnbieterSave");
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_FALSE(window->session().bEdit);
        EXPECT_EQ(storedHolidays(QStringLiteral("Lieferdienst")), "2024-08-01 2024-08-20");
    }
}

// Alt+Down and F4 open a holiday calendar as its arrow does, at the holiday or at today; left
// with Escape it changes nothing and starts no edit.
TEST_F(MainWindowMenuTest, AltDownAndF4OpenAHolidayCalendar)
{
    const struct
    {
        QString provider;
        QDate shown;
    } cases[] = {{QStringLiteral("Abholung"), QDate::currentDate()},
                 {QStringLiteral("Lieferdienst"), QDate(2024, 8, 1)}};
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } ways[] = {{"Alt+Down", Qt::Key_Down, Qt::AltModifier}, {"F4", Qt::Key_F4, Qt::NoModifier}};
    resetHolidays();
    auto *von = child<DBDatePickerEdit>("JvDBDatePickerEditFerienvon");
    for (const auto &c : cases) {
        for (const auto &way : ways) {
            SCOPED_TRACE(c.provider.toStdString() + ", " + way.name);
            clickProvider(c.provider);
            ASSERT_NO_FATAL_FAILURE(clickIntoTheDate(*von, Caret::Start));
            QTest::keyClick(window->windowHandle(), way.key, way.modifiers);
            QCalendarWidget *calendar = von->calendarWidget();
            ASSERT_TRUE(calendar->isVisible());
            EXPECT_EQ(calendar->selectedDate(), c.shown);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(calendar->isVisible());
            EXPECT_FALSE(window->session().bEdit);
            EXPECT_EQ(storedHolidays(QStringLiteral("Lieferdienst")), "2024-08-01 2024-08-20");
        }
    }
}

// Enter in a holiday date outside an edit opens the vote dialog for the current dish, as in the
// other fields of the page, and starts no edit.
TEST_F(MainWindowMenuTest, EnterInAHolidayDateOutsideAnEditOpensTheVoteDialog)
{
    TRecordingVoteDialog voteDialog;
    window->setVoteDialog(voteDialog);
    auto *von = child<DBDatePickerEdit>("JvDBDatePickerEditFerienvon");
    for (const char *held : {"NULL", "'2024-08-01'"}) {
        SCOPED_TRACE(held);
        otherWorkstation().exec(
            QStringLiteral("UPDATE anbieter SET Ferien_von = %1 WHERE Name = 'Pizzeria Napoli'")
                .arg(QLatin1String(held)));
        clickTab(window->PageVote());
        clickTab(window->PageKarte());
        clickProvider(QStringLiteral("Pizzeria Napoli"));
        voteDialog.modes.clear();
        ASSERT_NO_FATAL_FAILURE(clickIntoTheDate(*von, Caret::End));
        QTest::keyClick(window->windowHandle(), Qt::Key_Return);
        EXPECT_EQ(voteDialog.modes.size(), 1);
        EXPECT_FALSE(window->session().bEdit);
    }
}

// Another workstation deleted the provider or dish that the details show; the person clicks into
// its edit and types. The lists read anew as the focus enters the details put another row in its
// place: the person is told, and chooses again before any key changes a row.
TEST_F(MainWindowMenuTest, TypingIntoARowDeletedMeanwhileSaysSoAndChangesNoOtherRow)
{
    struct Case
    {
        QString name;
        std::function<void()> choose;
        QString deleteIt;
        const char *edit;
        const char *save;
        QString told;
    };
    const QList<Case> cases = {
        {QStringLiteral("a dish"), [this] { clickDish(salami); },
         QStringLiteral("DELETE FROM gerichte WHERE ID = %1").arg(salami),
         "JvValidateEditGerichtPreis", "ButtonGerichtSave",
         QStringLiteral("Das Gericht wurde inzwischen gelöscht.")},
        {QStringLiteral("a provider"), [this] { clickProvider(QStringLiteral("Abholung")); },
         QStringLiteral("DELETE FROM anbieter WHERE Name = 'Abholung'"), "DBEditAnbieterName",
         "ButtonAnbieterSave", QStringLiteral("Der Anbieter wurde inzwischen gelöscht.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        c.choose();
        otherWorkstation().exec(c.deleteIt);
        const std::string stored = storedMenu();
        MessageBoxRecorder boxes;
        QTest::mouseClick(child(c.edit), Qt::LeftButton);
        typeIntoTheFocus(QStringLiteral("9"));
        QTest::mouseClick(child(c.save), Qt::LeftButton);
        EXPECT_EQ(storedMenu(), stored);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, c.told);
        EXPECT_FALSE(window->session().bEdit);
        EXPECT_EQ(shownProviders(), storedProviders());
        EXPECT_EQ(shownDishes(), storedDishes(dm->iAnbieter_ID));
    }
}

// The person types into a provider or dish that another workstation deletes or changes before
// "speichern": one report says which, each sentence once; what was typed stays for the person
// to decide, and "Änderungen verwerfen" shows the rows as the database holds them.
TEST_F(MainWindowMenuTest, ASaveRefusedForARowDeletedOrChangedElsewhereSaysWhichAndReadsAnew)
{
    const QString nichtGefunden = QStringLiteral(
        "\nDie Änderungen wurden nicht gespeichert.|Der Datensatz wurde nicht gefunden oder von "
        "einem anderen Benutzer geändert.");
    const auto dish = [this](int gericht) { return [this, gericht] { clickDish(gericht); }; };
    const auto provider = [this](const QString &name) {
        return [this, name] { clickProvider(name); };
    };
    struct Case
    {
        QString name;
        std::function<void()> choose;
        const char *edit;
        QString typed;
        QString shown; // what the edit shows of it
        QString otherWorkstation;
        const char *save;
        const char *cancel;
        QString told;
    };
    const QList<Case> cases = {
        {QStringLiteral("dish deleted"), dish(salami), "JvValidateEditGerichtPreis",
         QStringLiteral("9"), QStringLiteral("9,00\u00a0€"),
         QStringLiteral("DELETE FROM gerichte WHERE ID = %1").arg(salami), "ButtonGerichtSave",
         "ButtonGerichtCancel", QStringLiteral("Das Gericht wurde inzwischen gelöscht.")},
        {QStringLiteral("dish changed"), dish(tonno), "JvValidateEditGerichtPreis",
         QStringLiteral("9"), QStringLiteral("9,00\u00a0€"),
         QStringLiteral("UPDATE gerichte SET Preis = 9.90 WHERE ID = %1").arg(tonno),
         "ButtonGerichtSave", "ButtonGerichtCancel",
         QStringLiteral("Das Gericht wurde inzwischen von einem anderen Benutzer geändert.")},
        {QStringLiteral("provider deleted"), provider(QStringLiteral("Abholung")),
         "DBEditAnbieterName", QStringLiteral("Ost"), QStringLiteral("Ost"),
         QStringLiteral("DELETE FROM anbieter WHERE Name = 'Abholung'"), "ButtonAnbieterSave",
         "ButtonAnbieterCancel", QStringLiteral("Der Anbieter wurde inzwischen gelöscht.")},
        {QStringLiteral("provider changed"), provider(QStringLiteral("Lieferdienst")),
         "DBEditAnbieterName", QStringLiteral("Ost"), QStringLiteral("Ost"),
         QStringLiteral("UPDATE anbieter SET Name = 'Lieferdienst Nord' WHERE Name = "
                        "'Lieferdienst'"),
         "ButtonAnbieterSave", "ButtonAnbieterCancel",
         QStringLiteral("Der Anbieter wurde inzwischen von einem anderen Benutzer geändert.")},
    };
    MessageBoxRecorder boxes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        reportedErrors.clear();
        c.choose();
        QLineEdit *edit = typeOver(c.edit, c.typed);
        ASSERT_TRUE(window->session().bEdit);
        otherWorkstation().exec(c.otherWorkstation);
        const std::string stored = storedMenu();
        QTest::mouseClick(child(c.save), Qt::LeftButton);
        EXPECT_EQ(reportedErrors.join(QStringLiteral(" || ")).toStdString(),
                  (c.told + nichtGefunden).toStdString());
        EXPECT_EQ(storedMenu(), stored);
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_TRUE(window->session().bEdit);

        QTest::mouseClick(child(c.cancel), Qt::LeftButton);
        EXPECT_FALSE(window->session().bEdit);
        EXPECT_EQ(shownProviders(), storedProviders());
        EXPECT_EQ(shownDishes(), storedDishes(dm->iAnbieter_ID));
        EXPECT_EQ(shownMenuRow(), storedMenuRow());
    }
    EXPECT_EQ(boxes.count(), 0);
}

// Another workstation holds the row in a transaction it keeps open. "speichern" says within
// seconds, once, that the row is held and nothing was saved; what was typed stays, and once the
// row is free the same button saves it.
TEST_F(MainWindowMenuTest, ASaveMeetingARowHeldElsewhereIsToldWithinSecondsAndCanBeRepeated)
{
    struct Case
    {
        QString name;
        std::function<void()> choose;
        const char *edit;
        QString typed;
        QString shown; // what the edit shows of it
        QString hold;
        const char *save;
        QString saved; // a statement that reads 1 once the typed change is stored
    };
    const QList<Case> cases = {
        {QStringLiteral("dish"), [this] { clickDish(salami); }, "JvValidateEditGerichtPreis",
         QStringLiteral("9"), QStringLiteral("9,00\u00a0€"),
         QStringLiteral("SELECT ID FROM gerichte WHERE ID = %1 FOR UPDATE").arg(salami),
         "ButtonGerichtSave",
         QStringLiteral("SELECT COUNT(*) FROM gerichte WHERE ID = %1 AND Preis = 9").arg(salami)},
        {QStringLiteral("provider"), [this] { clickProvider(QStringLiteral("Abholung")); },
         "DBEditAnbieterName", QStringLiteral("Ost"), QStringLiteral("Ost"),
         QStringLiteral("SELECT ID FROM anbieter WHERE Name = 'Abholung' FOR UPDATE"),
         "ButtonAnbieterSave", QStringLiteral("SELECT COUNT(*) FROM anbieter WHERE Name = 'Ost'")},
    };
    MessageBoxRecorder boxes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        reportedErrors.clear();
        c.choose();
        QLineEdit *edit = typeOver(c.edit, c.typed);
        const std::string stored = storedMenu();
        {
            THeldRow held(otherWorkstation(), c.hold);
            const THeldRow::TWrite written =
                held.write([&] { QTest::mouseClick(child(c.save), Qt::LeftButton); });
            EXPECT_TRUE(written.waited);
            EXPECT_LT(written.took, std::chrono::seconds(10));
        }
        ASSERT_EQ(reportedErrors.size(), 1);
        EXPECT_TRUE(reportedErrors.first().startsWith(
            QStringLiteral("|Der Datensatz ist gerade von einem anderen Benutzer gesperrt.\nDie "
                           "Änderungen wurden nicht gespeichert.\n")))
            << reportedErrors.first().toStdString();
        EXPECT_EQ(storedMenu(), stored);
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_TRUE(window->session().bEdit);
        saveRendering(window->grab().toImage(),
                      QStringLiteral("main-window-%1-held-elsewhere.png").arg(c.name));

        QTest::mouseClick(child(c.save), Qt::LeftButton);
        EXPECT_EQ(reportedErrors.size(), 1);
        EXPECT_FALSE(window->session().bEdit);
        EXPECT_EQ(otherWorkstation().select(c.saved).rows.at(0).at(0).toInteger(), 1);
    }
    EXPECT_EQ(boxes.count(), 0);
}

// A dish's save is refused while it is written (the dish deleted meanwhile, a name the database
// cannot hold), or given up after it (the dish held elsewhere): its report comes in the real
// report window, once, and waits for the person with the normal pointer, not the hourglass of the
// save; nothing is stored.
TEST_F(MainWindowMenuTest, TheReportOfARefusedSaveWaitsForThePersonWithTheNormalPointer)
{
    struct Case
    {
        QString name;
        qint64 dish;
        const char *edit;
        QString typed;
        QString character;        // then typed by one key, as an emoji is
        QString otherWorkstation; // a change made before "speichern"
        QString hold;             // a row held while "speichern" writes
        QString told;
    };
    const QList<Case> cases = {
        {QStringLiteral("dish deleted"), salami, "JvValidateEditGerichtPreis", QStringLiteral("9"),
         QString(), QStringLiteral("DELETE FROM gerichte WHERE ID = %1").arg(salami), QString(),
         QStringLiteral("Das Gericht wurde inzwischen gelöscht.")},
        {QStringLiteral("emoji"), tonno, "DBEditGerichtName", QStringLiteral("Tonno "),
         QStringLiteral("🌶"), QString(), QString(),
         QStringLiteral("Der Text enthält Zeichen, die die Datenbank nicht speichern kann")},
        {QStringLiteral("dish held elsewhere"), margherita, "JvValidateEditGerichtPreis",
         QStringLiteral("9"), QString(), QString(),
         QStringLiteral("SELECT ID FROM gerichte WHERE ID = %1 FOR UPDATE").arg(margherita),
         QStringLiteral("Der Datensatz ist gerade von einem anderen Benutzer gesperrt.")},
    };
    const auto save = [this] { QTest::mouseClick(child("ButtonGerichtSave"), Qt::LeftButton); };
    reportInTheRealWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        reportedErrors.clear();
        clickDish(c.dish);
        typeOver(c.edit, c.typed);
        if (!c.character.isEmpty())
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                c.character, Qt::NoModifier);
        ASSERT_TRUE(window->session().bEdit);
        if (!c.otherWorkstation.isEmpty())
            otherWorkstation().exec(c.otherWorkstation);
        const std::string stored = storedMenu();
        const ReportSeen report = answerTheReport([&] {
            if (c.hold.isEmpty())
                save();
            else
                EXPECT_TRUE(THeldRow(otherWorkstation(), c.hold).write(save).waited);
        });
        EXPECT_TRUE(report.text.startsWith(c.told)) << report.text.toStdString();
        EXPECT_NE(report.pointer, Qt::WaitCursor);
        EXPECT_EQ(reportedErrors.size(), 1);
        EXPECT_EQ(storedMenu(), stored);
        // The report has no owner: without a window manager nobody gives the focus back.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::mouseClick(child("ButtonGerichtCancel"), Qt::LeftButton);
    }
}

// A click meets a node that is not ready twice, in a handler it sets off and in its own: the
// report shows in the real window once. The OK that closes it starts no new action, so the rest
// of the click stays quiet; the next click is told again.
TEST_F(MainWindowMenuTest, ANodeNotReadyIsToldInTheRealReportOncePerClick)
{
    printClickError =
        db::DatabaseError(1047, "WSREP has not yet prepared node for application use");
    letThePrintClickFail();
    clickTab(window->PageVote());
    reportInTheRealWindow();
    for (int click = 1; click <= 2; ++click) {
        const ReportSeen report = answerTheReport([this] { clickPrint(); });
        EXPECT_TRUE(report.text.startsWith("Der Datenbankserver ist im Moment nicht bereit."))
            << report.text.toStdString();
        EXPECT_EQ(reportedErrors.size(), click);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
}

// Another workstation deletes the dish while the vote dialog is open: the refused vote is
// reported, and the dish's tile leaves the menu.
TEST_F(MainWindowMenuTest, AVoteRefusedForADishDeletedMeanwhileTakesItsTileOffTheMenu)
{
    TFormVote voteDialog(*dm, window.get());
    window->setVoteDialog(voteDialog);
    OpeningCounter votes(voteDialog, Qt::Key_Return, [this] {
        otherWorkstation().exec(QStringLiteral("DELETE FROM gerichte WHERE ID = %1").arg(salami));
    });
    clickDish(salami);
    waitForTheClickPairing();
    MessageBoxRecorder boxes;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(votes.opened, 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Das Gericht wurde inzwischen gelöscht.\nIhr Vote "
                                                "wurde nicht gespeichert."));
    EXPECT_EQ(shownDishes(), storedDishes(dm->iAnbieter_ID));
}

// Saving or cancelling an edit gives the page back as picking the provider with the mouse left
// it: the sort choice among the rest.
TEST_F(MainWindowMenuTest, SavingOrCancellingAnEditLeavesThePageAsPickingTheProviderDid)
{
    const auto clickButton = [this](const char *name) {
        return [this, name] { QTest::mouseClick(child(name), Qt::LeftButton); };
    };
    const struct
    {
        const char *name;
        std::function<void()> edit;
        std::function<void()> leave;
    } roads[] = {
        {"dish saved", [this] { startEditingTheDishName(); }, clickButton("ButtonGerichtSave")},
        {"dish cancelled", [this] { startEditingTheDishName(); },
         clickButton("ButtonGerichtCancel")},
        {"provider saved", [this] { typeInto("JvValidateEditAnbieterTel", QStringLiteral("1")); },
         clickButton("ButtonAnbieterSave")},
        {"provider cancelled",
         [this] { typeInto("JvValidateEditAnbieterTel", QStringLiteral("1")); },
         clickButton("ButtonAnbieterCancel")},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        clickProvider(QStringLiteral("Lieferdienst"));
        clickProvider(QStringLiteral("Pizzeria Napoli"));
        const std::map<std::string, std::string> picked = controlStates();
        ASSERT_EQ(picked.at("RadioButtonABC"), "enabled");
        road.edit();
        ASSERT_TRUE(window->session().bEdit);
        road.leave();
        ASSERT_FALSE(window->session().bEdit);
        const std::map<std::string, std::string> left = controlStates();
        for (const auto &[control, state] : picked)
            EXPECT_EQ(left.at(control), state) << control;
    }
}

// The menu page shown for the first time after login shows FAVORITEN as a mouse click on it
// does: the same controls enabled, the same texts in the details.
TEST_F(MainWindowMenuTest, FavoritenOnTheFirstShownMenuPageIsAsAMouseClickShowsIt)
{
    const auto shown = [this] {
        std::map<std::string, std::string> states = controlStates();
        for (const QWidget *control : window->PageKarte().findChildren<QWidget *>()) {
            const std::string name = control->objectName().toStdString();
            if (const QVariant text = control->property("text"); !name.empty() && text.isValid())
                states[name] += " «" + text.toString().toStdString() + "»";
            if (const QVariant checked = control->property("checked");
                !name.empty() && checked.isValid())
                states[name] += checked.toBool() ? " ticked" : " not ticked";
        }
        return states;
    };
    for (const bool favourite : {false, true}) {
        SCOPED_TRACE(favourite ? "with a favourite" : "without favourites");
        if (favourite)
            addFavourite(QStringLiteral("ABC"), tonno, 1, 1);
        loggedInMainWindow(QStringLiteral("abc"));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        clickTab(window->PageKarte());
        ASSERT_EQ(dm->iAnbieter_ID, 0);
        const std::map<std::string, std::string> first = shown();
        clickProvider(QStringLiteral("Pizzeria Napoli"));
        clickProvider(QStringLiteral("FAVORITEN"));
        const std::map<std::string, std::string> clicked = shown();
        for (const auto &[control, state] : clicked)
            EXPECT_EQ(first.at(control), state) << control;
    }
}

// Another workstation deletes the current dish or provider. The pointer comes onto the tiles and
// double-clicks where the dish was, or Delete follows it: the focus that came with the pointer
// reads the lists anew, another row stands in place of the one chosen, and the person is told
// once. Neither the double-click nor the key that came with the pointer acts on the row now in
// its place.
TEST_F(MainWindowMenuTest, TilesEnteredAfterTheirRowWasDeletedSaySoAndTheInputWithThePointerActsNot)
{
    TRecordingVoteDialog voteDialog;
    window->setVoteDialog(voteDialog);
    const int pizzeria = int(dm->iAnbieter_ID);
    const int trattoria = addProvider(QStringLiteral("Trattoria Roma"));
    const int lasagne = addDish(trattoria, QStringLiteral("Lasagne"), QStringLiteral("9.00"));
    const int penne = addDish(trattoria, QStringLiteral("Penne"), QStringLiteral("8.00"));
    const int post = addProvider(QStringLiteral("Zur Post"));
    const int schnitzel = addDish(post, QStringLiteral("Schnitzel"), QStringLiteral("12.00"));
    addDish(post, QStringLiteral("Spätzle"), QStringLiteral("7.00"));
    addFavourite(QStringLiteral("ABC"), lasagne, 0, 1);
    addFavourite(QStringLiteral("ABC"), schnitzel, 0, 1);
    const auto dish = [](int gericht) {
        return QStringList{
            QStringLiteral("DELETE FROM favoriten WHERE Gerichte_ID = %1").arg(gericht),
            QStringLiteral("DELETE FROM gerichte WHERE ID = %1").arg(gericht)};
    };
    const auto provider = [](int anbieter) {
        return QStringList{
            QStringLiteral("DELETE FROM gerichte WHERE Anbieter_ID = %1").arg(anbieter),
            QStringLiteral("DELETE FROM anbieter WHERE ID = %1").arg(anbieter)};
    };
    const QString gerichtWeg = QStringLiteral("Das Gericht wurde inzwischen gelöscht.");
    const QString anbieterWeg = QStringLiteral("Der Anbieter wurde inzwischen gelöscht.");
    struct Case
    {
        const char *name;
        QString provider;
        int dish; // chosen before the other workstation deletes
        QStringList deleteIt;
        QString told;
        bool doubleClick; // else Delete
    };
    // Each case's neighbour takes the deleted row's place (and tile).
    const Case cases[] = {
        {"dish, double-click", QStringLiteral("Pizzeria Napoli"), margherita, dish(margherita),
         gerichtWeg, true},
        {"dish, Delete", QStringLiteral("Pizzeria Napoli"), salami, dish(salami), gerichtWeg,
         false},
        {"favourite, double-click", QStringLiteral("FAVORITEN"), lasagne, dish(lasagne), gerichtWeg,
         true},
        {"provider, double-click", QStringLiteral("Pizzeria Napoli"), tonno, provider(pizzeria),
         anbieterWeg, true},
        {"provider, Delete", QStringLiteral("Trattoria Roma"), penne, provider(trattoria),
         anbieterWeg, false},
    };
    auto *tiles = child<forms::DBCtrlGrid>("DBCtrlGridGerichte");
    auto *providers = child<QAbstractItemView>("DBGridAnbieter");
    QWindow *frame = window->windowHandle();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        clickProvider(c.provider);
        clickDish(c.dish);
        const QPoint where =
            inWindow(tiles, tiles->panelRect(int(shownDishes().indexOf(c.dish))).center());
        QTest::mouseMove(frame, inWindow(providers->viewport(), QPoint(5, 5)));
        ASSERT_TRUE(providers->hasFocus());
        for (const QString &sql : c.deleteIt)
            otherWorkstation().exec(sql);
        const std::string stored = storedMenu();
        voteDialog.modes.clear();
        QStringList told;
        RealMessageBoxes boxes;
        // The click or key follows the pointer at once: it comes while whatever the pointer's
        // coming opens is open.
        QTimer::singleShot(0, window.get(), [&] {
            if (c.doubleClick)
                QTest::mouseDClick(frame, Qt::LeftButton, {}, where);
            else
                QTest::keyClick(frame, Qt::Key_Delete);
        });
        answerModalWindow<forms::MessageBox>(
            [&] {
                QTest::mouseMove(frame, where);
                QTest::qWait(50);
            },
            [&](forms::MessageBox &box) {
                // A deletion's question gets the "Ja" the person meant for the chosen dish.
                told << box.text();
                QAbstractButton *ja = box.buttonFor(forms::mbYes);
                QTest::mouseClick(ja ? ja : box.buttonFor(forms::mbOK), Qt::LeftButton);
            });
        EXPECT_EQ(told.join(QStringLiteral(" | ")).toStdString(), c.told.toStdString());
        EXPECT_TRUE(voteDialog.modes.isEmpty());
        EXPECT_EQ(storedMenu(), stored);
        EXPECT_EQ(shownProviders(), storedProviders());
        EXPECT_EQ(window->focusWidget(), tiles);
    }
    saveRendering(window->grab().toImage(),
                  QStringLiteral("main-window-menu-tiles-after-deletion.png"));
}

// The dishes cannot be read for a moment (the other workstation has their table away), from
// before a provider is picked or from during an edit. Typing into the provider starts its edit
// without a report; "Änderungen verwerfen" and Escape end the edit all the same, the read after
// them that fails told once; the page stays usable, FAVORITEN takes no edit, and once the dishes
// can be read again a click on a provider shows them. Nothing is stored.
TEST_F(MainWindowMenuTest, AFailedReadOfTheDishesLeavesNoEditBehind)
{
    const auto dishesAway = [this] {
        execAdmin(QStringLiteral("RENAME TABLE gerichte TO gerichte_weg"));
    };
    const auto dishesBack = [this] {
        execAdmin(QStringLiteral("RENAME TABLE gerichte_weg TO gerichte"));
    };
    struct Case
    {
        const char *name;
        std::function<void()> edit; // leaves the edit running and the dishes away
        const char *discard;
    };
    const Case cases[] = {
        {"provider picked while the dishes are away",
         [&] {
             dishesAway();
             clickProvider(QStringLiteral("Lieferdienst"));
             EXPECT_EQ(reportedErrors.size(), 1) << "the failed read";
             reportedErrors.clear();
             typeInto("JvValidateEditAnbieterTel", QStringLiteral("0711"));
         },
         "ButtonAnbieterCancel"},
        {"dish edited, then the dishes away",
         [&] {
             clickProvider(QStringLiteral("Pizzeria Napoli"));
             clickDish(salami);
             typeOver("JvValidateEditGerichtPreis", QStringLiteral("9"));
             dishesAway();
         },
         "ButtonGerichtCancel"},
    };
    const struct
    {
        const char *name;
        std::function<void(const Case &)> giveUp;
        const char *rendering;
    } waysOut[] = {
        {"Änderungen verwerfen", [this](const Case &c) { clickThroughTheWindow(c.discard); },
         "main-window-menu-dishes-unread-after-discarding.png"},
        {"Escape",
         [](const Case &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); },
         "main-window-menu-dishes-unread-after-escape.png"},
    };
    const std::string stored = storedMenu();
    MessageBoxRecorder boxes;
    for (const auto &wayOut : waysOut) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + wayOut.name);
            reportedErrors.clear();
            c.edit();
            EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(" || ").toStdString();
            ASSERT_TRUE(window->session().bEdit);

            wayOut.giveUp(c);
            EXPECT_FALSE(window->session().bEdit);
            EXPECT_EQ(reportedErrors.size(), 1) << reportedErrors.join(" || ").toStdString();
            EXPECT_TRUE(child("DBGridAnbieter")->isEnabled());
            saveRendering(window->grab().toImage(), QString::fromLatin1(wayOut.rendering));
            clickTab(window->PageVote());
            EXPECT_EQ(window->PageControlZMB().ActivePage(), &window->PageVote());
            clickTab(window->PageKarte());

            clickProvider(QStringLiteral("FAVORITEN"));
            typeInto("DBEditAnbieterName", QStringLiteral("X"));
            typeInto("JvValidateEditAnbieterTel", QStringLiteral("1"));
            EXPECT_FALSE(window->session().bEdit);

            dishesBack();
            reportedErrors.clear();
            clickProvider(QStringLiteral("Pizzeria Napoli"));
            EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(" || ").toStdString();
            EXPECT_EQ(shownDishes(), storedDishes(dm->iAnbieter_ID));
            EXPECT_EQ(storedMenu(), stored);
        }
    }
    EXPECT_EQ(boxes.count(), 0);
}

// "Gericht hinzufügen" on a provider whose dishes could not be read reads them first: while they
// still cannot be, that is told once and no edit starts; once they can, the new dish is added.
TEST_F(MainWindowMenuTest, ADishAddedWhereTheDishesCouldNotBeReadReadsThemFirst)
{
    execAdmin(QStringLiteral("RENAME TABLE gerichte TO gerichte_weg"));
    clickProvider(QStringLiteral("Abholung"));
    ASSERT_FALSE(dm->ClientDataSetGerichte.isActive());
    reportedErrors.clear();
    clickThroughTheWindow("ButtonGerichtAdd");
    ASSERT_EQ(reportedErrors.size(), 1);
    EXPECT_TRUE(reportedErrors.first().contains(QLatin1String("gerichte' doesn't exist")))
        << reportedErrors.first().toStdString();
    EXPECT_FALSE(window->session().bEdit);

    execAdmin(QStringLiteral("RENAME TABLE gerichte_weg TO gerichte"));
    reportedErrors.clear();
    clickThroughTheWindow("ButtonGerichtAdd");
    EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(" || ").toStdString();
    EXPECT_TRUE(window->session().bEdit);
    EXPECT_EQ(dm->ClientDataSetGerichte.state(), db::DataSetState::Insert);
}

// Every action of the person during an outage gets one answer, however it reaches the program:
// a click into the tiles, whose press also moves the focus there, which reads; a turn of the
// wheel that moves to the next dish; a close of the window by the window system, by the program
// (the notification area's menu, which may come without a press) or by the session's end.
TEST_F(MainWindowMenuTest, EveryActionDuringAnOutageIsToldOnceHoweverItReachesTheProgram)
{
    clickProvider(QStringLiteral("Pizzeria Napoli"));
    ASSERT_EQ(currentDish(), margherita);
    // The pointer rests over the tiles while the keyboard took the focus away.
    QWindow *frame = window->windowHandle();
    QTest::mouseMove(frame, tileInWindow(salami));
    child("DBGridAnbieter")->setFocus(Qt::TabFocusReason);
    readsMeetTheNodeNotReady();
    QTest::mouseClick(frame, Qt::LeftButton, {}, tileInWindow(salami));
    EXPECT_EQ(currentDish(), salami);
    EXPECT_EQ(told(), expected(QStringList{toldToAnAction}));

    QWheelEvent wheel(tileInWindow(salami), frame->mapToGlobal(tileInWindow(salami)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame, &wheel);
    EXPECT_EQ(currentDish(), tonno);
    EXPECT_EQ(told(), expected(QStringList(2, toldToAnAction)));

    QSessionManager *sessionManager = qApp->findChild<QSessionManager *>();
    ASSERT_NE(sessionManager, nullptr);
    const UserRowNotReady closingWritesRefused(*this);
    const std::pair<const char *, std::function<void()>> closes[] = {
        {"window system", [frame] { frame->close(); }},
        {"notification area", [this] { window->findChild<QAction *>("Schliessen")->trigger(); }},
        {"session end", [sessionManager] { emit qApp->commitDataRequest(*sessionManager); }},
    };
    for (const auto &[road, close] : closes) {
        SCOPED_TRACE(road);
        const qsizetype before = reportedErrors.size();
        close();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(told(), expected(QStringList(before + 1, toldToAnAction)));
    }
    nodeNotReady = false;
}

// The focus that the pointer brings, passing over the lists, reads without an action of the
// person: the outage is told as the refresh tells it, once, and not after an action was told.
TEST_F(MainWindowMenuTest, ThePointerPassingOverTheListsIsToldTheOutageAsTheRefreshTellsIt)
{
    clickProvider(QStringLiteral("Pizzeria Napoli"));
    readsMeetTheNodeNotReady();
    QWindow *frame = window->windowHandle();
    auto *providers = child<QAbstractItemView>("DBGridAnbieter");
    const auto passOver = [&] {
        for (int pass = 0; pass < 2; ++pass) {
            QTest::mouseMove(frame, tileInWindow(tonno));
            ASSERT_TRUE(child("DBCtrlGridGerichte")->hasFocus());
            QTest::mouseMove(frame, inWindow(providers->viewport(), QPoint(5, 5)));
            ASSERT_TRUE(providers->hasFocus());
        }
    };
    passOver();
    EXPECT_EQ(told(), expected(QStringList{toldByTheRefresh}));

    // A new outage, told to a click into the tiles: the pointer passing is told nothing more.
    QTest::mouseMove(frame, tileInWindow(salami));
    providers->setFocus(Qt::TabFocusReason);
    window->PageVote().pRestartRefresh();
    window->PageVote().pStopRefresh();
    reportedErrors.clear();
    QTest::mouseClick(frame, Qt::LeftButton, {}, tileInWindow(salami));
    passOver();
    EXPECT_EQ(told(), expected(QStringList{toldToAnAction}));
    nodeNotReady = false;
}

// The focus that the pointer brings, passing over the lists, reads without an action of the
// person, which waits for no row on a single server: a lock wait there is a cluster node's wait
// to catch up running out, told once as the refresh tells the node not ready. Here another
// session holds the menu's tables. A click on a provider is an action: meeting the same lock, it
// is told as a held row is, with the server's message.
TEST_F(MainWindowMenuTest, ALockWaitOfAReadThePointerSetsOffIsToldAsTheRefreshTellsTheNodeNotReady)
{
    clickProvider(QStringLiteral("Pizzeria Napoli"));
    window->PageVote().pStopRefresh();
    const auto holder = holdTables(QStringLiteral("anbieter WRITE, gerichte WRITE"));
    const QString lockWait =
        QStringLiteral("Lock wait timeout exceeded; try restarting transaction");
    QWindow *frame = window->windowHandle();
    auto *providers = child<QAbstractItemView>("DBGridAnbieter");
    for (int pass = 0; pass < 2; ++pass) {
        QTest::mouseMove(frame, tileInWindow(tonno));
        ASSERT_TRUE(child("DBCtrlGridGerichte")->hasFocus());
        QTest::mouseMove(frame, inWindow(providers->viewport(), QPoint(5, 5)));
        ASSERT_TRUE(providers->hasFocus());
    }
    EXPECT_EQ(told(), expected(QStringList{TNotReadyNotice::fsMeldungLesen() + u'|' + lockWait}));

    reportedErrors.clear();
    clickProvider(QStringLiteral("Lieferdienst"));
    ASSERT_FALSE(reportedErrors.isEmpty());
    for (const QString &report : std::as_const(reportedErrors))
        EXPECT_TRUE(report.startsWith(QStringLiteral("[DatabaseError in ")) &&
                    report.endsWith(u'|' + lockWait))
            << told();
}

// Closing the report of an action gives the focus back to the control it came from; that sets
// nothing off, neither a read nor a report. Fault: on a cluster that had lost two nodes, the
// details read again as the focus came back, and each click on the report's OK brought a new
// one.
TEST_F(MainWindowMenuTest, ClosingTheReportOfAnActionSetsNothingOff)
{
    readsMeetTheNodeNotReady();
    reportInTheRealWindow();
    const ReportSeen report =
        answerTheReport([this] { clickThroughTheWindow("DBEditAnbieterName"); });
    EXPECT_TRUE(report.text.startsWith(QStringLiteral("Der Datenbankserver ist im Moment nicht")))
        << report.text.toStdString();
    const int before = reads;
    // A report that the focus coming back opened would wait for the person: fail and close it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget *opened = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "the focus coming back opened " << opened->metaObject()->className();
            opened->close();
        }
    });
    guard.start(1000);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::qWait(50);
    EXPECT_EQ(QApplication::focusWidget(), child("DBEditAnbieterName"));
    EXPECT_EQ(reads, before);
    EXPECT_EQ(told(), expected(QStringList{toldToAnAction}));
    nodeNotReady = false;
}

// A click on the provider whose dishes could not be read reads them again; a click that picks
// a provider reads its dishes once.
TEST_F(MainWindowMenuTest, AClickOnTheProviderWhoseDishesCouldNotBeReadReadsThemAgain)
{
    clickProvider(QStringLiteral("Lieferdienst"));
    execAdmin(QStringLiteral("RENAME TABLE gerichte TO gerichte_weg"));
    reportedErrors.clear();
    clickProvider(QStringLiteral("Pizzeria Napoli"));
    EXPECT_EQ(reportedErrors.size(), 1) << reportedErrors.join(" || ").toStdString();
    ASSERT_FALSE(dm->ClientDataSetGerichte.isActive());
    clickProvider(QStringLiteral("Pizzeria Napoli"));
    EXPECT_EQ(reportedErrors.size(), 2) << reportedErrors.join(" || ").toStdString();

    execAdmin(QStringLiteral("RENAME TABLE gerichte_weg TO gerichte"));
    reportedErrors.clear();
    clickProvider(QStringLiteral("Pizzeria Napoli"));
    EXPECT_TRUE(reportedErrors.isEmpty()) << reportedErrors.join(" || ").toStdString();
    EXPECT_EQ(shownDishes(), (QList<qint64>{margherita, salami, tonno}));
}

// Fault, on a cluster: during an outage the person picked another provider or sort order; the
// report came and the tiles emptied, and they stayed empty after the outage, with the refresh on
// too, until the person clicked that provider again. What an outage left unread is read once the
// server answers: with the refresh on at its next tick, with it off after the person's next
// action on the page, here a click into the empty tiles.
TEST_F(MainWindowMenuTest, WhatAnOutageLeftUnreadIsReadOnceTheServerAnswers)
{
    const std::pair<const char *, std::function<void()>> picks[] = {
        {"another provider", [this] { clickProvider(QStringLiteral("Pizzeria Napoli")); }},
        {"another sort order", [this] { clickRadio("RadioButtonPreis"); }},
    };
    const std::pair<const char *, std::function<void()>> roads[] = {
        {"refresh on", [this] { window->PageVote().pRestartRefresh(); }},
        {"refresh off",
         [this] {
             QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                               inWindow(child("DBCtrlGridGerichte"), QPoint(20, 20)));
         }},
    };
    window->PageVote().findChild<DBSpinEdit *>("JvDBSpinEditIntervall")->setValue(1);
    readsMeetTheNodeNotReady();
    for (const auto &[road, afterTheOutage] : roads) {
        for (const auto &[pick, picking] : picks) {
            SCOPED_TRACE(std::string(road) + ", " + pick);
            nodeNotReady = false;
            clickRadio("RadioButtonABC");
            clickProvider(QStringLiteral("Lieferdienst"));
            if (std::string(pick) == "another sort order")
                clickProvider(QStringLiteral("Pizzeria Napoli"));
            reportedErrors.clear();
            nodeNotReady = true;
            picking();
            ASSERT_FALSE(dm->ClientDataSetGerichte.isActive());
            EXPECT_EQ(told(), expected(QStringList{toldToAnAction}));

            nodeNotReady = false;
            afterTheOutage();
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return dm->ClientDataSetGerichte.isActive(); }, 7000));
            window->PageVote().pStopRefresh();
            EXPECT_EQ(shownDishes(), storedDishes(dm->iAnbieter_ID));
            EXPECT_EQ(child<QLineEdit>("DBEditAnbieterName")->text(),
                      QStringLiteral("Pizzeria Napoli"));
            EXPECT_EQ(told(), expected(QStringList{toldToAnAction}));
        }
    }
    saveRendering(window->grab().toImage(),
                  QStringLiteral("main-window-menu-read-after-outage.png"));
}

// A box that the focus entering the details or the tiles opened gives the focus back, and that
// reads nothing. Fault: once the server answered, a click into the same control read nothing
// either, as the focus was there already, and it kept what another workstation had changed
// meanwhile. A click into it reads as the focus entering it does.
TEST_F(MainWindowMenuTest, AClickIntoTheControlABoxGaveTheFocusBackToReadsAsEnteringIt)
{
    const struct
    {
        const char *name;
        std::function<void()> clickInto;
        QString change; // on another workstation
        QString changedTo;
        std::function<QString()> shown;
    } cases[] = {
        {"details", [this] { clickThroughTheWindow("DBEditAnbieterName"); },
         QStringLiteral("UPDATE anbieter SET Name = 'Pizzeria Roma' WHERE Name LIKE 'Pizzeria%'"),
         QStringLiteral("Pizzeria Roma"),
         [this] { return child<QLineEdit>("DBEditAnbieterName")->text(); }},
        {"tiles",
         [this] {
             QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, tileInWindow(salami));
         },
         QStringLiteral("UPDATE gerichte SET Gerichtname = 'Salami piccante' WHERE Gerichtname "
                        "LIKE 'Salami%'"),
         QStringLiteral("Salami piccante"),
         [this] { return dm->ClientDataSetGerichte.fieldByName(u"GERICHTNAME").text(); }},
    };
    readsMeetTheNodeNotReady();
    reportInTheRealWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        nodeNotReady = true;
        reportedErrors.clear();
        child("DBGridAnbieter")->setFocus(Qt::TabFocusReason);
        waitForTheClickPairing();
        answerTheReport(c.clickInto);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const QWidget *focused = QApplication::focusWidget();
        EXPECT_EQ(told(), expected(QStringList{toldToAnAction}));

        nodeNotReady = false;
        otherWorkstation().exec(c.change);
        waitForTheClickPairing();
        c.clickInto();
        EXPECT_EQ(QApplication::focusWidget(), focused);
        EXPECT_EQ(c.shown(), c.changedTo);
        EXPECT_EQ(told(), expected(QStringList{toldToAnAction}));
    }
}

// Fault: a box answered while the window was minimised or hidden in the notification area was
// taken to give the focus back when the person brought the window back later, so the details
// were not read: they kept what another workstation had changed. A window brought back reads.
TEST_F(MainWindowMenuTest, AWindowBroughtBackAfterABoxWasAnsweredMeanwhileReadsTheDetails)
{
    const std::pair<const char *, std::function<void()>> aways[] = {
        {"minimised", [this] { window->showMinimized(); }},
        {"hidden", [this] { window->hide(); }},
    };
    window->PageVote().pStopRefresh();
    reportInTheRealWindow();
    QWidget *details = child("DBEditAnbieterName");
    clickThroughTheWindow("DBEditAnbieterName");
    ASSERT_EQ(QApplication::focusWidget(), details);
    int renamed = 0;
    for (const auto &[name, away] : aways) {
        SCOPED_TRACE(name);
        away();
        answerTheReport([this] {
            dm->pReportError(QString(), std::make_exception_ptr(db::DatabaseError(1, "Fehler")));
        });
        const QString newName = QStringLiteral("Pizzeria %1").arg(++renamed);
        db::Params params;
        params.add(QStringLiteral("Name")).setText(newName);
        otherWorkstation().exec(
            QStringLiteral("UPDATE anbieter SET Name = :Name WHERE Name LIKE 'Pizzeria%'"), params);
        window->showNormal();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_EQ(QApplication::focusWidget(), details);
        EXPECT_EQ(child<QLineEdit>("DBEditAnbieterName")->text(), newName);
    }
}
