#pragma once

#include "platform/core/Exception.h"

namespace core {

// An operation the object cannot do in its present state.
ZMB_DECLARE_EXCEPTION(EInvalidOperation, Exception);

} // namespace core
