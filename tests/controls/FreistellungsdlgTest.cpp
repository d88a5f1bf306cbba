/*
 * Tests the crop dialog TFormFreistellungsdialog through its keys, mouse drags, toolbar buttons
 * and camera preview. Each test works on a Dialog subclass whose work area is a settable
 * rectangle; the fixture hands it a FakeCameraBackend, keeps a raw pointer to that backend, and
 * sizes the dialog with pSetSize before any checks. Pictures are drawn in memory, turned into JPEG
 * images and loaded through pLadeBild; selections are dragged with synthetic mouse events on the
 * raster image, and keys go to the dialog itself. Message boxes land in a MessageBoxRecorder, and
 * two tests also save PNG snapshots into the test output folder.
 */
#include "controls/Freistellungsdlg.h"

#include "controls/KolmJvImage.h"
#include "platform/forms/ExceptionRouting.h"
#include "tests/controls/WidgetRendering.h"
#include "tests/support/FakeCameraBackend.h"
#include "tests/support/MessageBoxRecorder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The dialog on a monitor large enough for the dish editor's display area.
class Dialog : public TFormFreistellungsdialog
{
public:
    // The dialog takes ownership of the backend and has no parent widget.
    explicit Dialog(std::unique_ptr<FakeCameraBackend> cameras)
        : TFormFreistellungsdialog(nullptr, std::move(cameras))
    {}
    // Starts as a 2560 x 1400 monitor; tests shrink it before pSetSize or show to act out a
    // smaller screen.
    QRect area = QRect(0, 0, 2560, 1400);

protected:
    // Makes the dialog's layout read the test's rectangle instead of the real screen.
    QRect workArea() const override { return area; }
};

// Draws a fixed landscape, a sky gradient with a sun and a house, so cuts and renders have varied
// content; the 0.6 and 0.61 stops put a sharp horizon at 60 percent of the height.
QImage scene(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(0.6, QColor(230, 235, 240));
    sky.setColorAt(0.61, QColor(120, 150, 70));
    sky.setColorAt(1, QColor(60, 90, 40));
    painter.fillRect(picture.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(250, 200, 40));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(width * 0.75, height * 0.25), width * 0.08, width * 0.08);
    painter.setBrush(QColor(200, 60, 40));
    painter.drawRect(QRectF(width * 0.2, height * 0.45, width * 0.25, height * 0.3));
    painter.setBrush(QColor(110, 50, 40));
    painter.drawPolygon(
        QPolygonF({QPointF(width * 0.17, height * 0.46), QPointF(width * 0.325, height * 0.3),
                   QPointF(width * 0.48, height * 0.46)}));
    return picture;
}

// A single-colour picture, for checks that compare pixels or only sizes.
QImage filled(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Mouse events go straight to the widget, as the window system would deliver them to it.
void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The global position is mapped from the widget point so handlers reading either coordinate
    // agree; sendEvent delivers at once, without the event loop.
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// The press carries the button as both trigger and held state, the move only as held state, and
// the release as trigger with nothing held, matching what real mouse events report.
void drag(QWidget *widget, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(widget, QEvent::MouseButtonPress, from, button, button, modifiers);
    mouse(widget, QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
    mouse(widget, QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
}

graphics::JpegImage jpegOf(const QImage &picture)
{
    graphics::JpegImage jpeg;
    jpeg.assign(picture);
    return jpeg;
}

struct FreistellungsdlgTest : ::testing::Test
{
    MessageBoxRecorder boxes;
    // Borrowed from the backend the dialog owns, so it is valid only while the current dialog
    // exists.
    FakeCameraBackend *cameras = nullptr;
    std::unique_ptr<Dialog> dialog;

    // Every test starts with no cameras; tests that need some call create again, and assigning the
    // new dialog destroys the old one with its backend.
    void SetUp() override { create(0); }

    void create(int cameraCount)
    {
        // Each fake camera is named "Kamera i" and offers 640 x 480; the solid green frame is what
        // snapshots return, checked later by pixel.
        auto backend = std::make_unique<FakeCameraBackend>();
        for (int i = 0; i < cameraCount; ++i)
            backend->cameras.append({QStringLiteral("Kamera %1").arg(i), {QSize(640, 480)}});
        backend->frame = filled(640, 480, qRgb(0, 128, 0));
        // Taken before the move, since backend is empty afterwards.
        cameras = backend.get();
        dialog = std::make_unique<Dialog>(std::move(backend));
        // 1260 x 945 is a 4:3 picture, which is why the 4:3 ratio button comes out checked.
        dialog->pSetSize(1260, 945, 1);
    }

    // Records a non-fatal failure naming the child and returns null when no child has that object
    // name.
    template <typename T = QToolButton> T *child(const char *name)
    {
        T *found = dialog->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void load(const QImage &picture)
    {
        // The JPEG lives only for this call; pLadeBild receives its address.
        const graphics::JpegImage jpeg = jpegOf(picture);
        dialog->pLadeBild(&jpeg);
    }

    // Drags a rubber band on the picture, in display-picture pixels.
    void drag(QPoint from, QPoint to)
    {
        ::drag(child<TKolmJvImage>("KolmJvImageRaster"), from, to);
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the dialog rather than to a focused child, relying on the dialog's key preview,
        // which the first test checks is on.
        QTest::keyClick(dialog.get(), Qt::Key(key), modifiers);
    }
};

} // namespace

TEST_F(FreistellungsdlgTest, startsEmptyWithTheAreaRatioOneToOne)
{
    // Built without pSetSize, so this shows the state before any sizing: 1:1 area ratio, no
    // picture, no camera chosen (index -1), and rotate, undo and high-resolution disabled.
    Dialog fresh(std::make_unique<FakeCameraBackend>());
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Ausschnitt freistellen"));
    EXPECT_TRUE(fresh.KeyPreview());
    EXPECT_EQ(fresh.model().iSeitenVerhaeltnis(), CropModel::kAreaRatio);
    EXPECT_EQ(fresh.findChild<QToolButton *>(QStringLiteral("ToolButtonXZuY"))->text(),
              QStringLiteral("1:1"));
    EXPECT_TRUE(fresh.aAktAusschnittBmp().isNull());
    EXPECT_EQ(fresh.kamera().iKameraIndex(), -1);
    for (const char *name : {"ToolButtonHighRes", "ToolButtonLinksDrehen", "ToolButtonRechtsDrehen",
                             "ToolButtonRueckgaengig"})
        EXPECT_FALSE(fresh.findChild<QToolButton *>(QString::fromLatin1(name))->isEnabled())
            << name;
}

TEST_F(FreistellungsdlgTest, sizeLaysOutThePanelsAndPresetsTheRatio)
{
    // pSetSize(1260, 945) gives a 1281 x 1020 dialog whose picture panel is 1261 x 946 at (10,
    // 10), so the toolbar starts at 10 + 946 = 956 and ends at x 1270.
    EXPECT_EQ(dialog->size(), QSize(1281, 1020));
    EXPECT_EQ(child<QWidget>("KolmPanelBild")->geometry(), QRect(10, 10, 1261, 946));
    EXPECT_TRUE(child("ToolButton4Zu3")->isChecked());
    EXPECT_FALSE(child("ToolButtonXZuY")->isVisibleTo(dialog.get()));
    const QRect toolbar = child<QWidget>("KolmPanelToolbar")->geometry();
    EXPECT_EQ(toolbar.right(), 1270);
    EXPECT_EQ(toolbar.top(), 956);
    EXPECT_EQ(toolbar.width(), 16 * 55 + 4 * 8 + 2); // X:Y is hidden

    // With not all ratios offered, the size's own ratio, 800 : 400 = 2:1, goes onto the X:Y
    // button, which is then the checked one next to the free-ratio button.
    dialog->bAlleVerhaeltnisseAnbieten = false;
    dialog->pSetSize(800, 400, 1);
    EXPECT_TRUE(child("ToolButtonXZuY")->isVisibleTo(dialog.get()));
    EXPECT_TRUE(child("ToolButtonXZuY")->isChecked());
    EXPECT_EQ(child("ToolButtonXZuY")->text(), QStringLiteral("2:1"));
    EXPECT_TRUE(child("ToolButtonFreihesVerhaeltnis")->isVisibleTo(dialog.get()));
    EXPECT_FALSE(child("ToolButton4Zu3")->isVisibleTo(dialog.get()));

    // A 1040-high work area leaves less room than the 1400-high one, so the picture height drops
    // below 945 while the width follows 4:3, for example height 720 gives width 960.
    dialog->area = QRect(0, 0, 1920, 1040);
    dialog->pSetSize(1260, 945, 1);
    const CropModel &model = dialog->model();
    EXPECT_LT(model.iBildHoehe(), 945);
    EXPECT_EQ(model.iBildBreite(), int(std::lround(model.iBildHoehe() / 3.0 * 4)));
}

// Before its first opening the dialog may be told a larger monitor than the one it opens on, or
// no frame yet: once shown, the whole window, its toolbar with cancel and accept included, lies
// within the work area, the picture keeping its ratio (crop-dialog-small-screen.png).
TEST_F(FreistellungsdlgTest, theShownWindowFitsTheWorkAreaItOpensOn)
{
    // The 1281 x 1020 size was laid out for the 1400-high area; the area is lowered only
    // afterwards, before the first show.
    ASSERT_EQ(dialog->size(), QSize(1281, 1020));
    dialog->area = QRect(0, 0, 1280, 1000);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    const QRect frame = dialog->frameGeometry();
    EXPECT_LE(frame.width(), 1280);
    EXPECT_LE(frame.height(), 1000);
    EXPECT_TRUE(dialog->area.contains(frame));
    // Both ends of the toolbar, cancel and accept, must lie wholly inside the dialog's client
    // rectangle.
    for (const char *name : {"ToolButtonAbbruch", "ToolButtonUebernehmen"}) {
        const QWidget *button = child(name);
        EXPECT_TRUE(
            dialog->rect().contains(QRect(button->mapTo(dialog.get(), QPoint()), button->size())))
            << name;
    }
    const CropModel &model = dialog->model();
    EXPECT_EQ(model.iBildBreite(), int(std::lround(model.iBildHoehe() / 3.0 * 4)));
    load(scene(1260, 945));
    // ZMB_TEST_OUTPUT_DIR comes from the build; mkpath creates it when absent.
    QDir().mkpath(QStringLiteral(ZMB_TEST_OUTPUT_DIR));
    EXPECT_TRUE(
        dialog->grab().save(QStringLiteral(ZMB_TEST_OUTPUT_DIR "/crop-dialog-small-screen.png")));
}

TEST_F(FreistellungsdlgTest, dragSelectsAndEnterCutsWithTheHourglassGone)
{
    load(scene(1260, 945));
    // On the 1260 x 945 scene a drag of 400 by 300 display pixels later cuts to exactly 400 x 300,
    // so the display shows this picture at 1:1.
    drag(QPoint(100, 100), QPoint(500, 400));
    ASSERT_TRUE(dialog->model().hasSelection());
    EXPECT_TRUE(child<QWidget>("iNode4")->isVisibleTo(dialog.get()));
    EXPECT_EQ(child<QWidget>("iNode0")->pos(), dialog->model().handlePositions()[0]);

    // Ctrl+Return leaves the selection in place; only the plain Return cuts.
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(dialog->model().hasSelection());
    key(Qt::Key_Return);
    EXPECT_EQ(dialog->aAktAusschnittBmp().size(), QSize(400, 300));
    EXPECT_FALSE(dialog->model().hasSelection());
    EXPECT_FALSE(child<QWidget>("iNode4")->isVisibleTo(dialog.get()));
    EXPECT_TRUE(child("ToolButtonRueckgaengig")->isEnabled());
    EXPECT_FALSE(child("ToolButtonLinksDrehen")->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    key(Qt::Key_Return); // nothing selected: nothing happens
    EXPECT_EQ(dialog->aAktAusschnittBmp().size(), QSize(400, 300));
    // Backspace undoes the cut, bringing back the full 1260 x 945 picture and enabling rotation
    // again.
    key(Qt::Key_Backspace);
    EXPECT_EQ(dialog->aAktAusschnittBmp().size(), QSize(1260, 945));
    EXPECT_TRUE(child("ToolButtonLinksDrehen")->isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FreistellungsdlgTest, onlyThePlainLeftButtonDrawsABand)
{
    load(scene(1260, 945));
    auto *raster = child<TKolmJvImage>("KolmJvImageRaster");
    ::drag(raster, QPoint(10, 10), QPoint(300, 300), Qt::RightButton);
    ::drag(raster, QPoint(10, 10), QPoint(300, 300), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(dialog->model().hasSelection());
    ::drag(raster, QPoint(10, 10), QPoint(300, 300));
    EXPECT_TRUE(dialog->model().hasSelection());
}

TEST_F(FreistellungsdlgTest, failedCutIsReportedAndAcceptThenTakesTheUncutPicture)
{
    load(filled(1260, 945, qRgb(10, 20, 30)));
    drag(QPoint(0, 0), QPoint(40, 30));
    key(Qt::Key_Return); // a 40 x 30 cut, shown enlarged: factor 0.03
    drag(QPoint(0, 0), QPoint(16, 12));
    key(Qt::Key_Return); // rows 0 to 12 * 0.03 = 0.36: none left
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Ausschnitt kann nicht mehr vergrößert werden."));
    EXPECT_EQ(boxes.last().type, forms::mtInformation);
    // The failed cut keeps the selection and restores the normal cursor.
    EXPECT_TRUE(dialog->model().hasSelection());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // F2 still accepts, after one more message box, and the result is the last successful 40 x 30
    // cut.
    key(Qt::Key_F2);
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(dialog->ModalResult(), forms::mrOk);
    EXPECT_EQ(dialog->aAktAusschnittBmp().size(), QSize(40, 30));
}

TEST_F(FreistellungsdlgTest, escapeAndF2WorkAlsoOnDisabledButtons)
{
    // Without a picture F2 reports an error and leaves the modal result at none.
    key(Qt::Key_F2); // no picture yet
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text,
              QStringLiteral("Speichern fehlgeschlagen!\n\rKein Bild zum speichern gefunden."));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Fehler beim Speichern"));
    EXPECT_EQ(boxes.last().type, forms::mtError);
    EXPECT_EQ(dialog->ModalResult(), forms::mrNone);

    child("ToolButtonAbbruch")->setEnabled(false);
    // Alt+Escape is ignored, while plain Escape cancels even though the cancel button is disabled.
    key(Qt::Key_Escape, Qt::AltModifier);
    EXPECT_EQ(dialog->ModalResult(), forms::mrNone);
    key(Qt::Key_Escape);
    EXPECT_EQ(dialog->ModalResult(), forms::mrCancel);

    load(scene(400, 300));
    child("ToolButtonUebernehmen")->setEnabled(false);
    key(Qt::Key_F2);
    EXPECT_EQ(dialog->ModalResult(), forms::mrOk);
}

TEST_F(FreistellungsdlgTest, modalRunEndsWithTheAcceptedResult)
{
    load(scene(400, 300));
    // The zero-delay timer fires inside ShowModal's event loop, so F2 is pressed while the dialog
    // runs modally and ends that loop with mrOk.
    QTimer::singleShot(0, dialog.get(), [this] { key(Qt::Key_F2); });
    EXPECT_EQ(dialog->ShowModal(), forms::mrOk);
}

TEST_F(FreistellungsdlgTest, ctrlVPastesTheClipboardPictureAndReportsText)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setImage(filled(320, 200, qRgb(200, 100, 50)));
    // Plain V, Shift+V and Ctrl+C change nothing; only Ctrl+V pastes.
    key(Qt::Key_V);
    key(Qt::Key_V, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(dialog->aAktAusschnittBmp().isNull());
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(dialog->aAktAusschnittBmp().size(), QSize(320, 200));
    EXPECT_EQ(dialog->aAktAusschnittBmp().pixel(5, 5), qRgb(200, 100, 50));
    EXPECT_EQ(boxes.count(), 0);

    // A clipboard holding only text gives an error box and keeps the picture pasted before.
    clipboard->setText(QStringLiteral("nur Text"));
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Zuordnung der Zwischenablage fehlgeschlagen.\n\r"
                                                "Die Zwischenablage enthält kein Bild."));
    EXPECT_EQ(boxes.last().type, forms::mtError);
    EXPECT_EQ(dialog->aAktAusschnittBmp().size(), QSize(320, 200));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FreistellungsdlgTest, rotationButtonsTurnTheBasePicture)
{
    load(scene(400, 300));
    child("ToolButtonLinksDrehen")->click();
    // Turning left swaps 400 x 300 to 300 x 400; fitted to the 945-high display that is 300 * 945
    // / 400 = 708.75, shown 708 wide.
    EXPECT_EQ(dialog->model().aOriginalBmp().size(), QSize(300, 400));
    EXPECT_EQ(dialog->model().displayPicture().size(), QSize(708, 945));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FreistellungsdlgTest, withoutCamerasTheCameraButtonLeavesAcceptDisabled)
{
    // With no camera the button does not stay checked, no preview appears and no start is
    // recorded.
    child("ToolButtonKamera")->click();
    EXPECT_FALSE(child("ToolButtonKamera")->isChecked());
    EXPECT_FALSE(child<QWidget>("VideoWindowKameraBild")->isVisibleTo(dialog.get()));
    EXPECT_FALSE(child("ToolButtonUebernehmen")->isEnabled());
    EXPECT_TRUE(cameras->starts.empty());
    child("ToolButtonEinfuegen")->click(); // switches the preview off on the way
    EXPECT_TRUE(child("ToolButtonUebernehmen")->isEnabled());
}

TEST_F(FreistellungsdlgTest, oneCameraRestartsOnNextAndItsSnapshotBecomesThePicture)
{
    create(1);
    child("ToolButtonKamera")->click();
    EXPECT_TRUE(child("ToolButtonKamera")->isChecked());
    EXPECT_TRUE(child<QWidget>("VideoWindowKameraBild")->isVisibleTo(dialog.get()));
    EXPECT_FALSE(child("ToolButtonUebernehmen")->isEnabled());
    child("JvImgBtnKameraWechsel")->click();
    // With a single camera, switching starts camera 0 again, so two starts are recorded.
    EXPECT_EQ(cameras->starts, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));

    // The snapshot becomes the picture, the preview stops, and accept is enabled again.
    child("JvImgBtnBildMachen")->click();
    EXPECT_EQ(dialog->aAktAusschnittBmp().size(), QSize(640, 480));
    EXPECT_FALSE(cameras->running);
    EXPECT_FALSE(child("ToolButtonKamera")->isChecked());
    EXPECT_FALSE(child<QWidget>("VideoWindowKameraBild")->isVisibleTo(dialog.get()));
    EXPECT_TRUE(child("ToolButtonUebernehmen")->isEnabled());
}

// The error report names the button whose command failed.
TEST_F(FreistellungsdlgTest, aFailingSnapshotIsReportedWithItsButtonAsSender)
{
    create(1);
    // An empty frame makes the snapshot fail.
    cameras->frame = QImage();
    QStringList failures;
    // The handler collects each failing sender's object name; the previous handler is put back
    // right after the clicks.
    const auto previous = forms::setApplicationExceptionHandler(
        [&](std::exception_ptr, QObject *sender) { failures << sender->objectName(); });
    QTest::mouseClick(child("ToolButtonKamera"), Qt::LeftButton);
    QTest::mouseClick(child("JvImgBtnBildMachen"), Qt::LeftButton);
    forms::setApplicationExceptionHandler(previous);
    EXPECT_EQ(failures, QStringList{"JvImgBtnBildMachen"});
    EXPECT_FALSE(cameras->running) << "the preview is off after the failure";
}

TEST_F(FreistellungsdlgTest, twoCamerasTakeTurnsAndF2AcceptsASnapshot)
{
    create(2);
    load(scene(400, 300));
    child("ToolButtonKamera")->click();
    for (int i = 0; i < 3; ++i)
        child("JvImgBtnKameraWechsel")->click();
    // After the first start, each switch alternates between the two cameras: 0, 1, 0, 1.
    EXPECT_EQ(cameras->starts, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 0}, {1, 0}}));
    key(Qt::Key_F2);
    EXPECT_EQ(dialog->ModalResult(), forms::mrOk);
    // F2 accepts a snapshot from the running preview rather than the loaded scene: the pixel is
    // the fake frame's green.
    EXPECT_EQ(dialog->aAktAusschnittBmp().pixel(0, 0), qRgb(0, 128, 0));
    EXPECT_FALSE(cameras->running);
}

TEST_F(FreistellungsdlgTest, loadingFromThePopupKeepsThePreviewAndEnterSnapsOverIt)
{
    create(1);
    child("ToolButtonKamera")->click();
    load(scene(400, 300)); // as the popup entry does after the open dialog
    EXPECT_TRUE(dialog->kamera().bKameraAktiv());
    // With the preview still on, Return takes a snapshot, so the 640 x 480 frame replaces the
    // loaded scene and the preview stops.
    key(Qt::Key_Return);
    EXPECT_EQ(dialog->aAktAusschnittBmp().size(), QSize(640, 480));
    EXPECT_FALSE(dialog->kamera().bKameraAktiv());
}

TEST_F(FreistellungsdlgTest, toolbarLoadSwitchesThePreviewOffAndTakesTheChosenFile)
{
    create(1);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("gericht.png"));
    ASSERT_TRUE(scene(300, 200).save(file));
    // The responder returns the saved file instead of showing a file dialog, and is restored after
    // the load.
    const auto previous = forms::OpenPictureDialog::setResponder(
        [&](const forms::OpenPictureDialog &) { return std::optional<QString>(file); });
    child("ToolButtonKamera")->click();
    child("ToolButtonBildLaden")->click();
    forms::OpenPictureDialog::setResponder(previous);

    EXPECT_FALSE(dialog->kamera().bKameraAktiv());
    EXPECT_EQ(dialog->aAktAusschnittBmp().size(), QSize(300, 200));
    // 300 x 200 fitted to the 1260-wide display gives 200 * 1260 / 300 = 840 rows.
    EXPECT_EQ(dialog->model().displayPicture().size(), QSize(1260, 840));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Renders the dish editor's crop dialog with a picture and a selection: crop-dialog.png.
TEST_F(FreistellungsdlgTest, rendersWithPictureAndSelection)
{
    load(scene(2400, 1800));
    drag(QPoint(220, 180), QPoint(700, 520));
    ASSERT_TRUE(dialog->model().hasSelection());
    const QImage picture = renderWidget(*dialog);
    const QString folder = QStringLiteral(ZMB_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/crop-dialog.png")));

    // Outside the selection the mesh darkens the picture; inside it shows undimmed.
    const QPoint panel = child<QWidget>("KolmPanelBild")->pos();
    // The picture's place inside the panel plus the panel's place in the dialog gives the
    // picture's origin in the rendered image, so points are measured in the same display pixels as
    // the drag.
    const QPoint picture0 = panel + dialog->model().pictureGeometry().topLeft();
    EXPECT_EQ(picture.pixel(picture0 + QPoint(50, 50)), qRgb(0, 0, 0));
    EXPECT_NE(picture.pixel(picture0 + QPoint(300, 301)), qRgb(0, 0, 0));
}
