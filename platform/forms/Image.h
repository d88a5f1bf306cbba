#pragma once

#include <QImage>
#include <QWidget>

namespace forms {

// An image control: shows its picture at its top-left corner or centred; where the picture does
// not reach, the parent shows through.
class Image : public QWidget
{
    Q_OBJECT
public:
    explicit Image(QWidget *parent = nullptr);

    const QImage &Picture() const { return m_picture; }
    void setPicture(const QImage &picture);

    bool Center() const { return m_center; }
    void setCenter(bool center);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    bool m_center = false;
};

} // namespace forms
