#pragma once

namespace forms {

// Horizontal alignment of a control's text or glyph.
enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter,
};

} // namespace forms
