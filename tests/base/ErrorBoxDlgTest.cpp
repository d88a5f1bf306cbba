#include "base/ErrorBoxDlg.h"
#include "base/ClipperSQL.h"
#include "base/ErrorLog.h"
#include "platform/core/Exception.h"
#include "platform/core/InOutError.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/MessageBox.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalWindowAnswer.h"
#include "tests/support/RealMessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

ZMB_DECLARE_EXCEPTION(EBestellungFehlt, core::Exception);

// Not static and never inlined, so the report's stack names it.
[[gnu::noinline]] void bestellungLaden()
{
    throw EBestellungFehlt(QStringLiteral("Keine Bestellung"));
}

namespace {

const QString entryRule(43, QLatin1Char('='));

template <typename Raise> std::exception_ptr caught(Raise raise)
{
    try {
        raise();
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

// Runs `opening`, which shows the report dialog, and `step` on the dialog once its details are
// built, from inside its modal loop.
void answerReport(const std::function<void()> &opening,
                  const std::function<void(TErrorBoxDialog &)> &step)
{
    answerModalWindow<TErrorBoxDialog>(opening, step, [](TErrorBoxDialog &dialog) {
        return dialog.ReportAsText().contains(QLatin1String("List of loaded modules:"));
    });
}

// A key pressed in the focused control of the active window.
void pressKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QWidget *focused = QApplication::focusWidget();
    QApplication::sendEvent(focused ? focused : QApplication::activeModalWidget(), &press);
}

void clickOk(TErrorBoxDialog &dialog)
{
    dialog.findChild<QPushButton *>(QStringLiteral("OkBtn"))->click();
}

class ErrorBoxDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_previousFolder = QDir::currentPath();
        QDir::setCurrent(m_folder.path());
        InitializeHandler();
    }

    void TearDown() override
    {
        UnInitializeHandler();
        TErrorBoxDialog::bShowDialog = true;
        QDir::setCurrent(m_previousFolder);
    }

    QString logFile() const { return ErrorLog::fileNameIn(ErrorLog::folderFor(m_folder.path())); }

    QString logText() const
    {
        QFile file(logFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    int entriesInLog() const { return int(logText().count(entryRule + QLatin1String("\r\n"))) / 2; }

    // A file in the place of the log folder: neither the folder nor the log can be made, not
    // even by root.
    void makeTheLogFolderUnwritable() const
    {
        QFile blocker(QDir::cleanPath(ErrorLog::folderFor(m_folder.path())));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    QString logFolderNotice() const
    {
        return QStringLiteral("Das Fehlerprotokoll kann im Ordner \"") + m_folder.path() +
               QStringLiteral("/ErrorLog\" nicht geschrieben werden.\nFehler werden daher nicht "
                              "protokolliert.");
    }

    QTemporaryDir m_folder;
    QString m_previousFolder;
};

TEST_F(ErrorBoxDlgTest, silentReportIsLoggedWithShortTextStackAndDetails)
{
    QWidget window;
    window.setObjectName(QStringLiteral("Hauptfenster"));
    auto *edit = new QLineEdit(&window);
    edit->setObjectName(QStringLiteral("EditName"));
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();

    S_ErrorBoxSQL(QStringLiteral("Fehler beim Laden"), caught(bestellungLaden), false);

    EXPECT_EQ(QApplication::topLevelWidgets(), QWidgetList({&window}));
    const QString log = logText();
    const QString delimiter(78, QLatin1Char('-'));
    EXPECT_TRUE(log.startsWith(QLatin1String("\r\n") + entryRule + QLatin1String("\r\n")))
        << log.left(200).toStdString();
    EXPECT_TRUE(log.contains(entryRule +
                             QLatin1String("\r\nFehler beim Laden\r\n\r\nKeine "
                                           "Bestellung.\r\n\r\nDetailsMemo\r\n") +
                             delimiter +
                             QLatin1String("\r\nException log with detailed tech info")));
    for (const char *expected :
         {"Exception class: EBestellungFehlt\r\n", "Exception message: Keine Bestellung.\r\n",
          "Exception stack\r\nStack list, generated ", "Call stack for main thread\r\n",
          "System   : ", "List of loaded modules:\r\n"})
        EXPECT_TRUE(log.contains(QLatin1String(expected))) << expected;
    EXPECT_TRUE(log.contains(QLatin1String(
        "Active Controls hierarchy:\r\nQLineEdit \"EditName\"\r\nQWidget \"Hauptfenster\"\r\n")));
    // The test program carries a version record of its own.
    EXPECT_TRUE(log.contains(QCoreApplication::applicationFilePath() +
                             QLatin1String("\r\n           5.1.2.0 - 5, 1, 2, 0\r\n           "
                                           "Basistests\r\n")));
    // The stack of the throw itself, not of the code that caught it.
    const qsizetype stack = log.indexOf(QLatin1String("Exception stack"));
    const qsizetype firstFrame = log.indexOf(QLatin1String("\r\n["), stack);
    EXPECT_TRUE(log.mid(firstFrame, log.indexOf(QLatin1String("\r\n"), firstFrame + 2) - firstFrame)
                    .contains(QLatin1String("bestellungLaden()")))
        << log.mid(stack, 400).toStdString();
}

// Fault: the quiet report left its silent mode and its lead text behind, so the next report
// through the hook was only logged, under the quiet report's lead.
TEST_F(ErrorBoxDlgTest, aQuietReportLeavesTheNextReportThroughTheHookShownWithItsOwnLead)
{
    S_ErrorBoxSQL(QStringLiteral("Nur protokolliert"), caught([] { throw 42; }), false);
    QString shown;
    answerReport([] { forms::guarded(nullptr, [] { throw std::runtime_error("im Ereignis"); }); },
                 [&](TErrorBoxDialog &dialog) {
                     shown = dialog.ReportAsText();
                     clickOk(dialog);
                 });

    EXPECT_TRUE(shown.startsWith(QLatin1String("im Ereignis.\r\n\r\nDetailsMemo\r\n")))
        << shown.left(100).toStdString();
    const QString log = logText();
    EXPECT_EQ(entriesInLog(), 2);
    // An object that is no exception shows its type and has no message line.
    EXPECT_TRUE(log.contains(
        entryRule + QLatin1String("\r\nNur protokolliert\r\n\r\nint.\r\n\r\nDetailsMemo\r\n")));
    EXPECT_TRUE(log.contains(QLatin1String("Exception class: int\r\nException address: ")));
    EXPECT_EQ(log.count(QLatin1String("Exception message: ")), 1);
    EXPECT_TRUE(log.contains(entryRule + QLatin1String("\r\nim Ereignis.\r\n\r\nDetailsMemo")));
}

TEST_F(ErrorBoxDlgTest, anExceptionOfATrackedThreadNamesThatThread)
{
    TErrorBoxDialog::bShowDialog = false;
    diagnostics::ThreadId worker = 0;
    std::thread([&] {
        diagnostics::ThreadList::Registration registration(QStringLiteral("Import"),
                                                           QStringLiteral("Importlauf"));
        worker = diagnostics::currentThreadId();
        diagnostics::ThreadList::syncException(caught(bestellungLaden));
    }).join();
    QCoreApplication::processEvents();

    const QString log = logText();
    EXPECT_TRUE(log.contains(QLatin1String("Thread: Importlauf\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("Exception thread ID = %1\r\n").arg(worker)));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Main thread ID = %1\r\n").arg(diagnostics::mainThreadId())));
}

TEST_F(ErrorBoxDlgTest, aReportStartedOnAnotherThreadIsMadeOnTheMainThread)
{
    TErrorBoxDialog::bShowDialog = false;
    diagnostics::ThreadId worker = 0;
    std::thread([&] {
        worker = diagnostics::currentThreadId();
        TErrorBoxDialog::ExceptionHandler(nullptr, caught(bestellungLaden));
    }).join();
    EXPECT_FALSE(QFile::exists(logFile()));
    QCoreApplication::processEvents();

    const QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("Exception thread ID = %1\r\n").arg(worker)));
    // The worker has ended, and its throw is still known.
    EXPECT_TRUE(log.contains(QLatin1String("Exception stack\r\n")));
}

TEST_F(ErrorBoxDlgTest, shownReportCopiesWithCtrlCAndIsLoggedWhenClosedWithEnter)
{
    QString clipboard;
    QString reportText;
    answerReport([] { S_ErrorBoxSQL(QStringLiteral("Fehler"), caught(bestellungLaden), true); },
                 [&](TErrorBoxDialog &dialog) {
                     QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
                     EXPECT_TRUE(dialog.grab().save(
                         QStringLiteral(ZMB_TEST_OUTPUT_DIR "/ErrorBoxDialog.png")));
                     pressKey(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
                     clipboard = QGuiApplication::clipboard()->text();
                     reportText = dialog.ReportAsText();
                     QTimer::singleShot(5000, &dialog, [&dialog] {
                         ADD_FAILURE() << "Enter did not close the report";
                         dialog.reject();
                     });
                     pressKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                 });

    EXPECT_TRUE(clipboard.startsWith(
        QLatin1String("Fehler\r\n\r\nKeine Bestellung.\r\n\r\nDetailsMemo\r\n")))
        << clipboard.left(100).toStdString();
    EXPECT_EQ(clipboard, reportText);
    EXPECT_EQ(entriesInLog(), 1);
    EXPECT_TRUE(logText().contains(reportText));
}

// The window grows in height to show the short text whole, the server's line after the lead
// included, keeping its width; a short text that fits the window as it is shows without a scroll
// bar; a text longer than the screen is high gets the screen's height and scrolls
// (ErrorBoxDialog-four-lines.png).
TEST_F(ErrorBoxDlgTest, theWindowGrowsToShowTheShortTextWithinTheScreen)
{
    // Long enough to wrap.
    const QString foreignKeyLine = QStringLiteral(
        "Cannot add or update a child row: a foreign key constraint fails (`zmb`.`vote`, "
        "CONSTRAINT `vote_ibfk_2` FOREIGN KEY (`Gerichte_ID`) REFERENCES `gerichte` (`ID`))");
    const struct
    {
        const char *name;
        QString lead;
        QString serverLine;
        bool whole;
    } texts[] = {
        {"four lines",
         QStringLiteral("Das Gericht wurde inzwischen gelöscht.\nDie Änderungen wurden nicht "
                        "gespeichert."),
         foreignKeyLine, true},
        // Its second line fits the window's memo, but not beside a scroll bar.
        {"the refresh's not-ready notice",
         QStringLiteral("Der Datenbankserver ist im Moment nicht bereit.\nDie Vote-Liste kann "
                        "erst wieder gelesen werden, wenn er wieder bereit ist."),
         QStringLiteral("WSREP has not yet prepared node for application use"), true},
        {"higher than the screen", QStringList(100, QStringLiteral("Zeile")).join(u'\n'),
         foreignKeyLine, false},
    };
    for (const auto &text : texts) {
        SCOPED_TRACE(text.name);
        answerReport(
            [&] {
                S_ErrorBoxSQL(text.lead, caught([&] { throw core::Exception(text.serverLine); }),
                              true);
            },
            [&](TErrorBoxDialog &dialog) {
                auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("TextMemo"));
                QTextCursor end(memo->document());
                end.movePosition(QTextCursor::End);
                EXPECT_EQ(memo->cursorRect(end).bottom() < memo->viewport()->height(), text.whole);
                EXPECT_EQ(memo->verticalScrollBar()->isVisible(), !text.whole);
                EXPECT_EQ(dialog.width(), 594);
                EXPECT_LE(dialog.frameGeometry().height(),
                          dialog.screen()->availableGeometry().height());
                const QWidget *ok = dialog.findChild<QPushButton *>(QStringLiteral("OkBtn"));
                EXPECT_GE(ok->y(), memo->mapTo(&dialog, QPoint(0, memo->height())).y());
                EXPECT_LE(ok->geometry().bottom(), dialog.height());
                if (text.whole) {
                    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
                    EXPECT_TRUE(dialog.grab().save(
                        QStringLiteral(ZMB_TEST_OUTPUT_DIR "/ErrorBoxDialog-four-lines.png")));
                }
                clickOk(dialog);
            });
    }
}

TEST_F(ErrorBoxDlgTest, errorsWhileTheReportIsOpenAreLoggedAndShownOneBoxAtATime)
{
    int boxes = 0;
    int open = 0;
    int mostOpen = 0;
    // Like a real box, the answer takes a while, and timers tick meanwhile.
    const auto previous = forms::setMessageResponder([&](const forms::MessageRequest &request) {
        ++boxes;
        mostOpen = std::max(mostOpen, ++open);
        EXPECT_EQ(request.text, QStringLiteral("Takt."));
        EXPECT_EQ(request.type, forms::mtError);
        QEventLoop answering;
        QTimer::singleShot(120, &answering, &QEventLoop::quit);
        answering.exec();
        --open;
        return forms::mrOk;
    });
    // Qt never re-enters one timer's tick, but the program has two timers.
    int ticks = 0;
    QTimer reload;
    QTimer clickPairing;
    QPointer<TErrorBoxDialog> shown;
    for (QTimer *ticker : {&reload, &clickPairing}) {
        QObject::connect(ticker, &QTimer::timeout, ticker, [&, ticker] {
            if (++ticks == 6) {
                reload.stop();
                clickPairing.stop();
                QTimer::singleShot(0, shown, [&] { clickOk(*shown); });
            }
            forms::guarded(ticker, [] { throw core::Exception(QStringLiteral("Takt")); });
        });
    }
    answerReport([] { S_ErrorBoxSQL(QString(), caught(bestellungLaden), true); },
                 [&](TErrorBoxDialog &dialog) {
                     shown = &dialog;
                     reload.start(20);
                     clickPairing.start(30);
                 });
    forms::setMessageResponder(previous);

    EXPECT_EQ(ticks, 6);
    EXPECT_GE(boxes, 1);
    EXPECT_LT(boxes, ticks) << "ticks while a box was open showed boxes of their own";
    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(entriesInLog(), 1 + ticks);
}

TEST_F(ErrorBoxDlgTest, theMainWindowCanTakeOverTheApplicationsExceptions)
{
    TErrorBoxDialog::bShowDialog = false;
    int takenOver = 0;
    forms::setApplicationExceptionHandler([&](std::exception_ptr, QObject *) { ++takenOver; });
    forms::guarded(nullptr, [] { throw std::runtime_error("im Hauptfenster"); });
    // Taking the report's own hook back leaves the main window's handler in place.
    UnInitializeHandler();
    forms::guarded(nullptr, [] { throw std::runtime_error("beim Beenden"); });
    forms::setApplicationExceptionHandler({});

    EXPECT_EQ(takenOver, 2);
    EXPECT_FALSE(QFile::exists(logFile()));
}

// Fault: a quiet report raised the log's I/O error to its caller, and a shown one put the I/O
// error, naming the log file, in a plain box; the refresh brought that on every tick.
TEST_F(ErrorBoxDlgTest, aLogThatCannotBeWrittenIsToldOncePerRunNamingItsFolder)
{
    makeTheLogFolderUnwritable();
    const struct
    {
        const char *name;
        std::vector<bool> shown; // the reports of the run, in order
    } runs[] = {
        {"quiet first", {false, true, false}},
        {"shown first", {true, false, true}},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.name);
        InitializeHandler();
        MessageBoxRecorder boxes;
        for (const bool shown : run.shown) {
            if (shown)
                answerReport([] { S_ErrorBoxSQL(QString(), caught(bestellungLaden), true); },
                             clickOk);
            else
                EXPECT_NO_THROW(S_ErrorBoxSQL(QString(), caught(bestellungLaden), false));
        }
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text.toStdString(), logFolderNotice().toStdString());
        EXPECT_EQ(boxes.last().type, forms::mtWarning);
        UnInitializeHandler();
    }
}

// The person reads the log's failure above the report, closes it with its OK, and the report
// still shows and closes with its own.
TEST_F(ErrorBoxDlgTest, aShownReportWhoseLogCannotBeWrittenTellsThatAboveItAndClosesWithOk)
{
    makeTheLogFolderUnwritable();
    RealMessageBoxes realBoxes;
    QString told;
    QString reportBelow;
    answerReport(
        [&] {
            answerModalWindow<forms::MessageBox>(
                [] { S_ErrorBoxSQL(QStringLiteral("Fehler"), caught(bestellungLaden), true); },
                [&](forms::MessageBox &box) {
                    told = box.text();
                    for (QWidget *window : QApplication::topLevelWidgets())
                        if (auto *report = qobject_cast<TErrorBoxDialog *>(window);
                            report && report->isVisible())
                            reportBelow = report->ReportAsText();
                    QTest::mouseClick(box.buttonFor(forms::mbOK), Qt::LeftButton);
                });
        },
        [](TErrorBoxDialog &dialog) {
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("OkBtn")),
                              Qt::LeftButton);
        });

    EXPECT_EQ(told.toStdString(), logFolderNotice().toStdString());
    EXPECT_TRUE(reportBelow.startsWith(QLatin1String("Fehler\r\n\r\nKeine Bestellung.")))
        << reportBelow.left(100).toStdString();
}

// While the notice of the log's failure is open, errors of a timer neither put boxes on top of it
// nor tell the log's failure again; once it is closed they show one plain box at a time.
TEST_F(ErrorBoxDlgTest, errorsWhileTheLogsFailureIsToldStackNoBoxesOnIt)
{
    makeTheLogFolderUnwritable();
    QStringList texts;
    int open = 0;
    int mostOpen = 0;
    QPointer<TErrorBoxDialog> shown;
    QTimer ticker;
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] {
        if (++ticks == 8) {
            ticker.stop();
            QTimer::singleShot(0, shown, [&] { clickOk(*shown); });
        }
        forms::guarded(&ticker, [] { throw core::Exception(QStringLiteral("Takt")); });
    });
    const auto previous = forms::setMessageResponder([&](const forms::MessageRequest &request) {
        texts << request.text;
        mostOpen = std::max(mostOpen, ++open);
        if (!ticker.isActive() && ticks == 0)
            ticker.start(20);
        QEventLoop answering;
        QTimer::singleShot(120, &answering, &QEventLoop::quit);
        answering.exec();
        --open;
        return forms::mrOk;
    });
    answerReport([] { S_ErrorBoxSQL(QString(), caught(bestellungLaden), true); },
                 [&](TErrorBoxDialog &dialog) { shown = &dialog; });
    forms::setMessageResponder(previous);

    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(mostOpen, 1);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first().toStdString(), logFolderNotice().toStdString());
    EXPECT_EQ(texts.count(logFolderNotice()), 1);
    EXPECT_EQ(texts.count(QStringLiteral("Takt.")), texts.size() - 1);
}

} // namespace
