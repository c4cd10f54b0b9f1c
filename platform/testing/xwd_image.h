// Reads the screenshots that xwd writes (X Window Dump, version 7) for
// true-colour screens with 32 bits a pixel, the format Xvfb's 24-bit
// screens give.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/surface.h"

// The image as 0x00RRGGBB pixels; false with `error` for a file it cannot
// read or a format it does not handle.
bool ReadXwd(const std::string& bytes, Surface* image, std::string* error);
