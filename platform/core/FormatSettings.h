#pragma once

#include <QString>

namespace core {

// The user's date and time formats as the program shows them, from the system locale: the short
// date with a four-digit year ("dd.MM.yyyy" in German) and the long time without a time zone
// ("HH:mm:ss").
QString shortDateFormat();
QString longTimeFormat();

} // namespace core
