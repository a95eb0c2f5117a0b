/*
 * Asks fontconfig for the installed fonts that suit a pattern and copies out their paths and
 * families in its order. The pattern and the font set are owned by unique_ptrs, so each early
 * return frees them and yields an empty list.
 */
#include "gdi/font_files.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace wpl::gdi {

namespace {

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

}  // namespace

std::vector<FontFile> MatchingFontFiles(const std::string& pattern) {
  std::vector<FontFile> files;
  if (!FcInit()) return files;
  std::unique_ptr<FcPattern, PatternFree> pat(
      FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())));
  if (!pat) return files;
  // Fontconfig expects both substitutions before a sort.
  FcConfigSubstitute(nullptr, pat.get(), FcMatchPattern);
  FcDefaultSubstitute(pat.get());
  FcResult result;
  std::unique_ptr<FcFontSet, FontSetFree> set(
      FcFontSort(nullptr, pat.get(), FcTrue, nullptr, &result));
  if (!set) return files;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    // Both strings belong to the font set and are copied before it is freed. A font without a file
    // is skipped; one without a family gets an empty name.
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family);
    files.push_back(
        FontFile{reinterpret_cast<const char*>(file),
                 family ? reinterpret_cast<const char*>(family) : ""});
  }
  return files;
}

void EndFontLookups() { FcFini(); }

}  // namespace wpl::gdi
