#pragma once

namespace forms {

// Shows the hourglass while it lives and restores the cursor that was set before, also when
// the guarded work fails.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace forms
