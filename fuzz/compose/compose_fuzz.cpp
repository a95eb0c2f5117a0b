// The compositor, which redraws only what changed and in bands, against the
// whole screen drawn anew from every layer and overlay.  Frame after frame
// the input adds, removes, moves, clips and restacks layers, draws into
// their surfaces, resizes them, moves overlays and damages the screen;
// after every composition each pixel the display was given must be the
// pixel drawn from scratch, and every band exactly the size of its place.
//
// The input starts with the screen's size; the rest is steps, a byte for
// the step and then its arguments, with a composition after every step a
// bit of its byte asks for and at the end.  The input running out reads as
// zeros.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/finding.h"
#include "reference.h"
#include "screen/backend.h"
#include "screen/compositor.h"
#include "wpl/surface.h"

namespace {

using wpl::Compositor;
using wpl::Layer;
using wpl::Overlay;
using wpl::Surface;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Around the screen and a little past its edges.
  int Coord() { return int(Byte()) - 32; }
  uint32_t Pixel() {
    static constexpr uint32_t kPixels[] = {0x000000, 0xFFFFFF, 0x00A8A8,
                                           0x000080, 0xC0C0C0, 0x808080,
                                           0x123456, 0xFF00FF};
    return kPixels[Byte() % std::size(kPixels)];
  }
  RECT Rect() {
    const int x = Coord(), y = Coord();
    return RECT{x, y, x + Byte() % 96, y + Byte() % 96};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// What the display was given, every band in its place.  It starts in a
// colour no layer has, so a pixel never presented shows.
class Display : public wpl::DisplayBackend {
 public:
  static constexpr uint32_t kNeverPresented = 0xABCDEF;
  Display(int cx, int cy) : screen(cx, cy, kNeverPresented) {}
  int Width() const override { return screen.cx; }
  int Height() const override { return screen.cy; }
  uint64_t Now() override { return 0; }
  void Present(const Surface& pixels, const RECT& rc) override {
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0 || rc.left < 0 || rc.top < 0 ||
        rc.right > screen.cx || rc.bottom > screen.cy)
      Finding("a band at (%d,%d)-(%d,%d) off a %dx%d screen", rc.left, rc.top,
              rc.right, rc.bottom, screen.cx, screen.cy);
    if (pixels.cx != cx || pixels.cy != cy || pixels.cy > Compositor::kBandRows)
      Finding("a band of %dx%d for a place of %dx%d", pixels.cx, pixels.cy, cx,
              cy);
    screen.Blit(rc.left, rc.top, pixels, RECT{0, 0, cx, cy});
  }
  bool WaitEvent(wpl::InputEvent*, std::optional<uint64_t>) override {
    return false;
  }
  void Wake() override {}
  void SetTitle(const std::string&) override {}

  Surface screen;
};

// A surface with a pattern of its own, so that a pixel from the wrong
// place or the wrong surface shows.
std::unique_ptr<Surface> PatternedSurface(int cx, int cy, uint32_t seed) {
  auto s = std::make_unique<Surface>(cx, cy, 0);
  for (int y = 0; y < cy; ++y) {
    for (int x = 0; x < cx; ++x)
      s->Row(y)[x] = (seed * 0x9E3779B9u ^ uint32_t(y << 12 | x)) & 0xFFFFFF;
  }
  return s;
}

struct Scene {
  // Surfaces live here; layers point at them, as windows' layers do.
  std::array<std::unique_ptr<Surface>, 6> surfaces;
  // Caret-like masks: all set, a checkerboard, one column.
  std::array<std::unique_ptr<Surface>, 3> masks;
  std::vector<Layer> layers;
  // Each overlay belongs to a window, as a caret does: above its layer
  // wherever that is in the stack, and gone with it.
  struct OwnedOverlay {
    Overlay overlay;
    uint32_t layerId = 0;
  };
  std::vector<OwnedOverlay> overlays;
  uint32_t nextId = 1;

  // The overlays as the desktop gives them for this composition.
  std::vector<Overlay> Overlays() const {
    std::vector<Overlay> out;
    for (const OwnedOverlay& o : overlays) {
      for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].id != o.layerId) continue;
        out.push_back(o.overlay);
        out.back().aboveLayer = i;
      }
    }
    return out;
  }
};

void Step(Input& in, Scene& s, Compositor& compositor) {
  const uint8_t op = in.Byte();
  switch (op % 10) {
    case 0: {  // a layer comes, with a surface or a fill, at a depth
      if (s.layers.size() >= 8) break;
      Layer l;
      l.id = s.nextId++;
      const uint8_t which = in.Byte();
      // A surface is one window's: one in a layer already gives a fill.
      Surface* surface = s.surfaces[which % s.surfaces.size()].get();
      const bool fTaken = std::any_of(
          s.layers.begin(), s.layers.end(),
          [&](const Layer& other) { return other.surface == surface; });
      if (which % 4 != 0 && !fTaken) l.surface = surface;
      l.fill = in.Pixel();
      l.origin = POINT{in.Coord(), in.Coord()};
      l.rcClip = in.Rect();
      const size_t at = in.Byte() % (s.layers.size() + 1);
      s.layers.insert(s.layers.begin() + at, l);
      break;
    }
    case 1:  // a layer goes
      if (!s.layers.empty())
        s.layers.erase(s.layers.begin() + in.Byte() % s.layers.size());
      break;
    case 2:  // a layer moves: its surface with its clip, or its clip alone
      if (!s.layers.empty()) {
        Layer& l = s.layers[in.Byte() % s.layers.size()];
        const int dx = in.Coord() / 4, dy = in.Coord() / 4;
        OffsetRect(&l.rcClip, dx, dy);
        if (in.Byte() & 1) {
          l.origin.x += dx;
          l.origin.y += dy;
        }
      }
      break;
    case 3:  // a layer goes up or down the stack
      if (s.layers.size() >= 2) {
        const size_t from = in.Byte() % s.layers.size();
        const size_t to = in.Byte() % s.layers.size();
        const Layer l = s.layers[from];
        s.layers.erase(s.layers.begin() + from);
        s.layers.insert(s.layers.begin() + to, l);
      }
      break;
    case 4: {  // a window draws: a fill or a blit within or between surfaces
      Surface& to = *s.surfaces[in.Byte() % s.surfaces.size()];
      const RECT rc = in.Rect();
      if (in.Byte() & 1) {
        to.Fill(rc, in.Pixel());
      } else {
        const Surface& from = *s.surfaces[in.Byte() % s.surfaces.size()];
        to.Blit(in.Coord(), in.Coord(), from, rc);
      }
      break;
    }
    case 5: {  // a surface takes a new size (a window resized)
      Surface& to = *s.surfaces[in.Byte() % s.surfaces.size()];
      to.Resize(1 + in.Byte() % 120, 1 + in.Byte() % 120, in.Pixel());
      break;
    }
    case 6: {  // an overlay comes, or one changes, or one goes
      const uint8_t what = in.Byte();
      if (what % 3 == 2 && !s.overlays.empty()) {
        s.overlays.erase(s.overlays.begin() + what / 3 % s.overlays.size());
        break;
      }
      if (s.layers.empty()) break;
      Scene::OwnedOverlay o;
      o.overlay.rc = in.Rect();
      o.overlay.rcClip = in.Rect();
      const uint8_t mask = in.Byte();
      o.overlay.mask = mask % 4 == 3 ? nullptr : s.masks[mask % 4].get();
      o.layerId = s.layers[in.Byte() % s.layers.size()].id;
      if (what % 3 == 1 && !s.overlays.empty())
        s.overlays[what / 3 % s.overlays.size()] = o;
      else if (s.overlays.size() < 4)
        s.overlays.push_back(o);
      break;
    }
    case 7:  // the host lost pixels: the desktop draws them again
      compositor.Damage(in.Rect());
      break;
    case 8:  // a layer changes its fill, or its clip in place
      if (!s.layers.empty()) {
        Layer& l = s.layers[in.Byte() % s.layers.size()];
        if (in.Byte() & 1)
          l.fill = in.Pixel();
        else
          l.rcClip = in.Rect();
      }
      break;
    case 9:  // one id for another window in the same place (a new window)
      if (!s.layers.empty())
        s.layers[in.Byte() % s.layers.size()].id = s.nextId++;
      break;
  }
}

// Composes the scene and holds the display's picture to the screen drawn
// anew into `reference`.
void ComposeAndCheck(Compositor& compositor, Display& display, const Scene& s,
                     Surface& reference, int frame) {
  const std::vector<Overlay> overlays = s.Overlays();
  compositor.Compose(s.layers, overlays, display);
  DrawReference(reference, s.layers, overlays);
  POINT at;
  if (FirstDifference(display.screen, reference, &at))
    Finding(
        "frame %d: pixel (%d,%d) is %06X, drawn anew %06X (%zu layers, "
        "%zu overlays)",
        frame, int(at.x), int(at.y), display.screen.At(at.x, at.y),
        reference.At(at.x, at.y), s.layers.size(), overlays.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  // Up to 160 x 100: several bands, and rectangles that reach past it.
  const int cx = 1 + in.Byte() % 160, cy = 1 + in.Byte() % 100;
  Scene s;
  for (size_t i = 0; i < s.surfaces.size(); ++i)
    s.surfaces[i] = PatternedSurface(8 + int(i) * 13, 5 + int(i) * 9, i + 1);
  s.masks[0] = std::make_unique<Surface>(2, 15, 0xFFFFFF);
  s.masks[1] = std::make_unique<Surface>(9, 9, 0);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x)
      s.masks[1]->Row(y)[x] = (x + y) % 2 ? 0xFFFFFF : 0;
  }
  s.masks[2] = std::make_unique<Surface>(1, 40, 0x010000);
  for (auto& m : s.masks) m->TakeDamage();

  Compositor compositor(cx, cy);
  Display display(cx, cy);
  Surface reference(cx, cy, 0);
  int frame = 0;
  while (!in.Done()) {
    const uint8_t compose = in.Byte();
    Step(in, s, compositor);
    if (compose & 0x80)
      ComposeAndCheck(compositor, display, s, reference, frame++);
  }
  ComposeAndCheck(compositor, display, s, reference, frame);
  return 0;
}
