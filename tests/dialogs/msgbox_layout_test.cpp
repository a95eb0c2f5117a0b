/*
 * Tests the message box layout without windows or real fonts. Input() packs a text, an icon size
 * and button label widths together with a measuring callback, which wraps the text as if each
 * character were 8 x 16 pixels. LayOut() calls back to measure and returns rectangles for the
 * text, icon and buttons. The tests check relations between these, such as order, gaps and
 * centring, more than exact positions, so margins can change without breaking them.
 */
#include "user/dialogs/msgbox_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using wpl::msgbox::Extent;
using wpl::msgbox::LayOut;
using wpl::msgbox::LayoutInput;

constexpr int kCx = 8;   // pixels per character of the fake font
constexpr int kCy = 16;  // pixels per line

// Greedy word wrap of a fixed-pitch text, breaking at spaces and newlines.
Extent WrapFixed(const std::string& text, int cxMax) {
  // At least one character per line, even when the width offered is less than a character.
  size_t perLine = std::max(1, cxMax / kCx);
  int lines = 0;
  size_t widest = 0;
  size_t start = 0;
  // The comparison includes the end of the text, so an empty text counts as one line and a final
  // newline adds an empty one.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(
        start, nl == std::string::npos ? std::string::npos : nl - start);
    size_t len = 0;
    size_t pos = 0;
    do {
      size_t next = para.find(' ', pos);
      size_t word = (next == std::string::npos ? para.size() : next) - pos;
      // A word that joins others on the line also costs the space before it.
      size_t with = len == 0 ? word : len + 1 + word;
      // The first word of a line is taken whatever its length and is never split. 300 letters
      // without a space thus measure 2400 pixels, more than the width asked for, and the layout
      // has to cope with that.
      if (len > 0 && with > perLine) {
        widest = std::max(widest, len);
        ++lines;
        len = word;
      } else {
        len = with;
      }
      // Going one past the end finishes the paragraph. After a trailing space the position equals
      // the size, and one more empty word is read.
      pos = next == std::string::npos ? para.size() + 1 : next + 1;
    } while (pos <= para.size());
    widest = std::max(widest, len);
    ++lines;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return {static_cast<int>(widest) * kCx, lines * kCy};
}

LayoutInput Input(const std::string& text, Extent icon, std::vector<int> labels,
                  int cxCaption = 0) {
  LayoutInput in;
  in.units = {kCx, kCy};
  // A size of zero means that the box has no icon.
  in.icon = icon;
  in.cxCaption = cxCaption;
  in.buttonLabelWidths = std::move(labels);
  in.maxClient = {1018, 740};
  // The text is captured by value because the callback is called after this function has returned.
  in.measureText = [text](int cxMax) { return WrapFixed(text, cxMax); };
  return in;
}

bool Inside(const RECT& inner, const Extent& outer) {
  return inner.left >= 0 && inner.top >= 0 && inner.right <= outer.cx &&
         inner.bottom <= outer.cy;
}

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom &&
         b.top < a.bottom;
}

bool IsRectEmptyLike(const RECT& rc) {
  return rc.left >= rc.right || rc.top >= rc.bottom;
}

int Lines(const RECT& rc) { return (rc.bottom - rc.top) / kCy; }

TEST(MessageBoxLayout, PartsFitWithoutOverlapping) {
  const std::string longText(300, 'x');
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
  struct Case {
    const char* what;
    LayoutInput in;
  } cases[] = {
      {"short, no icon", Input("Command not implemented", {}, {16})},
      {"icon", Input("Cannot open FOO.TXT", {32, 32}, {16})},
      {"three buttons", Input("Go on?", {32, 32}, {40, 40, 48})},
      {"wrapped words", Input(words, {32, 32}, {16, 48})},
      {"one unbreakable word", Input(longText, {}, {16})},
      {"explicit lines", Input("one\ntwo\nthree", {32, 32}, {16})},
  };
  for (const Case& c : cases) {
    auto l = LayOut(c.in);
    SCOPED_TRACE(c.what);
    EXPECT_LE(l.client.cx, c.in.maxClient.cx);
    EXPECT_LE(l.client.cy, c.in.maxClient.cy);
    EXPECT_TRUE(Inside(l.text, l.client));
    EXPECT_GT(l.text.right, l.text.left);
    if (c.in.icon.cx > 0) {
      EXPECT_TRUE(Inside(l.icon, l.client));
      EXPECT_FALSE(Overlap(l.icon, l.text));
      // Strictly less: there must be a gap between icon and text.
      EXPECT_LT(l.icon.right, l.text.left);
    } else {
      EXPECT_TRUE(IsRectEmptyLike(l.icon));
    }
    ASSERT_EQ(l.buttons.size(), c.in.buttonLabelWidths.size());
    for (size_t i = 0; i < l.buttons.size(); ++i) {
      const RECT& b = l.buttons[i];
      EXPECT_TRUE(Inside(b, l.client)) << i;
      // The buttons start below whichever reaches lower, the text or the icon.
      EXPECT_GE(b.top, std::max(l.text.bottom, l.icon.bottom)) << i;
      EXPECT_GE(b.right - b.left, c.in.buttonLabelWidths[i]) << i;
      // All buttons share one width, so the longest label sets it.
      EXPECT_EQ(b.right - b.left, l.buttons[0].right - l.buttons[0].left);
      if (i > 0) {
        EXPECT_GT(b.left, l.buttons[i - 1].right) << i;
      }
    }
    // The row of buttons is centred.
    EXPECT_NEAR(l.buttons.front().left, l.client.cx - l.buttons.back().right,
                1);
  }
}

TEST(MessageBoxLayout, ShortTextStaysOnOneLineCentredOnTheIcon) {
  auto l = LayOut(Input("Cannot open FOO.TXT", {32, 32}, {16}));
  EXPECT_EQ(Lines(l.text), 1);
  // The text has 19 characters, so the rectangle is 152 pixels wide, with no slack added.
  EXPECT_EQ(l.text.right - l.text.left, 19 * kCx);
  EXPECT_EQ((l.text.top + l.text.bottom) / 2, (l.icon.top + l.icon.bottom) / 2);
}

TEST(MessageBoxLayout, LongTextWrapsWithinFiveEighthsOfTheScreen) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " ";
  auto l = LayOut(Input(words, {32, 32}, {16}));
  EXPECT_GT(Lines(l.text), 1);
  // The limit is 636 pixels, 1018 * 5 / 8 rounded down, and it applies to the whole client area,
  // icon and margins included.
  EXPECT_LE(l.client.cx, 1018 * 5 / 8);
}

TEST(MessageBoxLayout, CaptionWidensTheBox) {
  auto narrow = LayOut(Input("Hi", {}, {16}));
  auto wide = LayOut(Input("Hi", {}, {16}, 400));
  EXPECT_GE(wide.client.cx, 400);
  EXPECT_LT(narrow.client.cx, 400);
  // The text moves to the middle with the box.
  EXPECT_NEAR(wide.text.left, wide.client.cx - wide.text.right, 1);
}

TEST(MessageBoxLayout, TallTextIsCutToTheScreen) {
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "line\n";
  // 200 lines and the empty one after the last newline need 3216 pixels, but 740 are available.
  // The text gives way, and the button must stay within reach.
  auto l = LayOut(Input(lines, {32, 32}, {16}));
  EXPECT_LE(l.client.cy, 740);
  EXPECT_TRUE(Inside(l.buttons[0], l.client));
}

}  // namespace
