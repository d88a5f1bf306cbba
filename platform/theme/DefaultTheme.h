#pragma once

#include "platform/theme/Theme.h"

namespace theme {

// The program's look: flat and light, on the desktop's button face colour. Items in the normal
// state draw no frame and no face and docks draw nothing, so a control's own background (a button's
// gradient, a panel's colour) shows through; pressed and checked items get a tinted face, pressed
// ones also an accent frame.
class DefaultTheme : public Theme
{
public:
    TColor GetViewColor(int AViewType) override;
    void PaintBackgnd(QPainter &Canvas, const QRect &ADockRect, const QRect &ARect,
                      const QRect &AClipRect, TColor AColor, bool Transparent,
                      int AViewType) override;
    void PaintFrame(QPainter &Canvas, const QRect &ARect, const TTBXItemInfo &ItemInfo) override;
    void PaintButton(QPainter &Canvas, const QRect &ARect, const TTBXItemInfo &ItemInfo) override;
    void PaintImage(QPainter &Canvas, const QRect &ARect, const TTBXItemInfo &ItemInfo,
                    const forms::ImageList *ImageList, int ImageIndex) override;
    TColor GetItemTextColor(const TTBXItemInfo &ItemInfo) override;
    void PaintDock(QPainter &Canvas, const QRect &ClientRect, const QRect &DockRect,
                   int DockPosition) override;
    void PaintEditFrame(QPainter &Canvas, const QRect &ARect, const TTBXItemInfo &ItemInfo,
                        const TTBXEditInfo &EditInfo) override;
    int GetIntegerMetrics(int Index) override;
    bool GetBooleanMetrics(int Index) override;
    void PaintFrameControl(QPainter &Canvas, const QRect &R, int Kind, int State) override;
};

} // namespace theme
