/*
 * Converts between surfaces, which hold one 0xRRGGBB integer per pixel, and the packed three-byte
 * rows that libpng's simplified API reads and writes. Both directions go through a temporary RGB
 * buffer and report failure through the same helper, which tolerates a null error pointer.
 */
#include "platform/gdi/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path, std::string* error) {
  // The conversion loop runs over the pixel vector but writes to a buffer sized from width and
  // height, so the two must agree.
  if (surface.width <= 0 || surface.height <= 0 ||
      surface.pixels.size() != static_cast<std::size_t>(surface.width) * surface.height) {
    return Fail(error, "surface has no pixels");
  }
  std::vector<png_byte> rgb(static_cast<std::size_t>(surface.width) * surface.height * 3);
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
    const std::uint32_t p = surface.pixels[i];
    // Pixel 0x123456 becomes the bytes 0x12, 0x34, 0x56.
    rgb[i * 3] = static_cast<png_byte>(p >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(p >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(p);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width);
  image.height = static_cast<png_uint_32>(surface.height);
  image.format = PNG_FORMAT_RGB;

  // The temporary name is in the same directory as the target, so the rename stays on one file
  // system. Either failure below removes the partial file.
  const std::string partial = path + ".partial";
  if (!png_image_write_to_file(&image, partial.c_str(), 0, rgb.data(), 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    std::remove(partial.c_str());
    return Fail(error, "cannot write " + path + ": " + message);
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    std::remove(partial.c_str());
    return Fail(error, "cannot write " + path + ": " + ec.message());
  }
  return true;
}

bool ReadPng(const std::string& path, Surface& surface, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    const std::string message = image.message;
    png_image_free(&image);
    return Fail(error, "cannot read " + path + ": " + message);
  }
  // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it; libpng
  // then converts the file's own format to RGB.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    const std::string message = image.message;
    png_image_free(&image);
    return Fail(error, "cannot read " + path + ": " + message);
  }
  // The surface is resized only after decoding succeeded, so a failed read leaves its old contents
  // in place.
  surface.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
  for (std::size_t i = 0; i < surface.pixels.size(); ++i) {
    surface.pixels[i] = (static_cast<std::uint32_t>(rgb[i * 3]) << 16) |
                        (static_cast<std::uint32_t>(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
  }
  return true;
}
