// Opening and setting the port at start-up and applying new settings, on
// the headless desktop: what the user sees (message boxes) and what the
// line is left at.
#include <termios.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/globals.h"
#include "comm/commsettings.h"
#include "headless_test.h"
#include "pty_host.h"
#include "test_support.h"
#include "wpl/headless.h"

namespace {

using wpl::headless::Driver;
using wpl::headless::Outcome;
using zovtest::TopMessageBox;

// Posted by the script: apply szApplyRequest, as the Comm Options dialog's
// OK does.
constexpr unsigned WM_APPLY = WM_USER + 1;
char szApplyRequest[cchCommSettings];

LONG MainWndProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam) {
  switch (msg) {
    case WM_APPLY:
      ApplyCommSettings(szApplyRequest);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A main window, InitCommPort as start-up calls it, then the message loop.
int PASCAL CommWinMain(HANDLE hInstance, HANDLE, LPSTR, int nCmdShow) {
  WNDCLASS wc{};
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = hInstance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = "CommTest";
  if (!RegisterClass(&wc)) return 1;
  hInst = hInstance;
  hWndMain = CreateWindow("CommTest", "Comm test", WS_OVERLAPPEDWINDOW, 0, 0,
                          400, 200, 0, 0, hInstance, NULL);
  InitCommPort();
  ShowWindow(hWndMain, nCmdShow);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return msg.wParam;
}

unsigned SlaveSpeed(const serial_test::PtyHost& host) {
  termios t{};
  tcgetattr(host.Observer(), &t);
  return unsigned(cfgetospeed(&t));
}

class InitCommPortTest : public testing::Test {
 protected:
  void TearDown() override {
    CloseComm(nCid);
    nCid = -1;
    unsetenv("WPL_COM1");
  }

  // Runs the start-up with the script, then closes the main window.
  void Start(const std::function<void(Driver&)>& script) {
    auto result = zovtest::RunHeadless(CommWinMain, [&](Driver& d) {
      script(d);
      for (HWND hwnd : d.TopLevelWindows())
        EXPECT_TRUE(hwnd == hWndMain || !IsWindowVisible(hwnd))
            << "a box is left open";
      DestroyWindow(hWndMain);
      d.Settle();
    });
    EXPECT_EQ(result.outcome, Outcome::Returned) << result.openWindows;
  }
};

TEST_F(InitCommPortTest, GoodDeviceOpensQuietlyAtTheStartupSettings) {
  serial_test::PtyHost host;
  setenv("WPL_COM1", host.SlavePath().c_str(), 1);
  Start([&](Driver&) {
    EXPECT_EQ(nCid, 0);
    EXPECT_EQ(SlaveSpeed(host), unsigned(B2400));
    EXPECT_STREQ(szCommSettings, "COM1:2400,E,7");
    EXPECT_EQ(idPortButton, 300);
    EXPECT_EQ(idParityButton, 302);
    EXPECT_STREQ(szSpeed, "2400");
    EXPECT_EQ(dcbComm.BaudRate, 2400);
    EXPECT_EQ(dcbComm.ByteSize, 7);
    EXPECT_EQ(dcbComm.Parity, EVENPARITY);
  });
}

TEST_F(InitCommPortTest, MissingDeviceSaysSoAndLeavesTheIdNegative) {
  setenv("WPL_COM1", "/nonexistent/ttyS0", 1);
  Start([&](Driver& d) {
    auto box = TopMessageBox(d);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Error opening COM1");
    EXPECT_EQ(box->text, "OpenComm returned " + std::to_string(IE_HARDWARE));
    EXPECT_EQ(box->icon, "#32515");
    EXPECT_EQ(nCid, IE_HARDWARE);
    d.Key(VK_RETURN, '\r');
    EXPECT_FALSE(IsWindow(box->hwnd));
    // Nothing is ever read from a port that did not open.
    char c;
    EXPECT_EQ(ReadComm(nCid, &c, 1), 0);
  });
}

TEST_F(InitCommPortTest, RefusedSettingsSaySoAndKeepTheLineAsItWas) {
  serial_test::PtyHost host;
  setenv("WPL_COM1", host.SlavePath().c_str(), 1);
  Start([&](Driver& d) {
    ASSERT_EQ(nCid, 0);
    DCB before = dcbComm;
    // Five digits from the dialog, which BuildCommDCB refuses.
    FormatCommSettings(300, 302, "11520", szApplyRequest);
    PostMessage(hWndMain, WM_APPLY, 0, 0);
    d.Settle();
    auto box = TopMessageBox(d);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Error building COM1 DCB");
    EXPECT_EQ(box->text, "BuildComm returned -1");
    EXPECT_EQ(box->icon, "#32515");
    d.Key(VK_RETURN, '\r');
    EXPECT_FALSE(IsWindow(box->hwnd));
    EXPECT_EQ(SlaveSpeed(host), unsigned(B2400));
    EXPECT_EQ(dcbComm.BaudRate, before.BaudRate);
  });
}

TEST_F(InitCommPortTest, NewSettingsReachTheOpenPortOnly) {
  serial_test::PtyHost host;
  setenv("WPL_COM1", host.SlavePath().c_str(), 1);
  Start([&](Driver& d) {
    ASSERT_EQ(nCid, 0);
    FormatCommSettings(300, 303, "9600", szApplyRequest);
    PostMessage(hWndMain, WM_APPLY, 0, 0);
    d.Settle();
    EXPECT_EQ(SlaveSpeed(host), unsigned(B9600));

    // COM2 is not open: its block is built and changes nothing.
    FormatCommSettings(301, 303, "300", szApplyRequest);
    PostMessage(hWndMain, WM_APPLY, 0, 0);
    d.Settle();
    EXPECT_EQ(dcbComm.Id, 1);
    EXPECT_EQ(SlaveSpeed(host), unsigned(B9600));
  });
}

}  // namespace
