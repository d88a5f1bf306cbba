#pragma once

namespace forms {

// Shows the normal pointer while a window waits for the person, when it opens while the
// hourglass shows (a report from inside a long operation), and restores the cursor that was set
// before once it lives no longer. Outside a busy phase it changes nothing, so the window's own
// pointers (the text cursor over an edit) stay. Nests with BusyCursor in either order.
class NormalCursor
{
public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor &) = delete;
    NormalCursor &operator=(const NormalCursor &) = delete;

private:
    bool m_overBusy;
};

} // namespace forms
