/*
 * Shows the picture from the linked blob field and repaints whenever the link reports a data
 * change or a display property is set. showField keeps the raw bytes alongside the decoded image,
 * so bytes equal to those last seen skip the decoding. DestRect places the image for paintEvent,
 * and clicks are emitted through guarded.
 */
#include "platform/forms/DBImage.h"

#include "platform/db/Field.h"
#include "platform/forms/BlobPictureCache.h"
#include "platform/forms/ExceptionRouting.h"

#include <QMouseEvent>
#include <QPainter>

namespace forms {

DBImage::DBImage(QWidget *parent) : QWidget(parent), DataFieldControl(this)
{
    setFocusPolicy(Qt::StrongFocus);
    // The link calls this for each change of the field's data, and showField compares the bytes
    // itself.
    m_link.onDataChange = [this] { showField(); };
}

void DBImage::setStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void DBImage::setProportional(bool proportional)
{
    m_proportional = proportional;
    update();
}

void DBImage::setColor(TColor color)
{
    m_color = color;
    update();
}

QRect DBImage::DestRect() const
{
    if (m_picture.isNull())
        return {};
    QSize size = m_picture.size();
    // Worked example: a 200x100 picture in a 100x100 control scales to 100x50. Without
    // Proportional it becomes 100x100. Without Stretch it stays 200x100 and overhangs both sides.
    if (m_stretch)
        size = m_proportional ? size.scaled(this->size(), Qt::KeepAspectRatio) : this->size();
    // Centring with possibly negative offsets: the 100x50 case starts at (0, 25), the unstretched
    // 200x100 one at (-50, 0) and is cropped by the widget.
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void DBImage::showField()
{
    const db::Field *field = m_link.field();
    const QByteArray content = field ? field->toBlob() : QByteArray();
    // An empty field on the first show equals the empty initial content, so the picture stays null
    // without decoding.
    if (content == m_content)
        return;
    m_content = content;
    m_picture = decodeBlobPicture(content);
    update();
}

void DBImage::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    canvas.fillRect(rect(), toQColor(m_color));
    if (!m_picture.isNull()) {
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        canvas.drawImage(DestRect(), m_picture);
    }
}

void DBImage::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // A release outside the control, after a press inside it, emits no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        guarded(this, [this] { emit OnClick(); });
}

void DBImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        guarded(this, [this] { emit OnDblClick(); });
}

} // namespace forms
