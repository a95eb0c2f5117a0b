// The test driver of wpl/headless.h.  The program runs on a thread of its
// own, the script on the caller's; a hand-off under one mutex lets exactly
// one of them run at a time.  The program hands over whenever the headless
// backend would wait; the script hands over in each step.
#include <strings.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "gdi/gdi_internal.h"
#include "report/report.h"
#include "res/resources.h"
#include "screen/headless.h"
#include "user/core/desktop.h"
#include "wpl/headless.h"

namespace wpl::headless {

namespace {

// Thrown on the program's thread to unwind it: the script ended first, or
// the session ended.
struct Abandoned {};
struct SessionEnded {};

// US keyboard: the unshifted and shifted characters of the keys that are
// neither letters nor digits, with their virtual-key codes.
struct PunctKey {
  BYTE vk;
  char plain;
  char shifted;
};
constexpr PunctKey kPunct[] = {
    {0xBA, ';', ':'},  {0xBB, '=', '+'}, {0xBC, ',', '<'}, {0xBD, '-', '_'},
    {0xBE, '.', '>'},  {0xBF, '/', '?'}, {0xC0, '`', '~'}, {0xDB, '[', '{'},
    {0xDC, '\\', '|'}, {0xDD, ']', '}'}, {0xDE, '\'', '"'}};
// The index is the digit: '@' at index 2 is Shift+2.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

struct KeyFor {
  WORD vk;
  bool fShift;
};

// Letter keys have the code of the capital, and only the shift state tells the cases apart: 'a'
// gives 'A' unshifted, 'A' gives the same code shifted.
KeyFor KeyForChar(BYTE ch) {
  if (ch >= 'a' && ch <= 'z') return {static_cast<WORD>(ch - 'a' + 'A'), false};
  if (ch >= 'A' && ch <= 'Z') return {ch, true};
  if (ch >= '0' && ch <= '9') return {ch, false};
  // Stopping at 10 keeps the terminating zero out of the search.
  for (int i = 0; i < 10; ++i) {
    if (kShiftedDigits[i] == ch) return {static_cast<WORD>('0' + i), true};
  }
  for (const PunctKey& k : kPunct) {
    if (k.plain == ch) return {k.vk, false};
    if (k.shifted == ch) return {k.vk, true};
  }
  switch (ch) {
    case ' ':
      return {VK_SPACE, false};
    case '\r':
      return {VK_RETURN, false};
    case '\t':
      return {VK_TAB, false};
    case '\b':
      return {VK_BACK, false};
    case 0x1B:
      return {VK_ESCAPE, false};
    default:
      return {0, false};  // typed by some other means than one key
  }
}

// A null pattern matches any name; case is ignored.
bool Matches(LPCSTR want, const char* have) {
  return !want || strcasecmp(want, have) == 0;
}

}  // namespace

// Joins the program's thread to the script's. scriptsTurn_ says whose turn it is, and mu_ guards
// it along with the other flags and the result. The side without the turn sleeps on cv_, which is
// why the script can use the backend without a lock of its own.
class Session {
 public:
  explicit Session(const Options& options)
      : backend(options.cxScreen, options.cyScreen,
                HeadlessBackend::Clock::Virtual),
        hangLimit_(options.msHangLimit) {}

  HeadlessBackend backend;

  // Program side, from the backend's idle hook.
  void ProgramIdle() {
    // Only the program's thread may sleep here. On the script's thread the wait would never end,
    // as the script is the one that gives the turn back.
    if (std::this_thread::get_id() != programThread_) {
      Report(
          "headless run: a script step waited for input itself (a modal "
          "loop on the script's side); post a message or give input "
          "instead");
      std::abort();
    }
    std::unique_lock lock(mu_);
    scriptsTurn_ = true;
    cv_.notify_all();
    cv_.wait(lock, [&] { return !scriptsTurn_; });
    // The flag is read after waking, so an abandoned program unwinds from the very call in which
    // it was waiting.
    if (fAbandon_) throw Abandoned{};
  }

  void StartProgram(WinMainProc pfnWinMain, const Options& options) {
    // The program gets a writable command line, so the text is copied into a string that the
    // thread owns.
    std::string cmdLine = options.lpszCmdLine ? options.lpszCmdLine : "";
    // The new thread first takes this mutex and so stays blocked until the wait below releases it,
    // after programThread_ is stored.
    std::unique_lock lock(mu_);
    thread_ = std::thread([this, pfnWinMain, cmdLine, options]() mutable {
      { std::lock_guard started(mu_); }  // programThread_ is set by now
      Outcome outcome = Outcome::Returned;
      int code = 0;
      // Only the two unwinding types are caught; any other exception leaving the thread ends the
      // process through std::terminate.
      try {
        code = user::RunWinMain(pfnWinMain, cmdLine.data(), options.nCmdShow);
      } catch (const SessionEnded&) {
        outcome = Outcome::SessionEnded;
      } catch (const Abandoned&) {
        outcome = Outcome::Abandoned;
      }
      std::lock_guard done(mu_);
      // The result is stored before the turn passes over, under the same lock, so a script that
      // sees fProgramDone_ finds it complete.
      result_.outcome = outcome;
      result_.exitCode = code;
      fProgramDone_ = true;
      scriptsTurn_ = true;
      cv_.notify_all();
    });
    programThread_ = thread_.get_id();
    WaitForScriptsTurn(lock);
  }

  // Script side: lets the program run until it waits again or ends.
  void Resume() {
    std::unique_lock lock(mu_);
    // A finished program can never hand the turn back, so waiting for it would run into the hang
    // limit.
    if (fProgramDone_) return;
    scriptsTurn_ = false;
    cv_.notify_all();
    WaitForScriptsTurn(lock);
  }

  bool ProgramDone() {
    std::lock_guard lock(mu_);
    return fProgramDone_;
  }

  // Ends a program that still runs: its waits throw, unwinding it.
  void Abandon() {
    {
      // The lock ends with this block because Resume takes the same mutex, which is not recursive.
      std::lock_guard lock(mu_);
      if (fProgramDone_) return;
      fAbandon_ = true;
    }
    Resume();
  }

  Result Finish() {
    // The program must be done or abandoned by now, or the join would block for good. After it,
    // result_ can be read without the lock.
    if (thread_.joinable()) thread_.join();
    return result_;
  }

 private:
  void WaitForScriptsTurn(std::unique_lock<std::mutex>& lock) {
    // The limit runs in real time, whatever the backend's virtual clock shows. A thread cannot be
    // stopped from outside, so the process aborts.
    if (!cv_.wait_for(lock, hangLimit_, [&] { return scriptsTurn_; })) {
      Report(
          "headless run: the program ran for %lld ms without waiting "
          "for input; giving up",
          static_cast<long long>(hangLimit_.count()));
      std::abort();
    }
  }

  std::mutex mu_;
  std::condition_variable cv_;
  // False at the start: the program runs first, up to its first wait.
  bool scriptsTurn_ = false;
  bool fProgramDone_ = false;
  bool fAbandon_ = false;
  std::chrono::milliseconds hangLimit_;
  std::thread thread_;
  std::thread::id programThread_;
  Result result_;
};

namespace {

// Gives one line for each window, its class and then its title in quotes, such as: Edit 'notes'.
std::string DescribeTopLevelWindows() {
  std::string out;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h;
       h = GetWindow(h, GW_HWNDNEXT)) {
    char cls[64] = "";
    char title[128] = "";
    GetClassName(h, cls, sizeof cls);
    GetWindowText(h, title, sizeof title);
    out += std::string(cls) + " '" + title + "'\n";
  }
  return out;
}

}  // namespace

Result Run(WinMainProc pfnWinMain, const Script& script,
           const Options& options) {
  if (options.resources.data) res::SetProgramResources(options.resources);
  Session session(options);
  // The desktop, the end handler and the idle hook must be in place before the thread starts,
  // since the program may use them at once.
  user::OpenDesktop(session.backend);
  user::SetSessionEndHandler([] { throw SessionEnded{}; });
  session.backend.SetIdleHook([&] { session.ProgramIdle(); });
  session.StartProgram(pfnWinMain, options);

  // A failure in the script is held back until the program's thread has been joined; destroying a
  // Session whose thread is still joinable would terminate the process.
  std::exception_ptr failure;
  Driver driver(session);
  try {
    script(driver);
  } catch (...) {
    failure = std::current_exception();
  }
  // MessageLoop is the script's own program: it ends with the script.
  if (pfnWinMain == MessageLoop && !session.ProgramDone()) {
    // The quit message makes GetMessage return 0, so the loop returns normally and is not counted
    // as abandoned.
    PostQuitMessage(0);
    session.Resume();
  }
  std::string openWindows;
  if (!session.ProgramDone()) {
    // The windows are listed before the program is unwound, while they are still there to be
    // found.
    openWindows = DescribeTopLevelWindows();
    session.Abandon();
  }
  Result result = session.Finish();
  result.openWindows = openWindows;
  // The handler and the desktop go only after the join, when no program code can still use them.
  user::SetSessionEndHandler(nullptr);
  user::CloseDesktop();
  if (failure) std::rethrow_exception(failure);
  return result;
}

int PASCAL MessageLoop(HANDLE, HANDLE, LPSTR, int) {
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // After WM_QUIT this is the value given to PostQuitMessage, which becomes the exit code.
  return msg.wParam;
}

void Driver::Settle() { session_.Resume(); }

bool Driver::ProgramRunning() const { return !session_.ProgramDone(); }

std::string Driver::HostTitle() const { return session_.backend.Title(); }

// The 64-bit clock is cut to 32 bits and wraps after about 49.7 days.
DWORD Driver::Now() const { return static_cast<DWORD>(session_.backend.Now()); }

// Moves the clock from deadline to deadline instead of in one jump, so that each timer is handled
// at its own time. From 1000, 250 ms with a timer every 100 stops at 1100 and 1200, then ends at
// 1250.
void Driver::AdvanceClock(DWORD ms) {
  HeadlessBackend& b = session_.backend;
  const uint64_t target = b.Now() + ms;
  for (;;) {
    // What the script did since the program last looked may have set or
    // killed a timer: the program waits again with its new deadline.
    Settle();
    const std::optional<uint64_t> due = b.WaitingFor();
    // With no deadline, or one past the target, nothing more falls due in this span.
    if (session_.ProgramDone() || !due || *due > target) break;
    b.SetTime(*due);
  }
  // The program does not run again here; it sees the final time in the next step.
  b.SetTime(target);
}

namespace {

InputEvent MouseEvent(InputEvent::Type type, int x, int y, int button) {
  InputEvent ev;
  ev.type = type;
  ev.x = x;
  ev.y = y;
  ev.button = button;
  return ev;
}

InputEvent KeyEvent(InputEvent::Type type, WORD vk, BYTE ch) {
  InputEvent ev;
  ev.type = type;
  ev.vk = vk;
  ev.ch = ch;
  return ev;
}

}  // namespace

// Like the other input steps, this returns once the program has handled the event and waits again,
// or has ended.
void Driver::MouseMove(int x, int y) {
  session_.backend.Inject(MouseEvent(InputEvent::Type::MouseMove, x, y, 0));
  Settle();
}

void Driver::MouseDown(int x, int y, int button) {
  POINT pt;
  GetCursorPos(&pt);
  // A press elsewhere is preceded by a move, as with a real mouse. At the same spot no move is
  // sent, so none comes between the clicks of a double click.
  if (pt.x != x || pt.y != y) MouseMove(x, y);
  session_.backend.Inject(
      MouseEvent(InputEvent::Type::ButtonDown, x, y, button));
  Settle();
}

void Driver::MouseUp(int x, int y, int button) {
  POINT pt;
  GetCursorPos(&pt);
  if (pt.x != x || pt.y != y) MouseMove(x, y);
  session_.backend.Inject(MouseEvent(InputEvent::Type::ButtonUp, x, y, button));
  Settle();
}

void Driver::Click(int x, int y, int button) {
  MouseDown(x, y, button);
  MouseUp(x, y, button);
}

void Driver::Wheel(int x, int y, int notches) {
  POINT pt;
  GetCursorPos(&pt);
  if (pt.x != x || pt.y != y) MouseMove(x, y);
  InputEvent ev = MouseEvent(InputEvent::Type::Wheel, x, y, 0);
  ev.wheel = notches;
  session_.backend.Inject(ev);
  Settle();
}

// This does not resume the program, which can notice the new text only in the next step.
void Driver::SetHostClipboard(const std::string& utf8, bool fPrimary) {
  session_.backend.Clipboard().SetText(
      fPrimary ? HostSelection::Primary : HostSelection::Clipboard, utf8);
}

std::optional<std::string> Driver::HostClipboard(bool fPrimary) {
  return session_.backend.Clipboard().Text(fPrimary ? HostSelection::Primary
                                                    : HostSelection::Clipboard);
}

// Nothing here advances the clock between the two clicks.
void Driver::DoubleClick(int x, int y) {
  Click(x, y);
  Click(x, y);
}

void Driver::Drag(int x0, int y0, int x1, int y1) {
  constexpr int kSteps = 4;
  MouseDown(x0, y0);
  for (int i = 1; i <= kSteps; ++i) {
    // Multiplying before dividing makes the last step land on the end point: from 0 to 10 the
    // stops are 2, 5, 7 and 10.
    MouseMove(x0 + (x1 - x0) * i / kSteps, y0 + (y1 - y0) * i / kSteps);
  }
  MouseUp(x1, y1);
}

void Driver::ClickClient(HWND hwnd, int x, int y) {
  POINT pt{x, y};
  // The position is converted at the time of the call, so it follows a window that has moved.
  ClientToScreen(hwnd, &pt);
  Click(pt.x, pt.y);
}

void Driver::KeyDown(WORD vk, BYTE ch) {
  session_.backend.Inject(KeyEvent(InputEvent::Type::KeyDown, vk, ch));
  Settle();
}

void Driver::KeyUp(WORD vk) {
  session_.backend.Inject(KeyEvent(InputEvent::Type::KeyUp, vk, 0));
  Settle();
}

void Driver::Key(WORD vk, BYTE ch) {
  KeyDown(vk, ch);
  KeyUp(vk);
}

// The modifier goes down first and up last, so the program sees it held for the whole keystroke.
void Driver::KeyWith(WORD vkModifier, WORD vk, BYTE ch) {
  KeyDown(vkModifier);
  Key(vk, ch);
  KeyUp(vkModifier);
}

void Driver::Type(std::string_view text) {
  for (char c : text) {
    // The cast keeps bytes above 0x7F from turning negative. Text is sent byte by byte, and a byte
    // without a key goes out with key code 0 and its character.
    const BYTE ch = static_cast<BYTE>(c);
    const KeyFor k = KeyForChar(ch);
    if (k.fShift) {
      KeyWith(VK_SHIFT, k.vk, ch);
    } else {
      Key(k.vk, ch);
    }
  }
}

void Driver::RequestClose() {
  InputEvent ev;
  ev.type = InputEvent::Type::CloseRequest;
  session_.backend.Inject(ev);
  Settle();
}

HWND Driver::FindWindow(LPCSTR lpszClass, LPCSTR lpszTitle) const {
  // The leading :: picks the platform's function; without it the method would call itself.
  return ::FindWindow(lpszClass, lpszTitle);
}

// Searches depth first: a child is tested, then everything inside it, then its next sibling. The
// class is compared without regard to case, the text exactly, and null accepts anything. Returns 0
// if nothing matches.
HWND Driver::FindChild(HWND hwndParent, LPCSTR lpszClass,
                       LPCSTR lpszText) const {
  for (HWND h = GetWindow(hwndParent, GW_CHILD); h;
       h = GetWindow(h, GW_HWNDNEXT)) {
    char cls[64] = "";
    char text[256] = "";
    GetClassName(h, cls, sizeof cls);
    GetWindowText(h, text, sizeof text);
    if (Matches(lpszClass, cls) &&
        (!lpszText || std::string(text) == lpszText)) {
      return h;
    }
    if (HWND inner = FindChild(h, lpszClass, lpszText)) return inner;
  }
  return 0;
}

std::vector<HWND> Driver::TopLevelWindows() const {
  std::vector<HWND> out;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h;
       h = GetWindow(h, GW_HWNDNEXT)) {
    out.push_back(h);
  }
  return out;
}

COLORREF Driver::ScreenPixel(int x, int y) {
  // The screen is composed first so that the pixel read includes what the program has drawn since.
  user::ComposeScreen();
  const Surface& fb = session_.backend.Framebuffer();
  // A point off the screen gives 0, which is also the value of black.
  if (x < 0 || y < 0 || x >= fb.cx || y >= fb.cy) return 0;
  return ColorFromPixel(fb.At(x, y));
}

int Driver::CountPixels(const RECT& rcScreen, COLORREF cr) {
  user::ComposeScreen();
  const Surface& fb = session_.backend.Framebuffer();
  const uint32_t px = PixelFromColor(cr);
  int n = 0;
  // The rectangle is cut to the framebuffer here, so it may reach past the screen or be empty.
  for (int y = std::max(rcScreen.top, 0); y < std::min(rcScreen.bottom, fb.cy);
       ++y) {
    for (int x = std::max(rcScreen.left, 0);
         x < std::min(rcScreen.right, fb.cx); ++x) {
      // The top byte of the stored pixel is masked off, so only the colour is compared.
      if ((fb.At(x, y) & 0xFFFFFF) == px) ++n;
    }
  }
  return n;
}

bool Driver::SavePng(const std::string& path) {
  // As with the pixel readers, the picture is brought up to date before it is written.
  user::ComposeScreen();
  return gdi::WritePng(session_.backend.Framebuffer(), path);
}

}  // namespace wpl::headless
