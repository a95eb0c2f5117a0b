/*
 * Gives tests a scratch directory and a way to run code that opens modal message boxes.
 * CallInWindow posts a message to a caller window, whose procedure runs the function; meanwhile
 * the script finds, records and answers each box until a flag says the function returned. The
 * function and flag are file-level variables, so one call can be in progress at a time.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "test_desktop.h"

namespace zovtest {

TempDir::TempDir() {
  char szTemplate[] = "/tmp/zov1-test-XXXXXX";
  path_ = mkdtemp(szTemplate);
  // Must be read before the switch below, or the destructor would return to the folder it deletes.
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(path_);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
}

std::string TextOf(HWND hwnd) {
  // The extra character is room for the terminating NUL, which the resize below cuts off again.
  std::string text(GetWindowTextLength(hwnd) + 1, '\0');
  int n = GetWindowText(hwnd, text.data(), (int)text.size());
  text.resize(n > 0 ? n : 0);
  return text;
}

// Message boxes keep their text and icon in statics with the top ids.
constexpr int kBoxTextId = 0xFFFF;
constexpr int kBoxIconId = 0xFFFE;

std::optional<Box> TopMessageBox(Driver& d) {
  for (HWND hwnd : d.TopLevelWindows()) {
    if (!IsWindowVisible(hwnd)) continue;
    // A visible window counts as a message box if it has the text control; the icon is optional.
    HWND hText = GetDlgItem(hwnd, kBoxTextId);
    if (!hText) continue;
    HWND hIcon = GetDlgItem(hwnd, kBoxIconId);
    return Box{hwnd, TextOf(hwnd), TextOf(hText), hIcon ? TextOf(hIcon) : ""};
  }
  return std::nullopt;
}

namespace {

constexpr char kCallerClass[] = "ZovTestCaller";
constexpr unsigned WM_CALL = WM_USER;

// Points at the caller's function without owning it, so it is good only while that object lives.
const std::function<void(HWND)>* pCallee;
bool fCallDone;

LONG CallerWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam) {
  if (msg == WM_CALL) {
    (*pCallee)(hwnd);
    fCallDone = true;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

HWND CreateCallerWindow(const char* pszTitle, int cx, int cy) {
  RegisterTestClass(kCallerClass, CallerWndProc);
  return CreateWindow(kCallerClass, pszTitle, WS_OVERLAPPEDWINDOW, 0, 0, cx, cy,
                      0, 0, 1, NULL);
}

std::optional<std::vector<Box>> CallInWindow(
    Driver& d, HWND hwndCaller, const std::function<void(HWND)>& fn) {
  std::vector<Box> boxes;
  pCallee = &fn;
  fCallDone = false;
  // Posted, not sent: a sent message would return only after fn did, leaving nobody to answer its
  // boxes.
  PostMessage(hwndCaller, WM_CALL, 0, 0);
  d.Settle();
  // A function showing two boxes takes two turns: each records one and presses Enter, then the
  // flag ends the loop.
  while (!fCallDone) {
    auto box = TopMessageBox(d);
    if (!box) return std::nullopt;
    boxes.push_back(*box);
    d.Key(VK_RETURN, '\r');
  }
  return boxes;
}

std::vector<Box> CallInMessageLoop(const std::function<void(HWND)>& fn) {
  std::vector<Box> boxes;
  RunHeadless(wpl::headless::MessageLoop, [&](Driver& d) {
    HWND hwnd = CreateCallerWindow("caller", 200, 100);
    auto answered = CallInWindow(d, hwnd, fn);
    // A failed assertion leaves only this lambda, so boxes stays empty for the caller.
    ASSERT_TRUE(answered) << "the call waits, but shows no message box";
    boxes = std::move(*answered);
    DestroyWindow(hwnd);
    PostQuitMessage(0);
    d.Settle();
  });
  return boxes;
}

}  // namespace zovtest
