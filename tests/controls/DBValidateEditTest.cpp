/*
 * Checks a validating edit bound to fields of the providers dataset. An amount shows with a
 * currency sign while unfocused and as a bare number while focused. Keys that cannot belong to the
 * text beep and are dropped. Leaving validates the text, then either writes it to the field or
 * reports a range or conversion error through the exception handler while the focus stays.
 * boundEdit makes an edit for any field, priceEdit adds the amount bounds, and retype replaces the
 * whole text through typed keys.
 */
#include "controls/DBValidateEdit.h"
#include "tests/controls/DataEntryTesting.h"

#include <QDir>

using db::DataSetState;

namespace {

class DBValidateEditTest : public ProviderDetailsTest
{
protected:
    DBValidateEdit *boundEdit(const QString &fieldName)
    {
        // Parented to the test window, so the window owns and deletes it.
        auto *edit = new DBValidateEdit(&window.window);
        edit->setGeometry(10, 10, 120, 22);
        edit->setDataSource(&source);
        edit->setDataField(fieldName);
        edit->show();
        return edit;
    }

    DBValidateEdit *priceEdit()
    {
        DBValidateEdit *edit = boundEdit(QStringLiteral("VORTEIL"));
        edit->setMinValue(db::Decimal::fromString(u"-999.99"));
        edit->setMaxValue(db::Decimal::fromString(u"999.99"));
        return edit;
    }

    void retype(DBValidateEdit *edit, const QString &text)
    {
        window.focus(edit);
        // Selecting everything first makes the typed text replace the old one. With an empty text,
        // only the selection is left, which a following Delete clears.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

} // namespace

TEST_F(DBValidateEditTest, anAmountIsShownAsCurrencyAndEditedAsANumber)
{
    DBValidateEdit *edit = priceEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("7,50\u00a0€"));
    EXPECT_TRUE(edit->isReadOnly()) << "writable only while the field is edited";

    window.focus(edit);
    EXPECT_EQ(edit->text(), "7,50");
    BeepCounter beeps;
    edit->selectAll();
    // Here 'x' beeps and is dropped, and the euro sign sent next beeps too. That gives two beeps
    // and the text 12,5.
    QTest::keyClicks(edit, QStringLiteral("1x2,5"));
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("€"), Qt::NoModifier);
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(edit->text(), "12,5");
    EXPECT_EQ(providers.state(), DataSetState::Edit);

    // Leaving stores the value with the field's two decimals and brings back the currency form.
    window.leave();
    EXPECT_EQ(field(u"VORTEIL").toDecimal().toString(), "12.50");
    EXPECT_EQ(edit->text(), QStringLiteral("12,50\u00a0€"));
}

TEST_F(DBValidateEditTest, whatIsNoAmountOrOutOfRangeIsRefusedAndKept)
{
    struct Case
    {
        const char *typed;
        const char *report;
    };
    // -999,995 lies below the minimum only by its third decimal, so it is a range error rather
    // than a conversion error. Each report is the exception's class name, a colon and its message.
    const Case cases[] = {
        {"1000", "ERangeError: Der Betrag muss zwischen -999,99 und 999,99 liegen."},
        {"-999,995", "ERangeError: Der Betrag muss zwischen -999,99 und 999,99 liegen."},
        {"1,2,3", "EConvertError: '1,2,3' ist kein gültiger Betrag."},
        {"-", "EConvertError: '-' ist kein gültiger Betrag."},
    };
    DBValidateEdit *edit = priceEdit();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Made anew for each case, so reports holds only that case's single error.
        HandledErrors errors;
        retype(edit, QString::fromUtf8(c.typed));
        window.leave();
        ASSERT_EQ(errors.reports.size(), 1);
        EXPECT_EQ(errors.reports[0], QString::fromUtf8(c.report));
        EXPECT_TRUE(edit->hasFocus()) << "the focus stays for a correction";
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(field(u"VORTEIL").toDecimal().toString(), "7.50");
    }

    retype(edit, QStringLiteral("-999,99"));
    window.leave();
    EXPECT_EQ(field(u"VORTEIL").toDecimal().toString(), "-999.99");
    retype(edit, QString());
    QTest::keyClick(edit, Qt::Key_Delete);
    window.leave();
    EXPECT_EQ(field(u"VORTEIL").toDecimal().toString(), "0.00") << "empty is no amount: 0";
}

// Typed in the other convention, an amount keeps its size: either separator is the decimal one.
TEST_F(DBValidateEditTest, eitherSeparatorTypesTheDecimalSeparatorOfTheLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct
    {
        QLocale locale;
        const char *typed;
        const char *shown;
        const char *stored;
    } cases[] = {
        {english, "15,00", "15.00", "15.00"},
        {english, "2.5", "2.5", "2.50"},
        {german, "15.00", "15,00", "15.00"},
        {german, "2,5", "2,5", "2.50"},
    };
    DBValidateEdit *edit = priceEdit();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + " " + c.typed);
        QLocale::setDefault(c.locale);
        BeepCounter beeps;
        retype(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(beeps.count, 0);
        window.leave();
        EXPECT_EQ(field(u"VORTEIL").toDecimal().toString(), c.stored);
    }
    // Leaves the default locale German for the following tests, whose expected texts use the
    // comma.
    QLocale::setDefault(german);
}

TEST_F(DBValidateEditTest, aDigitsOnlyEditTakesOnlyItsCharacters)
{
    DBValidateEdit *edit = boundEdit(QStringLiteral("TELNR"));
    edit->setDisplayFormat(TValidateFormat::CheckChars);
    BeepCounter beeps;
    // The '-' and the space beep and are dropped, leaving 07111234.
    retype(edit, QStringLiteral("0711-12 34"));
    EXPECT_EQ(beeps.count, 2);
    window.leave();
    EXPECT_EQ(field(u"TELNR").text(), "07111234");

    HandledErrors errors;
    window.focus(edit);
    // insert bypasses the key filter, so only the check on leaving catches the '+'.
    edit->insert(QStringLiteral("+49")); // as pasted
    window.leave();
    ASSERT_EQ(errors.reports.size(), 1);
    EXPECT_EQ(errors.reports[0], "EConvertError: '07111234+49' enthält unzulässige Zeichen.");
    EXPECT_EQ(field(u"TELNR").text(), "07111234");
}

TEST_F(DBValidateEditTest, escapeReloadsAndAReadOnlyDataSetTakesNoInput)
{
    DBValidateEdit *edit = priceEdit();
    retype(edit, QStringLiteral("3"));
    // Escape drops the typed 3 and shows the field's 7,50 again. providers.cancel() then ends the
    // edit that the typing started.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "7,50");
    providers.cancel();

    window.leave();
    providers.setReadOnly(true);
    retype(edit, QStringLiteral("3"));
    EXPECT_EQ(providers.state(), DataSetState::Browse);
    EXPECT_EQ(edit->text(), QStringLiteral("7,50\u00a0€"))
        << "shown as it is while it cannot be changed";

    QImage image(window.window.size(), QImage::Format_RGB32);
    window.window.render(&image);
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/DBValidateEdit.png")));
}
