#pragma once

#include "platform/core/Exception.h"

namespace core {

// A value outside the range an operation accepts.
ZMB_DECLARE_EXCEPTION(ERangeError, Exception);

} // namespace core
