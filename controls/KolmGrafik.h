#pragma once

#include "platform/forms/Color.h"
#include "platform/graphics/JpegImage.h"

// Resizes the picture of aQuellJPEG into the box iZielBreite x iZielHoehe with the Lanczos3
// filter and puts the result into aZielJPEG (which may be the same object; its encoding options
// stay). Keeping the aspect ratio truncates the other side, so a 4:3 picture fits 315 x 236 as
// 314 x 236; smaller pictures are enlarged. The frame is a one-pixel ring in aRahmenfarbe.
// Returns true; every failure throws (graphics::EInvalidGraphic).
bool fJpgKopieren(const graphics::JpegImage &aQuellJPEG, graphics::JpegImage &aZielJPEG,
                  int iZielBreite, int iZielHoehe, bool bVerhaeltnisBeibehalten,
                  bool bRahmenZeichnen, forms::TColor aRahmenfarbe = forms::clBlack);
