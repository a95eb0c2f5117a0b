#include "user/menus/menu_tracker.h"

#include <optional>
#include <vector>

#include "user/core/message_kinds.h"
#include "user/core/window_internal.h"
#include "user/menus/menu_draw.h"
#include "user/menus/menu_internal.h"
#include "user/menus/menu_label.h"
#include "user/menus/menu_layout.h"
#include "user/menus/menu_popup.h"
#include "user/menus/menu_system.h"
#include "user/menus/menu_table.h"

namespace wpl::menu {
namespace {

// Places on the bar level: the bar's items by number, and the system menu
// box at the left of them.
constexpr int kNone = -1;
constexpr int kSystemBox = -2;

// Two presses on the system menu box this close together close the window.
constexpr DWORD kDoubleClickMs = 500;

struct Popup {
  HMENU hMenu = 0;
  HWND hwnd = 0;
  PopupLayout layout;
  POINT origin{0, 0};  // screen
  int sel = kNone;
};

// Where a screen point falls: on an item of an open popup, on a place of the
// bar level, or outside every menu.
struct Hit {
  enum class Kind { Outside, Bar, Popup } kind = Kind::Outside;
  size_t level = 0;  // the popup, for Kind::Popup
  int item = kNone;  // the popup's item, or the bar place
};

struct Choice {
  WORD id;
  bool fSystem;
};

RECT Offset(RECT rc, POINT by) {
  OffsetRect(&rc, by.x, by.y);
  return rc;
}

class Tracker {
 public:
  explicit Tracker(HWND hwnd) : hwnd_(hwnd) {
    const auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    if (!(style & WS_CHILD)) hBar_ = user::MenuBarOf(hwnd);
    if (MenuOf(hBar_) == nullptr) hBar_ = 0;
    hSys_ = GetSystemMenu(hwnd, FALSE);
  }

  HWND Window() const { return hwnd_; }
  int BarSelection() const { return barSel_; }

  void StartMouse(int ht, POINT pt, DWORD time) {
    fButton_ = true;
    Begin(ht == HTSYSMENU ? kSystemBox : kNone);
    OnPress(pt, time);
  }

  void StartKeyboard(BYTE ch) {
    bool fSystemFirst = ch == ' ' || BarCount() == 0;
    if (fSystemFirst && hSys_ == 0) {
      MessageBeep(0);  // no menu to open
      done_ = true;
      return;
    }
    Begin(fSystemFirst ? kSystemBox : 0);
    if (done_) return;
    if (ch == ' ' || (ch == 0 && BarCount() == 0)) {
      // Without a bar to select, Alt alone opens the system menu too.
      SelectBar(kSystemBox, true, true);
    } else if (ch == 0) {
      SelectBar(0, false, false);
    } else if (!ChooseBarMnemonic(ch)) {
      MessageBeep(0);
      done_ = true;
    }
  }

  // The modal loop: input goes to the menus, everything else on to its
  // window, until an item is chosen or the menus are closed.
  void Run() {
    MSG msg;
    while (!done_) {
      if (!IsWindow(hwnd_) || GetCapture() != hwnd_) break;
      if (!GetMessage(&msg, 0, 0, 0)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (user::IsMouseMessage(msg.message)) {
        OnMouse(msg);
      } else if (user::IsKeyMessage(msg.message)) {
        OnKey(msg);
      } else {
        DispatchMessage(&msg);
      }
    }
    End();
  }

 private:
  // Menu mode starts: the capture, and WM_INITMENU for the menu it starts on.
  void Begin(int place) {
    SetCapture(hwnd_);
    HMENU hInit = place == kSystemBox || hBar_ == 0 ? hSys_ : hBar_;
    if (hInit != 0) SendMessage(hwnd_, WM_INITMENU, hInit, 0);
    if (!IsWindow(hwnd_)) done_ = true;
  }

  void End() {
    CloseFrom(0);
    SetBarSelection(kNone);
    if (GetCapture() == hwnd_) ReleaseCapture();
    if (choice_ && IsWindow(hwnd_)) {
      PostMessage(hwnd_, choice_->fSystem ? WM_SYSCOMMAND : WM_COMMAND,
                  choice_->id, 0);
    }
  }

  // --- The bar level -------------------------------------------------------

  const Menu* Bar() const { return MenuOf(hBar_); }
  int BarCount() const {
    const Menu* bar = Bar();
    return bar != nullptr ? static_cast<int>(bar->items.size()) : 0;
  }

  // The program may change the bar while it is open, so it is laid out
  // anew wherever it is needed.
  BarLayout CurrentBarLayout() const {
    const Menu* bar = Bar();
    if (bar == nullptr) return {};
    RECT rcBar = user::MenuBarRect(hwnd_);
    return LayoutBar(*bar, rcBar.right - rcBar.left, SystemMenuMetrics());
  }

  POINT BarOrigin() const {
    RECT rcWindow = user::WindowRectOnScreen(hwnd_);
    RECT rcBar = user::MenuBarRect(hwnd_);
    return {rcWindow.left + rcBar.left, rcWindow.top + rcBar.top};
  }

  // A bar place on the screen: the system menu box (the window itself when
  // it shows none, as an icon does), or an item of the bar.
  RECT PlaceRect(int place) const {
    if (place == kSystemBox) {
      RECT rcWindow = user::WindowRectOnScreen(hwnd_);
      RECT rcBox = user::SystemMenuBoxRect(hwnd_);
      if (IsRectEmpty(&rcBox)) return rcWindow;
      return Offset(rcBox, {rcWindow.left, rcWindow.top});
    }
    BarLayout layout = CurrentBarLayout();
    if (place < 0 || static_cast<size_t>(place) >= layout.rcItems.size()) {
      return {0, 0, 0, 0};
    }
    return Offset(layout.rcItems[static_cast<size_t>(place)], BarOrigin());
  }

  // The bar places in keyboard order: the system menu box, then the items.
  // Moving along the bar with no popup open skips the box, whose selection
  // would not show.
  int NextPlace(int place, int dir) const {
    std::vector<int> places;
    if (hSys_ != 0 && (!popups_.empty() || BarCount() == 0)) {
      places.push_back(kSystemBox);
    }
    for (int i = 0; i < BarCount(); ++i) places.push_back(i);
    if (places.empty()) return place;
    int n = static_cast<int>(places.size());
    int at = 0;
    for (int i = 0; i < n; ++i) {
      if (places[static_cast<size_t>(i)] == place) at = i;
    }
    return places[static_cast<size_t>(((at + dir) % n + n) % n)];
  }

  void SetBarSelection(int place) {
    if (place == barSel_) return;
    bool fRedraw = barSel_ >= 0 || place >= 0;
    barSel_ = place;
    if (fRedraw && IsWindow(hwnd_)) user::InvalidateNonClient(hwnd_);
  }

  // Selects a bar place, and opens its popup when fOpen.
  void SelectBar(int place, bool fOpen, bool fSelectFirst) {
    if (place != barSel_ || popups_.empty() != !fOpen) {
      CloseFrom(0);
      SetBarSelection(place);
      if (fOpen) OpenFromBar(place, fSelectFirst);
    }
  }

  HMENU PopupOfPlace(int place) const {
    if (place == kSystemBox) return hSys_;
    if (place < 0 || place >= BarCount()) return 0;
    const MenuItem& item = Bar()->items[static_cast<size_t>(place)];
    return item.IsPopup() ? item.hSub : 0;
  }

  void OpenFromBar(int place, bool fSelectFirst) {
    HMENU hMenu = PopupOfPlace(place);
    if (hMenu == 0) return;
    bool fSystem = place == kSystemBox;
    if (fSystem) UpdateSystemMenu(hwnd_, hMenu);
    WORD index = fSystem ? 0 : static_cast<WORD>(place);
    Open(hMenu, PlaceRect(place), true, MAKELONG(index, fSystem ? 1 : 0),
         fSelectFirst);
  }

  // --- Popups --------------------------------------------------------------

  void Open(HMENU hMenu, const RECT& rcAnchor, bool fBelow, LONG lInit,
            bool fSelectFirst) {
    SendMessage(hwnd_, WM_INITMENUPOPUP, hMenu, lInit);
    const Menu* menu = MenuOf(hMenu);
    if (!IsWindow(hwnd_) || menu == nullptr) return;
    Popup p;
    p.hMenu = hMenu;
    p.layout = LayoutPopup(*menu, SystemMenuMetrics());
    p.origin = PlacePopup(rcAnchor, p.layout.size, fBelow,
                          GetSystemMetrics(SM_CXSCREEN),
                          GetSystemMetrics(SM_CYSCREEN));
    p.hwnd = OpenPopupWindow(hwnd_, hMenu, p.layout, p.origin);
    if (p.hwnd == 0) return;
    popups_.push_back(p);
    if (fSelectFirst)
      Select(popups_.size() - 1, Step(popups_.back(), kNone, 1));
  }

  // Opens the popup that the selected item of popup `level` opens.
  void OpenSub(size_t level, bool fSelectFirst) {
    if (popups_.size() > level + 1) return;  // open already
    const Popup& p = popups_[level];
    const MenuItem* item = ItemOf(p, p.sel);
    if (item == nullptr || !item->IsPopup() || !item->IsEnabled()) return;
    RECT rcItem =
        Offset(p.layout.rcItems[static_cast<size_t>(p.sel)], p.origin);
    Open(item->hSub, rcItem, false, MAKELONG(p.sel, IsSystem() ? 1 : 0),
         fSelectFirst);
  }

  void CloseFrom(size_t level) {
    while (popups_.size() > level) {
      HWND hwnd = popups_.back().hwnd;
      popups_.pop_back();
      DestroyWindow(hwnd);
    }
  }

  // Whether the open popups are the system menu's.
  bool IsSystem() const {
    return !popups_.empty() && popups_[0].hMenu == hSys_ && hSys_ != 0;
  }

  static const MenuItem* ItemOf(const Popup& p, int i) {
    return i < 0 ? nullptr : ItemAt(ItemRef{p.hMenu, static_cast<size_t>(i)});
  }

  void Select(size_t level, int item) {
    Popup& p = popups_[level];
    const MenuItem* it = ItemOf(p, item);
    if (it == nullptr || it->IsSeparator()) item = kNone;
    if (p.sel == item) return;
    CloseFrom(level + 1);
    p.sel = item;
    SetPopupHighlight(p.hwnd, item);
  }

  // The next item from `from` in direction dir that is not a separator,
  // wrapping; `from` itself when there is none.
  static int Step(const Popup& p, int from, int dir) {
    const Menu* menu = MenuOf(p.hMenu);
    if (menu == nullptr || menu->items.empty()) return from;
    int n = static_cast<int>(menu->items.size());
    int i = from == kNone ? (dir > 0 ? -1 : n) : from;
    for (int tries = 0; tries < n; ++tries) {
      i = ((i + dir) % n + n) % n;
      if (!menu->items[static_cast<size_t>(i)].IsSeparator()) return i;
    }
    return from;
  }

  // Chooses item i of popup `level`: a command ends the menus, a popup item
  // opens its popup, a grayed item or a separator does nothing.
  void Choose(size_t level, int i, bool fSelectFirst) {
    const MenuItem* item = ItemOf(popups_[level], i);
    if (item == nullptr || item->IsSeparator() || !item->IsEnabled()) return;
    Select(level, i);
    if (item->IsPopup()) {
      OpenSub(level, fSelectFirst);
      return;
    }
    choice_ = Choice{item->id, IsSystem()};
    done_ = true;
  }

  // A command item on the bar itself.
  void ChooseBarCommand(int place) {
    if (place < 0 || place >= BarCount()) return;
    const MenuItem& item = Bar()->items[static_cast<size_t>(place)];
    if (item.IsPopup() || item.IsSeparator() || !item.IsEnabled()) return;
    choice_ = Choice{item.id, false};
    done_ = true;
  }

  bool ChooseBarMnemonic(BYTE ch) {
    for (int i = 0; i < BarCount(); ++i) {
      const MenuItem& item = Bar()->items[static_cast<size_t>(i)];
      if (!MnemonicMatches(ParseLabel(item.text), ch)) continue;
      if (item.IsPopup()) {
        SelectBar(i, true, true);
      } else {
        SetBarSelection(i);
        ChooseBarCommand(i);
      }
      return true;
    }
    return false;
  }

  // --- Mouse ---------------------------------------------------------------

  static POINT ScreenPoint(const MSG& msg) {
    POINT pt = MAKEPOINT(msg.lParam);
    if (user::IsClientMouseMessage(msg.message)) {
      ClientToScreen(msg.hwnd, &pt);
    }
    return pt;
  }

  Hit HitTest(POINT pt) const {
    for (size_t k = popups_.size(); k-- > 0;) {
      const Popup& p = popups_[k];
      RECT rc{p.origin.x, p.origin.y, p.origin.x + p.layout.size.cx,
              p.origin.y + p.layout.size.cy};
      if (PtInRect(&rc, pt)) {
        POINT local{pt.x - p.origin.x, pt.y - p.origin.y};
        return {Hit::Kind::Popup, k, ItemAt(p.layout.rcItems, local)};
      }
    }
    if (Bar() != nullptr) {
      RECT rcBar = user::MenuBarRect(hwnd_);
      POINT origin = BarOrigin();
      POINT local{pt.x - origin.x, pt.y - origin.y};
      OffsetRect(&rcBar, -rcBar.left, -rcBar.top);
      if (PtInRect(&rcBar, local)) {
        return {Hit::Kind::Bar, 0, ItemAt(CurrentBarLayout().rcItems, local)};
      }
    }
    if (hSys_ != 0) {
      RECT rcBox = PlaceRect(kSystemBox);
      if (PtInRect(&rcBox, pt)) return {Hit::Kind::Bar, 0, kSystemBox};
    }
    return {};
  }

  void OnMouse(const MSG& msg) {
    POINT pt = ScreenPoint(msg);
    switch (msg.message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_NCLBUTTONDOWN:
      case WM_NCLBUTTONDBLCLK:
        fButton_ = true;
        OnPress(pt, msg.time);
        break;
      case WM_LBUTTONUP:
      case WM_NCLBUTTONUP:
        if (fButton_) OnRelease(pt);
        fButton_ = false;
        break;
      case WM_MOUSEMOVE:
      case WM_NCMOUSEMOVE:
        OnMove(pt);
        break;
      case WM_RBUTTONDOWN:
      case WM_NCRBUTTONDOWN:
        ButtonHit(pt);
        break;
      default:
        break;
    }
  }

  // Where a mouse button went down or up: any button outside every menu
  // closes them.
  Hit ButtonHit(POINT pt) {
    const Hit hit = HitTest(pt);
    if (hit.kind == Hit::Kind::Outside) done_ = true;
    return hit;
  }

  // Pressing on a popup's item, or moving onto it, selects it and opens its
  // submenu.
  void PointAtPopupItem(const Hit& hit) {
    Select(hit.level, hit.item);
    OpenSub(hit.level, false);
  }

  void OnPress(POINT pt, DWORD time) {
    const Hit hit = ButtonHit(pt);
    if (hit.kind == Hit::Kind::Popup) {
      PointAtPopupItem(hit);
    } else if (hit.kind == Hit::Kind::Bar) {
      if (hit.item == kSystemBox && IsSystem() && fSysOpenedByPress_ &&
          time - timeSysOpened_ <= kDoubleClickMs) {
        choice_ = Choice{SC_CLOSE, true};
        done_ = true;
      } else if (hit.item == barSel_ && !popups_.empty()) {
        done_ = true;  // a press on the open place closes the menus
      } else if (hit.item != kNone) {
        SelectBar(hit.item, true, false);
        fSysOpenedByPress_ = hit.item == kSystemBox;
        timeSysOpened_ = time;
      }
    }
  }

  void OnRelease(POINT pt) {
    const Hit hit = ButtonHit(pt);
    if (hit.kind == Hit::Kind::Popup) {
      Choose(hit.level, hit.item, false);
    } else if (hit.kind == Hit::Kind::Bar && hit.item == barSel_) {
      ChooseBarCommand(hit.item);
    }
    // A click that opened nothing (an empty part of the bar) ends the menus.
    if (popups_.empty() && barSel_ == kNone) done_ = true;
  }

  // With the button down, or with a popup open, the selection follows the
  // mouse.
  void OnMove(POINT pt) {
    if (!fButton_ && popups_.empty()) return;
    Hit hit = HitTest(pt);
    switch (hit.kind) {
      case Hit::Kind::Outside:
        if (!popups_.empty()) Select(popups_.size() - 1, kNone);
        break;
      case Hit::Kind::Popup:
        PointAtPopupItem(hit);
        break;
      case Hit::Kind::Bar:
        if (hit.item == kNone) break;
        if (hit.item != barSel_) {
          SelectBar(hit.item, true, false);
        } else if (!popups_.empty()) {
          Select(0, kNone);
        }
        break;
    }
  }

  // --- Keyboard ------------------------------------------------------------

  void OnKey(MSG& msg) {
    switch (msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        OnKeyDown(msg);
        break;
      case WM_CHAR:
      case WM_SYSCHAR:
        OnChar(static_cast<BYTE>(msg.wParam));
        break;
      default:
        break;  // key releases
    }
  }

  void OnKeyDown(MSG& msg) {
    switch (msg.wParam) {
      case VK_MENU:
      case VK_F10:
        // Alt held down since it opened the menus repeats: not a new press.
        if (!(static_cast<DWORD>(msg.lParam) & (1u << 30))) done_ = true;
        break;
      case VK_ESCAPE:
        // A popup of a popup closes alone; a popup of the bar leaves its
        // bar item selected; the system menu closes the menus.
        if (popups_.size() > 1) {
          CloseFrom(popups_.size() - 1);
        } else if (!popups_.empty() && !IsSystem()) {
          CloseFrom(0);
        } else {
          done_ = true;
        }
        break;
      case VK_LEFT:
      case VK_RIGHT:
        Sideways(msg.wParam == VK_LEFT ? -1 : 1);
        break;
      case VK_UP:
      case VK_DOWN:
        UpDown(msg.wParam == VK_UP ? -1 : 1);
        break;
      case VK_RETURN:
        Enter();
        break;
      default:
        TranslateMessage(&msg);  // letters come back as characters
        break;
    }
  }

  void Sideways(int dir) {
    if (dir < 0 && popups_.size() > 1) {
      CloseFrom(popups_.size() - 1);
      return;
    }
    if (dir > 0 && !popups_.empty()) {
      const Popup& p = popups_.back();
      const MenuItem* item = ItemOf(p, p.sel);
      if (item != nullptr && item->IsPopup() && item->IsEnabled()) {
        OpenSub(popups_.size() - 1, true);
        return;
      }
    }
    bool fOpen = !popups_.empty();
    SelectBar(NextPlace(barSel_, dir), fOpen, true);
  }

  void UpDown(int dir) {
    if (popups_.empty()) {
      if (barSel_ != kNone) SelectBar(barSel_, true, true);
      return;
    }
    size_t level = popups_.size() - 1;
    Select(level, Step(popups_[level], popups_[level].sel, dir));
  }

  void Enter() {
    if (popups_.empty()) {
      if (PopupOfPlace(barSel_) != 0) {
        SelectBar(barSel_, true, true);
      } else {
        ChooseBarCommand(barSel_);
      }
      return;
    }
    size_t level = popups_.size() - 1;
    Choose(level, popups_[level].sel, true);
  }

  void OnChar(BYTE ch) {
    if (popups_.empty()) {
      if (ch == ' ' && hSys_ != 0) {
        SelectBar(kSystemBox, true, true);
      } else if (!ChooseBarMnemonic(ch)) {
        MessageBeep(0);
      }
      return;
    }
    size_t level = popups_.size() - 1;
    const Menu* menu = MenuOf(popups_[level].hMenu);
    if (menu != nullptr) {
      for (size_t i = 0; i < menu->items.size(); ++i) {
        if (!MnemonicMatches(ParseLabel(menu->items[i].text), ch)) continue;
        Select(level, static_cast<int>(i));
        Choose(level, static_cast<int>(i), true);
        return;
      }
    }
    MessageBeep(0);
  }

  HWND hwnd_;
  HMENU hBar_ = 0;
  HMENU hSys_ = 0;
  int barSel_ = kNone;
  std::vector<Popup> popups_;
  bool fButton_ = false;
  bool fSysOpenedByPress_ = false;
  DWORD timeSysOpened_ = 0;
  bool done_ = false;
  std::optional<Choice> choice_;
};

// The tracker running now; menus do not nest.
Tracker* g_pActive = nullptr;

// Marks a tracker as the running one for its lifetime, so that a run left
// by unwinding (an abandoned test run) leaves no tracker behind.
class ActiveTracker {
 public:
  explicit ActiveTracker(Tracker* pTracker) { g_pActive = pTracker; }
  ~ActiveTracker() { g_pActive = nullptr; }
  ActiveTracker(const ActiveTracker&) = delete;
  ActiveTracker& operator=(const ActiveTracker&) = delete;
};

template <typename Start>
void Track(HWND hwnd, Start start) {
  if (g_pActive != nullptr || !IsWindow(hwnd)) return;
  Tracker tracker(hwnd);
  ActiveTracker active(&tracker);
  start(tracker);
  tracker.Run();
}

}  // namespace

int HighlightedBarItem(HWND hwnd) {
  if (g_pActive == nullptr || g_pActive->Window() != hwnd) return kNone;
  return g_pActive->BarSelection() >= 0 ? g_pActive->BarSelection() : kNone;
}

void TrackMouse(HWND hwnd, int ht, POINT ptScreen) {
  Track(hwnd,
        [&](Tracker& t) { t.StartMouse(ht, ptScreen, GetMessageTime()); });
}

void TrackKeyboard(HWND hwnd, BYTE ch) {
  Track(hwnd, [&](Tracker& t) { t.StartKeyboard(ch); });
}

}  // namespace wpl::menu
