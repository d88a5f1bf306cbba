/*
 * Tests FieldDataLink, which ties one field of the data set behind a DataSource to a control
 * through callbacks. onDataChange fires when the row or the field's value changes, onEditingChange
 * when editing starts or ends, onUpdateData when a post needs the control's text, and
 * onActiveChange when the data set opens, closes or is swapped. Editor plays the control, and the
 * fixture puts a two-row ClientDataSet behind the source. The tests cover following the row, the
 * auto-edit and read-only rules, counted disabling of controls, a missing field and the
 * destruction of a data set or source.
 */
#include "platform/db/ClientDataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FieldDataLink.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace db;

namespace {

// A stand-in for a data-aware edit: shows the field's text and writes its own text back.
struct Editor
{
    // The callbacks are set before the source and field name because linking fires the first data
    // change, and that change fills text with the current row's value.
    explicit Editor(DataSource &source, const QString &fieldName)
    {
        link.setControl(&widget);
        link.onDataChange = [this] {
            ++dataChanges;
            // field() is null while the link is inactive, so the text is cleared then.
            text = link.field() ? link.field()->text() : QString();
        };
        link.onEditingChange = [this] { editing = link.isEditing(); };
        // Runs when the data set posts while the link is modified, and writes the typed text into
        // the field.
        link.onUpdateData = [this] { link.field()->setText(text); };
        link.onActiveChange = [this] { ++activeChanges; };
        link.setDataSource(&source);
        link.setFieldName(fieldName);
    }

    void type(const QString &typed)
    {
        // edit() returns false when auto-edit is off or the link or field is read-only, so the
        // typed text is then dropped and the data set stays in Browse.
        if (!link.edit())
            return;
        text = typed;
        // Marks the link modified, so the coming post asks onUpdateData for the text.
        link.modified();
    }

    QLineEdit widget;
    FieldDataLink link;
    QString text;
    bool editing = false;
    int dataChanges = 0;
    int activeChanges = 0;
};

class DataLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data.addField(QStringLiteral("ID"), FieldType::Int32);
        data.addField(QStringLiteral("NAME"), FieldType::String, 45);
        data.createDataSet();
        // Each pair is appended and posted as one row: ID 1 Pizza, then ID 2 Döner.
        for (const auto &[id, name] : {std::pair{1, "Pizza"}, std::pair{2, "Döner"}}) {
            data.append();
            data.fieldByName(u"ID").setInteger(id);
            data.fieldByName(u"NAME").setText(QString::fromUtf8(name));
            data.post();
        }
        // Returns to the first row, so every editor starts on Pizza.
        data.first();
        source.setDataSet(&data);
    }

    ClientDataSet data;
    DataSource source;
};

TEST_F(DataLinkTest, followsTheRowAndTheFieldsValue)
{
    Editor editor(source, QStringLiteral("NAME"));
    EXPECT_EQ(editor.text, "Pizza");
    data.next();
    EXPECT_EQ(editor.text, "Döner");

    data.edit();
    const int before = editor.dataChanges;
    data.fieldByName(u"ID").setInteger(7);
    EXPECT_EQ(editor.dataChanges, before) << "another field's change is not this editor's";
    data.fieldByName(u"NAME").setText(QStringLiteral("Kebab"));
    EXPECT_EQ(editor.text, "Kebab");
}

TEST_F(DataLinkTest, typingStartsEditingAndPostingWritesBack)
{
    Editor editor(source, QStringLiteral("NAME"));
    EXPECT_FALSE(editor.editing);
    // Auto-edit is on unless switched off, so typing on a browsing data set puts it into Edit.
    editor.type(QStringLiteral("Calzone"));
    EXPECT_EQ(data.state(), DataSetState::Edit);
    EXPECT_TRUE(editor.editing);

    // The post fetches the editor's text through onUpdateData and ends editing, which
    // onEditingChange reports.
    data.post();
    EXPECT_FALSE(editor.editing);
    EXPECT_EQ(data.fieldByName(u"NAME").text(), "Calzone");
    EXPECT_EQ(editor.text, "Calzone");
}

TEST_F(DataLinkTest, withoutAutoEditOrWhenReadOnlyTypingChangesNothing)
{
    Editor editor(source, QStringLiteral("NAME"));
    source.setAutoEdit(false);
    editor.type(QStringLiteral("x"));
    EXPECT_EQ(data.state(), DataSetState::Browse);

    source.setAutoEdit(true);
    editor.link.setReadOnly(true);
    editor.type(QStringLiteral("x"));
    EXPECT_EQ(data.state(), DataSetState::Browse);

    editor.link.setReadOnly(false);
    // A read-only field blocks editing even when neither the source nor the link forbids it.
    data.fieldByName(u"NAME").setReadOnly(true);
    EXPECT_FALSE(editor.link.canModify());
    editor.type(QStringLiteral("x"));
    EXPECT_EQ(data.state(), DataSetState::Browse);
}

TEST_F(DataLinkTest, followsOpeningClosingAndTheDataSource)
{
    Editor editor(source, QStringLiteral("NAME"));
    ASSERT_NE(editor.link.field(), nullptr);
    data.close();
    EXPECT_FALSE(editor.link.isActive());
    EXPECT_EQ(editor.link.field(), nullptr);
    EXPECT_EQ(editor.text, QString());
    data.createDataSet();
    EXPECT_TRUE(editor.link.isActive());
    // At least three activity changes are expected: linking, closing and reopening.
    EXPECT_GE(editor.activeChanges, 3);

    source.setEnabled(false);
    EXPECT_FALSE(editor.link.isActive());
    source.setEnabled(true);

    ClientDataSet other;
    other.addField(QStringLiteral("NAME"), FieldType::String, 45);
    other.createDataSet();
    other.append();
    other.fieldByName(u"NAME").setText(QStringLiteral("Sushi"));
    other.post();
    // Swapping the data set rebinds the link to the new data set's field of the same name and
    // refreshes the text.
    source.setDataSet(&other);
    EXPECT_EQ(editor.link.field(), &other.fieldByName(u"NAME"));
    EXPECT_EQ(editor.text, "Sushi");
}

TEST_F(DataLinkTest, aMissingFieldIsNamedWithItsControl)
{
    Editor editor(source, QString());
    editor.widget.setObjectName(QStringLiteral("DBEditName"));
    try {
        // The error text starts with the control's object name. The empty field name given to the
        // constructor raised nothing.
        editor.link.setFieldName(QStringLiteral("GIBTSNICHT"));
        ADD_FAILURE();
    } catch (const DatabaseError &error) {
        EXPECT_EQ(error.message(), "DBEditName: Das Feld 'GIBTSNICHT' wurde nicht gefunden");
    }
}

TEST_F(DataLinkTest, disabledControlsHearNothingUntilEnabled)
{
    Editor editor(source, QStringLiteral("NAME"));
    // Disabling is counted: two calls need two enableControls before the link hears of the move,
    // and only then does the text jump to Döner.
    data.disableControls();
    data.disableControls();
    data.next();
    EXPECT_EQ(editor.text, "Pizza");
    data.enableControls();
    EXPECT_EQ(editor.text, "Pizza");
    data.enableControls();
    EXPECT_EQ(editor.text, "Döner");
    EXPECT_EQ(editor.link.field(), &data.fieldByName(u"NAME"));
}

TEST_F(DataLinkTest, aDestroyedDatasetOrSourceLeavesTheLinkInactive)
{
    Editor editor(source, QStringLiteral("NAME"));
    {
        // The data set is destroyed when the unique_ptr leaves this scope. The source then drops
        // it and the link goes inactive.
        auto other = std::make_unique<ClientDataSet>();
        other->addField(QStringLiteral("NAME"), FieldType::String, 45);
        other->createDataSet();
        source.setDataSet(other.get());
        ASSERT_TRUE(editor.link.isActive());
    }
    EXPECT_FALSE(editor.link.isActive());
    EXPECT_EQ(source.dataSet(), nullptr);
    {
        DataSource temporary;
        // temporary is destroyed at the end of this scope, and the link forgets it.
        editor.link.setDataSource(&temporary);
    }
    EXPECT_EQ(editor.link.dataSource(), nullptr);
}

} // namespace
