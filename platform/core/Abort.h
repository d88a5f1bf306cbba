#pragma once

#include "platform/core/Exception.h"

namespace core {

// The silent exception: it ends an operation that a handler refused, and no one reports it.
ZMB_DECLARE_EXCEPTION(EAbort, Exception);

} // namespace core
