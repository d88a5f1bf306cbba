#include "base/ErrorBoxDlg.h"

#include "ui_ErrorBoxDlg.h"

#include "base/ErrorLog.h"
#include "base/ErrorReport.h"
#include "platform/core/VersionResource.h"
#include "platform/diagnostics/ModuleList.h"
#include "platform/diagnostics/SystemInfo.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/Font.h"
#include "platform/forms/MessageDialog.h"
#include "platform/forms/ModalResult.h"
#include "platform/forms/WindowFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

const auto createDetailsEvent = QEvent::Type(QEvent::User + 0x100);

TErrorBoxDialog *makeErrorBoxDialog()
{
    return new TErrorBoxDialog;
}

// The one dialog of the report in progress.
QPointer<TErrorBoxDialog> ErrorBoxDialog;
// Re-entry guards of the main thread: a report is in progress; a box of the reports (the plain
// box of a report that came in meanwhile, or the notice that the log cannot be written) is open.
bool ExceptionShowing = false;
bool boxShowing = false;
// The person was told in this run that the error log cannot be written.
bool logFailureTold = false;

bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// The control and its parents up to its window: class and object name of each.
std::vector<std::pair<QString, QString>> controlChain(QWidget *control)
{
    std::vector<std::pair<QString, QString>> chain;
    for (QWidget *widget = control; widget; widget = widget->parentWidget()) {
        chain.emplace_back(QString::fromLatin1(widget->metaObject()->className()),
                           widget->objectName());
        if (widget->isWindow())
            break;
    }
    return chain;
}

// Only our own executables carry a version record.
std::optional<ErrorReport::ModuleVersion> moduleVersion(const QString &fileName)
{
    const std::optional<core::VersionResource> resource = core::readVersionResource(fileName);
    if (!resource || !resource->fixedFileInfo)
        return std::nullopt;
    const core::FixedFileInfo &fixed = *resource->fixedFileInfo;
    ErrorReport::ModuleVersion version;
    version.number = QStringLiteral("%1.%2.%3.%4")
                         .arg(fixed.dwFileVersionMS >> 16)
                         .arg(fixed.dwFileVersionMS & 0xFFFF)
                         .arg(fixed.dwFileVersionLS >> 16)
                         .arg(fixed.dwFileVersionLS & 0xFFFF);
    if (!resource->translations.isEmpty()) {
        const core::Translation first = resource->translations.first();
        const auto strings =
            resource->stringTables.value(QStringLiteral("%1%2")
                                             .arg(first.language, 4, 16, QLatin1Char('0'))
                                             .arg(first.codePage, 4, 16, QLatin1Char('0')));
        version.fileVersion = strings.value(QStringLiteral("FileVersion"));
        version.description = strings.value(QStringLiteral("FileDescription"));
    }
    return version;
}

// The height the memo needs to show its whole text at its width without scrolling: the lines laid
// out as the memo lays them out, with the document's margin above and below and the one pixel the
// memo keeps free under its last line.
int wholeTextHeight(const QPlainTextEdit &memo)
{
    const QTextDocument &document = *memo.document();
    const qreal margin = document.documentMargin();
    const qreal lineWidth = memo.width() - 2 * memo.frameWidth() - 2 * margin;
    qreal height = 2 * margin + 1;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), memo.font());
        layout.setTextOption(document.defaultTextOption());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(lineWidth);
            height += line.height() + std::min(0.0, std::ceil(line.leading()));
        }
        layout.endLayout();
    }
    return int(std::ceil(height)) + 2 * memo.frameWidth();
}

void routeToErrorBox(std::exception_ptr error, QObject *sender)
{
    TErrorBoxDialog::ExceptionHandler(sender, std::move(error));
}

// A timer that keeps throwing while a box is open must not stack up boxes: at most one shows at a
// time. Answers whether this one showed.
bool showOneBoxAtATime(const QString &text, forms::TMsgDlgType type)
{
    if (boxShowing)
        return false;
    boxShowing = true;
    const auto closed = qScopeGuard([] { boxShowing = false; });
    forms::showMessageDialog(forms::makeMessageRequest(text, type, {forms::mbOK}, forms::mbOK,
                                                       QGuiApplication::applicationDisplayName()));
    return true;
}

} // namespace

QString TErrorBoxDialog::RsErrorMessage;
bool TErrorBoxDialog::bShowDialog = true;
TErrorBoxDialog::DialogFactory TErrorBoxDialog::ErrorBoxDlgClass = &makeErrorBoxDialog;

TErrorBoxDialog::TErrorBoxDialog(QWidget *parent)
    : forms::Form(parent), ui(std::make_unique<Ui::TErrorBoxDialog>())
{
    Q_INIT_RESOURCE(ErrorBoxDlg);
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setFont(forms::PixelFont(QStringLiteral("MS Sans Serif"), 11));

    ui->OkBtn->setFont(forms::PixelFont(QStringLiteral("Verdana"), 13));
    QPalette okPalette = ui->OkBtn->palette();
    okPalette.setColor(QPalette::ButtonText, Qt::black);
    ui->OkBtn->setPalette(okPalette);
    ui->OkBtn->setModalResult(forms::mrOk);
    ui->OkBtn->setTabStop(false);

    ui->TextMemo->setFont(forms::PixelFont(QStringLiteral("Verdana"), 11, true));
    QPalette memoPalette = ui->TextMemo->palette();
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    ui->TextMemo->setPalette(memoPalette);

    ui->KolmImageFehler->setPixmap(QPixmap(QStringLiteral(":/errorbox/ErrorSign.png")));

    setKeyPreview(true);

    // Below a program folder of the shared installation, logs go to its maintenance folder.
    // A folder that cannot be made shows up as the log's write error.
    sLogPfad = ErrorLog::folderFor(QDir::currentPath());
    QDir().mkpath(sLogPfad);
}

TErrorBoxDialog::~TErrorBoxDialog() = default;

void TErrorBoxDialog::ExceptionHandler(QObject *, std::exception_ptr E)
{
    report(std::move(E), nullptr);
}

void TErrorBoxDialog::ExceptionThreadHandler(const diagnostics::TrackedThread &Thread,
                                             std::exception_ptr E)
{
    report(std::move(E), &Thread);
}

void TErrorBoxDialog::report(std::exception_ptr error, const diagnostics::TrackedThread *thread)
{
    if (!error)
        return;
    // Widgets live on the main thread only; a report from elsewhere is handed over like an
    // exception of a tracked thread.
    if (!onMainThread()) {
        diagnostics::ThreadList::syncException(std::move(error));
        return;
    }
    if (ExceptionShowing) {
        reportWhileBusy(std::move(error), thread);
        return;
    }
    ExceptionShowing = true;
    const auto done = qScopeGuard([] { ExceptionShowing = false; });
    ShowException(std::move(error), thread);
}

void TErrorBoxDialog::reportWhileBusy(std::exception_ptr error,
                                      const diagnostics::TrackedThread *thread)
{
    logQuietly(error, thread);
    showPlainExceptionBox(std::move(error));
}

void TErrorBoxDialog::logQuietly(std::exception_ptr error, const diagnostics::TrackedThread *thread)
{
    try {
        const std::unique_ptr<TErrorBoxDialog> dialog(ErrorBoxDlgClass());
        dialog->startReport(std::move(error), thread);
        dialog->CreateReport();
        dialog->writeLog();
    } catch (...) {
        // Nobody is left to tell but the Qt log; the plain box still shows the exception.
        qWarning().noquote() << "error report not logged:"
                             << ErrorReport::shortText(
                                    {}, diagnostics::describeException(std::current_exception()));
    }
}

void TErrorBoxDialog::showPlainExceptionBox(std::exception_ptr error)
{
    const diagnostics::ExceptionInfo info = diagnostics::describeException(std::move(error));
    showOneBoxAtATime(ErrorReport::withFinalDot(info.message.value_or(info.className)),
                      forms::mtError);
}

void TErrorBoxDialog::ShowException(std::exception_ptr E, const diagnostics::TrackedThread *Thread)
{
    if (!ErrorBoxDialog)
        ErrorBoxDialog = ErrorBoxDlgClass();
    // Each report gets a fresh dialog.
    const auto release = qScopeGuard([] {
        delete ErrorBoxDialog.data();
        ErrorBoxDialog = nullptr;
    });
    ErrorBoxDialog->startReport(std::move(E), Thread);
    if (bShowDialog) {
        ErrorBoxDialog->ShowModal();
    } else {
        ErrorBoxDialog->CreateReport();
        ErrorBoxDialog->writeLog();
    }
}

void TErrorBoxDialog::startReport(std::exception_ptr error,
                                  const diagnostics::TrackedThread *thread)
{
    m_error = diagnostics::describeException(std::move(error));
    FThreadID = thread ? thread->id : diagnostics::mainThreadId();
    FLastActiveControl = QApplication::focusWidget();
    m_throw = diagnostics::ThrowTracker::find(FThreadID, m_error.object, m_error.type);

    ui->TextMemo->setPlainText(ErrorReport::shortText(RsErrorMessage, m_error));
    const QScreen *monitor = QGuiApplication::primaryScreen();
    if (monitor)
        fitHeightToShortText(monitor->availableGeometry().height());

    ErrorReport header(delimiterLine());
    const ErrorReport::Origin origin{thread ? std::optional(*thread) : std::nullopt,
                                     m_throw ? m_throw->address : 0};
    header.addHeader(m_error, origin, QDateTime::currentDateTime(),
                     QGuiApplication::applicationDisplayName(),
                     QCoreApplication::applicationFilePath());
    appendDetails(header.lines());

    if (monitor)
        move(monitor->availableGeometry().center() - rect().center());
}

void TErrorBoxDialog::fitHeightToShortText(int screenHeight)
{
    QPlainTextEdit &memo = *ui->TextMemo;
    const int lacking = wholeTextHeight(memo) - memo.height();
    const int room = screenHeight - forms::windowFrameSize(*this).height() - height();
    // Left to show its bar as needed, the memo could keep one the whole text does not need: it
    // lays the text out before it is shown at its size, and beside the bar a line that just fits
    // the memo's width wraps into one line more than its height holds.
    memo.setVerticalScrollBarPolicy(lacking <= room ? Qt::ScrollBarAlwaysOff
                                                    : Qt::ScrollBarAsNeeded);
    const int extra = std::min(lacking, room);
    if (extra <= 0)
        return;
    setFixedHeight(height() + extra);
    for (QWidget *grown : {static_cast<QWidget *>(ui->PanelTop), static_cast<QWidget *>(&memo)})
        grown->resize(grown->width(), grown->height() + extra);
    ui->OkBtn->move(ui->OkBtn->x(), ui->OkBtn->y() + extra);
}

QString TErrorBoxDialog::delimiterLine() const
{
    return QString(ReportMaxColumns(), ReportNewBlockDelimiterChar());
}

void TErrorBoxDialog::appendDetails(const QStringList &lines)
{
    ui->DetailsMemo->appendPlainText(lines.join(QLatin1Char('\n')));
}

void TErrorBoxDialog::CreateReport()
{
    ErrorReport report(delimiterLine());
    report.addThreadIds(diagnostics::mainThreadId(), FThreadID);
    if (m_throw)
        report.addStack(QStringLiteral("Exception stack"), m_throw->stack);
    if (const auto stack = diagnostics::ThreadList::stackOf(diagnostics::mainThreadId()))
        report.addStack(QStringLiteral("Call stack for main thread"), *stack);
    diagnostics::ThreadList::forEachLocked([&](const diagnostics::TrackedThread &thread) {
        if (thread.id == FThreadID)
            return;
        if (const auto stack = diagnostics::ThreadList::stackOf(thread.id))
            report.addStack(ErrorReport::otherThreadHeading(thread), *stack);
    });
    report.addSystem(diagnostics::operatingSystem(), diagnostics::processor(),
                     diagnostics::physicalMemory(), diagnostics::primaryDisplay());
    if (const auto modules = diagnostics::loadedModules(); !modules.empty())
        report.addModules(modules, &moduleVersion);
    if (FLastActiveControl)
        report.addFocusChain(controlChain(FLastActiveControl));
    appendDetails(report.lines());
}

QString TErrorBoxDialog::GetReportAsText() const
{
    const auto crLf = [](QString text) {
        return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    };
    QString text = crLf(ui->TextMemo->toPlainText());
    if (!text.endsWith(QLatin1String("\r\n")))
        text += QLatin1String("\r\n");
    return text + QLatin1String("\r\n") + crLf(ui->DetailsMemo->toPlainText());
}

void TErrorBoxDialog::CopyReportToClipboard()
{
    QGuiApplication::clipboard()->setText(GetReportAsText());
}

QString TErrorBoxDialog::LogFileName() const
{
    return ErrorLog::fileNameIn(sLogPfad);
}

void TErrorBoxDialog::SaveToLogFile(const QString &FileName)
{
    ErrorLog::appendEntry(FileName, GetReportAsText());
}

// The log's failure stays with the report: whoever reported goes on as if it had been written.
void TErrorBoxDialog::writeLog()
{
    try {
        SaveToLogFile(LogFileName());
    } catch (...) {
        tellLogFailure(std::current_exception());
    }
}

// Once per run: the log stays unwritable, and a failure that is only logged, like the refresh's,
// comes back every few seconds. A box open already leaves the telling to a later failure.
void TErrorBoxDialog::tellLogFailure(std::exception_ptr error) const
{
    qWarning().noquote() << "error log not written:"
                         << ErrorReport::shortText({}, diagnostics::describeException(error));
    if (!logFailureTold)
        logFailureTold = showOneBoxAtATime(ErrorLog::notWritableNotice(sLogPfad), forms::mtWarning);
}

void TErrorBoxDialog::CreateDetails()
{
    const forms::BusyCursor busy;
    ui->DetailsMemo->setUpdatesEnabled(false);
    const auto restore = qScopeGuard([this] {
        ui->DetailsMemo->setUpdatesEnabled(true);
        ui->OkBtn->setEnabled(true);
        ui->OkBtn->setFocus();
    });
    CreateReport();
    writeLog();
    ui->DetailsMemo->moveCursor(QTextCursor::Start);
    AfterCreateDetails();
}

void TErrorBoxDialog::showEvent(QShowEvent *event)
{
    forms::Form::showEvent(event);
    forms::guarded(this, [this] {
        BeforeCreateDetails();
        QApplication::beep();
        // The details are built once the dialog is on the screen.
        QCoreApplication::postEvent(this, new QEvent(createDetailsEvent));
    });
}

void TErrorBoxDialog::customEvent(QEvent *event)
{
    if (event->type() != createDetailsEvent) {
        forms::Form::customEvent(event);
        return;
    }
    forms::guarded(this, [this] {
        repaint();
        CreateDetails();
    });
}

void TErrorBoxDialog::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Return) {
        ui->OkBtn->Click();
        key = 0;
    } else if (key == Qt::Key_C && shift.testFlag(Qt::ControlModifier)) {
        // Taken from the memo, so that its own copy does not replace the report.
        CopyReportToClipboard();
        QApplication::beep();
        key = 0;
    }
}

void TErrorBoxDialog::paintEvent(QPaintEvent *event)
{
    forms::Form::paintEvent(event);
    QPainter painter(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    const QPoint memo = ui->TextMemo->pos();
    style()
        ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
        .paint(&painter, QRect(memo.x() - size - 15, memo.y(), size, size));
}

void InitializeHandler()
{
    forms::setApplicationExceptionHandler(&routeToErrorBox);
    diagnostics::ThreadList::setSyncExceptionHandler(&TErrorBoxDialog::ExceptionThreadHandler);
    diagnostics::ThrowTracker::start();
    TErrorBoxDialog::RsErrorMessage.clear();
    TErrorBoxDialog::bShowDialog = true;
    logFailureTold = false;
}

void UnInitializeHandler()
{
    // The application's handler is taken back only while it is still this one: the main window
    // may have put its own in its place.
    forms::ExceptionHandler current = forms::setApplicationExceptionHandler({});
    const auto *target = current.target<void (*)(std::exception_ptr, QObject *)>();
    if (!target || *target != &routeToErrorBox)
        forms::setApplicationExceptionHandler(std::move(current));
    diagnostics::ThreadList::setSyncExceptionHandler({});
    diagnostics::ThrowTracker::stop();
    TErrorBoxDialog::RsErrorMessage.clear();
}
