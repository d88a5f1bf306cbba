/*
 * Paints each glyph with QPainter onto a transparent square pixmap and wraps it in a QIcon. Every
 * coordinate is a fraction of the side length s, so one drawing serves any size. draw picks a
 * glyph's shapes from shared pieces (camera, arrow head, arc), and ratioIcon draws the ratio
 * buttons in the same colours.
 */
#include "controls/CropIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace cropicons {
namespace {

// Line and fill colour of most glyphs; kAccent marks lenses, arrows and ratio frames.
const QColor kInk(50, 60, 75);
const QColor kAccent(40, 120, 200);

QPixmap canvas(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void arrowHead(QPainter &p, QPointF tip, double angleDegrees, double length)
{
    QPainterPath head;
    // The head is built pointing along +x with its tip at the origin and a base 1.2·length wide at
    // x = -length, then moved to tip and turned by angleDegrees.
    head.moveTo(0, 0);
    head.lineTo(-length, -length * 0.6);
    head.lineTo(-length, length * 0.6);
    head.closeSubpath();
    p.save();
    p.translate(tip);
    p.rotate(angleDegrees);
    // Filled in the pen's colour, so callers set that colour first; save and restore keep the
    // transform from reaching later drawing.
    p.fillPath(head, p.pen().color());
    p.restore();
}

void drawCamera(QPainter &p, double s)
{
    p.setBrush(kInk);
    // Body below, viewfinder bump on top, then a white lens ring with an accent core; the brush is
    // left at kAccent.
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.3, s * 0.8, s * 0.52), s * 0.08, s * 0.08);
    p.drawRect(QRectF(s * 0.35, s * 0.2, s * 0.3, s * 0.12));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s * 0.5, s * 0.56), s * 0.17, s * 0.17);
    p.setBrush(kAccent);
    p.drawEllipse(QPointF(s * 0.5, s * 0.56), s * 0.1, s * 0.1);
}

void drawRotation(QPainter &p, double s, bool clockwise)
{
    const QRectF circle(s * 0.2, s * 0.2, s * 0.6, s * 0.6);
    const double start = clockwise ? 120.0 : 60.0;
    const double sweep = clockwise ? -250.0 : 250.0;
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree from three o'clock, counterclockwise
    // positive; clockwise starts at 120° and sweeps -250° to end at -130°.
    p.drawArc(circle, int(start * 16), int(sweep * 16));
    const double end = (start + sweep) * std::numbers::pi / 180.0;
    // y is subtracted because screen y grows downwards.
    const QPointF arcEnd(s * 0.5 + s * 0.3 * std::cos(end), s * 0.5 - s * 0.3 * std::sin(end));
    // The direction of travel at the arc's end, in screen coordinates (y down).
    const QPointF travel =
        clockwise ? QPointF(std::sin(end), std::cos(end)) : QPointF(-std::sin(end), -std::cos(end));
    const double length = s * 0.2;
    // The tip lies one head length past the arc end, so the head's base sits on the arc's end;
    // atan2 gives the turn arrowHead needs.
    arrowHead(p, arcEnd + travel * length,
              std::atan2(travel.y(), travel.x()) * 180.0 / std::numbers::pi, length);
}

void draw(QPainter &p, Glyph glyph, double s)
{
    // Default pen for every glyph: ink, 7 % of s wide, round ends and joins.
    p.setPen(QPen(kInk, s * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case Glyph::HighRes:
        drawCamera(p, s);
        // White text across the body's top, bold at 16 % of s points: 7 at s = 48.
        p.setPen(Qt::white);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), int(s * 0.16), QFont::Bold));
        p.drawText(QRectF(0, s * 0.3, s, s * 0.2), Qt::AlignCenter, QStringLiteral("HR"));
        break;
    case Glyph::Camera:
    case Glyph::Snapshot:
        p.setPen(Qt::NoPen);
        drawCamera(p, s);
        break;
    case Glyph::NextCamera:
        p.setPen(Qt::NoPen);
        // The camera at three quarters size sits top left, leaving room for a rightward accent
        // arrow along the bottom.
        drawCamera(p, s * 0.75);
        p.setPen(QPen(kAccent, s * 0.07, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.55, s * 0.85), QPointF(s * 0.85, s * 0.85));
        arrowHead(p, QPointF(s * 0.95, s * 0.85), 0, s * 0.14);
        break;
    case Glyph::Open:
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({QPointF(s * 0.1, s * 0.25), QPointF(s * 0.4, s * 0.25),
                                 QPointF(s * 0.47, s * 0.33), QPointF(s * 0.9, s * 0.33),
                                 QPointF(s * 0.9, s * 0.8), QPointF(s * 0.1, s * 0.8)}));
        break;
    case Glyph::Paste:
        p.setBrush(QColor(200, 160, 110));
        p.drawRoundedRect(QRectF(s * 0.2, s * 0.18, s * 0.6, s * 0.72), s * 0.05, s * 0.05);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.3, s * 0.32, s * 0.4, s * 0.48));
        p.setBrush(kInk);
        p.drawRoundedRect(QRectF(s * 0.36, s * 0.1, s * 0.28, s * 0.14), s * 0.03, s * 0.03);
        break;
    case Glyph::Cut:
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF(
            {QPointF(s * 0.3, s * 0.08), QPointF(s * 0.3, s * 0.7), QPointF(s * 0.92, s * 0.7)}));
        p.drawPolyline(QPolygonF(
            {QPointF(s * 0.08, s * 0.3), QPointF(s * 0.7, s * 0.3), QPointF(s * 0.7, s * 0.92)}));
        p.fillRect(QRectF(s * 0.34, s * 0.34, s * 0.32, s * 0.32), kAccent);
        break;
    case Glyph::Undo: {
        QPainterPath path;
        path.moveTo(s * 0.25, s * 0.45);
        // The head at 140° points down and to the left, with its base at the curve's start.
        path.cubicTo(s * 0.45, s * 0.2, s * 0.9, s * 0.3, s * 0.8, s * 0.8);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        arrowHead(p, QPointF(s * 0.18, s * 0.52), 140, s * 0.2);
        break;
    }
    case Glyph::RotateLeft:
        drawRotation(p, s, false);
        break;
    case Glyph::RotateRight:
        drawRotation(p, s, true);
        break;
    case Glyph::Cancel:
        p.setPen(QPen(QColor(200, 40, 40), s * 0.13, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.22, s * 0.22), QPointF(s * 0.78, s * 0.78));
        p.drawLine(QPointF(s * 0.78, s * 0.22), QPointF(s * 0.22, s * 0.78));
        break;
    case Glyph::Accept:
        p.setPen(QPen(QColor(40, 150, 60), s * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(s * 0.18, s * 0.52), QPointF(s * 0.42, s * 0.76),
                                  QPointF(s * 0.84, s * 0.24)}));
        break;
    }
}

} // namespace

QIcon icon(Glyph glyph, int size)
{
    QPixmap pixmap = canvas(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, glyph, size);
    return QIcon(pixmap);
}

QIcon ratioIcon(int width, int height, const QString &caption, int size)
{
    QPixmap pixmap = canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const QRectF box(s * 0.1, s * 0.05, s * 0.8, s * 0.6);
    // A non-positive width marks the free ratio, drawn dashed.
    p.setPen(QPen(kInk, s * 0.05, width > 0 ? Qt::SolidLine : Qt::DashLine));
    p.setBrush(QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 60));
    if (width > 0 && height > 0) {
        QSizeF frame(width, height);
        // The frame takes the largest size of its ratio inside the box, centred: for 16:9 at size
        // 48 the 38.4 by 28.8 box holds 38.4 by 21.6.
        frame.scale(box.size(), Qt::KeepAspectRatio);
        QRectF shape(QPointF(0, 0), frame);
        shape.moveCenter(box.center());
        p.drawRect(shape);
    } else {
        p.drawRect(box.adjusted(s * 0.05, s * 0.05, -s * 0.05, -s * 0.05));
    }
    p.setPen(kInk);
    QFont font(QStringLiteral("DejaVu Sans"));
    // 26 % of s in pixels: 12 at s = 48.
    font.setPixelSize(int(s * 0.26));
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, s * 0.66, s, s * 0.34), Qt::AlignCenter, caption);
    return QIcon(pixmap);
}

} // namespace cropicons
