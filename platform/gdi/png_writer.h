// PNG files of surfaces: screenshots, and reading them back in tests.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

// Writes the surface as an 8-bit RGB PNG. The file appears complete or not
// at all (written beside it, then renamed). Returns false on any error and
// sets `error` when given.
bool WritePng(const Surface& surface, const std::string& path, std::string* error = nullptr);

// Reads any PNG into `surface` (alpha dropped). Returns false on any error.
bool ReadPng(const std::string& path, Surface& surface, std::string* error = nullptr);
