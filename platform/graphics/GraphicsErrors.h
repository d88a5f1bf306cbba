#pragma once

#include "platform/core/Exception.h"

namespace graphics {

// A picture that cannot be decoded, encoded, resampled or held in memory.
ZMB_DECLARE_EXCEPTION(EInvalidGraphic, core::Exception);

} // namespace graphics
