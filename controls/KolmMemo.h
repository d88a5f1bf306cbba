#pragma once

#include "controls/KolmCustomEdit.h"

// The styled memo: the family's colours and a themed frame of its own, 2 pixels on the left and
// at the top, 1 pixel on the right and at the bottom, and scrolling to its four edges.
class TKolmMemo : public TKolmCustomEdit<forms::Memo>
{
    Q_OBJECT
public:
    explicit TKolmMemo(QWidget *AOwner = nullptr);

    void ScrollBottom();
    void ScrollTop();
    void ScrollLeft();
    void ScrollRight();

protected:
    void SetItemInfo(const QString &state, theme::TTBXItemInfo &IInfo,
                     theme::TTBXEditInfo &EInfo) override;
    void PaintThemeFrame(QPainter &canvas, const QRect &R, const theme::TTBXItemInfo &IInfo,
                         const theme::TTBXEditInfo &EInfo, forms::TColor frameColor) override;
};
