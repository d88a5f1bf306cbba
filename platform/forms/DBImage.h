#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/DataFieldControl.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

namespace forms {

// A data-aware picture: shows the picture held in a blob field of the current row (a JPEG or
// any other format the program reads) on its colour, centred; stretched to the control, keeping
// its proportions with Proportional. An empty field or damaged content shows no picture. The
// content is decoded only when it changes. It changes no field itself: the program writes the
// blob, and the control follows.
class DBImage : public QWidget, public DataFieldControl<>
{
    Q_OBJECT
public:
    explicit DBImage(QWidget *parent = nullptr);

    bool Stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    bool Proportional() const { return m_proportional; }
    void setProportional(bool proportional);
    TColor Color() const { return m_color; }
    void setColor(TColor color);

    // The picture as decoded; null when none is shown.
    const QImage &Picture() const { return m_picture; }
    // Where the picture is drawn.
    QRect DestRect() const;

signals:
    void OnClick();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void showField();

    QByteArray m_content;
    QImage m_picture;
    bool m_stretch = true;
    bool m_proportional = true;
    TColor m_color = clWindow;
};

} // namespace forms
