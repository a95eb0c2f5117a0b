#include "screen/compositor.h"

#include <algorithm>

namespace wpl {

namespace {

// More damaged rectangles than this are merged into their union: redrawing
// a little too much is cheaper than walking the layers for many pieces.
constexpr size_t kMaxDamageRects = 16;

bool Inside(const RECT& inner, const RECT& outer) {
  return outer.left <= inner.left && outer.top <= inner.top &&
         outer.right >= inner.right && outer.bottom >= inner.bottom;
}

// Whether the layer draws every pixel of rc.
bool Covers(const Layer& layer, const RECT& rc) {
  RECT drawn = layer.rcClip;
  if (layer.surface) {
    RECT all = layer.surface->Bounds();
    OffsetRect(&all, layer.origin.x, layer.origin.y);
    drawn = Intersection(drawn, all);
  }
  return Inside(rc, drawn);
}

// Inverts rc (screen coordinates) of `to`, whose (0, 0) lies at `origin`.
void Invert(Surface& to, POINT origin, const RECT& rc, const Overlay& ov) {
  for (int y = rc.top; y < rc.bottom; ++y) {
    uint32_t* row = to.Row(y - origin.y);
    const uint32_t* maskRow = ov.mask ? ov.mask->Row(y - ov.rc.top) : nullptr;
    for (int x = rc.left; x < rc.right; ++x) {
      if (!maskRow || (maskRow[x - ov.rc.left] & 0xFFFFFF) != 0)
        row[x - origin.x] ^= 0xFFFFFF;
    }
  }
}

}  // namespace

bool operator==(const Overlay& a, const Overlay& b) {
  return EqualRect(&a.rc, &b.rc) && EqualRect(&a.rcClip, &b.rcClip) &&
         a.mask == b.mask && a.aboveLayer == b.aboveLayer;
}

Compositor::Compositor(int cx, int cy)
    : rcScreen_{0, 0, cx, cy}, band_(cx, std::min(cy, kBandRows), 0) {
  Damage(rcScreen_);
}

void Compositor::Damage(const RECT& rcScreen) {
  const RECT rc = Intersection(rcScreen, rcScreen_);
  if (RectEmpty(rc)) return;
  for (const RECT& have : damage_) {
    if (Inside(rc, have)) return;
  }
  damage_.push_back(rc);
  if (damage_.size() > kMaxDamageRects) {
    RECT all = damage_.front();
    for (const RECT& r : damage_) UnionRect(&all, &all, &r);
    damage_.assign(1, all);
  }
}

Compositor::Composed::Composed(const Layer& l)
    : layer(l),
      cx(l.surface ? l.surface->cx : 0),
      cy(l.surface ? l.surface->cy : 0) {}

bool Compositor::Composed::Same(const Layer& now) const {
  const Layer& was = layer;
  return was.id == now.id && was.surface == now.surface &&
         was.origin.x == now.origin.x && was.origin.y == now.origin.y &&
         EqualRect(&was.rcClip, &now.rcClip) &&
         (now.surface ? now.surface->cx == cx && now.surface->cy == cy
                      : was.fill == now.fill);
}

void Compositor::DamageChangedLayers(const std::vector<Layer>& layers) {
  // A layer that came, went, moved, was resized or changed its place in the
  // stacking order needs its old and new place redrawn.
  for (size_t i = 0; i < layers.size(); ++i) {
    if (i >= lastLayers_.size() || !lastLayers_[i].Same(layers[i]))
      Damage(layers[i].rcClip);
  }
  for (size_t i = 0; i < lastLayers_.size(); ++i) {
    if (i >= layers.size() || !lastLayers_[i].Same(layers[i]))
      Damage(lastLayers_[i].layer.rcClip);
  }
  // What the windows drew themselves.
  for (const Layer& layer : layers) {
    if (!layer.surface) continue;
    RECT rc = layer.surface->TakeDamage();
    if (RectEmpty(rc)) continue;
    OffsetRect(&rc, layer.origin.x, layer.origin.y);
    Damage(Intersection(rc, layer.rcClip));
  }
}

void Compositor::DamageChangedOverlays(const std::vector<Overlay>& overlays) {
  if (overlays == lastOverlays_) return;
  for (const Overlay& ov : lastOverlays_) {
    Damage(Intersection(ov.rc, ov.rcClip));
  }
  for (const Overlay& ov : overlays) Damage(Intersection(ov.rc, ov.rcClip));
}

void Compositor::Draw(Surface& to, const RECT& rc,
                      const std::vector<Layer>& layers,
                      const std::vector<Overlay>& overlays) {
  const POINT origin{rc.left, rc.top};
  auto inTo = [&](RECT r) {
    OffsetRect(&r, -origin.x, -origin.y);
    return r;
  };
  // Layers under one that covers the whole rectangle cannot show: while a
  // terminal draws, only the terminal's surface is copied.
  size_t above = layers.size();  // one above the lowest layer drawn
  while (above > 0 && !Covers(layers[above - 1], rc)) --above;
  if (above == 0) to.Fill(inTo(rc), 0);
  for (size_t i = above == 0 ? 0 : above - 1; i < layers.size(); ++i) {
    const Layer& layer = layers[i];
    const RECT part = Intersection(rc, layer.rcClip);
    if (!layer.surface) {
      to.Fill(inTo(part), layer.fill);
    } else if (!RectEmpty(part)) {
      RECT src = part;
      OffsetRect(&src, -layer.origin.x, -layer.origin.y);
      to.Blit(part.left - origin.x, part.top - origin.y, *layer.surface, src);
    }
    for (const Overlay& ov : overlays) {
      if (ov.aboveLayer != i) continue;
      RECT inv = Intersection(Intersection(rc, ov.rcClip), ov.rc);
      if (ov.mask) {
        RECT rcMask = ov.mask->Bounds();
        OffsetRect(&rcMask, ov.rc.left, ov.rc.top);
        inv = Intersection(inv, rcMask);
      }
      if (!RectEmpty(inv)) Invert(to, origin, inv, ov);
    }
  }
}

void Compositor::Compose(const std::vector<Layer>& layers,
                         const std::vector<Overlay>& overlays,
                         DisplayBackend& backend) {
  DamageChangedLayers(layers);
  DamageChangedOverlays(overlays);
  lastLayers_.assign(layers.begin(), layers.end());
  lastOverlays_ = overlays;
  // Each rectangle on its own: the union of a caret and a character far
  // from it would send all that lies between.
  for (const RECT& rc : damage_) {
    for (int top = rc.top; top < rc.bottom; top += kBandRows) {
      const RECT band{rc.left, top, rc.right,
                      std::min(top + kBandRows, rc.bottom)};
      ShapeBand(band.right - band.left, band.bottom - band.top);
      Draw(band_, band, layers, overlays);
      backend.Present(band_, band);
    }
  }
  damage_.clear();
}

void Compositor::ShapeBand(int cx, int cy) {
  // Within the room made for a band across the screen: nothing is
  // allocated, and the rows lie one after the other, as a display sends
  // them (Xlib copies rows with gaps between them into a buffer it keeps).
  band_.px.resize(static_cast<size_t>(cx) * cy);
  band_.cx = cx;
  band_.cy = cy;
}

void Compositor::Snapshot(const std::vector<Layer>& layers,
                          const std::vector<Overlay>& overlays,
                          Surface& screen) const {
  if (screen.cx != rcScreen_.right || screen.cy != rcScreen_.bottom)
    screen = Surface(rcScreen_.right, rcScreen_.bottom, 0);
  Draw(screen, rcScreen_, layers, overlays);
}

}  // namespace wpl
