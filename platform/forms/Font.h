#pragma once

#include <QFont>

namespace forms {

// A control's own font: family, size and weight are its own, not its parent's, and it is
// neither italic, underlined nor struck out.
QFont ControlFont(const QString &family, int pointSize, bool bold = false);
// The same with the character height given in pixels, as the forms were designed.
QFont PixelFont(const QString &family, int pixels, bool bold = false);

} // namespace forms
