#include "user/core/icon_system.h"

#include <cmath>
#include <cstdint>

namespace wpl::icon {
namespace {

constexpr int kSide = 32;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kNavy = 0x000080;

// A picture drawn on a transparent square.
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
    img_.colors[static_cast<size_t>(y * kSide + x)] = color;
    img_.mask[static_cast<size_t>(y * kSide + x)] = 0;
  }

  void Fill(int left, int top, int right, int bottom, uint32_t color) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) Set(x, y, color);
    }
  }

  // A filled disc across the square with a black rim.
  void Disc(uint32_t color) {
    const double c = (kSide - 1) / 2.0;
    const double r = c;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        double d = std::hypot(x - c, y - c);
        if (d <= r) Set(x, y, d > r - 1.5 ? kBlack : color);
      }
    }
  }

  // A filled triangle standing on its base, with a black rim.
  void Triangle(uint32_t color) {
    const double c = (kSide - 1) / 2.0;
    const int top = 1;
    const int base = kSide - 3;
    for (int y = top; y <= base; ++y) {
      double half = (y - top) * c / (base - top);
      for (int x = 0; x < kSide; ++x) {
        double dx = std::fabs(x - c);
        if (dx > half + 0.5) continue;
        bool rim = y >= base - 1 || dx > half - 1.5;
        Set(x, y, rim ? kBlack : color);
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
  IconImage img_;
};

void Application(Canvas& c) {
  c.Fill(2, 4, 30, 28, kBlack);
  c.Fill(3, 5, 29, 10, kNavy);
  c.Fill(3, 11, 29, 27, kWhite);
}

void Hand(Canvas& c) {
  c.Disc(kRed);
  // A white cross, three pixels thick.
  for (int i = 9; i <= 22; ++i) {
    for (int t = -1; t <= 1; ++t) {
      c.Set(i + t, i, kWhite);
      c.Set(31 - i + t, i, kWhite);
    }
  }
}

void Question(Canvas& c) {
  c.Disc(kWhite);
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
  c.Triangle(kYellow);
  c.Fill(14, 9, 18, 21, kBlack);
  c.Fill(14, 23, 18, 26, kBlack);
}

void Asterisk(Canvas& c) {
  c.Disc(kWhite);
  c.Fill(14, 6, 18, 10, kBlue);
  c.Fill(12, 12, 18, 15, kBlue);
  c.Fill(14, 15, 18, 24, kBlue);
  c.Fill(12, 24, 20, 26, kBlue);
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
