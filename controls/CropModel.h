#pragma once

#include "platform/graphics/JpegImage.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// A rectangle in pixels of the base picture: where a cut lies, for the undo history.
struct TAusschnitt
{
    int iTop = 0;
    int iLeft = 0;
    int iWidth = 0;
    int iHeight = 0;

    bool operator==(const TAusschnitt &) const = default;
};

// The geometry and state of the crop dialog without any widget: the pictures at full resolution
// and their display copy, the aspect ratio, the rubber band and the selection with its handles,
// the mesh, cuts, undo and rotation. The dialog feeds it presses, moves and releases and shows
// what it holds.
//
// Coordinates: the rubber band works in display-picture pixels (origin at the display copy's
// top-left pixel); the selection, its handles and the handle drags in picture-panel pixels, where
// the display copy sits at the centring offsets plus 1.
class CropModel
{
public:
    enum Ratio
    {
        kFree = 0,
        k2To3 = 1,
        k3To2 = 2,
        k3To4 = 3,
        k4To3 = 4,
        k16To9 = 5,
        kAreaRatio = 6,
    };
    static constexpr int kRatioCount = 7;
    static constexpr int kSelectionMinimum = 10;
    static constexpr int kHandleCount = 8;
    static constexpr int kHandleSize = 5;

    enum class CutResult
    {
        NothingSelected,
        Cut,
        Failed,
    };

    // What the user sees on the picture: the clean display copy, with a rubber band, or meshed.
    enum class Raster
    {
        Clean,
        Band,
        Mesh,
    };

    // The display area fitted into a monitor's work area. `frame` is what the window's frame adds
    // to its client area.
    struct WindowFit
    {
        int iBildBreite = 0;
        int iBildHoehe = 0;
        QSize clientSize;
        bool centreOnScreen = false;
    };
    static constexpr int kToolbarHeight = 54;

    CropModel();

    // Display area and mesh cell size (values below 1 count as 1); presets and applies the ratio
    // mode from the area's reduced ratio.
    void setDisplayArea(int iWidth, int iHeight, int iRaster);
    WindowFit fitWindow(QSize frame, QSize workArea) const;
    // Takes a display area reduced by fitWindow, keeping the ratio mode.
    void takeFittedArea(const WindowFit &fit);
    int iBildBreite() const { return m_width; }
    int iBildHoehe() const { return m_height; }
    int iRasterGroesse() const { return m_cellSize; }

    // Ratio modes: the preset from the area, the one in force, and the ratio it imposes.
    int iSeitenVerhaeltnis() const { return m_presetMode; }
    int ratioMode() const { return m_mode; }
    bool bVerhaeltnisPruefen() const { return m_fixedRatio; }
    int iVerhaeltnisBreite() const { return m_ratioWidth; }
    int iVerhaeltnisHoehe() const { return m_ratioHeight; }
    int iQuellVerhaeltnisBreite() const { return m_areaRatioWidth; }
    int iQuellVerhaeltnisHoehe() const { return m_areaRatioHeight; }
    QString areaRatioCaption() const { return m_areaRatioCaption; }
    // Whether a ratio mode is offered in menu and toolbar.
    bool isRatioOffered(int mode, bool bAlleVerhaeltnisseAnbieten) const;
    void pSetAusschnittVerhaeltnis(int mode);

    // Pictures.
    bool hasPicture() const { return !m_current.isNull(); }
    void setNewPicture(const QImage &picture);
    const QImage &aOriginalBmp() const { return m_original; }
    const QImage &aAktAusschnittBmp() const { return m_current; }
    QImage displayPicture() const { return m_display.toImage(); }
    long double feFaktor() const { return m_factor; }

    // Centring in the picture panel.
    void pBildPositionieren(QSize panelSize);
    int iAbstandLinks() const { return m_offsetLeft; }
    int iAbstandOben() const { return m_offsetTop; }
    QRect pictureGeometry() const;

    // The picture as the user sees it; the revision changes whenever it does.
    Raster raster() const { return m_rasterState; }
    const QImage &rasterPicture() const { return m_rasterPicture; }
    int rasterRevision() const { return m_rasterRevision; }
    QRect bandRect() const { return m_band; }

    // The selection.
    bool hasSelection() const { return m_selection.has_value(); }
    QRect selectionGeometry() const { return m_selection.value_or(QRect()); }
    // Paints the selection's picture at (0, 0) in its size: the undimmed display copy under it
    // (stretched from the rubber band until it is first moved or resized), black beyond it.
    void paintSelection(QPainter &painter) const;
    QRect aRectAusschnitt() const { return m_cutRect; }
    // Top-left corners of the handles, clockwise from the top-left corner.
    std::array<QPoint, kHandleCount> handlePositions() const;
    void dropSelection();

    // Mouse on the picture (display-picture pixels): the rubber band. `plainLeft`: the left
    // button alone, no modifier, no double click.
    void pressPicture(QPoint position, bool plainLeft);
    void movePicture(QPoint position);
    void releasePicture();
    bool bDrag() const { return m_dragging; }
    // Mouse on the selection (its own pixels): moving it.
    void pressSelection(QPoint position, bool plainLeft);
    void moveSelection(QPoint position);
    void releaseSelection();
    bool bMove() const { return m_moving; }
    // Mouse on a handle (picture-panel pixels for moves): resizing the selection.
    void pressHandle(int index);
    void moveHandle(QPoint panelPosition);
    void releaseHandle();
    bool bNodePositioning() const { return m_handle.has_value(); }

    // Commands.
    CutResult pFreistellen();
    void pRueckgaengig();
    void pRotieren(bool clockwise);
    bool bZurueckMoeglich() const { return m_undoPossible; }
    bool undoEnabled() const { return m_undoEnabled; }
    bool bDrehenErlaubt() const { return m_rotationAllowed; }
    const std::optional<TAusschnitt> &aAusschnittBuffer() const { return m_cutRecord; }
    const std::vector<TAusschnitt> &alAusschnitte() const { return m_history; }
    // Forgets the earlier cuts; an undo then returns straight to the base picture.
    void clearEarlierCuts() { m_history.clear(); }

private:
    void presetRatioFromArea();
    int roundedHeightForWidth(int width) const;
    int roundedWidthForHeight(int height) const;
    bool widthAndHeightDisagree(int width, int height) const;
    void showCut(const QImage &cut, const graphics::JpegImage &display);
    graphics::JpegImage fittedDisplay(const QImage &picture) const;
    void computeFactor();
    void restoreRaster();
    void drawBand();
    void drawMesh();
    void makeSelection(const QRect &band);
    void setSelectionBounds(int left, int top, int right, int bottom);
    void pRepaintAusschnitt();
    QImage cutOut(const QImage &picture, const QRect &rect) const;

    int m_width = 400;
    int m_height = 400;
    int m_cellSize = 1;
    int m_presetMode = kFree;
    int m_mode = kFree;
    bool m_fixedRatio = false;
    int m_ratioWidth = 1;
    int m_ratioHeight = 1;
    int m_areaRatioWidth = 1;
    int m_areaRatioHeight = 1;
    QString m_areaRatioCaption = QStringLiteral("X:Y");

    QImage m_original;
    QImage m_current;
    graphics::JpegImage m_display;
    long double m_factor = 0;
    QSize m_panelSize;
    int m_offsetLeft = 0;
    int m_offsetTop = 0;

    Raster m_rasterState = Raster::Clean;
    QImage m_rasterPicture;
    int m_rasterRevision = 0;

    bool m_dragging = false;
    QPoint m_start;
    QRect m_band;
    bool m_moving = false;
    QPoint m_grip;
    std::optional<int> m_handle;
    std::optional<QRect> m_selection;
    QRect m_selectionSource;
    QRect m_cutRect;

    std::optional<TAusschnitt> m_cutRecord;
    std::vector<TAusschnitt> m_history;
    bool m_undoPossible = false;
    bool m_undoEnabled = false;
    bool m_rotationAllowed = false;
};
