/*
 * Keeps the window records in the handle table and links them by handle into a tree rooted at the
 * desktop. A record is made by NewWnd, then placed by LinkWnd, and FreeWnd unlinks it before
 * removal. Raising and lowering reorder the parent's child list, which is the stacking order. The
 * queries climb the parent handles, looking each one up afresh, so a climb ends at the first
 * handle without a record.
 */
#include "user/core/wnd.h"

#include <algorithm>

#include "user/core/desktop_state.h"

namespace wpl::user {

namespace {

struct TreeState {
  HWND hwndDesktop = 0;
};
TreeState& State() { return DesktopPart<TreeState>(); }

// Where the windows that are not topmost begin among top-level siblings.
std::vector<HWND>::iterator BelowTopmost(std::vector<HWND>& sibs) {
  return std::find_if(sibs.begin(), sibs.end(), [](HWND h) {
    const Wnd* s = GetWnd(h);
    return !s || !s->fTopmost;
  });
}

}  // namespace

Wnd* GetWnd(HWND hwnd) { return Handles().Find<Wnd>(hwnd); }

Wnd* NewWnd() {
  auto owned = std::make_unique<Wnd>();
  // Taken before the move, which leaves owned empty.
  Wnd* w = owned.get();
  // A table without room deletes the record.
  const HWND hwnd = Handles().Add(std::move(owned));
  if (hwnd == 0) return nullptr;
  w->hwnd = hwnd;
  return w;
}

void FreeWnd(HWND hwnd) {
  if (Wnd* w = GetWnd(hwnd)) {
    // Unlinking needs the record's parent and handle, so it comes before the removal. Child
    // records are not freed here.
    UnlinkWnd(*w);
    Handles().Remove<Wnd>(hwnd);
  }
}

void FreeAllWnds() {
  Handles().Clear<Wnd>();
  State().hwndDesktop = 0;
}

HWND DesktopHwnd() { return State().hwndDesktop; }
void SetDesktopHwnd(HWND hwnd) { State().hwndDesktop = hwnd; }

void LinkWnd(Wnd& w, HWND hwndParent) {
  w.hwndParent = hwndParent;
  if (!w.IsChild()) {
    // RaiseWnd inserts as well as moves: erasing a handle that is not yet in the list does
    // nothing.
    RaiseWnd(w);
  } else if (Wnd* parent = GetWnd(hwndParent)) {
    parent->children.push_back(w.hwnd);
  }
}

void UnlinkWnd(Wnd& w) {
  if (Wnd* parent = GetWnd(w.hwndParent)) {
    std::erase(parent->children, w.hwnd);
  }
}

void RaiseWnd(Wnd& w) {
  Wnd* parent = GetWnd(w.hwndParent);
  if (!parent) return;
  auto& sibs = parent->children;
  // Erased before the new place is looked for, since erasing would invalidate the iterator. With
  // topmost T and others A, B, raising B turns T, A, B into T, B, A.
  std::erase(sibs, w.hwnd);
  const bool fBelowTopmost = !w.IsChild() && !w.fTopmost;
  sibs.insert(fBelowTopmost ? BelowTopmost(sibs) : sibs.begin(), w.hwnd);
}

void LowerWnd(Wnd& w) {
  Wnd* parent = GetWnd(w.hwndParent);
  if (!parent) return;
  auto& sibs = parent->children;
  std::erase(sibs, w.hwnd);
  // A topmost window sinks only to the end of the topmost group: with T1, T2, A, lowering T1 gives
  // T2, T1, A.
  sibs.insert(w.fTopmost ? BelowTopmost(sibs) : sibs.end(), w.hwnd);
}

bool IsTopLevel(const Wnd& w) {
  // Without the test for 0, an unlinked record would count as top-level while there is no desktop.
  return w.hwndParent != 0 && w.hwndParent == State().hwndDesktop;
}

HWND TopLevelOf(HWND hwnd) {
  for (Wnd* w = GetWnd(hwnd); w; w = GetWnd(w->hwndParent)) {
    if (IsTopLevel(*w)) return w->hwnd;
  }
  return 0;
}

bool IsWithin(HWND hwnd, HWND hwndAncestor) {
  if (hwndAncestor == 0) return false;
  for (Wnd* w = GetWnd(hwnd); w; w = GetWnd(w->hwndParent)) {
    if (w->hwnd == hwndAncestor) return true;
  }
  return false;
}

bool IsShown(const Wnd& w) {
  if (!w.Visible()) return false;
  // The window's own minimized state does not matter: it still shows as an icon, but hides what
  // lies inside it.
  for (Wnd* p = GetWnd(w.hwndParent); p; p = GetWnd(p->hwndParent)) {
    if (!p->Visible() || p->Iconic()) return false;
  }
  return true;
}

bool IsBlocked(const Wnd& w) {
  for (const Wnd* p = &w; p; p = GetWnd(p->hwndParent)) {
    if (p->Disabled()) return true;
  }
  return false;
}

POINT WindowOrigin(const Wnd& w) {
  POINT pt{w.rcWindow.left, w.rcWindow.top};
  // Calls ClientOrigin, which calls back here, one level up each time. With the desktop's origin
  // at 0, 0, a top-level window at 100, 50 whose client area starts at 4, 20 puts its child at 10,
  // 10 on screen at 114, 80.
  if (Wnd* parent = GetWnd(w.hwndParent)) {
    const POINT base = ClientOrigin(*parent);
    pt.x += base.x;
    pt.y += base.y;
  }
  return pt;
}

POINT ClientOrigin(const Wnd& w) {
  POINT pt = WindowOrigin(w);
  pt.x += w.rcClient.left;
  pt.y += w.rcClient.top;
  return pt;
}

RECT ScreenRect(const Wnd& w) {
  const POINT o = WindowOrigin(w);
  return RECT{o.x, o.y, o.x + w.Width(), o.y + w.Height()};
}

RECT ClientScreenRect(const Wnd& w) {
  RECT rc = w.rcClient;
  const POINT o = WindowOrigin(w);
  // rcClient is in window coordinates, so the window's origin is added; ClientOrigin would count
  // the client offset twice.
  OffsetRect(&rc, o.x, o.y);
  return rc;
}

RECT ClientSize(const Wnd& w) {
  return RECT{0, 0, w.rcClient.right - w.rcClient.left,
              w.rcClient.bottom - w.rcClient.top};
}

namespace {

void Collect(const Wnd& w, std::vector<HWND>& out) {
  for (HWND h : w.children) {
    if (const Wnd* c = GetWnd(h)) {
      out.push_back(h);
      Collect(*c, out);
    }
  }
}

}  // namespace

std::vector<HWND> AllWindows() {
  std::vector<HWND> out;
  if (const Wnd* d = GetWnd(State().hwndDesktop)) Collect(*d, out);
  return out;
}

size_t LiveWindows() { return Handles().Live<Wnd>().size(); }

}  // namespace wpl::user
