// The menu with pictures: a provider with 300 dishes, each with a 315 x 236 JPEG. In the
// logged-in main window on the menu page, the time from switching to that provider until the
// dish tiles have painted (median of 5 switches, each from a provider without pictures), and
// the program's resident memory afterwards.
//
//   zmb_bench_menu [--smoke]   (server from ZMB_DB_*; bench/run menu starts one)

#include "app/core/DMMain.h"
#include "app/forms/FormMain.h"
#include "app/forms/FormVote.h"
#include "app/forms/PageKarte.h"
#include "bench/support/BenchDatabase.h"
#include "bench/support/Figures.h"
#include "platform/core/Exception.h"
#include "platform/forms/Form.h"
#include "platform/forms/PageControl.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QPainter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// switchTo finds this provider by its NAME, so the name must match the one given to addProvider.
const QString pictured = QStringLiteral("Bilderbuch Pizzeria");

// Makes a different JPEG for each index. For i = 10, the background hue is 370 mod 360 = 10 and
// the ellipse hue is 190. The ellipse is 100 wide, and the label "11" is centred.
QByteArray dishPicture(int i)
{
    QImage image(315, 236, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(i * 37 % 360, 140, 210));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv((i * 37 + 180) % 360, 180, 160));
    painter.drawEllipse(QPoint(157, 118), 90 + i % 20, 70);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 28, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(i + 1));
    // The painter is ended before encoding so all drawing is in the written picture.
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    writer.write(image);
    return jpeg;
}

// Whether the watched widget painted since the last reset.
class PaintWatch : public QObject
{
public:
    bool painted = false;
    // Returning false lets the paint still reach the tiles. The painted flag stays set until
    // switchTo clears it.
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// Milliseconds from making the provider current until the tiles painted.
double switchTo(TDataModuleMain &dm, PaintWatch &watch, const QString &provider)
{
    // Pending events are handled first, so a paint left over from the last switch is not counted.
    QApplication::processEvents();
    watch.painted = false;
    QElapsedTimer timer;
    timer.start();
    // Locating the provider makes it the current record. The timer already runs, so the reload and
    // paint that follow are all measured.
    if (!dm.ClientDataSetAnbieter.locate(QStringLiteral("NAME"), {provider}))
        throw core::Exception(QStringLiteral("no provider ") + provider);
    // Events are polled in slices of at most 5 ms until a paint reaches the tiles; after 20 s it
    // gives up and throws.
    while (!watch.painted) {
        if (timer.elapsed() > 20000)
            throw core::Exception(QStringLiteral("the tiles did not paint"));
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Nanoseconds become fractional milliseconds, so 123456789 ns gives 123.456789 ms.
    return double(timer.nsecsElapsed()) / 1e6;
}

void run(bool smoke)
{
    const BenchServer server = BenchServer::fromEnvironment();
    BenchDatabase database(server);
    // fillOrderList runs before addProvider, so the seeded providers, including "Anbieter 1",
    // exist.
    database.fillOrderList(100);
    const int anbieter = database.addProvider(pictured);
    for (int i = 0; i < (smoke ? 3 : 300); ++i)
        database.addDish(anbieter, QStringLiteral("Pizza Nr. %1").arg(i + 1),
                         QStringLiteral("%1.90").arg(6 + i % 9), dishPicture(i));

    QTemporaryDir programFolder;
    TDataModuleMain dm{TIniPaths(programFolder.filePath(QStringLiteral("ZMB")))};
    dm.SQLConnectionZMB.setParams(server.connectionParams(database.name()));
    // The second connection gets server-level parameters, without a DataBase line.
    dm.KolmSQLConnectionNew.setParams(server.connectionParams(QString()));
    dm.SQLConnectionZMB.open();
    TFormMain formMain(dm, {});
    TFormVote formVote(dm, &formMain);
    formMain.setVoteDialog(formVote);
    dm.setMainView(&formMain);
    formMain.session().sID = QStringLiteral("U000");
    formMain.pLogin();
    // As a click on the tab: the page then takes the stored sort choice.
    forms::PageControl &pages = formMain.PageControlZMB();
    pages.tabBar()->setCurrentIndex(pages.indexOf(&formMain.PageKarte()));
    QApplication::processEvents();

    // The tiles are found by object name. Without them, nothing could signal a paint.
    auto *tiles = formMain.PageKarte().findChild<QWidget *>(QStringLiteral("DBCtrlGridGerichte"));
    if (!tiles)
        throw core::Exception(QStringLiteral("no dish tiles"));
    PaintWatch watch;
    tiles->installEventFilter(&watch);
    std::vector<double> times;
    for (int i = 0; i < (smoke ? 1 : 5); ++i) {
        // The switch to a provider without pictures is discarded; only the switch to the pictured
        // provider is timed.
        switchTo(dm, watch, QStringLiteral("Anbieter 1"));
        times.push_back(switchTo(dm, watch, pictured));
    }
    // After the last switch, the dish data set belongs to the pictured provider. A count other
    // than 3 or 300 means not all dishes were loaded.
    const int dishes = dm.ClientDataSetGerichte.recordCount();
    if (dishes != (smoke ? 3 : 300))
        throw core::Exception(QStringLiteral("the provider shows %1 dishes").arg(dishes));
    // The window is saved as an image only when ZMB_BENCH_MENU_PNG names a file.
    if (const QString png = qEnvironmentVariable("ZMB_BENCH_MENU_PNG"); !png.isEmpty())
        formMain.grab().save(png);
    figures::print(QStringLiteral("menu.switch_until_painted"), figures::median(times),
                   QStringLiteral("ms"), 150);
    figures::print(QStringLiteral("menu.resident_memory"), figures::residentMiB(),
                   QStringLiteral("MiB"), 200);
}

} // namespace

int main(int argc, char **argv)
{
    forms::Application application(argc, argv);
    QTemporaryDir programData;
    // PROGRAMDATA points at a temporary folder that QTemporaryDir removes when main returns.
    qputenv("PROGRAMDATA", programData.path().toLocal8Bit());
    try {
        run(QApplication::arguments().contains(QStringLiteral("--smoke")));
    } catch (const core::Exception &error) {
        QTextStream(stderr) << "zmb_bench_menu: " << error.message() << Qt::endl;
        return 1;
    }
    return 0;
}
