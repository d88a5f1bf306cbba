/*
 * Shows a report in Qt's print preview, or hands it to a test responder instead. The responder is
 * a function-local static shared by showPrintPreview and setPreviewResponder. The printer is set
 * to A4 portrait with full-page painting, and the dialog paints through paintRequested, drawing
 * every page with one PagePainter each time it asks.
 */
#include "platform/report/PrintPreview.h"

#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/NormalCursor.h"
#include "platform/report/PagePainter.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace report {

namespace {

PreviewResponder &responder()
{
    // Created on first use; an empty std::function means that no responder is installed.
    static PreviewResponder current;
    return current;
}

void preparePrinter(QPrinter &printer, const QString &title)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // Our templates place everything from the paper's edge; the margins are theirs.
    printer.setFullPage(true);
    printer.setDocName(title);
    printer.setCreator(QStringLiteral("ZMB"));
}

} // namespace

void showPrintPreview(const ReportDocument &document, const QString &title, QWidget *parent)
{
    if (responder()) {
        // A non-empty responder replaces the dialog entirely; no printer is set up.
        responder()(document, title);
        return;
    }
    // HighResolution gives the painter the printer's resolution, which PagePainter reads as its
    // scale.
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    const PagePainter painter(document);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&painter, &dialog](QPrinter *target) {
                         forms::guarded(&dialog, [&] { painter.paintAll(*target); });
                     });
    // Without a window manager the maximised state alone leaves the dialog at its small size.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    const forms::NormalCursor waitingForThePerson;
    dialog.exec();
}

PreviewResponder setPreviewResponder(PreviewResponder newResponder)
{
    // std::exchange installs the new responder and returns the old one, so a test can pass the
    // returned one back to restore it.
    return std::exchange(responder(), std::move(newResponder));
}

} // namespace report
