#pragma once

#include "platform/forms/Color.h"

#include <QGroupBox>

// The styled group box: its caption at the top left in its own font and a one-pixel frame ring
// from the theme, with gray lines at the bottom and right.
class TKolmGroupBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit TKolmGroupBox(QWidget *AOwner = nullptr);
    ~TKolmGroupBox() override;

    QString Caption() const { return title(); }
    void setCaption(const QString &caption) { setTitle(caption); }
    // The background inside the frame, inherited by the children.
    forms::TColor Color() const { return FColor; }
    void setColor(forms::TColor color);

    bool Themed() const { return FThemed; }
    void setThemed(bool value);
    bool LineRight() const { return FlineRight; }
    void setLineRight(bool value);
    bool LineBottom() const { return FLineBottom; }
    void setLineBottom(bool value);
    bool ThemedBackground() const { return FThemeBack; }
    void setThemedBackground(bool value);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintThemed(QPainter &canvas);
    void PaintParentBack(QPainter &canvas, const QRect &R);

    bool FThemeBack = false;
    bool FThemed = true;
    bool FlineRight = true;
    bool FLineBottom = true;
    forms::TColor FColor = forms::clBtnFace;
};
