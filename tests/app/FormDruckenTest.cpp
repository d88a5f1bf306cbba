#include "app/forms/FormDrucken.h"
#include "app/core/PrintCommands.h"
#include "app/forms/PrintWindows.h"
#include "controls/KolmButton.h"
#include "platform/report/PrintPreview.h"
#include "tests/app/PrintFixture.h"
#include "tests/controls/WidgetRendering.h"

#include <QComboBox>
#include <QDir>
#include <QTest>
#include <QTimer>

namespace {

QString outputFile(const QString &name)
{
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    return QStringLiteral(ZMB_TEST_OUTPUT_DIR "/") + name;
}

QStringList itemsOf(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

} // namespace

class FormDruckenTest : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        if (HasFatalFailure())
            return;
        dm = openedDataModule("AB");
        form = std::make_unique<TFormDrucken>(*dm);
        combo = form->findChild<QComboBox *>("ComboBoxAnbieter");
    }

    TKolmButton &button(const char *name) { return *form->findChild<TKolmButton *>(name); }

    std::unique_ptr<TDataModuleMain> dm;
    std::unique_ptr<TFormDrucken> form;
    QComboBox *combo = nullptr;
};

TEST_F(FormDruckenTest, listsAlleFirstThenEachProviderWithVotes)
{
    form->show();
    QStringList items = itemsOf(*combo);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.takeFirst(), "Alle");
    EXPECT_EQ(combo->currentIndex(), 0);
    items.sort();
    EXPECT_EQ(items, (QStringList{"Pizzeria Roma", "Wok Haus"}));
    EXPECT_EQ(form->windowTitle(), "Drucken");
    EXPECT_EQ(form->size(), QSize(296, 159));
    EXPECT_FALSE(combo->isEditable());
    EXPECT_TRUE(renderWidget(*form).save(outputFile("print-dialog.png")));
}

TEST_F(FormDruckenTest, eachButtonEscapeAndTheFrameEndTheDialogWithTheirResults)
{
    const std::vector<std::pair<QString, int>> cases{
        {"ButtonEMail", 11}, {"ButtonPrint", 1}, {"ButtonAbbruch", 2}, {"Escape", 2}, {"close", 2}};
    for (const auto &[action, expected] : cases) {
        QTimer::singleShot(0, form.get(), [this, action = action] {
            if (action == "Escape")
                QTest::keyClick(combo, Qt::Key_Escape);
            else if (action == "close")
                form->close();
            else
                button(action.toLatin1().constData()).Click();
        });
        EXPECT_EQ(form->ShowModal(), expected) << action.toStdString();
    }
    EXPECT_EQ(button("ButtonEMail").Caption(), "&E-Mail");
    EXPECT_EQ(button("ButtonPrint").Caption(), "&Drucken");
    EXPECT_EQ(button("ButtonAbbruch").Caption(), "&Abbrechen");
}

TEST_F(FormDruckenTest, theProgramsWindowsHandTheChosenProviderOnAndEmptyTheList)
{
    TPrintWindows windows(*dm, nullptr);
    QComboBox *list = windows.FormDrucken().findChild<QComboBox *>("ComboBoxAnbieter");
    QTimer::singleShot(0, &windows.FormDrucken(), [&] {
        list->setCurrentIndex(list->findText("Wok Haus"));
        windows.FormDrucken().findChild<TKolmButton *>("ButtonPrint")->Click();
    });
    QStringList previews;
    const auto previous = report::setPreviewResponder(
        [&](const report::ReportDocument &, const QString &title) { previews << title; });
    TPrintCommands(*dm, windows).JvBitBtnPrintClick();
    report::setPreviewResponder(previous);
    EXPECT_EQ(previews, QStringList{"Bestellung Wok Haus"});
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(marks(), (QMap<int, int>{{voteAB, 0}, {voteCD, 0}, {voteEF, 1}, {voteGH, 1}}));
}
