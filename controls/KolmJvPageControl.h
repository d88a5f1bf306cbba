#pragma once

#include "platform/forms/Color.h"

#include <QWidget>

// A page of a page control, filled with its own colour behind its controls.
class TTabSheet : public QWidget
{
    Q_OBJECT
public:
    explicit TTabSheet(QWidget *AOwner = nullptr);

    forms::TColor Color() const { return FColor; }
    void setColor(forms::TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    forms::TColor FColor = forms::clBtnFace;
};
