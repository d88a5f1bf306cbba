#pragma once

#include "platform/theme/ThemeRecords.h"

#include <QRect>

namespace forms {
class ImageList;
}

class QPainter;

namespace theme {

// What the styled controls ask of the current theme. Rectangles are in the canvas's
// coordinates; every paint operation respects the canvas's clip region.
class Theme
{
public:
    virtual ~Theme() = default;

    // The background colour of a view type.
    virtual TColor GetViewColor(int AViewType) = 0;
    // Fills ARect, limited to AClipRect, with the theme's background in AColor; a transparent
    // background leaves the canvas alone.
    virtual void PaintBackgnd(QPainter &Canvas, const QRect &ADockRect, const QRect &ARect,
                              const QRect &AClipRect, TColor AColor, bool Transparent,
                              int AViewType) = 0;
    virtual void PaintFrame(QPainter &Canvas, const QRect &ARect, const TTBXItemInfo &ItemInfo) = 0;
    virtual void PaintButton(QPainter &Canvas, const QRect &ARect,
                             const TTBXItemInfo &ItemInfo) = 0;
    // Draws image ImageIndex of the list, enabled or disabled as the record says.
    virtual void PaintImage(QPainter &Canvas, const QRect &ARect, const TTBXItemInfo &ItemInfo,
                            const forms::ImageList *ImageList, int ImageIndex) = 0;
    virtual TColor GetItemTextColor(const TTBXItemInfo &ItemInfo) = 0;
    virtual void PaintDock(QPainter &Canvas, const QRect &ClientRect, const QRect &DockRect,
                           int DockPosition) = 0;
    virtual void PaintEditFrame(QPainter &Canvas, const QRect &ARect, const TTBXItemInfo &ItemInfo,
                                const TTBXEditInfo &EditInfo) = 0;
    virtual int GetIntegerMetrics(int Index) = 0;
    virtual bool GetBooleanMetrics(int Index) = 0;
    // Draws a glyph of the given kind (CheckBoxFrame) for the state flags.
    virtual void PaintFrameControl(QPainter &Canvas, const QRect &R, int Kind, int State) = 0;
};

} // namespace theme
