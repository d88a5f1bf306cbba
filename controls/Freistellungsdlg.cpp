/*
 * A dialog that loads a picture from a file, the clipboard or a camera snapshot, then lets the
 * user drag a selection with handles over it. The selection can follow a chosen aspect ratio, and
 * the user can crop, undo and rotate; accepting ends with mrOk. All picture and selection state
 * lives in m_model. The widgets pass mouse events through eventFilter to the model, and showModel
 * copies its geometry, pictures and command states back. Commands run inside forms::guarded.
 * pSetSize and fitIntoWorkArea size the window, which is fitted again on show and move while no
 * picture is loaded.
 */
#include "controls/Freistellungsdlg.h"

#include "ui_Freistellungsdlg.h"

#include "base/Clipper.h"
#include "controls/CropIcons.h"
#include "controls/KolmJvImage.h"
#include "platform/camera/QtCameraBackend.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/ExceptionRouting.h"
#include "platform/forms/WindowFrame.h"
#include "platform/graphics/GraphicsErrors.h"

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

using cropicons::Glyph;

// Distance of the picture panel from the window's left and top edges, used by fitIntoWorkArea and
// layoutPanels.
constexpr int kMargin = 10;

bool isPlainLeftPress(const QMouseEvent *event)
{
    // Only a left-button press with no other button and no modifier counts as plain. A
    // double-click fails the type check.
    return event->type() == QEvent::MouseButtonPress && event->button() == Qt::LeftButton &&
           event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
}

// Width and height are 0 for the entries that have no fixed ratio.
struct RatioEntry
{
    int width;
    int height;
    const char *caption;
};

// Indexed by ratio mode: the first entry is the free ratio, the last is X:Y. pSetSize replaces the
// X:Y caption with the display area's own ratio.
constexpr RatioEntry kRatioEntries[CropModel::kRatioCount] = {
    {0, 0, "Freies Verhältnis"},
    {2, 3, "2:3"},
    {3, 2, "3:2"},
    {3, 4, "3:4"},
    {4, 3, "4:3"},
    {16, 9, "16:9"},
    {0, 0, "X:Y"},
};

// m_backend's initializer reads ui->VideoWindowKameraBild, so ui has to be set up inside the
// initializer list, ahead of it.
std::unique_ptr<Ui::TFormFreistellungsdialog> setUpUi(QDialog *form)
{
    auto ui = std::make_unique<Ui::TFormFreistellungsdialog>();
    ui->setupUi(form);
    return ui;
}

// When no backend is given, a Qt camera backend is made, feeding the dialog's video view.
std::unique_ptr<camera::CameraBackend> orQtCameras(std::unique_ptr<camera::CameraBackend> given,
                                                   camera::VideoView *view)
{
    if (given)
        return given;
    return std::make_unique<camera::QtCameraBackend>(view->videoSink());
}

} // namespace

TFormFreistellungsdialog::TFormFreistellungsdialog(QWidget *AOwner,
                                                   std::unique_ptr<camera::CameraBackend> kameras)
    : forms::Form(AOwner), KolmOpenPictureDialog1(this), ui(setUpUi(this)),
      m_backend(orQtCameras(std::move(kameras), ui->VideoWindowKameraBild)), m_camera(*m_backend)
{
    // Key preview lets the form's KeyDown see keys before the focused control.
    setKeyPreview(true);
    ui->KolmJvImageQuellBild->setCenter(true);
    ui->KolmJvImageRaster->setCenter(true);
    // The raster image's mouse events reach eventFilter and then rasterMouse.
    ui->KolmJvImageRaster->installEventFilter(this);
    ui->ToolButtonHighRes->setEnabled(false);
    createPopupMenu();
    createHandles();
    setIcons();
    connectCommands();
    // The menu actions and handles must exist by now, because pSetKameraAktiv calls showModel,
    // which enables and checks them and hides the handles.
    pSetKameraAktiv(false);
    m_camera.pGetKameras();
    // Start with a 400 by 400 display area at raster 1.
    pSetSize(400, 400, 1);
}

TFormFreistellungsdialog::~TFormFreistellungsdialog()
{
    // The backend is stopped before the members are destroyed.
    m_backend->stop();
}

void TFormFreistellungsdialog::createPopupMenu()
{
    auto *menu = new QMenu(this);
    KolmJvPopupMenuBildPopUp = menu;
    // Menu commands are wrapped in guarded like the toolbar commands. Those that change the
    // picture call showModel themselves.
    auto add = [&](const QString &text, auto handler) {
        QAction *action = menu->addAction(text);
        connect(action, &QAction::triggered, this,
                [this, handler] { forms::guarded(this, handler); });
        return action;
    };
    add(QStringLiteral("Bild laden"), [this] { pLadeBild(); });
    add(QStringLiteral("Bild aus Zwischenablage"), [this] { pBildAusZwischenablageEinfuegen(); });
    menu->addSeparator();
    m_cutAction = add(QStringLiteral("Ausschnitt freistellen"), [this] { pFreistellen(); });
    m_undoAction = add(QStringLiteral("Rückgängig"), [this] { pRueckgaengig(); });
    menu->addSeparator();
    m_rotateRightAction = add(QStringLiteral("Rotieren rechts"), [this] { pRotieren(true); });
    m_rotateLeftAction = add(QStringLiteral("Rotieren links"), [this] { pRotieren(false); });
    menu->addSeparator();
    // The action group makes the ratio actions exclusive.
    auto *group = new QActionGroup(menu);
    for (int mode = 0; mode < CropModel::kRatioCount; ++mode) {
        QAction *action = add(QString::fromUtf8(kRatioEntries[mode].caption),
                              [this, mode] { pSetAusschnittVerhaeltnis(mode); });
        action->setCheckable(true);
        group->addAction(action);
        // m_ratioActions is indexed by mode, the same as kRatioEntries and ratioButton.
        m_ratioActions[mode] = action;
    }
    // Right-clicks on the panel and on the raster open the same menu at the click position.
    for (QWidget *target :
         {static_cast<QWidget *>(ui->KolmPanelBild), static_cast<QWidget *>(ui->KolmJvImageRaster)})
        connect(target, &QWidget::customContextMenuRequested, this,
                [menu, target](QPoint at) { menu->popup(target->mapToGlobal(at)); });
}

void TFormFreistellungsdialog::createHandles()
{
    // One cursor per handle index. Handles four apart share a cursor shape.
    static constexpr Qt::CursorShape cursors[CropModel::kHandleCount] = {
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    for (int i = 0; i < CropModel::kHandleCount; ++i) {
        auto *node = new QWidget(ui->KolmPanelBild);
        node->setObjectName(QStringLiteral("iNode%1").arg(i));
        node->setFixedSize(CropModel::kHandleSize, CropModel::kHandleSize);
        node->setAutoFillBackground(true);
        QPalette white = node->palette();
        white.setColor(QPalette::Window, Qt::white);
        node->setPalette(white);
        node->setCursor(cursors[i]);
        node->hide();
        // Each handle's mouse events go to handleMouse with its index.
        node->installEventFilter(this);
        olNodes[i] = node;
    }
}

void TFormFreistellungsdialog::setIcons()
{
    const std::pair<QToolButton *, Glyph> glyphs[] = {
        {ui->ToolButtonHighRes, Glyph::HighRes},
        {ui->ToolButtonKamera, Glyph::Camera},
        {ui->ToolButtonBildLaden, Glyph::Open},
        {ui->ToolButtonEinfuegen, Glyph::Paste},
        {ui->ToolButtonFreistellen, Glyph::Cut},
        {ui->ToolButtonRueckgaengig, Glyph::Undo},
        {ui->ToolButtonLinksDrehen, Glyph::RotateLeft},
        {ui->ToolButtonRechtsDrehen, Glyph::RotateRight},
        {ui->ToolButtonAbbruch, Glyph::Cancel},
        {ui->ToolButtonUebernehmen, Glyph::Accept},
        {ui->JvImgBtnBildMachen, Glyph::Snapshot},
        {ui->JvImgBtnKameraWechsel, Glyph::NextCamera},
    };
    for (const auto &[button, glyph] : glyphs)
        button->setIcon(cropicons::icon(glyph));
    for (int mode = 0; mode < CropModel::kRatioCount; ++mode) {
        const RatioEntry &entry = kRatioEntries[mode];
        // The free mode's icon gets its own caption instead of the menu text.
        const QString caption =
            mode == CropModel::kFree ? QStringLiteral("frei") : QString::fromUtf8(entry.caption);
        ratioButton(mode)->setIcon(cropicons::ratioIcon(entry.width, entry.height, caption));
    }
}

void TFormFreistellungsdialog::connectCommands()
{
    // A failing command is reported with its button as the sender.
    auto on = [this](QToolButton *button, auto handler) {
        connect(button, &QToolButton::clicked, this, [this, button, handler] {
            forms::guarded(button, handler);
            // showModel runs after every command, failed or not, so the widgets match the model
            // again.
            showModel();
        });
    };
    on(ui->ToolButtonKamera, [this] { kameraEinschalten(); });
    on(ui->ToolButtonBildLaden, [this] {
        // Loading a file or pasting switches the camera preview off first.
        pSetKameraAktiv(false);
        pLadeBild();
    });
    on(ui->ToolButtonEinfuegen, [this] {
        pSetKameraAktiv(false);
        pBildAusZwischenablageEinfuegen();
    });
    on(ui->ToolButtonFreistellen, [this] { pFreistellen(); });
    on(ui->ToolButtonRueckgaengig, [this] { pRueckgaengig(); });
    on(ui->ToolButtonLinksDrehen, [this] { pRotieren(false); });
    on(ui->ToolButtonRechtsDrehen, [this] { pRotieren(true); });
    for (int mode = 0; mode < CropModel::kRatioCount; ++mode)
        on(ratioButton(mode), [this, mode] { pSetAusschnittVerhaeltnis(mode); });
    on(ui->ToolButtonAbbruch, [this] { abbrechen(); });
    on(ui->ToolButtonUebernehmen, [this] { uebernehmen(); });
    on(ui->JvImgBtnKameraWechsel, [this] { m_camera.nextCamera(); });
    on(ui->JvImgBtnBildMachen, [this] { pGetKameraBild(); });
}

QToolButton *TFormFreistellungsdialog::ratioButton(int mode) const
{
    // The order must match kRatioEntries; mode has to lie in 0..kRatioCount-1.
    QToolButton *const buttons[CropModel::kRatioCount] = {ui->ToolButtonFreihesVerhaeltnis,
                                                          ui->ToolButton2Zu3,
                                                          ui->ToolButton3Zu2,
                                                          ui->ToolButton3Zu4,
                                                          ui->ToolButton4Zu3,
                                                          ui->ToolButton16Zu9,
                                                          ui->ToolButtonXZuY};
    return buttons[mode];
}

QRect TFormFreistellungsdialog::workArea() const
{
    // Before it is shown the dialog is on no monitor yet: its owner's stands in.
    const QWidget *owner = parentWidget();
    const QScreen *monitor = owner && !isVisible() ? owner->screen() : screen();
    return monitor->availableGeometry();
}

void TFormFreistellungsdialog::pSetSize(int iWidth, int iHeight, int iRaster)
{
    m_model.setDisplayArea(iWidth, iHeight, iRaster);
    pSetMenuPunkte();
    // The X:Y entry and button show the area ratio, and its icon uses the model's source ratio.
    const QString areaRatio = m_model.areaRatioCaption();
    m_ratioActions[CropModel::kAreaRatio]->setText(areaRatio);
    ui->ToolButtonXZuY->setText(areaRatio);
    ui->ToolButtonXZuY->setToolTip(areaRatio);
    ui->ToolButtonXZuY->setIcon(cropicons::ratioIcon(m_model.iQuellVerhaeltnisBreite(),
                                                     m_model.iQuellVerhaeltnisHoehe(), areaRatio));
    fitIntoWorkArea();
}

// Sizes the window to the display area, reduced where the window would not fit the work area,
// and lays out the panels in it.
void TFormFreistellungsdialog::fitIntoWorkArea()
{
    const QRect area = workArea();
    const QSize frame = forms::windowFrameSize(*this);
    // fitWindow gives the client size and whether to centre; takeFittedArea makes the model use
    // that fitted area.
    const CropModel::WindowFit fit = m_model.fitWindow(frame, area.size());
    m_model.takeFittedArea(fit);
    resize(fit.clientSize);
    // Example: an area of 1920x1040 at (0,0), a client of 420x470 and a frame of 16x39 give a
    // position of ((1920-420-16)/2, (1040-470-39)/2) = (742, 265).
    if (fit.centreOnScreen)
        move(area.x() + (area.width() - width() - frame.width()) / 2,
             area.y() + (area.height() - height() - frame.height()) / 2);

    // The panel is one pixel larger than the picture area. m_panelMargins keeps its distance to
    // the right and bottom edges for later resizes. With a window width of 500 and a picture width
    // of 400, the panel is 401 wide and the right margin is 500-10-401 = 89.
    const QRect panel(kMargin, kMargin, m_model.iBildBreite() + 1, m_model.iBildHoehe() + 1);
    m_panelMargins =
        QSize(width() - panel.x() - panel.width(), height() - panel.y() - panel.height());
    // true puts the toolbar directly under the panel. resizeEvent passes false, which leaves a
    // 2-pixel gap.
    layoutPanels(true);
    const QRect area0(0, 0, m_model.iBildBreite(), m_model.iBildHoehe());
    // Here the video view is set to the picture area, over the panel-sized geometry that
    // layoutPanels gave it.
    ui->VideoWindowKameraBild->setGeometry(area0);
    showModel();
}

// Only a shown window is sure of its frame and of the monitor it landed on, and the window
// manager may tell them late: until a picture is shown, a window that does not fit after all is
// fitted again.
void TFormFreistellungsdialog::refitWhileEmpty()
{
    if (!m_model.hasPicture() &&
        m_model.fitWindow(forms::windowFrameSize(*this), workArea().size()).centreOnScreen)
        fitIntoWorkArea();
}

void TFormFreistellungsdialog::showEvent(QShowEvent *event)
{
    forms::Form::showEvent(event);
    forms::guarded(this, [this] { refitWhileEmpty(); });
}

void TFormFreistellungsdialog::moveEvent(QMoveEvent *event)
{
    forms::Form::moveEvent(event);
    // Moves before the first show are ignored; showEvent covers that case.
    if (isVisible())
        forms::guarded(this, [this] { refitWhileEmpty(); });
}

void TFormFreistellungsdialog::pSetMenuPunkte()
{
    for (int mode = 0; mode < CropModel::kRatioCount; ++mode) {
        // Whether a mode is offered also depends on bAlleVerhaeltnisseAnbieten.
        const bool offered = m_model.isRatioOffered(mode, bAlleVerhaeltnisseAnbieten);
        m_ratioActions[mode]->setVisible(offered);
        ratioButton(mode)->setVisible(offered);
    }
}

// The picture panel keeps its distances to the window's edges, the toolbar sits right-aligned
// under it, the camera view covers it, and the picture is centred in it.
void TFormFreistellungsdialog::layoutPanels(bool toolbarDirectlyBelow)
{
    QWidget *panel = ui->KolmPanelBild;
    // The panel grows and shrinks with the window and keeps the right and bottom margins recorded
    // in fitIntoWorkArea.
    panel->setGeometry(kMargin, kMargin, width() - kMargin - m_panelMargins.width(),
                       height() - kMargin - m_panelMargins.height());
    ui->JvToolBar->adjustSize();
    const QSize toolbar = ui->JvToolBar->size();
    // The toolbar sits at (1,2) inside its panel, which is 2 wider and 4 taller than the toolbar.
    ui->JvToolBar->move(1, 2);
    ui->KolmPanelToolbar->resize(toolbar.width() + 2, toolbar.height() + 4);
    // The toolbar panel's right edge lines up with the picture panel's, and its top is one pixel
    // below the panel's bottom, or three when not directly below.
    ui->KolmPanelToolbar->move(panel->geometry().right() + 1 - ui->KolmPanelToolbar->width(),
                               panel->geometry().bottom() + 1 + (toolbarDirectlyBelow ? 0 : 2));
    QWidget *video = ui->VideoWindowKameraBild;
    video->setGeometry(0, 0, panel->width(), panel->height());
    QWidget *snapshot = ui->JvImgBtnBildMachen;
    // The snapshot button sits on the video's right edge, centred vertically.
    snapshot->move(video->width() - snapshot->width(), (video->height() - snapshot->height()) / 2);
    // The model recentres the picture in the new panel size.
    m_model.pBildPositionieren(panel->size());
}

void TFormFreistellungsdialog::resizeEvent(QResizeEvent *event)
{
    forms::Form::resizeEvent(event);
    layoutPanels(false);
    showModel();
}

void TFormFreistellungsdialog::showModel()
{
    const QRect picture = m_model.pictureGeometry();
    ui->KolmJvImageQuellBild->setGeometry(picture);
    ui->KolmJvImageRaster->setGeometry(picture);
    // The pictures are set again only when the raster revision has changed. Mouse moves that alter
    // only the selection therefore reload no image.
    if (m_shownRaster != m_model.rasterRevision()) {
        m_shownRaster = m_model.rasterRevision();
        ui->KolmJvImageQuellBild->setPicture(m_model.displayPicture());
        ui->KolmJvImageRaster->setPicture(m_model.rasterPicture());
    }
    showSelection();

    const bool rotatable = m_model.bDrehenErlaubt();
    for (QAction *action : {m_rotateLeftAction, m_rotateRightAction})
        action->setEnabled(rotatable);
    ui->ToolButtonLinksDrehen->setEnabled(rotatable);
    ui->ToolButtonRechtsDrehen->setEnabled(rotatable);
    m_undoAction->setEnabled(m_model.undoEnabled());
    ui->ToolButtonRueckgaengig->setEnabled(m_model.undoEnabled());
    for (int mode = 0; mode < CropModel::kRatioCount; ++mode) {
        m_ratioActions[mode]->setChecked(mode == m_model.ratioMode());
        ratioButton(mode)->setChecked(mode == m_model.ratioMode());
    }
}

void TFormFreistellungsdialog::showSelection()
{
    if (!m_model.hasSelection()) {
        // With no selection in the model, the selection widget is removed and the handles are
        // hidden.
        if (aKolmJvImageAusschnitt) {
            // Deleted later: the selection may be the sender of what dropped it.
            aKolmJvImageAusschnitt->hide();
            aKolmJvImageAusschnitt->deleteLater();
            aKolmJvImageAusschnitt = nullptr;
        }
        for (QWidget *node : olNodes)
            node->hide();
        return;
    }
    if (!aKolmJvImageAusschnitt) {
        // The selection widget is created on the first selection, as a child of the panel. Its
        // painting and mouse events go through eventFilter to selectionEvent.
        aKolmJvImageAusschnitt = new TKolmJvImage(ui->KolmPanelBild);
        aKolmJvImageAusschnitt->setMinimumSize(CropModel::kSelectionMinimum,
                                               CropModel::kSelectionMinimum);
        aKolmJvImageAusschnitt->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(aKolmJvImageAusschnitt, &QWidget::customContextMenuRequested, this,
                [this, selection = aKolmJvImageAusschnitt](QPoint at) {
                    KolmJvPopupMenuBildPopUp->popup(selection->mapToGlobal(at));
                });
        aKolmJvImageAusschnitt->installEventFilter(this);
        aKolmJvImageAusschnitt->show();
    }
    aKolmJvImageAusschnitt->setGeometry(m_model.selectionGeometry());
    // The selection is raised above the pictures first, and the handles after it, so the handles
    // stay on top.
    aKolmJvImageAusschnitt->raise();
    aKolmJvImageAusschnitt->update();
    const std::array<QPoint, CropModel::kHandleCount> at = m_model.handlePositions();
    for (int i = 0; i < CropModel::kHandleCount; ++i) {
        olNodes[i]->move(at[i]);
        olNodes[i]->show();
        olNodes[i]->raise();
    }
}

void TFormFreistellungsdialog::newPicture(const QImage &picture)
{
    m_model.setNewPicture(picture);
    showModel();
}

void TFormFreistellungsdialog::pLadeBild(const graphics::JpegImage *aJPEG)
{
    if (aJPEG) {
        newPicture(aJPEG->toImage());
        return;
    }
    // A cancelled file dialog changes nothing.
    if (!KolmOpenPictureDialog1.Execute())
        return;
    forms::BusyCursor busy;
    // The busy cursor covers only the decoding of the chosen file.
    newPicture(KolmOpenPictureDialog1.aJPEGImage.toImage());
}

void TFormFreistellungsdialog::pBildAusZwischenablageEinfuegen()
{
    QString failure;
    {
        forms::BusyCursor busy;
        try {
            const QImage picture = QGuiApplication::clipboard()->image();
            // An empty clipboard is turned into an exception, so it is reported the same way as a
            // failed conversion.
            if (picture.isNull())
                throw graphics::EInvalidGraphic(
                    QStringLiteral("Die Zwischenablage enthält kein Bild."));
            newPicture(picture);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    if (!failure.isNull())
        KolmMessageDlg(QStringLiteral("Zuordnung der Zwischenablage fehlgeschlagen.\n\r") + failure,
                       forms::mtError, {forms::mbOK}, 0, 0, QString());
}

void TFormFreistellungsdialog::pFreistellen()
{
    // With the camera active, the snapshot becomes the picture and the preview goes off before
    // anything is cropped.
    if (m_camera.bKameraAktiv())
        pGetKameraBild();
    if (!m_model.hasSelection())
        return;
    CropModel::CutResult result;
    {
        forms::BusyCursor busy;
        // The busy cursor is limited to the model's work, so it is gone before any message box
        // opens.
        result = m_model.pFreistellen();
    }
    showModel();
    if (result == CropModel::CutResult::Failed)
        KolmMessageDlg(QStringLiteral("Ausschnitt kann nicht mehr vergrößert werden."),
                       forms::mtInformation, {forms::mbOK}, 0, 0, QString());
}

void TFormFreistellungsdialog::pRueckgaengig()
{
    if (!m_model.bZurueckMoeglich())
        return;
    forms::BusyCursor busy;
    m_model.pRueckgaengig();
    showModel();
}

void TFormFreistellungsdialog::pRotieren(bool clockwise)
{
    if (!m_model.bDrehenErlaubt())
        return;
    forms::BusyCursor busy;
    m_model.pRotieren(clockwise);
    showModel();
}

void TFormFreistellungsdialog::pSetAusschnittVerhaeltnis(int mode)
{
    m_model.pSetAusschnittVerhaeltnis(mode);
    showModel();
}

void TFormFreistellungsdialog::pSetKameraAktiv(bool bAktiv)
{
    // Accepting is disabled while the preview runs.
    ui->ToolButtonUebernehmen->setEnabled(!bAktiv);
    m_model.dropSelection();
    // Switching drops the selection. Earlier cuts are cleared only when cameras are present.
    if (m_camera.hasCameras())
        m_model.clearEarlierCuts();
    m_camera.setActive(bAktiv);
    // Visibility and the button state follow bKameraAktiv() rather than bAktiv.
    ui->VideoWindowKameraBild->setVisible(m_camera.bKameraAktiv());
    if (m_camera.bKameraAktiv())
        ui->VideoWindowKameraBild->raise();
    ui->ToolButtonKamera->setChecked(m_camera.bKameraAktiv());
    showModel();
}

void TFormFreistellungsdialog::kameraEinschalten()
{
    // The camera list is read again each time the camera is switched on.
    m_camera.pGetKameras();
    pSetKameraAktiv(true);
}

// The snapshot becomes the new picture; the preview is off afterwards, also when that fails.
void TFormFreistellungsdialog::pGetKameraBild()
{
    try {
        newPicture(m_camera.takeSnapshot());
    } catch (...) {
        pSetKameraAktiv(false);
        throw;
    }
    pSetKameraAktiv(false);
}

void TFormFreistellungsdialog::abbrechen()
{
    setModalResult(forms::mrCancel);
}

void TFormFreistellungsdialog::uebernehmen()
{
    // Accepting crops first, which also takes a snapshot when the camera is active. Only a dialog
    // that still has a picture ends with mrOk.
    pFreistellen();
    if (!m_model.hasPicture()) {
        KolmMessageDlg(
            QStringLiteral("Speichern fehlgeschlagen!\n\rKein Bild zum speichern gefunden."),
            forms::mtError, {forms::mbOK}, 0, 0, QStringLiteral("Fehler beim Speichern"));
        return;
    }
    setModalResult(forms::mrOk);
}

void TFormFreistellungsdialog::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // The keypad flag is dropped, so keypad keys match like the main keys.
    shift &= ~Qt::KeypadModifier;
    if (shift == Qt::ControlModifier && key == Qt::Key_V) {
        pBildAusZwischenablageEinfuegen();
        return;
    }
    // Apart from Ctrl+V, any key with a modifier is ignored.
    if (shift != Qt::NoModifier)
        return;
    switch (key) {
    case Qt::Key_Return:
        pFreistellen();
        break;
    case Qt::Key_Backspace:
        pRueckgaengig();
        break;
    case Qt::Key_Escape:
        abbrechen();
        break;
    case Qt::Key_F2:
        uebernehmen();
        break;
    default:
        break;
    }
}

bool TFormFreistellungsdialog::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    bool handled = false;
    // An exception from a handler is reported with the form as sender, and handled then stays
    // false.
    forms::guarded(this, [&] {
        if (watched == ui->KolmJvImageRaster && mouse)
            handled = rasterMouse(static_cast<QMouseEvent *>(event));
        else if (watched == aKolmJvImageAusschnitt)
            handled = selectionEvent(event);
        else if (mouse)
            for (int i = 0; i < CropModel::kHandleCount; ++i)
                if (watched == olNodes[i])
                    handled = handleMouse(i, static_cast<QMouseEvent *>(event));
    });
    // Events nobody handled go on to the base filter.
    return handled || forms::Form::eventFilter(watched, event);
}

bool TFormFreistellungsdialog::rasterMouse(QMouseEvent *event)
{
    // The position is local to the raster image.
    const QPoint at = event->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press and a double-click are both passed as presses; only a single plain left press is
        // flagged as plain.
        m_model.pressPicture(at, isPlainLeftPress(event));
        break;
    case QEvent::MouseMove:
        m_model.movePicture(at);
        break;
    default:
        m_model.releasePicture();
        break;
    }
    showModel();
    // false lets the raster widget still receive the event.
    return false;
}

bool TFormFreistellungsdialog::selectionEvent(QEvent *event)
{
    const auto mouse = [event] { return static_cast<QMouseEvent *>(event); };
    switch (event->type()) {
    case QEvent::Paint: {
        // The model paints the selection, and true suppresses the widget's own painting.
        QPainter painter(aKolmJvImageAusschnitt);
        m_model.paintSelection(painter);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_model.pressSelection(mouse()->position().toPoint(), isPlainLeftPress(mouse()));
        break;
    case QEvent::MouseMove:
        m_model.moveSelection(mouse()->position().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        m_model.releaseSelection();
        break;
    default:
        return false;
    }
    showModel();
    // Mouse events are passed on to the selection widget afterwards as well.
    return false;
}

bool TFormFreistellungsdialog::handleMouse(int index, QMouseEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_model.pressHandle(index);
        break;
    case QEvent::MouseMove:
        // The handle widget moves under the mouse, so the position is mapped from global
        // coordinates into the panel's coordinates.
        m_model.moveHandle(ui->KolmPanelBild->mapFromGlobal(event->globalPosition().toPoint()));
        break;
    default:
        m_model.releaseHandle();
        break;
    }
    showModel();
    // true consumes the event, so the handle widgets never see their own mouse events.
    return true;
}
