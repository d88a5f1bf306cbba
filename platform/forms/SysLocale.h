#pragma once

namespace forms {

// Whether the system locale is an East Asian one, whose input methods compose text before it
// reaches a control.
bool SysLocaleFarEast();

} // namespace forms
