#pragma once

#include <QPixmap>
#include <QToolButton>

namespace forms {

// The flat picture button: it shows its glyph, raises its edge only under the mouse, and never
// takes the focus, so clicking it leaves the focus where it was.
class SpeedButton : public QToolButton
{
    Q_OBJECT
public:
    explicit SpeedButton(QWidget *parent = nullptr);

    bool Flat() const { return autoRaise(); }
    void setFlat(bool flat) { setAutoRaise(flat); }
    QPixmap Glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);

signals:
    void OnClick();

private:
    QPixmap m_glyph;
};

} // namespace forms
