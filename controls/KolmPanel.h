#pragma once

#include "platform/forms/Panel.h"

// The styled panel: the theme paints over the plain panel; with ThemeBackground its caption
// sits centred on its colour inside a one-pixel ring, gray with Framed.
class TKolmPanel : public forms::Panel
{
    Q_OBJECT
public:
    explicit TKolmPanel(QWidget *AOwner = nullptr);
    ~TKolmPanel() override;

    bool ThemeBackground() const { return FThemeBack; }
    void setThemeBackground(bool value);
    bool Themed() const { return FThemed; }
    void setThemed(bool value);
    bool Framed() const { return FFramed; }
    void setFramed(bool value);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    bool FThemeBack = true;

private:
    void paintThemed(QPainter &canvas);

    bool FThemed = true;
    bool FFramed = true;
};
