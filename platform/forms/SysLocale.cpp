/*
 * Answers from the system locale's language: only Chinese, Japanese and Korean count as East
 * Asian.
 */
#include "platform/forms/SysLocale.h"

#include <QLocale>

namespace forms {

bool SysLocaleFarEast()
{
    switch (QLocale::system().language()) {
    case QLocale::Chinese:
    case QLocale::Japanese:
    case QLocale::Korean:
        return true;
    default:
        return false;
    }
}

} // namespace forms
