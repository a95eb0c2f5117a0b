// zov_icon_png NAME OUTPUT.png: the program's icon NAME, as its windows show
// it, written as an RGBA PNG file.  Where the icon's mask lets the screen
// through, the PNG is transparent.
#include <png.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "wpl/linked_resources.h"
#include "res/resources.h"
#include "user/core/icon_image.h"

namespace {

// Icon themes' usual size, and what the pictures are drawn at.
constexpr int kSide = 32;

bool ReadProgramIcon(const char* name, wpl::icon::IconImage* pImg,
                     std::string* pError) {
  auto group = wpl::res::Find(RT_GROUP_ICON, name);
  if (!group) {
    *pError = "the program has no icon " + std::string(name);
    return false;
  }
  auto id = wpl::icon::ChooseGroupEntry(*group, kSide, kSide, pError);
  if (!id) return false;
  auto data = wpl::res::Find(RT_ICON, MAKEINTRESOURCE(*id));
  if (!data) {
    *pError = "its image " + std::to_string(*id) + " is missing";
    return false;
  }
  return wpl::icon::DecodeIconImage(*data, pImg, pError);
}

std::vector<png_byte> Rgba(const wpl::icon::IconImage& img) {
  std::vector<png_byte> rgba;
  rgba.reserve(img.colors.size() * 4);
  for (size_t i = 0; i < img.colors.size(); ++i) {
    uint32_t c = img.colors[i];
    rgba.push_back(static_cast<png_byte>(c >> 16));
    rgba.push_back(static_cast<png_byte>(c >> 8));
    rgba.push_back(static_cast<png_byte>(c));
    // A masked pixel shows what lies under it, which a picture on its own
    // cannot invert: it is left see-through.
    png_byte alpha = img.alpha.empty() ? 255 : img.alpha[i];
    rgba.push_back(img.mask[i] ? 0 : alpha);
  }
  return rgba;
}

bool WriteRgbaPng(const wpl::icon::IconImage& img, const char* path,
                  std::string* pError) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"),
                                             std::fclose);
  if (!file) {
    *pError = std::string("cannot write ") + path;
    return false;
  }
  // Made before the setjmp: a longjmp must skip no destructor.
  std::vector<png_byte> rgba = Rgba(img);
  std::vector<png_bytep> rows;
  for (int y = 0; y < img.cy; ++y) rows.push_back(&rgba[y * img.cx * 4]);
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    *pError = std::string("libpng failed on ") + path;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, img.cx, img.cy, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zov_icon_png NAME OUTPUT.png\n");
    return 2;
  }
  if (!wpl::res::SetProgramResources(wpl::res::LinkedResources())) return 1;
  wpl::icon::IconImage img;
  std::string error;
  if (!ReadProgramIcon(argv[1], &img, &error) ||
      !WriteRgbaPng(img, argv[2], &error)) {
    std::fprintf(stderr, "zov_icon_png: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
