/*
 * Tests the about box in a fixture that swaps the shell executor for a recorder before each test
 * and puts the previous one back afterwards, so link clicks land in `opened` and get `answer` as
 * the result instead of reaching the desktop. Tests find child labels and the OK button by object
 * name. They drive links by emitting linkActivated and run the box modally with a timer-driven
 * action. One test writes a rendering to the test output folder.
 */
#include "app/forms/FormAbout.h"

#include "controls/KolmButton.h"
#include "platform/shell/Shell.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class FormAboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The executor that was set before is kept so TearDown can restore it; the lambda captures
        // this fixture and must not stay installed after the test.
        m_previous = shell::setShellExecutor(
            [this](const QString &file, const QString &parameters, const QString &) {
                opened << file;
                // Every link in the box is expected to be opened with its target alone and no
                // parameters.
                EXPECT_TRUE(parameters.isEmpty());
                return answer;
            });
    }

    void TearDown() override { shell::setShellExecutor(m_previous); }

    // The name must match a child label, because findChild's result is dereferenced as it is.
    QLabel &label(const char *name) { return *box.findChild<QLabel *>(QLatin1String(name)); }
    TKolmButton &okButton() { return *box.findChild<TKolmButton *>(QStringLiteral("ButtonOK")); }

    // Queues `action` to run once ShowModal's loop is running, plus a reject after 2000 ms so that
    // a box the action leaves open still ends the loop; returns ShowModal's result.
    int showModalWhile(const std::function<void()> &action)
    {
        QTimer::singleShot(0, &box, action);
        QTimer::singleShot(2000, &box, [this] { box.reject(); });
        return box.ShowModal();
    }

    TFormAbout box;
    QStringList opened;
    // Starts as success, so links open without a message unless a test sets another shell result.
    int answer = shell::Started;

private:
    shell::ShellExecutor m_previous;
};

TEST_F(FormAboutTest, isTheDesignedToolWindow)
{
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(box.size(), QSize(290, 469));
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::Tool));
}

TEST_F(FormAboutTest, eachLinkOpensItsTargetThroughTheShell)
{
    for (const char *name : {"LabelEMail", "LabelWebsite", "LabelQtSource"}) {
        QLabel &link = label(name);
        // Takes the text between the first and second double quote, which is the href of a link
        // written as <a href="x">y</a>, giving x.
        const QString href = link.text().section(u'"', 1, 1);
        emit link.linkActivated(href);
    }
    // The e-mail label must open with a mailto: prefix and the other two as their plain URL, in
    // loop order.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("mailto:") + TFormAbout::makerEMail(),
                                   TFormAbout::makerWebsite(), TFormAbout::qtSourceUrl()}));
    EXPECT_TRUE(TFormAbout::makerEMail().contains(u'@'));
    EXPECT_TRUE(TFormAbout::makerWebsite().startsWith(QStringLiteral("https://")));
}

TEST_F(FormAboutTest, aLinkTheDesktopCannotOpenIsReported)
{
    // A NoAssociation answer from the shell must give exactly one warning box that names the
    // target.
    answer = shell::NoAssociation;
    MessageBoxRecorder boxes;
    emit label("LabelWebsite").linkActivated(TFormAbout::makerWebsite());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(TFormAbout::makerWebsite()));
    EXPECT_EQ(boxes.last().type, forms::mtWarning);
}

TEST_F(FormAboutTest, okAndEscapeCloseTheBox)
{
    EXPECT_EQ(showModalWhile([this] { QTest::mouseClick(&okButton(), Qt::LeftButton); }),
              forms::mrOk);
    // Escape on the focused OK button and Escape on the box with no button focused must both end
    // with mrOk, just like the click.
    EXPECT_EQ(showModalWhile([this] { QTest::keyClick(&okButton(), Qt::Key_Escape); }),
              forms::mrOk);
    EXPECT_EQ(showModalWhile([this] {
                  okButton().clearFocus();
                  QTest::keyClick(&box, Qt::Key_Escape);
              }),
              forms::mrOk);
}

TEST_F(FormAboutTest, theTextNamesTheQtVersionInUse)
{
    EXPECT_TRUE(label("LabelText").text().contains(QString::fromLatin1(qVersion())));
}

// The box as a user sees it: about-box.png.
TEST_F(FormAboutTest, renders)
{
    // Shown and exposed first so the rendering is taken from a laid-out window.
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QImage picture = renderWidget(box);
    const QString folder = QStringLiteral(ZMB_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/about-box.png")));
}

} // namespace
