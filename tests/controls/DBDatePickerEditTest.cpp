#include "controls/DBDatePickerEdit.h"
#include "tests/controls/CalendarTesting.h"
#include "tests/controls/DataEntryTesting.h"
#include "tests/controls/DateTyping.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TabKey.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QWindow>

using db::DataSetState;

namespace {

class DBDatePickerEditTest : public ProviderDetailsTest
{
protected:
    void SetUp() override
    {
        ProviderDetailsTest::SetUp();
        picker = new DBDatePickerEdit(&window.window);
        picker->setGeometry(10, 10, 120, 22);
        picker->setDataField(QStringLiteral("FERIEN_VON"));
        picker->setDataSource(&source);
        picker->show();
        QObject::connect(picker, &DBDatePickerEdit::OnChange, [this] {
            changes.append(field(u"FERIEN_VON").isNull() ? QStringLiteral("leer")
                                                         : field(u"FERIEN_VON").text());
        });
    }

    QString shownText() const { return picker->findChild<QLineEdit *>()->text().trimmed(); }
    // The calendar's cell of that day of the shown month.
    QPoint cellOf(QCalendarWidget *calendar, int day)
    {
        auto *view = calendar->findChild<QTableView *>();
        const QAbstractItemModel *days = view->model();
        for (int row = 1; row < days->rowCount(); ++row)
            for (int column = 1; column < days->columnCount(); ++column)
                if (days->index(row, column).data().toInt() == day)
                    return view->visualRect(days->index(row, column)).center();
        ADD_FAILURE() << "no cell for day " << day;
        return {};
    }

    DBDatePickerEdit *picker = nullptr;
    QStringList changes;
};

} // namespace

TEST_F(DBDatePickerEditTest, anEmptyFieldShowsNoDateAndDeleteEmptiesTheField)
{
    EXPECT_FALSE(picker->Date().isValid());
    EXPECT_EQ(shownText(), "");

    providers.edit();
    field(u"FERIEN_VON").setDate(QDate(2024, 8, 1));
    providers.post();
    EXPECT_EQ(picker->Date(), QDate(2024, 8, 1));
    EXPECT_EQ(shownText(), "01.08.2024");
    EXPECT_TRUE(changes.isEmpty()) << "showing the field is no change";

    picker->setFocus();
    picker->findChild<QLineEdit *>()->selectAll();
    QTest::keyClick(picker, Qt::Key_Delete);
    EXPECT_TRUE(field(u"FERIEN_VON").isNull());
    EXPECT_EQ(providers.state(), DataSetState::Edit);
    EXPECT_EQ(shownText(), "");
    EXPECT_EQ(changes, QStringList{"leer"});
}

TEST_F(DBDatePickerEditTest, aDateSetOrSteppedGoesIntoTheFieldAtOnce)
{
    picker->setDate(QDate(2024, 12, 24));
    EXPECT_EQ(field(u"FERIEN_VON").toDate(), QDate(2024, 12, 24));
    EXPECT_EQ(providers.state(), DataSetState::Edit);

    picker->setDate(QDate());
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(field(u"FERIEN_VON").toDate(), QDate::currentDate()) << "from no date to today";
    EXPECT_EQ(changes,
              (QStringList{"24.12.2024", "leer", QDate::currentDate().toString("dd.MM.yyyy")}));

    QImage image(window.window.size(), QImage::Format_RGB32);
    window.window.render(&image);
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/DBDatePickerEdit.png")));
}

TEST_F(DBDatePickerEditTest, aDateThatCannotBeChangedStaysAsTheFieldHoldsIt)
{
    providers.setReadOnly(true);
    picker->setDataSource(nullptr);
    picker->setDataSource(&source);
    EXPECT_TRUE(picker->isReadOnly());

    picker->setDate(QDate(2024, 12, 24));
    EXPECT_FALSE(picker->Date().isValid());
    EXPECT_TRUE(field(u"FERIEN_VON").isNull());
    EXPECT_TRUE(changes.isEmpty());
}

// Opening the calendar shows the field's day, or today for an empty field, and leaving it with
// Escape chooses none: the field, the dataset's state and OnChange stay as they were.
TEST_F(DBDatePickerEditTest, theCalendarLeftWithEscapeChangesNothing)
{
    for (const QDate &held : {QDate(), QDate(2024, 8, 1)}) {
        SCOPED_TRACE(held.toString(Qt::ISODate).toStdString());
        providers.edit();
        field(u"FERIEN_VON").setDate(held);
        providers.post();
        QCalendarWidget *calendar = openCalendar(*picker);
        EXPECT_EQ(calendar->selectedDate(), held.isValid() ? held : QDate::currentDate());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(calendar->isVisible());
        EXPECT_EQ(field(u"FERIEN_VON").toDate(), held);
        EXPECT_EQ(providers.state(), DataSetState::Browse);
        EXPECT_EQ(picker->Date(), held);
        EXPECT_TRUE(changes.isEmpty());
    }
}

// A day clicked in the calendar of an empty field goes into the field; every weekday's header
// can be read, in the main window's larger font too.
TEST_F(DBDatePickerEditTest, aDayClickedInTheCalendarGoesIntoTheField)
{
    QFont larger(QStringLiteral("Verdana"));
    larger.setPixelSize(15);
    picker->setFont(larger);
    QCalendarWidget *calendar = openCalendar(*picker);
    expectWeekdaysReadable(*calendar);
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    EXPECT_TRUE(calendar->grab().save(
        QStringLiteral(ZMB_TEST_OUTPUT_DIR "/DBDatePickerEdit-calendar.png")));

    QTest::mouseClick(calendar->findChild<QTableView *>()->viewport(), Qt::LeftButton, {},
                      cellOf(calendar, 15));
    const QDate chosen(QDate::currentDate().year(), QDate::currentDate().month(), 15);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(field(u"FERIEN_VON").toDate(), chosen);
    EXPECT_EQ(providers.state(), DataSetState::Edit);
    EXPECT_EQ(changes, QStringList{chosen.toString(QStringLiteral("dd.MM.yyyy"))});
}

// Tab and Shift+Tab leave an empty date at once, as they leave any other field, also one emptied
// while its last part was selected; a date set takes them through its day, month and year first.
TEST_F(DBDatePickerEditTest, tabAndShiftTabLeaveAnEmptyDateAtOnceASetOneAfterItsYear)
{
    const struct
    {
        const char *name;
        QDate held;
        bool emptiedInTheYear;
        int tabs;
    } cases[] = {
        {"empty", QDate(), false, 1},
        {"set", QDate(2024, 8, 1), false, 3},
        {"emptied in the year", QDate(2024, 8, 1), true, 1},
    };
    for (const auto &c : cases) {
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (forward ? ", Tab" : ", Shift+Tab"));
            picker->setDate(c.held);
            window.leave();
            pressTab(*picker, forward);
            ASSERT_EQ(QApplication::focusWidget(), picker);
            if (c.emptiedInTheYear) {
                // Tab came in on the day and goes on to the year; Shift+Tab came in on the year.
                if (forward) {
                    pressTab(*picker, true);
                    pressTab(*picker, true);
                }
                QWindow *keys = window.window.windowHandle();
                QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(keys, Qt::Key_Delete);
                ASSERT_FALSE(picker->Date().isValid());
            }
            EXPECT_EQ(tabsToLeave(*picker, forward), c.tabs);
            EXPECT_EQ(QApplication::focusWidget(), window.other);
        }
    }
}

// A date typed into the field, empty or set, wherever the caret stands, with or without dots, is
// taken as typed when Tab or Enter ends it: it goes into the field with one OnChange. The first
// key puts the dataset into edit state, as any typed change does.
TEST_F(DBDatePickerEditTest, aTypedDateIsTakenAsTyped)
{
    const struct
    {
        const char *name;
        Qt::Key key;
        bool leaves;
    } ends[] = {{"Tab", Qt::Key_Tab, true}, {"Enter", Qt::Key_Return, false}};
    QWindow *keys = window.window.windowHandle();
    for (const QDate &held : {QDate(), QDate(2024, 8, 1)}) {
        for (const Caret caret : {Caret::Start, Caret::Middle, Caret::End}) {
            for (const QString &typed :
                 {QStringLiteral("24.12.2026"), QStringLiteral("24122026")}) {
                for (const auto &end : ends) {
                    SCOPED_TRACE(held.toString(Qt::ISODate).toStdString() + ", " + nameOf(caret) +
                                 ", " + typed.toStdString() + ", " + end.name);
                    providers.edit();
                    field(u"FERIEN_VON").setDate(held);
                    providers.post();
                    changes.clear();
                    window.leave();
                    ASSERT_NO_FATAL_FAILURE(clickIntoTheDate(*picker, caret));
                    typeThroughTheWindow(*picker, typed.left(1));
                    EXPECT_EQ(providers.state(), DataSetState::Edit);
                    typeThroughTheWindow(*picker, typed.mid(1));
                    QTest::keyClick(keys, end.key);
                    EXPECT_EQ(field(u"FERIEN_VON").toDate(), QDate(2026, 12, 24));
                    EXPECT_EQ(shownText(), "24.12.2026");
                    EXPECT_EQ(changes, QStringList{"24.12.2026"});
                    EXPECT_EQ(QApplication::focusWidget(),
                              end.leaves ? static_cast<QWidget *>(window.other) : picker);
                }
            }
        }
    }
}

// Backspace and Delete change the date shown, where the caret stands; what they leave is taken
// as typed. In an empty date they start no edit, and neither does a letter, which no date is
// made of.
TEST_F(DBDatePickerEditTest, backspaceAndDeleteChangeTheShownDate)
{
    BeepCounter beeps;
    ASSERT_NO_FATAL_FAILURE(clickIntoTheDate(*picker, Caret::End));
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_A})
        QTest::keyClick(window.window.windowHandle(), key);
    EXPECT_EQ(providers.state(), DataSetState::Browse);
    EXPECT_EQ(beeps.count, 1);
    providers.edit();
    field(u"FERIEN_VON").setDate(QDate(2024, 8, 1));
    providers.post();
    ASSERT_NO_FATAL_FAILURE(clickIntoTheDate(*picker, Caret::End));
    QWindow *keys = window.window.windowHandle();
    for (int n = 0; n < 2; ++n)
        QTest::keyClick(keys, Qt::Key_Backspace);
    typeThroughTheWindow(*picker, QStringLiteral("26"));
    QTest::keyClick(keys, Qt::Key_Home);
    QTest::keyClick(keys, Qt::Key_Delete);
    QTest::keyClick(keys, Qt::Key_Tab);
    EXPECT_EQ(field(u"FERIEN_VON").toDate(), QDate(2026, 8, 1));
    EXPECT_EQ(shownText(), "01.08.2026");
}

// A text that is no date, or none the field can hold, is refused with a message when Tab or
// Enter ends it: the field's date shows again and stays in the field, and the picker keeps the
// focus. Leaving it then tells nothing more.
TEST_F(DBDatePickerEditTest, aTypedTextThatIsNoDateIsRefusedAndTheDateKept)
{
    const QString texts[] = {QStringLiteral("32.12.2026"), QStringLiteral("24.13.2026"),
                             QStringLiteral("29.02.2027"), QStringLiteral("2412"),
                             QStringLiteral("24.12."),     QStringLiteral("01.01.0120"),
                             QStringLiteral("241220266")};
    QWindow *keys = window.window.windowHandle();
    for (const QDate &held : {QDate(), QDate(2024, 8, 1)}) {
        for (const QString &typed : texts) {
            for (const Qt::Key end : {Qt::Key_Tab, Qt::Key_Return}) {
                SCOPED_TRACE(held.toString(Qt::ISODate).toStdString() + ", " + typed.toStdString() +
                             (end == Qt::Key_Tab ? ", Tab" : ", Enter"));
                providers.edit();
                field(u"FERIEN_VON").setDate(held);
                providers.post();
                changes.clear();
                window.leave();
                ASSERT_NO_FATAL_FAILURE(clickIntoTheDate(*picker, Caret::Middle));
                MessageBoxRecorder boxes;
                typeThroughTheWindow(*picker, typed);
                QTest::keyClick(keys, end);
                ASSERT_EQ(boxes.count(), 1);
                EXPECT_EQ(boxes.last().text,
                          QStringLiteral("'%1' ist kein gültiges Datum.").arg(typed));
                EXPECT_EQ(boxes.last().type, forms::mtError);
                EXPECT_EQ(field(u"FERIEN_VON").toDate(), held);
                EXPECT_EQ(picker->Date(), held);
                EXPECT_EQ(shownText(), held.toString(QStringLiteral("dd.MM.yyyy")));
                EXPECT_TRUE(changes.isEmpty());
                EXPECT_EQ(QApplication::focusWidget(), picker);
                window.leave();
                EXPECT_EQ(boxes.count(), 1);
                EXPECT_EQ(field(u"FERIEN_VON").toDate(), held);
            }
        }
    }
}

// Alt+Down and F4 open the calendar as the arrow does, at the field's day, at today for an
// empty field, and at a typed date, which they take first.
TEST_F(DBDatePickerEditTest, altDownAndF4OpenTheCalendar)
{
    const struct
    {
        const char *name;
        QDate held;
        QString typed;
        QDate shown;
    } cases[] = {
        {"empty", QDate(), QString(), QDate::currentDate()},
        {"set", QDate(2024, 8, 1), QString(), QDate(2024, 8, 1)},
        {"typed", QDate(2024, 8, 1), QStringLiteral("24.12.2026"), QDate(2026, 12, 24)},
    };
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } ways[] = {{"Alt+Down", Qt::Key_Down, Qt::AltModifier}, {"F4", Qt::Key_F4, Qt::NoModifier}};
    QWindow *keys = window.window.windowHandle();
    for (const auto &c : cases) {
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            providers.edit();
            field(u"FERIEN_VON").setDate(c.held);
            providers.post();
            window.leave();
            ASSERT_NO_FATAL_FAILURE(clickIntoTheDate(*picker, Caret::Start));
            typeThroughTheWindow(*picker, c.typed);
            QTest::keyClick(keys, way.key, way.modifiers);
            QCalendarWidget *calendar = picker->calendarWidget();
            ASSERT_TRUE(calendar->isVisible());
            EXPECT_EQ(calendar->selectedDate(), c.shown);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(calendar->isVisible());
            EXPECT_EQ(field(u"FERIEN_VON").toDate(), c.typed.isEmpty() ? c.held : c.shown);
            EXPECT_EQ(picker->Date(), c.typed.isEmpty() ? c.held : c.shown);
        }
    }
}

// While a date is typed, Ctrl+A selects its text to type over, and Escape gives it up: the
// field's date shows again. Neither of them tells anything.
TEST_F(DBDatePickerEditTest, ctrlASelectsATypedTextAndEscapeGivesItUp)
{
    providers.edit();
    field(u"FERIEN_VON").setDate(QDate(2024, 8, 1));
    providers.post();
    ASSERT_NO_FATAL_FAILURE(clickIntoTheDate(*picker, Caret::Middle));
    MessageBoxRecorder boxes;
    QWindow *keys = window.window.windowHandle();
    typeThroughTheWindow(*picker, QStringLiteral("24.1"));
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    typeThroughTheWindow(*picker, QStringLiteral("31122026"));
    QTest::keyClick(keys, Qt::Key_Return);
    typeThroughTheWindow(*picker, QStringLiteral("0101"));
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_EQ(shownText(), "31.12.2026");
    EXPECT_EQ(field(u"FERIEN_VON").toDate(), QDate(2026, 12, 31));
    EXPECT_EQ(changes, QStringList{"31.12.2026"});
    EXPECT_EQ(boxes.count(), 0);
}
