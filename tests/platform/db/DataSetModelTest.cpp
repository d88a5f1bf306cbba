/*
 * Tests DataSetModel, the Qt item model that shows the rows of the data set behind a DataSource as
 * a table, on the vote list of VoteListFixture. The model lives inside CheckedModel, so Qt's model
 * tester checks every signal and value it gives, and any warning fails the test. The tests cover
 * configured and default columns, formatted values and alignment, and the current row followed
 * both ways. They also cover pending edits, inserted and cancelled rows, refresh, disabled
 * controls, and a disabled or removed source.
 */
#include "platform/db/DataSetModel.h"
#include "tests/platform/db/VoteListFixture.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using db::GridColumn;

namespace {

// Qt's model tester in warning mode; what it finds wrong fails the test.
class CheckedModel
{
public:
    // The handler is a plain function pointer, so findings go into a static list, which is cleared
    // for each new model.
    CheckedModel()
    {
        s_findings.clear();
        m_previous = qInstallMessageHandler(&CheckedModel::collect);
        // Warning mode makes the tester report through warnings instead of aborting, and collect
        // turns those warnings into findings.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            &model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~CheckedModel()
    {
        // The tester goes first, so anything it reports while detaching is still collected. Then
        // the earlier handler comes back and the findings are checked.
        m_tester.reset();
        qInstallMessageHandler(m_previous);
        EXPECT_TRUE(s_findings.isEmpty()) << s_findings.join(u'\n').toStdString();
    }

    db::DataSetModel model;

private:
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        // Debug and info messages pass. Warnings, critical and fatal messages from any source
        // become findings, and none is forwarded to the earlier handler.
        if (type != QtDebugMsg && type != QtInfoMsg)
            s_findings.append(message);
    }

    static inline QStringList s_findings;
    QtMessageHandler m_previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

class DataSetModelTest : public VoteListFixture
{
protected:
    // row and column are 0-based model indexes, and the display role is read as text.
    QString shown(int row, int column)
    {
        return checked.model.index(row, column).data().toString();
    }

    QList<GridColumn> voteColumns()
    {
        // The arguments are the field name, then the title, and for Kuerzel a width of 73. A
        // column without a title shows the field's label.
        GridColumn price(QStringLiteral("Preis"), QStringLiteral("Preis"));
        // With a decimal comma a price of 4.5 shows as "4,50 €".
        price.displayFormat = QStringLiteral("##0.00 €");
        GridColumn ordered(QStringLiteral("Gedruckt"));
        ordered.alignment = Qt::AlignHCenter;
        return {GridColumn(QStringLiteral("Anbieter"), QStringLiteral("Anbieter")),
                GridColumn(QStringLiteral("Kuerzel"), QStringLiteral("Kürzel"), 73), price,
                ordered};
    }

    // checked is built after the base fixture and destroyed before it. model binds to checked's
    // member only once checked exists, since members are initialized in declaration order.
    CheckedModel checked;
    db::DataSetModel &model = checked.model;
};

} // namespace

TEST_F(DataSetModelTest, showsTheConfiguredColumnsOfEveryRow)
{
    model.setColumns(voteColumns());
    model.setDataSource(&source);
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Kürzel");
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Gedruckt")
        << "without a title, the field's label";
    EXPECT_EQ(shown(1, 0), "Dönerhaus");
    EXPECT_EQ(shown(1, 2), "4,50 €");
    EXPECT_EQ(shown(2, 1), "KLM");
    EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter)
        << "a number keeps the field's alignment";
    EXPECT_EQ(model.index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignHCenter | Qt::AlignVCenter);
    // value takes the row by index, not the current row, and finds the field even though the name
    // is given in lower case.
    EXPECT_EQ(model.value(1, QStringLiteral("gedruckt")).toInteger(), 1);
    EXPECT_EQ(model.columns().at(1).width, 73);
}

TEST_F(DataSetModelTest, withoutColumnsShowsEveryFieldAndFollowsOpeningAndClosing)
{
    model.setDataSource(&source);
    // Without configured columns every field of the vote data set becomes a column, seven here.
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "Gericht");
    EXPECT_EQ(shown(2, 3), "Margherita");

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    votes.close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0) << "fields made by opening are gone";
    EXPECT_EQ(model.currentRow(), -1);
    votes.open();
    EXPECT_EQ(model.rowCount(), 3);
    // One reset comes from closing and one from opening.
    EXPECT_EQ(resets.count(), 2);
}

TEST_F(DataSetModelTest, theCurrentRowFollowsTheDataSetAndMovesIt)
{
    model.setColumns(voteColumns());
    model.setDataSource(&source);
    QSignalSpy current(&model, &db::DataSetModel::currentRowChanged);
    // currentRow counts from 0 while recNo counts from 1, so row 0 below is recNo 1.
    EXPECT_EQ(model.currentRow(), 0);

    votes.next();
    votes.next();
    // Each step of the data set emits currentRowChanged once, with the new row as its first
    // argument: after two steps it is 2.
    ASSERT_EQ(current.count(), 2);
    EXPECT_EQ(current.last().at(0).toInt(), 2);

    model.setCurrentRow(0);
    EXPECT_EQ(votes.recNo(), 1);
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_EQ(current.count(), 3);

    votes.locate(QStringLiteral("Kuerzel"), {QStringLiteral("XY")});
    EXPECT_EQ(model.currentRow(), 1);
    // Row 7 lies outside the three rows, so the data set stays at recNo 2, where the locate left
    // it.
    model.setCurrentRow(7);
    EXPECT_EQ(votes.recNo(), 2) << "outside the rows nothing moves";
}

TEST_F(DataSetModelTest, anEditShowsInItsRowAndAPostedOneStays)
{
    model.setColumns(voteColumns());
    model.setDataSource(&source);
    votes.next();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    votes.edit();
    votes.fieldByName(u"Kuerzel").setText(QStringLiteral("NEU"));
    ASSERT_FALSE(changed.isEmpty());
    // Only the edited row is announced as changed: the first index of the last signal is row 1.
    EXPECT_EQ(changed.last().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(shown(1, 1), "NEU") << "the pending edit shows";
    EXPECT_EQ(shown(0, 1), "ABC");
    votes.post();
    EXPECT_EQ(shown(1, 1), "NEU");
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(DataSetModelTest, aNewRowShowsAtItsPlaceUntilItIsCancelled)
{
    model.setColumns(voteColumns());
    model.setDataSource(&source);
    votes.next();
    votes.insert();
    // The inserted row enters the model at the current position, so row 1 is the new empty row and
    // Dönerhaus moves to row 2.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_EQ(shown(1, 0), "");
    EXPECT_EQ(shown(2, 0), "Dönerhaus") << "the rows after it move down";
    votes.fieldByName(u"Anbieter").setText(QStringLiteral("Thai Imbiss"));
    EXPECT_EQ(shown(1, 0), "Thai Imbiss");

    // Cancelling removes the row again, and the current row stays at 1, now Dönerhaus.
    votes.cancel();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(shown(1, 0), "Dönerhaus");
    EXPECT_EQ(model.currentRow(), 1);
}

TEST_F(DataSetModelTest, movingAwayFromANewRowPostsItFirst)
{
    model.setColumns(voteColumns());
    model.setDataSource(&source);
    votes.append();
    votes.fieldByName(u"Anbieter").setText(QStringLiteral("Thai Imbiss"));
    // Moving off an appended row posts it before the move, so the data set holds four records and
    // the cursor lands on recNo 1.
    model.setCurrentRow(0);
    EXPECT_EQ(votes.recordCount(), 4);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(votes.recNo(), 1);
    EXPECT_EQ(shown(3, 0), "Thai Imbiss");
}

TEST_F(DataSetModelTest, aRefreshShowsAnotherWorkstationsRowAndKeepsTheCurrentOne)
{
    model.setColumns(voteColumns());
    model.setDataSource(&source);
    model.setCurrentRow(2);
    // Another session adds ID 4 and removes ID 1 without the data set knowing.
    execAdmin(QStringLiteral("INSERT INTO vote VALUES (4, 'Asia Wok', 'QQ', 'Curry', 1, 8.00, 0);"
                             "DELETE FROM vote WHERE ID = 1"));
    votes.refresh();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(shown(2, 0), "Asia Wok");
    // KLM was at row 2. With ID 1 gone it sits at row 1, and the current row follows it there.
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_EQ(shown(model.currentRow(), 1), "KLM") << "still the row that was current";
}

TEST_F(DataSetModelTest, keepsStillWhileTheControlsAreDisabled)
{
    model.setColumns(voteColumns());
    model.setDataSource(&source);
    QSignalSpy current(&model, &db::DataSetModel::currentRowChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // While controls are disabled the model gets no signal for the moves or the delete. The last
    // enableControls makes it catch up to two rows with row 0 current.
    votes.disableControls();
    votes.last();
    votes.deleteRecord();
    votes.first();
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(shown(2, 0), "") << "a row that is gone reads empty until the model hears of it";
    votes.enableControls();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.currentRow(), 0);
}

TEST_F(DataSetModelTest, aDisabledDataSourceShowsNoRows)
{
    model.setDataSource(&source);
    // A disabled source counts as no data, just as a removed one does.
    source.setEnabled(false);
    EXPECT_EQ(model.rowCount(), 0);
    source.setEnabled(true);
    EXPECT_EQ(model.rowCount(), 3);
    model.setDataSource(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
}
