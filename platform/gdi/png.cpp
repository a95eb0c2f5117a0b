// PNG files of surfaces, through libpng's simplified interface.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "gdi/gdi_internal.h"

namespace wpl::gdi {

// Each pixel holds red, green and blue from bit 16 down, so 0x112233 becomes the bytes 11, 22, 33;
// the top byte is dropped.
std::vector<uint8_t> EncodePng(const Surface& s) {
  std::vector<uint8_t> rgb(static_cast<size_t>(s.cx) * s.cy * 3);
  for (size_t i = 0; i < s.px.size(); ++i) {
    rgb[3 * i] = static_cast<uint8_t>(s.px[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(s.px[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(s.px[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(s.cx);
  image.height = static_cast<png_uint_32>(s.cy);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  std::vector<uint8_t> out;
  // The first call has no buffer and only reports the size needed; the second one fills it. A row
  // stride of 0 means rows packed without padding, as rgb is laid out.
  if (s.cx <= 0 || s.cy <= 0 ||
      !png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0,
                                 nullptr)) {
    return out;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0,
                                 nullptr)) {
    out.clear();
  }
  out.resize(size);
  return out;
}

bool WritePng(const Surface& s, const std::string& path) {
  const std::vector<uint8_t> data = EncodePng(s);
  // Tested before the file is opened, since opening with "wb" would truncate an existing one.
  if (data.empty()) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"),
                                          &std::fclose);
  if (!f) return false;
  const bool written =
      std::fwrite(data.data(), 1, data.size(), f.get()) == data.size();
  // Closing flushes buffered data, so a write error may show only here. It stands first so that it
  // runs after a short write too, and release keeps the pointer from closing the file twice.
  return std::fclose(f.release()) == 0 && written;
}

bool DecodePng(const std::vector<uint8_t>& data, Surface& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    return false;
  }
  // The format must be set before PNG_IMAGE_SIZE, which computes the buffer's size from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // Replaced only once decoding has succeeded, so a failure leaves the caller's surface untouched.
  out =
      Surface(static_cast<int>(image.width), static_cast<int>(image.height), 0);
  for (size_t i = 0; i < out.px.size(); ++i) {
    out.px[i] = (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) |
                rgb[3 * i + 2];
  }
  return true;
}

bool ReadPng(const std::string& path, Surface& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  return DecodePng(data, out);
}

}  // namespace wpl::gdi
