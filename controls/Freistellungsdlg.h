#pragma once

#include "controls/CropCamera.h"
#include "controls/CropModel.h"
#include "controls/KolmOpenPictureDialog.h"
#include "platform/forms/Form.h"

#include <QImage>

#include <array>
#include <memory>

class QAction;
class QMenu;
class QMouseEvent;
class QToolButton;
class TKolmJvImage;

namespace camera {
class CameraBackend;
}
namespace Ui {
class TFormFreistellungsdialog;
}

// The crop dialog. The user takes a picture from a file, the clipboard or a webcam, selects a
// part of it with the mouse (in a fixed aspect ratio or freely), cuts it out, may cut again
// inside the cut and undo cuts one by one, may rotate before the first cut, and accepts. The
// caller then reads the picture at full resolution from aAktAusschnittBmp before freeing the
// dialog. Geometry and state live in CropModel; the dialog shows it and feeds it the mouse.
class TFormFreistellungsdialog : public forms::Form
{
    Q_OBJECT
public:
    // Without a camera backend the webcams are reached through Qt Multimedia.
    explicit TFormFreistellungsdialog(QWidget *AOwner = nullptr,
                                      std::unique_ptr<camera::CameraBackend> kameras = nullptr);
    ~TFormFreistellungsdialog() override;

    // Display area and mesh cell size, each at least 1; call once before showing. The area
    // shrinks, keeping the ratio in force, when the window would not fit the monitor.
    void pSetSize(int iWidth, int iHeight, int iRaster);
    // A new picture from aJPEG, or from the open dialog without one.
    void pLadeBild(const graphics::JpegImage *aJPEG = nullptr);
    void pSetKameraAktiv(bool bAktiv);

    // The current cut at full resolution, the dialog's result.
    const QImage &aAktAusschnittBmp() const { return m_model.aAktAusschnittBmp(); }
    // Offer every ratio mode, not only the one preset from the display area; set before
    // pSetSize.
    bool bAlleVerhaeltnisseAnbieten = true;

    TKolmOpenPictureDialog KolmOpenPictureDialog1;

    const CropModel &model() const { return m_model; }
    const CropCamera &kamera() const { return m_camera; }

protected:
    void KeyDown(int &key, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    // The work area of the monitor the dialog belongs to.
    virtual QRect workArea() const;

private:
    void createPopupMenu();
    void createHandles();
    void connectCommands();
    void setIcons();
    QToolButton *ratioButton(int mode) const;
    void fitIntoWorkArea();
    void refitWhileEmpty();
    void layoutPanels(bool toolbarDirectlyBelow);
    void pSetMenuPunkte();
    void showModel();
    void showSelection();

    void newPicture(const QImage &picture);
    void pBildAusZwischenablageEinfuegen();
    void pFreistellen();
    void pRueckgaengig();
    void pRotieren(bool clockwise);
    void pSetAusschnittVerhaeltnis(int mode);
    void kameraEinschalten();
    void pGetKameraBild();
    void abbrechen();
    void uebernehmen();

    bool rasterMouse(QMouseEvent *event);
    bool selectionEvent(QEvent *event);
    bool handleMouse(int index, QMouseEvent *event);

    std::unique_ptr<Ui::TFormFreistellungsdialog> ui;
    std::unique_ptr<camera::CameraBackend> m_backend;
    CropModel m_model;
    CropCamera m_camera;
    QMenu *KolmJvPopupMenuBildPopUp = nullptr;
    std::array<QAction *, CropModel::kRatioCount> m_ratioActions{};
    QAction *m_cutAction = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_rotateRightAction = nullptr;
    QAction *m_rotateLeftAction = nullptr;
    std::array<QWidget *, CropModel::kHandleCount> olNodes{};
    TKolmJvImage *aKolmJvImageAusschnitt = nullptr;
    int m_shownRaster = -1;
    QSize m_panelMargins;
};
