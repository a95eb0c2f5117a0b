#include "user/core/icon_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace wpl::icon {
namespace {

constexpr int kSide = 32;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// A picture drawn on a transparent square, in black and white as the
// displays of the time drew system icons.
class Canvas {
 public:
  Canvas() {
    img_.cx = kSide;
    img_.cy = kSide;
    img_.colors.assign(kSide * kSide, kBlack);
    img_.mask.assign(kSide * kSide, 1);
  }

  void Set(int x, int y, uint32_t color) {
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return;
    img_.colors[Index(x, y)] = color;
    img_.mask[Index(x, y)] = 0;
  }

  void Fill(int left, int top, int right, int bottom, uint32_t color) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) Set(x, y, color);
    }
  }

  // The shape `inside` describes, white with a black edge one pixel wide
  // wherever it meets the outside.
  void Shape(const std::function<bool(int, int)>& inside) {
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        if (!inside(x, y)) continue;
        const bool edge = !inside(x - 1, y) || !inside(x + 1, y) ||
                          !inside(x, y - 1) || !inside(x, y + 1);
        Set(x, y, edge ? kBlack : kWhite);
      }
    }
  }

  // A white disc across the square with a black rim two pixels wide.
  void Disc() {
    const double c = (kSide - 1) / 2.0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const double d = std::hypot(x - c, y - c);
        if (d <= c + 0.3) Set(x, y, d > c - 1.7 ? kBlack : kWhite);
      }
    }
  }

  // A shape given as rows of '#' (and '.' for nothing), top left at (x, y).
  void Pattern(int x, int y, std::initializer_list<const char*> rows,
               uint32_t color) {
    int row = 0;
    for (const char* line : rows) {
      for (int col = 0; line[col] != '\0'; ++col) {
        if (line[col] == '#') Set(x + col, y + row, color);
      }
      ++row;
    }
  }

  IconImage Take() { return std::move(img_); }

 private:
  static size_t Index(int x, int y) {
    return static_cast<size_t>(y * kSide + x);
  }
  IconImage img_;
};

// A window: a frame, its caption band, the white client area.
void Application(Canvas& c) {
  c.Fill(2, 4, 30, 28, kBlack);
  c.Fill(3, 10, 29, 27, kWhite);
  c.Fill(4, 6, 7, 8, kWhite);  // the system menu box's bar
}

// The raised hand that says stop: four fingers, the thumb to the side.
void Hand(Canvas& c) {
  struct Finger {
    int left, tip;
  };
  constexpr Finger kFingers[] = {{9, 6}, {13, 3}, {17, 4}, {21, 7}};
  auto inside = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= kSide || y >= kSide) return false;
    for (const Finger& f : kFingers) {
      const bool corner = y == f.tip && (x == f.left || x == f.left + 3);
      if (x >= f.left && x < f.left + 4 && y >= f.tip && y < 18 && !corner)
        return true;
    }
    // The palm, its lower corners rounded.
    if (x >= 9 && x < 25 && y >= 15 && y < 29) {
      const bool cut = y >= 27 && (x < 9 + (y - 26) || x >= 25 - (y - 26));
      if (!cut) return true;
    }
    // The thumb, slanting out from the palm's left side.
    const double t =
        std::clamp(((x - 3.0) * 6 + (y - 13.0) * 9) / 117, 0.0, 1.0);
    return std::hypot(x - (3 + 6 * t), y - (13 + 9 * t)) <= 2.1;
  };
  c.Shape(inside);
  // The gaps between the fingers, down to the palm.
  for (int i = 1; i < 4; ++i) {
    const int x = kFingers[i].left;
    const int from = std::max(kFingers[i - 1].tip, kFingers[i].tip) + 1;
    for (int y = from; y < 15; ++y) c.Set(x, y, kBlack);
  }
}

void Question(Canvas& c) {
  c.Disc();
  c.Pattern(10, 7,
            {
                "..#######...",
                ".#########..",
                "###.....###.",
                "##.......##.",
                ".........##.",
                "........###.",
                "......####..",
                ".....####...",
                ".....###....",
                ".....###....",
                "............",
                "............",
                ".....###....",
                ".....###....",
                ".....###....",
            },
            kBlack);
}

void Exclamation(Canvas& c) {
  c.Disc();
  c.Fill(14, 6, 18, 19, kBlack);
  c.Fill(15, 19, 17, 20, kBlack);
  c.Fill(14, 22, 18, 26, kBlack);
}

void Asterisk(Canvas& c) {
  c.Disc();
  c.Fill(14, 6, 18, 10, kBlack);
  c.Fill(12, 12, 18, 15, kBlack);
  c.Fill(14, 15, 18, 24, kBlack);
  c.Fill(12, 24, 20, 26, kBlack);
}

// The ordinals behind IDI_APPLICATION ... IDI_ASTERISK.
struct SystemIcon {
  WORD id;
  void (*paint)(Canvas&);
};

constexpr SystemIcon kSystemIcons[] = {{32512, Application},
                                       {32513, Hand},
                                       {32514, Question},
                                       {32515, Exclamation},
                                       {32516, Asterisk}};

}  // namespace

std::optional<IconImage> SystemIconImage(WORD id) {
  for (const SystemIcon& icon : kSystemIcons) {
    if (icon.id != id) continue;
    Canvas c;
    icon.paint(c);
    return c.Take();
  }
  return std::nullopt;
}

}  // namespace wpl::icon
