/*
 * Sets up a flat, icon-only tool button that takes no focus and sends its clicks to OnClick
 * through guarded; setGlyph shows the pixmap at its own size.
 */
#include "platform/forms/SpeedButton.h"

#include "platform/forms/ExceptionRouting.h"

namespace forms {

SpeedButton::SpeedButton(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::clicked, this,
            [this] { guarded(this, [this] { emit OnClick(); }); });
}

void SpeedButton::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    setIcon(QIcon(glyph));
    setIconSize(glyph.size());
}

} // namespace forms
