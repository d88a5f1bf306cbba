/*
 * Draws the menu page's pictures at run time with QPainter onto transparent pixmaps. Schaerfe lays
 * chilli pods side by side, Stern fills a five-pointed star path gold or grey, and Glyph insets a
 * square box and hands it to one of six small shape painters. Each public function creates its own
 * pixmap and antialiased painter. The helpers only draw into the box they are given and leave
 * their pen and brush set on the painter.
 */
#include "app/forms/KartePictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace KartePictures {

namespace {

QPixmap transparent(int iBreite, int iHoehe)
{
    // A new QPixmap holds undefined pixels, so it is cleared to transparent before anything is
    // drawn.
    QPixmap pixmap(iBreite, iHoehe);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void antialiased(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
}

// A chilli pod lying from its green stalk at the left to its tip at the right.
void chilli(QPainter &painter, const QRectF &box)
{
    // The outline runs from a point at 20% width and 35% height over the top to the bottom-right
    // tip, then back along the underside to the start, closing the pod.
    QPainterPath pod;
    pod.moveTo(box.left() + box.width() * 0.2, box.top() + box.height() * 0.35);
    pod.cubicTo(box.left() + box.width() * 0.6, box.top(), box.right(),
                box.top() + box.height() * 0.4, box.right(), box.bottom());
    pod.cubicTo(box.left() + box.width() * 0.6, box.top() + box.height() * 0.75,
                box.left() + box.width() * 0.3, box.top() + box.height() * 0.8,
                box.left() + box.width() * 0.2, box.top() + box.height() * 0.35);
    painter.setPen(QPen(QColor(120, 0, 0), 1));
    painter.setBrush(QColor(215, 25, 25));
    painter.drawPath(pod);
    // The stalk is drawn after the body so it lies on top; it ends near the point where the pod's
    // outline begins.
    painter.setPen(QPen(QColor(40, 130, 40), 2));
    painter.drawLine(QPointF(box.left(), box.top() + box.height() * 0.2),
                     QPointF(box.left() + box.width() * 0.25, box.top() + box.height() * 0.38));
}

QPainterPath starPath(const QRectF &box)
{
    QPainterPath path;
    const QPointF centre = box.center();
    // Ten corners alternate between the outer radius (half the box width) and an inner one of 45%
    // of it, 36 degrees apart, starting straight up at -90 degrees because y grows downwards. For
    // a width of 20, the first point is 10 above the centre and the second is 4.5 out at -54
    // degrees.
    const qreal outer = box.width() / 2.0;
    const qreal inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

void plus(QPainter &painter, const QRectF &box, const QColor &colour)
{
    // The pen is a fifth of the box wide with round caps, so the caps reach half a pen width past
    // the box; Glyph's margin absorbs this. At size 20 the box is 14 wide and the pen 2.8, so the
    // overshoot of 1.4 stays within the margin of 3.
    painter.setPen(QPen(colour, box.width() / 5.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
}

void cross(QPainter &painter, const QRectF &box, const QColor &colour)
{
    painter.setPen(QPen(colour, box.width() / 5.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}

void floppy(QPainter &painter, const QRectF &box)
{
    // A blue body, a white label over the lower part from half height, and a grey shutter in the
    // top middle.
    painter.setPen(QPen(QColor(20, 50, 110), 1.5));
    painter.setBrush(QColor(50, 100, 190));
    painter.drawRoundedRect(box, 2, 2);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(box.left() + box.width() * 0.2, box.top() + box.height() * 0.5,
                            box.width() * 0.6, box.height() * 0.4));
    painter.setBrush(QColor(200, 200, 210));
    painter.drawRect(
        QRectF(box.left() + box.width() * 0.3, box.top(), box.width() * 0.4, box.height() * 0.3));
}

void bin(QPainter &painter, const QRectF &box)
{
    painter.setPen(QPen(QColor(90, 90, 90), 1.5));
    painter.setBrush(QColor(180, 180, 180));
    painter.drawRect(QRectF(box.left() + box.width() * 0.2, box.top() + box.height() * 0.25,
                            box.width() * 0.6, box.height() * 0.75));
    painter.drawLine(QPointF(box.left(), box.top() + box.height() * 0.15),
                     QPointF(box.right(), box.top() + box.height() * 0.15));
    cross(painter,
          QRectF(box.left() + box.width() * 0.35, box.top() + box.height() * 0.45,
                 box.width() * 0.3, box.height() * 0.35),
          QColor(200, 0, 0));
}

void handset(QPainter &painter, const QRectF &box)
{
    QPainterPath path;
    path.moveTo(box.left() + box.width() * 0.15, box.top() + box.height() * 0.1);
    // Control points lie outside the box so the single stroke bows into a handset curve; NoBrush
    // stops the open path from being filled as if it were closed.
    path.cubicTo(box.left() - box.width() * 0.1, box.top() + box.height() * 0.6,
                 box.left() + box.width() * 0.4, box.bottom() + box.height() * 0.1,
                 box.right() - box.width() * 0.1, box.bottom() - box.height() * 0.15);
    painter.setPen(QPen(QColor(30, 120, 30), box.width() / 4.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void dice(QPainter &painter, const QRectF &box)
{
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, box.width() / 6.0, box.width() / 6.0);
    painter.setBrush(QColor(40, 40, 40));
    painter.setPen(Qt::NoPen);
    // Five pips at the corners and centre show the face five; their radius is dot/1.5, that is the
    // box width divided by 10.5.
    const qreal dot = box.width() / 7.0;
    for (const QPointF &at : {QPointF(0.27, 0.27), QPointF(0.5, 0.5), QPointF(0.73, 0.73),
                              QPointF(0.73, 0.27), QPointF(0.27, 0.73)})
        painter.drawEllipse(
            QPointF(box.left() + box.width() * at.x(), box.top() + box.height() * at.y()),
            dot / 1.5, dot / 1.5);
}

} // namespace

QPixmap Schaerfe(int iStufe)
{
    QPixmap pixmap = transparent(iSchaerfeBreite, iSchaerfeHoehe);
    QPainter painter(&pixmap);
    antialiased(painter);
    // Pods are 15 wide at a 17-pixel pitch from x=1, so at level 4 the last one ends at 67, inside
    // the 69-pixel strip. Level 0 draws nothing.
    for (int i = 0; i < iStufe; ++i)
        chilli(painter, QRectF(1 + i * 17, 3, 15, iSchaerfeHoehe - 6));
    return pixmap;
}

QPixmap Stern(bool bFavorit, int iGroesse)
{
    QPixmap pixmap = transparent(iGroesse, iGroesse);
    QPainter painter(&pixmap);
    antialiased(painter);
    painter.setPen(QPen(bFavorit ? QColor(190, 120, 0) : QColor(150, 150, 150), 1.5));
    painter.setBrush(bFavorit ? QBrush(QColor(255, 200, 20)) : QBrush(QColor(235, 235, 235)));
    // The 1.5 inset leaves room for the 1.5-wide stroke inside the pixmap.
    painter.drawPath(starPath(QRectF(1.5, 1.5, iGroesse - 3, iGroesse - 3)));
    return pixmap;
}

QPixmap Glyph(TGlyph glyph, int iGroesse)
{
    QPixmap pixmap = transparent(iGroesse, iGroesse);
    QPainter painter(&pixmap);
    antialiased(painter);
    const qreal margin = iGroesse * 0.15;
    const QRectF box(margin, margin, iGroesse - 2 * margin, iGroesse - 2 * margin);
    // A value outside these six cases leaves the pixmap transparent.
    switch (glyph) {
    case TGlyph::Speichern:
        floppy(painter, box);
        break;
    case TGlyph::Verwerfen:
        cross(painter, box, QColor(200, 30, 30));
        break;
    case TGlyph::Hinzufuegen:
        plus(painter, box, QColor(30, 140, 30));
        break;
    case TGlyph::Loeschen:
        bin(painter, box);
        break;
    case TGlyph::Anrufen:
        handset(painter, box);
        break;
    case TGlyph::Zufall:
        dice(painter, box);
        break;
    }
    return pixmap;
}

} // namespace KartePictures
