/*
 * Paints the default look for toolbar items, edit frames and check boxes from a fixed set of
 * colours. An item that is not pushed, not selected and not hovered gets neither a face nor a
 * frame. Other items get a face colour chosen by faceColor in the order disabled, pushed,
 * selected, hot. Selected items get a full face and no frame, and the other states get an inset
 * face inside a one-pixel ring. Helpers in the anonymous namespace draw the ring, the drop-down
 * arrow and the check mark. The metrics answer only the edit button width and the visual styles
 * flag.
 */
#include "platform/theme/DefaultTheme.h"

#include "platform/forms/ImageList.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace theme {

namespace {

using forms::RGB;
using forms::toQColor;

constexpr TColor TextColor = RGB(32, 32, 32);
constexpr TColor DisabledTextColor = RGB(160, 160, 160);
constexpr TColor Accent = RGB(0, 120, 215);
constexpr TColor PressedFrame = RGB(0, 84, 153);
constexpr TColor DisabledFrame = RGB(191, 191, 191);
constexpr TColor HotFace = RGB(229, 241, 251);
constexpr TColor PressedFace = RGB(204, 228, 247);
constexpr TColor CheckedFace = RGB(214, 234, 250);
constexpr TColor CheckedHotFace = RGB(196, 224, 248);
constexpr TColor DisabledFace = RGB(238, 238, 238);
constexpr TColor BoxBorder = RGB(118, 118, 118);
constexpr TColor BoxFace = forms::clWhite;
constexpr TColor DisabledBoxFace = RGB(244, 244, 244);
constexpr int EditButtonWidth = 13;

// The pixels on the inner edge of the rectangle.
void drawRing(QPainter &canvas, const QRect &rect, TColor color)
{
    // An empty or negative rectangle draws nothing.
    if (rect.width() < 1 || rect.height() < 1)
        return;
    canvas.save();
    // Antialiasing is switched off so that the one-pixel pen lands on whole pixels.
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(toQColor(color));
    canvas.setBrush(Qt::NoBrush);
    // With a one-pixel pen, drawRect covers one pixel past width and height, so the rectangle is
    // shrunk by one. For a 10×10 rect the ring spans pixels 0 to 9.
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    canvas.restore();
}

bool isNormal(const TTBXItemInfo &item)
{
    // Hovering of any kind makes an item count as not normal.
    return !item.Pushed && !item.Selected && item.HoverKind == hkNone;
}

TColor faceColor(const TTBXItemInfo &item)
{
    // Enabled is tested first, so a disabled item that is pushed still gets DisabledFace. The
    // final case is an enabled item that is only hovered.
    if (!item.Enabled)
        return DisabledFace;
    if (item.Pushed)
        return PressedFace;
    if (item.Selected)
        return item.HoverKind == hkNone ? CheckedFace : CheckedHotFace;
    return HotFace;
}

void drawDropDownArrow(QPainter &canvas, const QRect &button, bool enabled)
{
    // A button at (100,0) of 13×20 has its centre at (106.5,10). The chevron then runs through
    // (103,8.5), (106.5,12) and (110,8.5): 7 wide and 3.5 high.
    const QPointF centre = QRectF(button).center();
    QPainterPath arrow;
    arrow.moveTo(centre.x() - 3.5, centre.y() - 1.5);
    arrow.lineTo(centre.x(), centre.y() + 2);
    arrow.lineTo(centre.x() + 3.5, centre.y() - 1.5);
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing);
    canvas.setPen(QPen(toQColor(enabled ? TextColor : DisabledTextColor), 1.5));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawPath(arrow);
    canvas.restore();
}

void drawCheckMark(QPainter &canvas, const QRectF &box, const QColor &color)
{
    QPainterPath mark;
    // The points are fractions of the box. In a 13×13 box at the origin they fall at about
    // (2.9,6.8), (5.5,9.4) and (10.1,3.9).
    mark.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
    mark.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
    mark.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
    // There is no save or restore here; the caller's save around the call covers the pen and brush
    // changes.
    canvas.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawPath(mark);
}

} // namespace

TColor DefaultTheme::GetViewColor(int)
{
    // The index is ignored, so every view gets the button face colour.
    return forms::ColorToRGB(forms::clBtnFace);
}

void DefaultTheme::PaintBackgnd(QPainter &Canvas, const QRect &, const QRect &ARect,
                                const QRect &AClipRect, TColor AColor, bool Transparent, int)
{
    // Only the part of ARect inside the clip rectangle is filled; a transparent background fills
    // nothing.
    if (!Transparent)
        Canvas.fillRect(ARect & AClipRect, toQColor(AColor));
}

void DefaultTheme::PaintFrame(QPainter &Canvas, const QRect &ARect, const TTBXItemInfo &ItemInfo)
{
    // Selected items get no frame, because PaintButton fills their whole rectangle.
    if (isNormal(ItemInfo) || ItemInfo.Selected)
        return;
    // Disabled takes precedence over pushed, and any other non-normal state gets the accent ring.
    const TColor frame = !ItemInfo.Enabled ? DisabledFrame
                         : ItemInfo.Pushed ? PressedFrame
                                           : Accent;
    drawRing(Canvas, ARect, frame);
}

void DefaultTheme::PaintButton(QPainter &Canvas, const QRect &ARect, const TTBXItemInfo &ItemInfo)
{
    if (isNormal(ItemInfo))
        return;
    // Non-selected faces are inset by one pixel and so leave room for the ring that PaintFrame
    // draws.
    const QRect face = ItemInfo.Selected ? ARect : ARect.adjusted(1, 1, -1, -1);
    Canvas.fillRect(face, toQColor(faceColor(ItemInfo)));
}

void DefaultTheme::PaintImage(QPainter &Canvas, const QRect &ARect, const TTBXItemInfo &ItemInfo,
                              const forms::ImageList *ImageList, int ImageIndex)
{
    if (!ImageList)
        return;
    const QPixmap image = ImageList->image(ImageIndex);
    if (image.isNull())
        return;
    // A disabled item shows QIcon's disabled rendering of the image, scaled into ARect like the
    // enabled one.
    Canvas.drawPixmap(ARect, ItemInfo.Enabled ? image
                                              : QIcon(image).pixmap(image.size(), QIcon::Disabled));
}

TColor DefaultTheme::GetItemTextColor(const TTBXItemInfo &ItemInfo)
{
    return ItemInfo.Enabled ? TextColor : DisabledTextColor;
}

// Docks get no painting of their own.
void DefaultTheme::PaintDock(QPainter &, const QRect &, const QRect &, int) {}

void DefaultTheme::PaintEditFrame(QPainter &Canvas, const QRect &ARect,
                                  const TTBXItemInfo &ItemInfo, const TTBXEditInfo &EditInfo)
{
    // A FrameColor of 0 skips the ring.
    if (EditInfo.FrameColor != 0)
        drawRing(Canvas, ARect, EditInfo.FrameColor);
    const TTBXEditBtnInfo &button = EditInfo.RightBtnInfo;
    // Only a drop-down button with a positive width gets a button area and an arrow.
    if (EditInfo.RightBtnWidth <= 0 || button.ButtonType != EditDropDownButton)
        return;
    // right() is inclusive. In a rect of 100×22 with width 13, the button spans x 86 to 98 and y 1
    // to 20, which keeps it inside the ring.
    const QRect area(ARect.right() - EditInfo.RightBtnWidth, ARect.top() + 1,
                     EditInfo.RightBtnWidth, ARect.height() - 2);
    // Pressed takes precedence over hot; a button in neither state keeps the field's background.
    if (button.ButtonState & EditButtonPressed)
        Canvas.fillRect(area, toQColor(PressedFace));
    else if (button.ButtonState & EditButtonHot)
        Canvas.fillRect(area, toQColor(HotFace));
    // The arrow is drawn in every state, greyed when the item is disabled.
    drawDropDownArrow(Canvas, area, ItemInfo.Enabled);
}

int DefaultTheme::GetIntegerMetrics(int Index)
{
    // Every other metric index answers 0.
    return Index == EditButtonWidthMetric ? EditButtonWidth : 0;
}

bool DefaultTheme::GetBooleanMetrics(int Index)
{
    // Only the visual styles flag is true; every other boolean metric is false.
    return Index == VisualStylesMetric;
}

void DefaultTheme::PaintFrameControl(QPainter &Canvas, const QRect &R, int Kind, int State)
{
    // Only check boxes are drawn; every other kind of frame control leaves the canvas untouched.
    if (Kind != CheckBoxFrame)
        return;
    const bool enabled = !(State & CheckBoxDisabled);
    const bool checked = State & CheckBoxChecked;
    const bool mixed = State & CheckBoxMixed;
    const TColor mark = enabled ? Accent : DisabledFrame;
    Canvas.save();
    // A checked box is filled with the mark colour (the accent, or the disabled frame colour). An
    // unchecked box is filled white, or light grey when disabled.
    Canvas.fillRect(R, toQColor(checked ? mark : enabled ? BoxFace : DisabledBoxFace));
    // Checked and mixed boxes take their ring in the mark colour; the others get the plain or the
    // disabled border.
    drawRing(Canvas, R, checked || mixed ? mark : enabled ? BoxBorder : DisabledFrame);
    // Antialiasing is enabled only after the ring, for the slanted check mark. drawRing turns it
    // off again for its own pixels in any case.
    Canvas.setRenderHint(QPainter::Antialiasing);
    if (checked)
        drawCheckMark(Canvas, QRectF(R), Qt::white);
    else if (mixed)
        Canvas.fillRect(R.adjusted(3, 3, -3, -3), toQColor(mark));
    Canvas.restore();
}

} // namespace theme
