// The compositor: draws the surfaces of the visible windows, bottom to top,
// and hands what changed to the backend.  It redraws only what changed: the
// damage recorded on the surfaces, and wherever a layer or an overlay
// appeared, went, moved or changed its place in the stacking order since
// the last composition.  It keeps no picture of the screen (the display
// holds one already): each changed rectangle is drawn band by band into one
// small surface that the backend copies from.
#pragma once

#include <cstdint>
#include <vector>

#include "screen/backend.h"
#include "windows.h"
#include "wpl/surface.h"

namespace wpl {

// One window on the screen.  The surface's (0, 0) lies at `origin`; the
// layer covers no pixel outside rcClip (screen coordinates).  A layer
// without a surface is `fill` all over rcClip.  A surface is one layer's
// only: composing takes its damage.
struct Layer {
  uint32_t id = 0;  // the same window keeps the same id
  Surface* surface = nullptr;
  POINT origin{0, 0};
  RECT rcClip{0, 0, 0, 0};
  uint32_t fill = 0;
};

// Pixels inverted over the composed layers: the caret, the outline of a
// window being moved or sized.  With a mask, only the pixels where the mask
// (placed at rc's top left) is not black are inverted.
struct Overlay {
  RECT rc{0, 0, 0, 0};
  RECT rcClip{0, 0, 0, 0};
  const Surface* mask = nullptr;
  size_t aboveLayer = 0;  // drawn after this layer, below the next one
};

bool operator==(const Overlay& a, const Overlay& b);

class Compositor {
 public:
  // Rows of one band: 64 KB at 1024 pixels across.
  static constexpr int kBandRows = 16;

  Compositor(int cx, int cy);

  // Marks part of the screen for redrawing.
  void Damage(const RECT& rcScreen);
  // Brings the screen up to date with the layers (bottom first) and the
  // overlays and presents what changed.
  void Compose(const std::vector<Layer>& layers,
               const std::vector<Overlay>& overlays, DisplayBackend& backend);
  // Draws the whole screen as the layers and overlays make it up into
  // `screen`, made the screen's size first if it is not; a caller that
  // keeps it allocates nothing the next time.  What the next Compose
  // redraws stays as it was.
  void Snapshot(const std::vector<Layer>& layers,
                const std::vector<Overlay>& overlays, Surface& screen) const;

 private:
  void DamageChangedLayers(const std::vector<Layer>& layers);
  void DamageChangedOverlays(const std::vector<Overlay>& overlays);
  // Makes the band cx pixels across and cy rows high.
  void ShapeBand(int cx, int cy);
  // Draws rc of the screen into `to`, whose (0, 0) is rc's top left.
  static void Draw(Surface& to, const RECT& rc,
                   const std::vector<Layer>& layers,
                   const std::vector<Overlay>& overlays);

  const RECT rcScreen_;
  Surface band_;
  std::vector<RECT> damage_;
  // The layers last composed, with their surfaces' sizes then: a surface
  // resized in its layer's place uncovers or covers pixels too.
  struct Composed {
    Composed(const Layer& l);
    bool Same(const Layer& now) const;
    Layer layer;
    int cx;
    int cy;
  };
  std::vector<Composed> lastLayers_;
  std::vector<Overlay> lastOverlays_;
};

}  // namespace wpl
