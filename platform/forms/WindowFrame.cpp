#include "platform/forms/WindowFrame.h"

#include <QStyle>
#include <QWidget>

#include <optional>

namespace forms {

namespace {

// The frame the window system reports for a shown window; none while it has not told one.
std::optional<QSize> reportedFrame(const QWidget &window)
{
    if (!window.isVisible())
        return std::nullopt;
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    if (frame.isNull() || frame.width() < 0 || frame.height() < 0)
        return std::nullopt;
    return frame;
}

} // namespace

QSize windowFrameSize(const QWidget &widget)
{
    const QWidget &window = *widget.window();
    if (const std::optional<QSize> own = reportedFrame(window))
        return *own;
    if (const QWidget *owner = window.parentWidget())
        if (const std::optional<QSize> owners = reportedFrame(*owner->window()))
            return *owners;
    const int border = 2 * window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return QSize(border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border);
}

} // namespace forms
