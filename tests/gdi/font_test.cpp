// Choosing the system font: the WPL_FONT setting, the default and the
// fallback, and fonts whose ink leaves the cell.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "gdi/font_files.h"
#include "gdi/system_font.h"
#include "surface_dc.h"

using wpl::gdi::ChooseSystemFont;
using wpl::gdi::GlyphFont;

namespace {

// The file of an installed family, or "" when it is not installed.
std::string InstalledFile(const std::string& family) {
  // Only the exact family name counts, so another family among the matches is not mistaken for the
  // one asked for. The first such file is taken.
  for (const auto& f : wpl::gdi::MatchingFontFiles(family)) {
    if (f.family == family) return f.path;
  }
  return "";
}

}  // namespace

TEST(FontChoice, WithoutSettingTheDefaultAndNoMessage) {
  std::ostringstream diag;
  // A null pointer stands for a setting that is absent; the empty string further down must act the
  // same way, and neither may produce a message.
  auto font = ChooseSystemFont(nullptr, diag);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Family(), "Terminus");
  EXPECT_EQ(font->Metrics().cxCell, 8);
  EXPECT_EQ(font->Metrics().cyCell, 16);
  EXPECT_EQ(diag.str(), "");
  EXPECT_EQ(ChooseSystemFont("", diag)->Family(), "Terminus");
  EXPECT_EQ(diag.str(), "");
}

TEST(FontChoice, UnusableSettingGivesOneLineAndTheDefault) {
  const std::string textFile = testing::TempDir() + "/not-a-font.txt";
  // The stream is a temporary, so the file is written and closed by the end of this statement,
  // before the font code opens it.
  std::ofstream(textFile) << "hello\n";
  const std::string proportional = InstalledFile("DejaVu Sans");
  struct Case {
    std::string value;
    std::string reason;
  } cases[] = {
      {"/nonexistent/font.otb", "not a font file FreeType can read"},
      {textFile, "not a font file FreeType can read"},
      {proportional, "not a fixed-pitch font"},
  };
  for (const Case& c : cases) {
    if (c.value.empty()) continue;  // font not installed
    // A new stream for each case, so the comparison below sees that case's message alone and would
    // notice a second line.
    std::ostringstream diag;
    auto font = ChooseSystemFont(c.value.c_str(), diag);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Family(), "Terminus") << c.value;
    EXPECT_EQ(diag.str(), "wpl: WPL_FONT=" + c.value + ": " + c.reason +
                              "; using the default font\n");
  }
  std::remove(textFile.c_str());
}

TEST(FontChoice, SettingNamesAnotherFixedPitchFile) {
  std::string boldFile;
  for (const auto& f : wpl::gdi::MatchingFontFiles("Terminus:style=Bold")) {
    // The family match can also list other weights, so the file name has to contain "bold." as
    // well. The loop does not stop at a hit, so the last one wins.
    if (f.family == "Terminus" && f.path.find("bold.") != std::string::npos) {
      boldFile = f.path;
    }
  }
  if (boldFile.empty()) GTEST_SKIP() << "Terminus bold not installed";
  std::ostringstream diag;
  auto font = ChooseSystemFont(boldFile.c_str(), diag);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Path(), boldFile);
  // 700 is the usual weight number for bold; together with the path it shows that the named file
  // was used and not the default.
  EXPECT_EQ(font->Metrics().weight, 700);
  EXPECT_EQ(font->Metrics().cyCell, 16);
  EXPECT_EQ(diag.str(), "");
}

TEST(FontChoice, ScalableFallbackIsSizedToTheCellAndClippedToIt) {
  const std::string mono = InstalledFile("DejaVu Sans Mono");
  if (mono.empty()) GTEST_SKIP() << "DejaVu Sans Mono not installed";
  std::string why;
  auto font = GlyphFont::Open(mono, why);
  ASSERT_TRUE(font) << why;
  const auto& m = font->Metrics();
  EXPECT_EQ(m.cxCell, 8);
  EXPECT_EQ(m.cyCell, 16);
  // The two parts must fill the cell height exactly, since a scaled outline font has no such
  // height of its own.
  EXPECT_EQ(m.ascent + m.descent, 16);
  // Characters whose outline reaches past the advance stay in their cell.
  for (unsigned char c :
       {0x57, 0x4D, 0x40, 0x6D, 0x5F, 0xC6}) {  // W M @ m _ AE
    // Three cells wide, with the character drawn in the middle one. The clip is the whole surface
    // and no background is given, so any change in columns 0 to 7 or 16 to 23 is ink that left its
    // cell.
    wpl::Surface s(24, 16, 0x00FF00);
    font->Draw(s, 8, 0, reinterpret_cast<const char*>(&c), 1, 0, std::nullopt,
               s.Bounds(), false);
    for (int y = 0; y < 16; ++y) {
      for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23}) {
        ASSERT_EQ(s.At(x, y), 0x00FF00u) << int(c) << " at " << x << "," << y;
      }
    }
  }
}

TEST(FontChoice, AntialiasedInkBlendsAndTwoToneDoesNot) {
  const std::string mono = InstalledFile("DejaVu Sans Mono");
  if (mono.empty()) GTEST_SKIP() << "DejaVu Sans Mono not installed";
  std::string why;
  auto font = GlyphFont::Open(mono, why);
  ASSERT_TRUE(font) << why;
  // Both surfaces start white and get a black letter; the last argument to Draw is the only
  // difference between the two calls.
  wpl::Surface grey(8, 16, 0xFFFFFF), twoTone(8, 16, 0xFFFFFF);
  font->Draw(grey, 0, 0, "O", 1, 0, 0xFFFFFF, grey.Bounds(), false);
  font->Draw(twoTone, 0, 0, "O", 1, 0, 0xFFFFFF, twoTone.Bounds(), true);
  int mid = 0;
  // Adds 1 for each pixel that is neither black nor white, which are the blended edges.
  for (uint32_t px : grey.px) mid += px != 0 && px != 0xFFFFFF;
  EXPECT_GT(mid, 0);
  // With two tones a pixel must be exactly the text colour or the background, with nothing in
  // between.
  for (uint32_t px : twoTone.px) ASSERT_TRUE(px == 0 || px == 0xFFFFFF);
}
