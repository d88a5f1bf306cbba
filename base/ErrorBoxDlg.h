#pragma once

#include "platform/diagnostics/ExceptionInfo.h"
#include "platform/diagnostics/ThreadList.h"
#include "platform/diagnostics/ThrowTracker.h"
#include "platform/forms/Form.h"

#include <QPointer>

#include <exception>
#include <memory>
#include <optional>

namespace Ui {
class TErrorBoxDialog;
}

// The report of an exception: a small dialog with a short text for the user while a technical
// report in English is built behind it and appended to the error log. Ctrl+C copies both. A log
// that cannot be written never stops a report: the person is told so once per run, naming the
// log's folder.
class TErrorBoxDialog : public forms::Form
{
    Q_OBJECT
public:
    explicit TErrorBoxDialog(QWidget *parent = nullptr);
    ~TErrorBoxDialog() override;

    // Lead text put in front of the short text of the following reports.
    static QString RsErrorMessage;
    // False: reports are built and logged without showing anything.
    static bool bShowDialog;
    // Makes the dialog of each report; a descendant class may be put here.
    using DialogFactory = TErrorBoxDialog *(*)();
    static DialogFactory ErrorBoxDlgClass;

    // Entry of every report. A report that arrives while another one is in progress is logged
    // and shown in a plain message box, at most one box of the reports at a time. Called on
    // another thread, the report is handed to the main thread.
    static void ExceptionHandler(QObject *Sender, std::exception_ptr E);
    // Entry for an exception that a tracked thread handed to the main thread.
    static void ExceptionThreadHandler(const diagnostics::TrackedThread &Thread,
                                       std::exception_ptr E);
    // Builds and shows (or only logs) one report; main thread only.
    static void ShowException(std::exception_ptr E, const diagnostics::TrackedThread *Thread);

    // The short text, an empty line and the whole technical report, with CR LF line ends.
    QString GetReportAsText() const;
    QString ReportAsText() const { return GetReportAsText(); }
    void CopyReportToClipboard();
    void CreateReport();
    void SaveToLogFile(const QString &FileName);
    QString LogFileName() const;

protected:
    virtual int ReportMaxColumns() const { return 78; }
    virtual QChar ReportNewBlockDelimiterChar() const { return QLatin1Char('-'); }
    virtual void BeforeCreateDetails() {}
    virtual void AfterCreateDetails() {}
    virtual void CreateDetails();

    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void showEvent(QShowEvent *event) override;
    void customEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void startReport(std::exception_ptr error, const diagnostics::TrackedThread *thread);
    // The window grows in height, within the screen's, until the short text shows whole, without
    // a scroll bar; the OK button keeps its place below the text.
    void fitHeightToShortText(int screenHeight);
    QString delimiterLine() const;
    void appendDetails(const QStringList &lines);
    // Appends the report to the log; a log that cannot be written is told, never raised.
    void writeLog();
    void tellLogFailure(std::exception_ptr error) const;
    static void report(std::exception_ptr error, const diagnostics::TrackedThread *thread);
    static void reportWhileBusy(std::exception_ptr error, const diagnostics::TrackedThread *thread);
    static void logQuietly(std::exception_ptr error, const diagnostics::TrackedThread *thread);
    static void showPlainExceptionBox(std::exception_ptr error);

    std::unique_ptr<Ui::TErrorBoxDialog> ui;
    diagnostics::ThreadId FThreadID = 0;
    QPointer<QWidget> FLastActiveControl;
    QString sLogPfad;
    diagnostics::ExceptionInfo m_error;
    std::optional<diagnostics::ThrowRecord> m_throw;
};

// Makes the error report the application's handler of exceptions that leave the program's event
// handlers, and starts recording the stacks of throws. The main window may put its own handler
// in place later; it then reports through S_ErrorBoxSQL. Starts the run in which a log that
// cannot be written is told once.
void InitializeHandler();
void UnInitializeHandler();
