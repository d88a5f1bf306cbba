#pragma once

#include "platform/core/Exception.h"

namespace core {

// A text that does not read as the value it must stand for.
ZMB_DECLARE_EXCEPTION(EConvertError, Exception);

} // namespace core
