#pragma once

#include "platform/forms/Color.h"

#include <QWidget>

namespace forms {

// A plain panel: filled with its colour, a raised edge, its caption centred in its font colour.
// Its colour is also the background its children inherit.
class Panel : public QWidget
{
    Q_OBJECT
public:
    explicit Panel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    TColor Color() const { return m_color; }
    void setColor(TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    TColor m_color = clBtnFace;
};

} // namespace forms
