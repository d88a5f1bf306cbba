/*
 * Holds the crop dialog's picture state without widgets: the picture as loaded, the current cut, a
 * display copy scaled to the display area, the selection in panel coordinates with its source in
 * display coordinates, the ratio and the cut history. A drag on the picture draws a band into a
 * raster copy, and its release makes a selection that can be moved or resized by handles.
 * pFreistellen scales the selection by the display factor onto the current cut, pRueckgaengig
 * steps back through the cuts, and pRotieren turns the loaded picture only while no cut exists.
 */
#include "controls/CropModel.h"

#include "base/Clipper.h"
#include "controls/KolmGrafik.h"
#include "controls/KolmUtils.h"
#include "platform/graphics/GraphicsErrors.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/PictureMemory.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

struct RatioPreset
{
    int mode;
    int width;
    int height;
};

constexpr RatioPreset kPresets[] = {
    {CropModel::k2To3, 2, 3}, {CropModel::k3To2, 3, 2},   {CropModel::k3To4, 3, 4},
    {CropModel::k4To3, 4, 3}, {CropModel::k16To9, 16, 9},
};

int roundedToInt(long double value)
{
    // The negated range test also rejects NaN.
    const long double rounded = RoundExtended(value, 0);
    if (!(rounded >= INT_MIN && rounded <= INT_MAX))
        throw graphics::EInvalidGraphic(QStringLiteral("Der Ausschnitt ist zu groß."));
    return int(rounded);
}

// Paints `part` of `source` stretched over (0, 0, size); what lies outside the source is left as
// it was.
void paintPart(QPainter &painter, QSize size, const QImage &source, const QRect &part)
{
    const QRect visible = part & source.rect();
    if (visible.isEmpty())
        return;
    const double sx = double(size.width()) / part.width();
    const double sy = double(size.height()) / part.height();
    // Part (-10, 0, 20, 10) of a 100×100 source at 40×20 paints only (0, 0, 10, 10), scaled by 2
    // into (20, 0, 20, 20).
    const QRectF to((visible.x() - part.x()) * sx, (visible.y() - part.y()) * sy,
                    visible.width() * sx, visible.height() * sy);
    painter.drawImage(to, source, visible);
}

} // namespace

CropModel::CropModel()
{
    pInitJPEG(m_display);
}

void CropModel::setDisplayArea(int iWidth, int iHeight, int iRaster)
{
    // Clamped to 1 so the gcd and the ratio divisions never see zero.
    m_cellSize = std::max(iRaster, 1);
    m_height = std::max(iHeight, 1);
    m_width = std::max(iWidth, 1);
    presetRatioFromArea();
}

void CropModel::presetRatioFromArea()
{
    // 600×400 gives divisor 200 and 3:2, the k3To2 preset; 700×300 gives 7:3, no preset, so it
    // becomes the area ratio captioned "7:3"; 601×400 gives divisor 1 and the free ratio.
    const int divisor = std::gcd(m_width, m_height);
    if (divisor == 1) {
        m_presetMode = kFree;
        pSetAusschnittVerhaeltnis(kFree);
        return;
    }
    m_fixedRatio = true;
    m_ratioWidth = m_width / divisor;
    m_ratioHeight = m_height / divisor;
    m_presetMode = kAreaRatio;
    for (const RatioPreset &preset : kPresets)
        if (preset.width == m_ratioWidth && preset.height == m_ratioHeight)
            m_presetMode = preset.mode;
    if (m_presetMode == kAreaRatio) {
        m_areaRatioWidth = m_ratioWidth;
        m_areaRatioHeight = m_ratioHeight;
        m_areaRatioCaption = QStringLiteral("%1:%2").arg(m_ratioWidth).arg(m_ratioHeight);
    }
    pSetAusschnittVerhaeltnis(m_presetMode);
}

CropModel::WindowFit CropModel::fitWindow(QSize frame, QSize workArea) const
{
    WindowFit fit{m_width, m_height, QSize(m_width + 21, kToolbarHeight + m_height + 21), false};
    if (fit.clientSize.width() + frame.width() > workArea.width()) {
        // diff is the window width that is not picture: picture 1000, frame 16, work area 900 give
        // client 1021, diff 37, picture 843 and client 864, a window of 880.
        const int diff = fit.clientSize.width() + frame.width() - fit.iBildBreite;
        fit.iBildBreite = workArea.width() - 20 - diff;
        if (m_fixedRatio) {
            fit.iBildHoehe = roundedHeightForWidth(fit.iBildBreite);
            fit.clientSize.setHeight(kToolbarHeight + fit.iBildHoehe + 20);
        }
        fit.clientSize.setWidth(fit.iBildBreite + diff - frame.width());
        fit.centreOnScreen = true;
    }
    // Checked with the height the width step may already have changed.
    if (fit.clientSize.height() + frame.height() > workArea.height()) {
        const int diff = fit.clientSize.height() + frame.height() - fit.iBildHoehe;
        fit.iBildHoehe = workArea.height() - 20 - diff;
        if (m_fixedRatio) {
            fit.iBildBreite = roundedWidthForHeight(fit.iBildHoehe);
            fit.clientSize.setWidth(fit.iBildBreite + 20);
        }
        fit.clientSize.setHeight(fit.iBildHoehe + diff - frame.height());
        fit.centreOnScreen = true;
    }
    return fit;
}

void CropModel::takeFittedArea(const WindowFit &fit)
{
    m_width = std::max(fit.iBildBreite, 1);
    m_height = std::max(fit.iBildHoehe, 1);
}

// The area ratio is offered only when it matches no preset; a preset is offered when all are or
// when the area matches it.
bool CropModel::isRatioOffered(int mode, bool bAlleVerhaeltnisseAnbieten) const
{
    if (mode == kFree)
        return true;
    if (mode == kAreaRatio)
        return m_presetMode == kAreaRatio;
    return bAlleVerhaeltnisseAnbieten || m_presetMode == mode;
}

void CropModel::pSetAusschnittVerhaeltnis(int mode)
{
    // kFree keeps the previous ratio parts and only drops the fixed flag.
    if (mode < kFree || mode >= kRatioCount)
        return;
    m_fixedRatio = mode != kFree;
    for (const RatioPreset &preset : kPresets)
        if (preset.mode == mode) {
            m_ratioWidth = preset.width;
            m_ratioHeight = preset.height;
        }
    if (mode == kAreaRatio) {
        m_ratioWidth = m_areaRatioWidth;
        m_ratioHeight = m_areaRatioHeight;
    }
    m_mode = mode;
    // The selection keeps left, top and width and takes the new ratio's height: 300 wide at 3:2
    // becomes 200 high.
    if (m_fixedRatio && m_selection) {
        const QRect s = *m_selection;
        setSelectionBounds(s.x(), s.y(), s.x() + s.width(),
                           s.y() + roundedHeightForWidth(s.width()));
        pRepaintAusschnitt();
    }
}

int CropModel::roundedHeightForWidth(int width) const
{
    // At 3:2 a width of 301 gives 200.67, rounded to 201.
    return roundedToInt((long double)width / m_ratioWidth * m_ratioHeight);
}

int CropModel::roundedWidthForHeight(int height) const
{
    return roundedToInt((long double)height / m_ratioHeight * m_ratioWidth);
}

bool CropModel::widthAndHeightDisagree(int width, int height) const
{
    // Compared per ratio unit to two decimals: at 3:2, 300×200 gives 100 and 100, while 300×201
    // gives 100 and 100.5.
    return RoundExtended((long double)width / m_ratioWidth, 2) !=
           RoundExtended((long double)height / m_ratioHeight, 2);
}

graphics::JpegImage CropModel::fittedDisplay(const QImage &picture) const
{
    graphics::JpegImage source;
    source.assign(picture);
    graphics::JpegImage display;
    pInitJPEG(display);
    fJpgKopieren(source, display, m_width, m_height, true, false);
    return display;
}

void CropModel::setNewPicture(const QImage &picture)
{
    // Both conversions run before any of the model's state changes.
    const QImage base = graphics::opaqueOnWhite(picture);
    const graphics::JpegImage display = fittedDisplay(base);
    m_history.clear();
    m_cutRecord.reset();
    m_original = base;
    showCut(base, display);
    m_rotationAllowed = true;
    m_undoPossible = false;
    m_undoEnabled = false;
}

// Makes `cut` the current cut with its display copy, as a new, cut, undone or rotated picture
// does: without selection, centred, clean.
void CropModel::showCut(const QImage &cut, const graphics::JpegImage &display)
{
    // The cut and display are stored before the factor, offsets and raster are worked out.
    dropSelection();
    m_dragging = false;
    m_current = cut;
    m_display = display;
    computeFactor();
    pBildPositionieren(m_panelSize);
    restoreRaster();
}

void CropModel::computeFactor()
{
    // Current pixels per display pixel: 3000 wide shown at 750 gives 4.00.
    m_factor = RoundExtended((long double)m_current.width() / displayPicture().width(), 2);
}

void CropModel::pBildPositionieren(QSize panelSize)
{
    m_panelSize = panelSize;
    const QSize picture = displayPicture().size();
    // A picture larger than the panel gets negative offsets.
    m_offsetLeft = (panelSize.width() - picture.width()) / 2;
    m_offsetTop = (panelSize.height() - picture.height()) / 2;
    if (m_selection)
        pRepaintAusschnitt();
}

QRect CropModel::pictureGeometry() const
{
    // The +1 matches makeSelection and pRepaintAusschnitt.
    return QRect(QPoint(m_offsetLeft + 1, m_offsetTop + 1), displayPicture().size());
}

void CropModel::restoreRaster()
{
    m_rasterPicture = displayPicture();
    m_rasterState = Raster::Clean;
    // Each raster change bumps the revision so a view can tell it from the one it shows.
    ++m_rasterRevision;
}

void CropModel::drawBand()
{
    m_rasterPicture = displayPicture();
    const QRect &b = m_band;
    QPainter painter(&m_rasterPicture);
    const QColor red(255, 0, 0);
    painter.fillRect(b.x(), b.y(), b.width(), 1, red);
    painter.fillRect(b.x(), b.y() + b.height() - 1, b.width(), 1, red);
    painter.fillRect(b.x(), b.y(), 1, b.height(), red);
    painter.fillRect(b.x() + b.width() - 1, b.y(), 1, b.height(), red);
    m_rasterState = Raster::Band;
    ++m_rasterRevision;
}

// Cells of the mesh on an even row or column of cells are black, so a quarter of the picture
// shows through and it looks darkened around the selection.
void CropModel::drawMesh()
{
    m_rasterPicture = displayPicture();
    for (int y = 0; y < m_rasterPicture.height(); ++y) {
        // Pixels are written as QRgb, so a 32-bit format is needed; with cells of 4, rows 0–3 are
        // black across, rows 4–7 only in columns 0–3, 8–11 and so on.
        auto *line = reinterpret_cast<QRgb *>(m_rasterPicture.scanLine(y));
        const bool blackRow = (y / m_cellSize) % 2 == 0;
        for (int x = 0; x < m_rasterPicture.width(); ++x)
            if (blackRow || (x / m_cellSize) % 2 == 0)
                line[x] = qRgb(0, 0, 0);
    }
    m_rasterState = Raster::Mesh;
    ++m_rasterRevision;
}

std::array<QPoint, CropModel::kHandleCount> CropModel::handlePositions() const
{
    const QRect s = selectionGeometry();
    const int l = s.x();
    const int t = s.y();
    const int w = s.width();
    const int h = s.height();
    const QPoint corner(2, 2);
    // Clockwise from the top left: 0 top left, 1 top middle, 2 top right, 3 right middle, 4 bottom
    // right, 5 bottom middle, 6 bottom left, 7 left middle; moveHandle relies on this numbering.
    return {QPoint(l, t) - corner,         QPoint(l + w / 2, t) - corner,
            QPoint(l + w, t) - corner,     QPoint(l + w, t + h / 2) - corner,
            QPoint(l + w, t + h) - corner, QPoint(l + w / 2, t + h) - corner,
            QPoint(l, t + h) - corner,     QPoint(l, t + h / 2) - corner};
}

void CropModel::dropSelection()
{
    m_selection.reset();
    m_selectionSource = QRect();
    m_moving = false;
    m_handle.reset();
}

void CropModel::pressPicture(QPoint position, bool plainLeft)
{
    if (!plainLeft || !hasPicture())
        return;
    dropSelection();
    m_dragging = true;
    m_start = position;
    m_band = QRect(position, QSize(0, 0));
}

void CropModel::movePicture(QPoint position)
{
    if (!m_dragging)
        return;
    int left = std::min(m_start.x(), position.x());
    int right = std::max(m_start.x(), position.x());
    int top = std::min(m_start.y(), position.y());
    int bottom = std::max(m_start.y(), position.y());
    // Level with the start point counts as downwards.
    const bool downwards = position.y() >= m_start.y();
    // At 3:2 a drag from (10, 10) to (70, 30) is 60 wide, so the band becomes 40 high, ending at
    // 50, or starting 40 above the bottom on an upward drag.
    if (m_fixedRatio && widthAndHeightDisagree(right - left, bottom - top)) {
        const int height = roundedHeightForWidth(right - left);
        if (downwards)
            bottom = top + height;
        else
            top = bottom - height;
    }
    m_band = QRect(left, top, right - left, bottom - top);
    drawBand();
}

void CropModel::releasePicture()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    restoreRaster();
    const int w = m_band.width();
    const int h = m_band.height();
    // A fixed-ratio band needs one side over 15; a free band more than 15 wide, or both sides over
    // 9: 12×12 and 20×2 select, 12×8 does not.
    if ((m_fixedRatio && h > 15) || w > 15 || (!m_fixedRatio && h > 9 && w > 9))
        makeSelection(m_band);
}

void CropModel::makeSelection(const QRect &band)
{
    dropSelection();
    // The shown selection is at least kSelectionMinimum each way, while source and cut keep the
    // band's real size.
    m_selection = QRect(band.x() + m_offsetLeft + 1, band.y() + m_offsetTop + 1,
                        std::max(band.width(), kSelectionMinimum),
                        std::max(band.height(), kSelectionMinimum));
    m_selectionSource = band;
    m_cutRect = band;
    drawMesh();
}

void CropModel::setSelectionBounds(int left, int top, int right, int bottom)
{
    m_selection = QRect(left, top, std::max(right - left, kSelectionMinimum),
                        std::max(bottom - top, kSelectionMinimum));
}

void CropModel::pRepaintAusschnitt()
{
    // Every caller reaches this only with a selection.
    m_selectionSource = m_selection->translated(-m_offsetLeft - 1, -m_offsetTop - 1);
    m_cutRect = m_selectionSource;
}

void CropModel::paintSelection(QPainter &painter) const
{
    if (!m_selection)
        return;
    // Black shows where the selection reaches past the picture.
    painter.fillRect(QRect(QPoint(0, 0), m_selection->size()), Qt::black);
    paintPart(painter, m_selection->size(), displayPicture(), m_selectionSource);
}

void CropModel::pressSelection(QPoint position, bool plainLeft)
{
    if (!plainLeft || !m_selection)
        return;
    m_moving = true;
    m_grip = position;
}

void CropModel::moveSelection(QPoint position)
{
    if (!m_moving)
        return;
    m_selection->translate(position - m_grip);
    pRepaintAusschnitt();
}

void CropModel::releaseSelection()
{
    m_moving = false;
}

void CropModel::pressHandle(int index)
{
    if (m_selection && index >= 0 && index < kHandleCount)
        m_handle = index;
}

void CropModel::moveHandle(QPoint p)
{
    if (!m_handle || !m_selection)
        return;
    const int handle = *m_handle;
    const QRect s = *m_selection;
    int left = s.x();
    int top = s.y();
    int right = s.x() + s.width();
    int bottom = s.y() + s.height();
    // 0, 6 and 7 move the left side, 2, 3 and 4 the right, 0, 1 and 2 the top, and 4, 5 and 6 the
    // bottom.
    if (handle == 0 || handle == 6 || handle == 7)
        left = p.x();
    if (handle == 2 || handle == 3 || handle == 4)
        right = p.x();
    if (handle == 0 || handle == 1 || handle == 2)
        top = p.y();
    if (handle == 4 || handle == 5 || handle == 6)
        bottom = p.y();
    // Corners 0 and 2 derive the top and middles 1 and 5 the right; all other handles derive the
    // bottom: at 3:2, handle 4 dragged to 300×250 puts the bottom 200 below the top.
    if (m_fixedRatio && widthAndHeightDisagree(right - left, bottom - top)) {
        if (handle == 0 || handle == 2)
            top = bottom - roundedHeightForWidth(right - left);
        else if (handle == 1 || handle == 5)
            right = left + roundedWidthForHeight(bottom - top);
        else
            bottom = top + roundedHeightForWidth(right - left);
    }
    setSelectionBounds(left, top, right, bottom);
    pRepaintAusschnitt();
}

void CropModel::releaseHandle()
{
    m_handle.reset();
}

QImage CropModel::cutOut(const QImage &picture, const QRect &rect) const
{
    QImage cut = graphics::newPicture(rect.size());
    cut.fill(Qt::black);
    QPainter painter(&cut);
    paintPart(painter, cut.size(), picture, rect);
    return cut;
}

CropModel::CutResult CropModel::pFreistellen()
{
    if (!m_selection)
        return CutResult::NothingSelected;
    // Both flags are set before the attempt and stay so when it fails.
    m_rotationAllowed = false;
    m_undoEnabled = true;
    const QRect &r = m_cutRect;
    QRect full;
    QImage cut;
    graphics::JpegImage display;
    try {
        // At factor 4 the rectangle (100, 50, 200, 100) becomes (400, 200, 800, 400).
        const int top = roundedToInt(r.y() * m_factor);
        const int left = roundedToInt(r.x() * m_factor);
        const int bottom = roundedToInt(((long double)r.y() + r.height()) * m_factor);
        const int right = roundedToInt(((long double)r.x() + r.width()) * m_factor);
        if (qint64(right) - left > INT_MAX || qint64(bottom) - top > INT_MAX)
            throw graphics::EInvalidGraphic(QStringLiteral("Der Ausschnitt ist zu groß."));
        full = QRect(left, top, right - left, bottom - top);
        cut = cutOut(m_current, full);
        display = fittedDisplay(cut);
    } catch (const std::exception &) {
        m_cutRect = QRect();
        return CutResult::Failed;
    }
    TAusschnitt record{full.y(), full.x(), full.width(), full.height()};
    // Records hold offsets into m_original: an earlier cut at left 400, top 200 and a new one at
    // 10, 20 give 410, 220.
    if (m_cutRecord) {
        m_history.push_back(*m_cutRecord);
        record.iTop += m_cutRecord->iTop;
        record.iLeft += m_cutRecord->iLeft;
    }
    // Rotation stays barred while any cut exists, so every record refers to the same m_original.
    m_cutRecord = record;
    showCut(cut, display);
    m_undoPossible = true;
    m_cutRect = QRect();
    return CutResult::Cut;
}

void CropModel::pRueckgaengig()
{
    if (!m_undoPossible)
        return;
    if (m_history.empty()) {
        const graphics::JpegImage display = fittedDisplay(m_original);
        m_undoPossible = false;
        m_undoEnabled = false;
        m_rotationAllowed = true;
        m_cutRecord.reset();
        showCut(m_original, display);
        return;
    }
    const TAusschnitt r = m_history.back();
    // An earlier cut is taken anew from m_original at its recorded place.
    const QImage cut = cutOut(m_original, QRect(r.iLeft, r.iTop, r.iWidth, r.iHeight));
    const graphics::JpegImage display = fittedDisplay(cut);
    m_history.pop_back();
    m_cutRecord = r;
    showCut(cut, display);
}

void CropModel::pRotieren(bool clockwise)
{
    if (!m_rotationAllowed)
        return;
    // With y pointing down, a positive angle turns clockwise on screen.
    const QImage rotated = m_original.transformed(QTransform().rotate(clockwise ? 90 : -90))
                               .convertToFormat(QImage::Format_RGB32);
    if (rotated.isNull())
        throw graphics::EInvalidGraphic(QStringLiteral("Das Bild kann nicht gedreht werden."));
    const graphics::JpegImage display = fittedDisplay(rotated);
    m_original = rotated;
    showCut(rotated, display);
}
