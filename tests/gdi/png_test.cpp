/*
 * Sends a small surface through PNG and back, once by way of a temporary file and once in memory,
 * and expects the same pixels; bad data, unusable paths and an empty surface must show in the
 * return value.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "surface_dc.h"

using wpl::Surface;

TEST(Png, WrittenAndReadBack) {
  Surface s(5, 3, 0);
  // Every pixel differs, from 0x010203 to 0x0F1E2D, so swapped channels or misplaced rows would
  // show.
  for (size_t i = 0; i < s.px.size(); ++i) s.px[i] = 0x010203 * (i + 1);
  const std::string path = testing::TempDir() + "/gdi_png_test.png";
  ASSERT_TRUE(wpl::gdi::WritePng(s, path));
  Surface back;
  ASSERT_TRUE(wpl::gdi::ReadPng(path, back));
  EXPECT_EQ(back.cx, 5);
  EXPECT_EQ(back.cy, 3);
  EXPECT_EQ(back.px, s.px);
  std::remove(path.c_str());

  const std::vector<uint8_t> data = wpl::gdi::EncodePng(s);
  ASSERT_GT(data.size(), 8u);
  EXPECT_EQ(data[1], 'P');
  Surface mem;
  ASSERT_TRUE(wpl::gdi::DecodePng(data, mem));
  EXPECT_EQ(mem.px, s.px);
}

TEST(Png, FailuresAreReported) {
  Surface out;
  EXPECT_FALSE(wpl::gdi::DecodePng({1, 2, 3, 4}, out));
  EXPECT_FALSE(wpl::gdi::ReadPng("/nonexistent/x.png", out));
  EXPECT_FALSE(wpl::gdi::WritePng(Surface(2, 2, 0), "/nonexistent/x.png"));
  EXPECT_TRUE(wpl::gdi::EncodePng(Surface()).empty());
}
