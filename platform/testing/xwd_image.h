// Reads the screenshots that xwd writes (X Window Dump, version 7) for
// 24-bit colour screens: 32 bits a pixel, the format Xvfb's 24-bit screens
// give, or 24 in three bytes (what xwd writes where windows of different
// visuals meet).
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/surface.h"

// The image as 0x00RRGGBB pixels; false with `error` for a file it cannot
// read or a format it does not handle.
bool ReadXwd(const std::string& bytes, Surface* image, std::string* error);
