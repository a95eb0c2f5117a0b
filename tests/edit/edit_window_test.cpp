// The edit control and window scroll bars in the headless desktop: the
// messages a program sends, typing, the mouse and the scroll bars, driven as
// a user drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "headless_test.h"
#include "user/controls/scrollbar_layout.h"
#include "user/core/window_internal.h"
#include "windows.h"
#include "wpl/headless.h"

namespace {

using wpl::headless::Driver;

// The control's id, which comes back as wParam of WM_COMMAND and so marks the notes that belong to
// the edit.
constexpr WORD kEditId = 7;

struct Note {
  WORD id;
  WORD code;
  bool operator==(const Note&) const = default;
};
// Shared by ParentProc, which appends to it, and the tests, which read it. WithEdit empties it
// before a body runs, and a test clears it again to look at one step alone.
std::vector<Note> notes;

LONG ParentProc(HWND hwnd, unsigned msg, WORD wParam, LONG lParam) {
  switch (msg) {
    case WM_COMMAND:
      // In the 16-bit form of WM_COMMAND the notification code is the high word of lParam and the
      // control id is wParam.
      notes.push_back({wParam, HIWORD(lParam)});
      return 0;
    case WM_DESTROY:
      // Ends the message loop, which lets WithEdit see the program return by itself.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Scrolls both ways by itself, so typing is not limited by the size of the window.
constexpr DWORD kViewer = WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                          ES_AUTOVSCROLL | ES_AUTOHSCROLL;
// Has no ES_AUTOHSCROLL, so such a field accepts no more typed text than it can show. Tests that
// need it to scroll add the flag.
constexpr DWORD kField = WS_BORDER;

// What a test body works with. The windows exist only while the body runs, as WithEdit destroys
// the parent right after it.
struct Fixture {
  Driver& d;
  HWND hwndParent;
  HWND hwndEdit;

  LONG Send(unsigned msg, WORD wParam = 0, LONG lParam = 0) const {
    return SendMessage(hwndEdit, msg, wParam, lParam);
  }
  std::string Text() const {
    // One byte more than the text, because the size given to GetWindowText includes the
    // terminator. The resize to the copied length then drops it.
    std::string s(GetWindowTextLength(hwndEdit) + 1, '\0');
    s.resize(GetWindowText(hwndEdit, s.data(), static_cast<int>(s.size())));
    return s;
  }
  int FirstLine() const { return Send(EM_GETFIRSTVISIBLELINE); }
  // The selection's start is in the low word and its end in the high word, so tests compare it
  // with MAKELONG(start, end).
  DWORD Sel() const { return static_cast<DWORD>(Send(EM_GETSEL)); }
  // The window's scroll bar in screen coordinates.
  RECT Bar(int nBar) const {
    // The bar's rectangle is relative to the window's own corner, not the client area, hence the
    // shift by the window's place on the screen.
    RECT rc = wpl::user::ScrollBarRect(hwndEdit, nBar);
    RECT rcWindow = wpl::user::WindowRectOnScreen(hwndEdit);
    OffsetRect(&rc, rcWindow.left, rcWindow.top);
    return rc;
  }
  POINT ClientToScreenPt(int x, int y) const {
    POINT pt{x, y};
    ClientToScreen(hwndEdit, &pt);
    return pt;
  }
  int LineHeight() const {
    HDC hdc = GetDC(hwndEdit);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    ReleaseDC(hwndEdit, hdc);
    // The distance from one line to the next, which tests multiply by a line number to find its
    // pixels.
    return tm.tmHeight + tm.tmExternalLeading;
  }
  int VisibleLines() const {
    RECT rc;
    GetClientRect(hwndEdit, &rc);
    // The division drops a partly visible line at the bottom, so this is the number of whole lines
    // and the step of one page.
    return rc.bottom / LineHeight();
  }
};

// Runs body with an edit control of the given style and size in a parent
// window, the edit having the focus, and checks that the program then ends
// by itself.
void WithEdit(DWORD style, int cx, int cy,
              const std::function<void(Fixture&)>& body) {
  notes.clear();
  auto result =
      zovtest::RunHeadless(wpl::headless::MessageLoop, [&](Driver& d) {
        WNDCLASS wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = 1;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "EditTestParent";
        ASSERT_TRUE(RegisterClass(&wc));
        // The parent is larger than the edit by enough for its frame, its caption and the 10
        // pixels of offset, so the mouse can reach the whole control.
        HWND hwndParent =
            CreateWindow("EditTestParent", "Edit test", WS_OVERLAPPEDWINDOW, 20,
                         20, cx + 60, cy + 100, 0, 0, 1, nullptr);
        ShowWindow(hwndParent, SW_SHOWNORMAL);
        HWND hwndEdit =
            CreateWindow("edit", "", WS_CHILD | WS_VISIBLE | style, 10, 10, cx,
                         cy, hwndParent, kEditId, 1, nullptr);
        ASSERT_NE(hwndEdit, 0);
        // Keys go to the window with the focus, so a body can type without clicking first.
        SetFocus(hwndEdit);
        d.Settle();
        // Creating the edit and giving it the focus can send notifications; dropping them lets a
        // body count its own from zero.
        notes.clear();
        Fixture f{d, hwndParent, hwndEdit};
        body(f);
        // Destroying the parent sends it WM_DESTROY, where ParentProc posts the quit message.
        // Without this the loop would not end and the outcome checked below would be a different
        // one.
        DestroyWindow(hwndParent);
        d.Settle();
      });
  EXPECT_EQ(result.outcome, wpl::headless::Outcome::Returned)
      << result.openWindows;
}

// For numbers below 100 a line is 19 characters and CR LF, so line i starts at offset 21 * i.
// Tests rely on that sum. The final break adds an empty line: n numbered lines give a line count
// of n + 1.
std::string NumberedLines(int n) {
  std::string s;
  char line[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(line, sizeof line, "Line %02d\tof the text\r\n", i);
    s += line;
  }
  return s;
}

std::string TextOfSize(size_t n) {
  std::string s;
  for (int i = 0; s.size() < n; ++i)
    s += "Line " + std::to_string(i) + "\tsome words \xe9\xfc and more\r\n";
  // Cuts to exactly n bytes, which may fall inside a line or between its CR and LF.
  s.resize(n);
  return s;
}

TEST(EditWindow, SetWindowTextReplacesAllAndResets) {
  for (DWORD style : {kViewer, kField}) {
    SCOPED_TRACE(style == kViewer ? "multi-line" : "single-line");
    WithEdit(style, 400, style == kViewer ? 300 : 24, [&](Fixture& f) {
      SetWindowText(f.hwndEdit, NumberedLines(60).c_str());
      // Moves the view and the selection away from zero, so that the zeros expected below come
      // from the new text.
      f.Send(EM_LINESCROLL, 0, MAKELONG(20, 3));
      f.Send(EM_SETSEL, 0, MAKELONG(5, 40));
      notes.clear();
      SetWindowText(f.hwndEdit, "one\r\ntwo");
      f.d.Settle();
      EXPECT_EQ(f.Text(), "one\r\ntwo");
      EXPECT_EQ(f.Sel(), 0u);
      EXPECT_EQ(f.FirstLine(), 0);
      // A new text set by the program is reported to the parent by the single-line edit alone, as
      // EN_UPDATE and then EN_CHANGE; the multi-line one stays silent.
      if (style == kViewer) {
        EXPECT_EQ(GetScrollPos(f.hwndEdit, SB_VERT), 0);
        EXPECT_EQ(GetScrollPos(f.hwndEdit, SB_HORZ), 0);
        EXPECT_TRUE(notes.empty());
      } else {
        EXPECT_EQ(notes, (std::vector<Note>{{kEditId, EN_UPDATE},
                                            {kEditId, EN_CHANGE}}));
      }
      // Text set by the program does not count as a change made by the user.
      EXPECT_FALSE(f.Send(EM_GETMODIFY));
    });
  }
}

TEST(EditWindow, LargeTextsAndTheirLines) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    // The largest size is above 32767, so lengths and offsets have to be treated as unsigned
    // 16-bit values to come out right.
    for (size_t size : {23999u, 24000u, 60000u}) {
      SCOPED_TRACE(size);
      std::string text = TextOfSize(size);
      SetWindowText(f.hwndEdit, text.c_str());
      EXPECT_EQ(GetWindowTextLength(f.hwndEdit), static_cast<int>(size));
      EXPECT_EQ(f.Text(), text);
      int lines = 1;
      for (char ch : text) lines += ch == '\n';
      EXPECT_EQ(f.Send(EM_GETLINECOUNT), lines);
      // The third line, by index, length and contents.
      size_t start = text.find('\n', text.find('\n') + 1) + 1;
      size_t end = text.find('\r', start);
      EXPECT_EQ(f.Send(EM_LINEINDEX, 2), static_cast<LONG>(start));
      // This message takes a character offset, not a line number; three characters into the line
      // must give the length of the whole line.
      EXPECT_EQ(f.Send(EM_LINELENGTH, static_cast<WORD>(start + 3)),
                static_cast<LONG>(end - start));
      char buf[80] = {};
      WORD max = sizeof buf;
      // EM_GETLINE reads the buffer's size from its first word, which has to be written before the
      // call and is then overwritten by the text.
      std::memcpy(buf, &max, sizeof max);
      LONG n = f.Send(EM_GETLINE, 2, MAKEFARPTR(buf));
      // The string is built from the returned count, since EM_GETLINE adds no terminator.
      EXPECT_EQ(std::string(buf, n), text.substr(start, end - start));
      // Line numbers start at 0, so the count itself is the first number without a line.
      EXPECT_EQ(f.Send(EM_LINEINDEX, static_cast<WORD>(lines)), -1);
    }
  });
}

TEST(EditWindow, GetTextHonoursTheBufferSize) {
  WithEdit(kField, 200, 24, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, "2400");
    const struct {
      int max;
      int copied;
      const char* text;
    } cases[] = {{6, 4, "2400"}, {5, 4, "2400"}, {4, 3, "240"}, {1, 0, ""}};
    for (const auto& c : cases) {
      char buf[8];
      std::memset(buf, 'x', sizeof buf);
      EXPECT_EQ(GetWindowText(f.hwndEdit, buf, c.max), c.copied);
      EXPECT_STREQ(buf, c.text);
      // The terminator is at index copied, so the next byte must still hold the fill.
      EXPECT_EQ(buf[c.copied + 1], 'x') << "wrote past the terminator";
    }
    char untouched = 'x';
    // With size 0 not even a terminator may be written.
    EXPECT_EQ(f.Send(WM_GETTEXT, 0, MAKEFARPTR(&untouched)), 0);
    EXPECT_EQ(untouched, 'x');
  });
}

TEST(EditWindow, TooLargeATextIsRefused) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, "kept");
    // More than a 16-bit length can express. The edit must refuse it as a whole, keep its old text
    // and report EN_ERRSPACE.
    std::string huge(70000, 'a');
    EXPECT_FALSE(f.Send(WM_SETTEXT, 0, MAKEFARPTR(huge.c_str())));
    EXPECT_EQ(f.Text(), "kept");
    EXPECT_EQ(notes, (std::vector<Note>{{kEditId, EN_ERRSPACE}}));
  });
}

TEST(EditWindow, LineScrollIsClampedToTheText) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, NumberedLines(40).c_str());  // 41 lines
    const struct {
      short lines, chars;
      int firstLine;
    } steps[] = {
        {12, 0, 12},    {-5, 0, 7},     {100, 0, 40}, {-1, 0, 39},
        {-32768, 0, 0}, {32767, 0, 40}, {-40, 0, 0},  {0, 0, 0},
    };
    for (const auto& s : steps) {
      EXPECT_TRUE(f.Send(EM_LINESCROLL, 0, MAKELONG(s.lines, s.chars)));
      EXPECT_EQ(f.FirstLine(), s.firstLine) << "after " << s.lines;
      EXPECT_EQ(GetScrollPos(f.hwndEdit, SB_VERT), s.firstLine);
    }
    // Characters scroll sideways, within the widest line.
    f.Send(EM_LINESCROLL, 0, MAKELONG(0, 4));
    EXPECT_EQ(GetScrollPos(f.hwndEdit, SB_HORZ), 4);
    // Far more than the widest line, so the position has to stop at the upper end of the bar's
    // range.
    f.Send(EM_LINESCROLL, 0, MAKELONG(0, 1000));
    int lo, hi;
    GetScrollRange(f.hwndEdit, SB_HORZ, &lo, &hi);
    EXPECT_EQ(GetScrollPos(f.hwndEdit, SB_HORZ), hi);
    f.Send(EM_LINESCROLL, 0, MAKELONG(0, -1000));
    EXPECT_EQ(GetScrollPos(f.hwndEdit, SB_HORZ), 0);
  });
  WithEdit(kField, 200, 24, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, "a\r\nb");
    // A single-line edit has no lines to scroll and answers with 0.
    EXPECT_FALSE(f.Send(EM_LINESCROLL, 0, MAKELONG(1, 0)));
  });
}

// A viewer creates its edit with no size, loads and scrolls it, and sizes
// it when it is shown.
TEST(EditWindow, SizingKeepsTheScrolledView) {
  WithEdit(kViewer, 0, 0, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, NumberedLines(40).c_str());
    f.Send(EM_LINESCROLL, 0, MAKELONG(12, 0));
    // Neither the new size nor the repaint may bring the view back to the caret, which is still at
    // offset 0.
    MoveWindow(f.hwndEdit, 0, 0, 400, 300, TRUE);
    f.d.Settle();
    EXPECT_EQ(f.FirstLine(), 12);
    EXPECT_EQ(GetScrollPos(f.hwndEdit, SB_VERT), 12);
    EXPECT_EQ(f.Sel(), 0u);
  });
}

TEST(EditWindow, DialogCodes) {
  const DWORD kWanted = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  WithEdit(kField, 200, 24, [&](Fixture& f) {
    EXPECT_EQ(static_cast<DWORD>(f.Send(WM_GETDLGCODE)), kWanted);
  });
  WithEdit(kViewer, 200, 100, [&](Fixture& f) {
    // A multi-line edit asks for all keys besides, so that a dialog leaves Enter to it.
    EXPECT_EQ(static_cast<DWORD>(f.Send(WM_GETDLGCODE)),
              kWanted | DLGC_WANTALLKEYS);
  });
}

TEST(EditWindow, TypingInASingleLineField) {
  // 52 pixels wide, as a field 26 dialog units wide: six cells show.
  WithEdit(kField, 52, 24, [&](Fixture& f) {
    f.d.Type("2400");
    EXPECT_EQ(f.Text(), "2400");
    EXPECT_EQ(notes.size(), 8u);  // EN_UPDATE and EN_CHANGE for each key
    EXPECT_EQ(notes[0], (Note{kEditId, EN_UPDATE}));
    EXPECT_EQ(notes[1], (Note{kEditId, EN_CHANGE}));
    EXPECT_TRUE(f.Send(EM_GETMODIFY));
    // Backspace makes it "240", and Delete after Home removes the 2. The caret is then at 0, so
    // the next keys go in front of "40".
    f.d.Key(VK_BACK, '\b');
    f.d.Key(VK_HOME);
    f.d.Key(VK_DELETE);
    EXPECT_EQ(f.Text(), "40");
    f.d.Type("96");
    EXPECT_EQ(f.Text(), "9640");
    // Up and Down step along the line.
    f.d.Key(VK_UP);
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(1, 1)));
    f.d.Key(VK_DOWN);
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(2, 2)));
    // Selects the "40" from the caret at 2 to the end, and the two zeros typed next replace it.
    f.d.KeyWith(VK_SHIFT, VK_END);
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(2, 4)));
    f.d.Type("00");
    EXPECT_EQ(f.Text(), "9600");
    // Without automatic scrolling the field takes what it shows.
    notes.clear();
    // Four characters are there and six cells show, so "12" still fits. The other three keys
    // change nothing and bring EN_MAXTEXT.
    f.d.Type("12345");
    EXPECT_EQ(f.Text(), "960012");
    EXPECT_NE(std::find(notes.begin(), notes.end(), Note{kEditId, EN_MAXTEXT}),
              notes.end());
  });
}

// Without ES_AUTOVSCROLL a multi-line box adds no line below its last one.
TEST(EditWindow, FixedMultiLineBoxTakesNoLinePastItsBottom) {
  WithEdit(WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL, 200, 16 * 3 + 2,
           [&](Fixture& f) {
             // The box holds three lines, so the third Enter is ignored and "d" lands behind "c".
             // The last Enter is ignored too.
             f.d.Type("a\rb\rc\rd\r");
             EXPECT_EQ(f.Text(), "a\r\nb\r\ncd");
             EXPECT_EQ(f.Send(EM_GETLINECOUNT), 3);
             EXPECT_EQ(f.FirstLine(), 0);
             // Text pasted in is cut before the line that does not fit.
             f.Send(EM_SETSEL, 0, MAKELONG(0, 0));
             f.Send(EM_REPLACESEL, 0, MAKEFARPTR("x\r\ny"));
             // The break in "x\r\ny" would push the last line out of the box, so just the "x"
             // before it goes in.
             EXPECT_EQ(f.Text(), "xa\r\nb\r\ncd");
           });
}

TEST(EditWindow, LimitTextStopsTyping) {
  WithEdit(kField | ES_AUTOHSCROLL, 52, 24, [&](Fixture& f) {
    f.Send(EM_LIMITTEXT, 5);
    f.d.Type("1234567");
    // The keys 6 and 7 are refused, and the last one leaves EN_MAXTEXT as the latest note.
    EXPECT_EQ(f.Text(), "12345");
    EXPECT_EQ(notes.back(), (Note{kEditId, EN_MAXTEXT}));
    // A program's SetWindowText is not held to the typing limit.
    SetWindowText(f.hwndEdit, "1234567890");
    EXPECT_EQ(f.Text(), "1234567890");
    // With automatic scrolling the field scrolls past what it shows.
    f.Send(EM_LIMITTEXT, 0);
    // A limit of 0 lifts the 5 set above, so typing at the end works again beyond five characters.
    f.d.KeyWith(VK_CONTROL, VK_END);
    f.d.Type("abc");
    EXPECT_EQ(f.Text(), "1234567890abc");
    EXPECT_GT(f.Send(EM_GETFIRSTVISIBLELINE), 0);  // first visible character
  });
}

TEST(EditWindow, SelectAllThroughSetSel) {
  WithEdit(kField, 200, 24, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, "2400");
    // An end of 0xFFFF lies past the text and is cut to its length, 4, which is the usual way to
    // select all.
    f.Send(EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(0, 4)));
    f.d.Type("9");  // typing replaces the selection
    EXPECT_EQ(f.Text(), "9");
    f.Send(EM_SETSEL, 0, MAKELONG(0, 1));
    f.Send(EM_SETSEL, 0, MAKELONG(0xFFFF, 0));  // -1: no selection
    // The two halves are compared with each other, so the test requires an empty selection and
    // does not say where the caret is.
    EXPECT_EQ(HIWORD(f.Sel()), LOWORD(f.Sel()));
  });
}

TEST(EditWindow, ReplaceSelection) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, "one two three");
    f.Send(EM_SETSEL, 0, MAKELONG(4, 7));
    f.Send(EM_REPLACESEL, 0, MAKEFARPTR("2\r\n2"));
    EXPECT_EQ(f.Text(), "one 2\r\n2 three");
    // The four inserted bytes begin at offset 4, so the caret stands behind them at 8 with nothing
    // selected.
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(8, 8)));
    EXPECT_EQ(f.Send(EM_GETLINECOUNT), 2);
    EXPECT_EQ(notes,
              (std::vector<Note>{{kEditId, EN_UPDATE}, {kEditId, EN_CHANGE}}));
  });
}

TEST(EditWindow, KeysMoveTheCaretThroughAViewer) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, NumberedLines(80).c_str());
    int page = f.VisibleLines();
    // As a 16-bit value 0xFFFF is -1, which asks for the line of the caret instead of that of an
    // offset.
    auto caretLine = [&] { return f.Send(EM_LINEFROMCHAR, 0xFFFF); };
    // Each line is 19 characters and CR LF.
    f.d.Key(VK_DOWN);
    f.d.Key(VK_RIGHT);
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(22, 22)));
    f.d.Key(VK_END);
    EXPECT_EQ(LOWORD(f.Sel()), 21 + 19);
    f.d.Key(VK_NEXT);
    EXPECT_EQ(caretLine(), 1 + page);
    // The view moves by the same page as the caret, which therefore stays one line below the top.
    EXPECT_EQ(f.FirstLine(), page);
    f.d.KeyWith(VK_CONTROL, VK_END);
    EXPECT_EQ(caretLine(), 80);
    // The caret's line, number 80, is the lowest one visible: page lines ending at 80 begin at 80
    // - page + 1.
    EXPECT_EQ(f.FirstLine(), 80 - page + 1);
    EXPECT_EQ(GetScrollPos(f.hwndEdit, SB_VERT), f.FirstLine());
    f.d.KeyWith(VK_CONTROL, VK_HOME);
    EXPECT_EQ(f.Sel(), 0u);
    EXPECT_EQ(f.FirstLine(), 0);
    // Shift extends: two lines down selects them.
    f.d.KeyDown(VK_SHIFT);
    f.d.Key(VK_DOWN);
    f.d.Key(VK_DOWN);
    f.d.KeyUp(VK_SHIFT);
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(0, 42)));
    // Typing Enter and text at the caret.
    f.d.Key(VK_RIGHT);  // collapses to the selection's end
    f.d.Type("new\r");
    EXPECT_EQ(f.Text().substr(42, 5), "new\r\n");
    // The caret sits where the text says it is.
    POINT pt;
    GetCaretPos(&pt);
    EXPECT_EQ(pt.y, 3 * f.LineHeight());
  });
}

TEST(EditWindow, MousePlacesTheCaretAndSelects) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, NumberedLines(10).c_str());
    int cy = f.LineHeight();
    // The edit's text starts two pixels in; cells are 8 wide.  A click on
    // the right half of a character puts the caret after it.
    f.d.ClickClient(f.hwndEdit, 2 + 8 * 3 + 6, cy * 2 + 3);
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(42 + 4, 42 + 4)));
    f.d.ClickClient(f.hwndEdit, 2 + 8 * 3 + 1, cy * 2 + 3);
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(42 + 3, 42 + 3)));
    // A click past a line's end puts the caret at the end.
    f.d.ClickClient(f.hwndEdit, 350, 3);
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(19, 19)));
    // Dragging from line 1 to line 3 selects between the two points.
    POINT a = f.ClientToScreenPt(2, cy + 3);
    POINT b = f.ClientToScreenPt(2 + 8 * 2, cy * 3 + 3);
    f.d.Drag(a.x, a.y, b.x, b.y);
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(21, 65)));
    // The drag has ended, so the edit must have given the mouse back.
    EXPECT_NE(GetCapture(), f.hwndEdit);
    // Shift and a click extend from the anchor.
    POINT c = f.ClientToScreenPt(2, cy * 5 + 3);
    f.d.KeyDown(VK_SHIFT);
    f.d.Click(c.x, c.y);
    f.d.KeyUp(VK_SHIFT);
    EXPECT_EQ(f.Sel(), static_cast<DWORD>(MAKELONG(21, 105)));
  });
}

TEST(EditWindow, ClickGivesTheFocus) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    // WithEdit has already focused the edit, so the focus has to leave it before a click can bring
    // it back.
    SetFocus(f.hwndParent);
    f.d.Settle();
    notes.clear();
    f.d.ClickClient(f.hwndEdit, 10, 10);
    EXPECT_EQ(GetFocus(), f.hwndEdit);
    EXPECT_EQ(notes.front(), (Note{kEditId, EN_SETFOCUS}));
    // Losing the focus in the middle of a drag lets the mouse go.
    POINT pt = f.ClientToScreenPt(10, 10);
    f.d.MouseDown(pt.x, pt.y);
    // The edit holds the mouse while the button is down, which is the state that the loss of focus
    // has to end.
    EXPECT_EQ(GetCapture(), f.hwndEdit);
    SetFocus(f.hwndParent);
    f.d.Settle();
    EXPECT_EQ(GetCapture(), 0);
    f.d.MouseUp(pt.x, pt.y);
  });
}

// On a horizontal bar Up and Down stand for left and right. The values before and after are the
// bar's position, in lines or in columns.
struct BarClick {
  const char* name;
  int nBar;
  enum { Up, Down, PageDown, PageUp } where;
  int before, after;
};

TEST(EditWindow, ScrollBarClicks) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    std::string text = NumberedLines(100);
    // Makes the text wider than the window, so the horizontal bar has somewhere to go.
    text.insert(0, std::string(200, 'w'));  // a wide first line
    SetWindowText(f.hwndEdit, text.c_str());
    int page = f.VisibleLines();
    RECT rcClient;
    GetClientRect(f.hwndEdit, &rcClient);
    // A sideways page is the whole cells that fit: the client width without the two pixels before
    // the text, divided by the cell width of 8.
    int columns = (rcClient.right - 2) / 8;
    const BarClick clicks[] = {
        {"down arrow", SB_VERT, BarClick::Down, 0, 1},
        {"up arrow", SB_VERT, BarClick::Up, 5, 4},
        {"up arrow at the top", SB_VERT, BarClick::Up, 0, 0},
        {"page down", SB_VERT, BarClick::PageDown, 0, page},
        {"page up", SB_VERT, BarClick::PageUp, 60, 60 - page},
        {"right arrow", SB_HORZ, BarClick::Down, 0, 1},
        {"left arrow", SB_HORZ, BarClick::Up, 3, 2},
        {"page right", SB_HORZ, BarClick::PageDown, 0, columns},
    };
    for (const auto& c : clicks) {
      SCOPED_TRACE(c.name);
      bool fVert = c.nBar == SB_VERT;
      // EM_LINESCROLL moves by a distance, so each case first goes far back to 0,0 and then
      // forward to its starting position.
      f.Send(EM_LINESCROLL, 0, MAKELONG(-32768, -32768));
      f.Send(EM_LINESCROLL, 0,
             MAKELONG(fVert ? c.before : 0, fVert ? 0 : c.before));
      // Arrows are 17 pixels long; a page area is clicked next to the arrow
      // at its end, away from the thumb.
      RECT rc = f.Bar(c.nBar);
      int length = fVert ? rc.bottom - rc.top : rc.right - rc.left;
      // The distance from the bar's start to the click. 8 pixels from either end is about the
      // middle of an arrow, and 17 + 3 is three pixels past one.
      int along = c.where == BarClick::Up         ? 8
                  : c.where == BarClick::Down     ? length - 8
                  : c.where == BarClick::PageDown ? length - 17 - 3
                                                  : 17 + 3;
      int x = fVert ? (rc.left + rc.right) / 2 : rc.left + along;
      int y = fVert ? rc.top + along : (rc.top + rc.bottom) / 2;
      f.d.Click(x, y);
      // For the vertical bar the text's own first line is checked, and the thumb's position after
      // it, since the two could differ.
      int now = fVert ? f.FirstLine() : GetScrollPos(f.hwndEdit, SB_HORZ);
      EXPECT_EQ(now, c.after);
      EXPECT_EQ(GetScrollPos(f.hwndEdit, c.nBar), c.after);
    }
  });
}

// Quick clicks come as double clicks; each must scroll as a press does.
TEST(EditWindow, QuickClicksOnAScrollBarEachScroll) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    // Long enough for six pages down without reaching the end, which would cut the last steps
    // short.
    std::string text = NumberedLines(300);
    text.insert(0, std::string(200, 'w'));
    SetWindowText(f.hwndEdit, text.c_str());
    int page = f.VisibleLines();
    struct Case {
      const char* name;
      int nBar;
      int along;  // from the bar's start; negative from its end
      int step;
    } cases[] = {
        {"down arrow", SB_VERT, -8, 1},
        {"page down", SB_VERT, -20, page},
        {"right arrow", SB_HORZ, -8, 1},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      f.Send(EM_LINESCROLL, 0, MAKELONG(-32768, -32768));
      RECT rc = f.Bar(c.nBar);
      bool fVert = c.nBar == SB_VERT;
      int x = fVert ? (rc.left + rc.right) / 2 : rc.right + c.along;
      int y = fVert ? rc.bottom + c.along : (rc.top + rc.bottom) / 2;
      for (int i = 0; i < 6; ++i) {
        f.d.Click(x, y);
        // Short enough for the next click to count as the second of a double click.
        f.d.AdvanceClock(150);
      }
      // If the double clicks were ignored, the position would stay behind six steps.
      EXPECT_EQ(GetScrollPos(f.hwndEdit, c.nBar), 6 * c.step);
    }
  });
}

TEST(EditWindow, HeldArrowRepeatsUntilReleased) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, NumberedLines(100).c_str());
    RECT rc = f.Bar(SB_VERT);
    int x = (rc.left + rc.right) / 2, y = rc.bottom - 8;
    f.d.MouseDown(x, y);
    // The press itself scrolls one line at once; the repeats come later.
    EXPECT_EQ(f.FirstLine(), 1);
    f.d.AdvanceClock(399);
    EXPECT_EQ(f.FirstLine(), 1);
    f.d.AdvanceClock(1);
    // The first repeat is due 400 ms after the press: at 399 nothing has moved, and one more
    // brings the second line.
    EXPECT_EQ(f.FirstLine(), 2);
    f.d.AdvanceClock(200);
    // Repeats then come every 50 ms, so 200 ms add four lines.
    EXPECT_EQ(f.FirstLine(), 6);
    // Off the arrow it pauses; back on it goes on.
    f.d.MouseMove(x, rc.top + 60);
    f.d.AdvanceClock(200);
    EXPECT_EQ(f.FirstLine(), 6);
    f.d.MouseMove(x, y);
    f.d.AdvanceClock(50);
    EXPECT_EQ(f.FirstLine(), 7);
    f.d.MouseUp(x, y);
    f.d.AdvanceClock(500);
    // Releasing the button stops the timer and gives the mouse back.
    EXPECT_EQ(f.FirstLine(), 7);
    EXPECT_EQ(GetCapture(), 0);
  });
}

TEST(EditWindow, DraggingTheThumbScrollsTheText) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, NumberedLines(100).c_str());  // 101 lines
    RECT rc = f.Bar(SB_VERT);
    int x = (rc.left + rc.right) / 2;
    // At position 0 the thumb starts directly behind the arrow, so 8 pixels further the drag takes
    // hold near its middle.
    int thumbTop = rc.top + 17;
    // Down to the far end, past the bar: the last line at the top.
    f.d.Drag(x, thumbTop + 8, x, rc.bottom + 40);
    EXPECT_EQ(f.FirstLine(), 100);
    EXPECT_EQ(GetScrollPos(f.hwndEdit, SB_VERT), 100);
    // Half way back.
    int travel = (rc.bottom - rc.top) - 3 * 17;
    f.d.Drag(x, rc.bottom - 17 - 8, x, rc.bottom - 17 - 8 - travel / 2);
    // A pixel of the bar stands for a fraction of a line, so rounding may put half the way one
    // line off.
    EXPECT_NEAR(f.FirstLine(), 50, 1);
  });
}

// The thumb moves on the screen when the text's length changes under it.
TEST(EditWindow, ThumbFollowsTheTextAsItChanges) {
  WithEdit(kViewer, 400, 300, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, NumberedLines(100).c_str());
    f.Send(EM_LINESCROLL, 0, MAKELONG(50, 0));
    // Works out from the current range and position where the thumb should be, so the pixel checks
    // compare the screen with the control's state.
    auto thumbMiddle = [&] {
      int lo, hi;
      GetScrollRange(f.hwndEdit, SB_VERT, &lo, &hi);
      wpl::scrollbar::Layout l(
          f.Bar(SB_VERT), true, 17, 17,
          wpl::scrollbar::Range{lo, hi, GetScrollPos(f.hwndEdit, SB_VERT)});
      RECT rc = l.PartRect(wpl::scrollbar::Part::Thumb);
      return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    };
    f.d.Settle();
    POINT before = thumbMiddle();
    ASSERT_EQ(f.d.ScreenPixel(before.x, before.y), RGB(255, 255, 255));
    // Lines 55 to 94 go; line 55 stays in view, so the view stays.
    f.Send(EM_SETSEL, 0, MAKELONG(95 * 21, 55 * 21));  // the caret on 55
    // Removes 40 of the 101 lines. The position stays 50 while the range ends at 60 instead of
    // 100, so the thumb moves from half way to five sixths of its way.
    f.d.Key(VK_DELETE);
    EXPECT_EQ(f.FirstLine(), 50);
    POINT after = thumbMiddle();
    // The thumb must have moved by more than its length, or the old place would still be covered
    // and the last check would mean nothing.
    ASSERT_GT(after.y, before.y + 17);
    EXPECT_EQ(f.d.ScreenPixel(after.x, after.y), RGB(255, 255, 255));
    EXPECT_EQ(f.d.ScreenPixel(before.x, before.y),
              GetSysColor(COLOR_SCROLLBAR));
  });
}

TEST(EditWindow, ScreenshotOfAViewer) {
  WithEdit(kViewer, 400, 200, [&](Fixture& f) {
    SetWindowText(f.hwndEdit,
                  "Plain text line\r\n\tTabbed\tcolumns\r\nWindows-1252: "
                  "\xe9\xe8\xfc\xdf \x80 \xa9\r\nA selected word here\r\n");
    // The first three lines take 17, 17 and 24 bytes, so the fourth starts at 58, and 2 to 10 in
    // it is the word "selected".
    f.Send(EM_SETSEL, 0, MAKELONG(58 + 2, 58 + 10));
    f.d.Settle();
    ASSERT_TRUE(f.d.SavePng(::testing::TempDir() + "edit_viewer.png"));
    // The selection shows inverted: text colour as background.
    POINT pt = f.ClientToScreenPt(2 + 8 * 2, f.LineHeight() * 3);
    // Eight cells for the eight selected letters, on the fourth line and two cells in.
    RECT rcSel{pt.x, pt.y, pt.x + 8 * 8, pt.y + f.LineHeight()};
    int cells = 8 * 8 * f.LineHeight();
    EXPECT_GT(f.d.CountPixels(rcSel, RGB(0, 0, 0)), cells / 2);
    // Unselected text is mostly background.
    pt = f.ClientToScreenPt(2, 0);
    // The fifteen cells of "Plain text line". Some black shows that text is drawn, and less than
    // half that it is not inverted.
    RECT rcText{pt.x, pt.y, pt.x + 8 * 15, pt.y + f.LineHeight()};
    int ink = f.d.CountPixels(rcText, RGB(0, 0, 0));
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, 8 * 15 * f.LineHeight() / 2);
    // The high bytes of the third line are drawn, not left blank.
    pt = f.ClientToScreenPt(2 + 8 * 14, f.LineHeight() * 2);
    // "Windows-1252: " takes 14 cells, and the next four hold the accented letters.
    RECT rcHigh{pt.x, pt.y, pt.x + 8 * 4, pt.y + f.LineHeight()};
    EXPECT_GT(f.d.CountPixels(rcHigh, RGB(0, 0, 0)), 8);
  });
}

TEST(EditWindow, ScreenshotOfAField) {
  WithEdit(kField, 52, 24, [&](Fixture& f) {
    SetWindowText(f.hwndEdit, "2400");
    // The end lies past the text and is cut to 4, so the caret stands behind the last digit.
    f.Send(EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
    f.d.Settle();
    ASSERT_TRUE(f.d.SavePng(::testing::TempDir() + "edit_field.png"));
    // The whole text selected: four inverted cells, centred in the box.
    RECT rc;
    GetClientRect(f.hwndEdit, &rc);
    // A single-line edit centres its line in the height of the box, so the expected row is derived
    // from the client area.
    int top = (rc.bottom - f.LineHeight()) / 2;
    POINT pt = f.ClientToScreenPt(2, top);
    RECT rcSel{pt.x, pt.y, pt.x + 4 * 8, pt.y + f.LineHeight()};
    EXPECT_GT(f.d.CountPixels(rcSel, RGB(0, 0, 0)), 4 * 8 * f.LineHeight() / 2);
    // After it the caret, a line one pixel wide, and blank.
    pt = f.ClientToScreenPt(2 + 4 * 8, top);
    RECT rcCaret{pt.x, pt.y, pt.x + 1, pt.y + f.LineHeight()};
    // Black over the full line height shows that the caret is visible and not in the off phase of
    // its blinking.
    EXPECT_EQ(f.d.CountPixels(rcCaret, RGB(0, 0, 0)), f.LineHeight());
    RECT rcAfter{pt.x + 1, pt.y, pt.x + 8, pt.y + f.LineHeight()};
    EXPECT_EQ(f.d.CountPixels(rcAfter, RGB(0, 0, 0)), 0);
  });
}

// Copy, cut, clear and paste, from their messages and their keys, on an
// editable and on a read-only control.  The host clipboard starts with
// "theirs" on it.
TEST(EditWindow, ClipboardMessagesAndKeys) {
  using Act = std::function<void(Fixture&)>;
  // Each action exists as a message and as a key, so the table can expect the same result from
  // both ways.
  const Act kCopyMsg = [](Fixture& f) { f.Send(WM_COPY); };
  const Act kCopyKey = [](Fixture& f) { f.d.KeyWith(VK_CONTROL, VK_INSERT); };
  const Act kCutMsg = [](Fixture& f) { f.Send(WM_CUT); };
  const Act kCutKey = [](Fixture& f) { f.d.KeyWith(VK_SHIFT, VK_DELETE); };
  const Act kClearMsg = [](Fixture& f) { f.Send(WM_CLEAR); };
  const Act kClearKey = [](Fixture& f) { f.d.Key(VK_DELETE); };
  const Act kPasteMsg = [](Fixture& f) { f.Send(WM_PASTE); };
  const Act kPasteKey = [](Fixture& f) { f.d.KeyWith(VK_SHIFT, VK_INSERT); };
  struct Case {
    const char* name;
    DWORD style;
    Act act;
    std::string text;  // afterwards
    std::string host;
  };
  // The selection made below, 4 to 7, is the word "two".
  const std::string kText = "one two\r\nthree";
  const std::string kCut = "one \r\nthree";
  // The line feed of the host's text becomes CR LF in the control, while the host clipboard keeps
  // its own form.
  const std::string kPasted = "one the\r\nirs\r\nthree";
  // Copy and cut put "two" on the host clipboard; clear and paste leave "the\nirs" there. A
  // read-only control still copies, but its text and the clipboard stay as they were for the other
  // actions.
  const Case cases[] = {
      {"WM_COPY", 0, kCopyMsg, kText, "two"},
      {"Ctrl+Ins", 0, kCopyKey, kText, "two"},
      {"WM_CUT", 0, kCutMsg, kCut, "two"},
      {"Shift+Del", 0, kCutKey, kCut, "two"},
      {"WM_CLEAR", 0, kClearMsg, kCut, "the\nirs"},
      {"Del", 0, kClearKey, kCut, "the\nirs"},
      {"WM_PASTE", 0, kPasteMsg, kPasted, "the\nirs"},
      {"Shift+Ins", 0, kPasteKey, kPasted, "the\nirs"},
      {"read-only copies", ES_READONLY, kCopyKey, kText, "two"},
      {"read-only cuts nothing", ES_READONLY, kCutKey, kText, "the\nirs"},
      {"read-only clears nothing", ES_READONLY, kClearMsg, kText, "the\nirs"},
      {"read-only takes no paste", ES_READONLY, kPasteKey, kText, "the\nirs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WithEdit(kViewer | c.style, 200, 100, [&](Fixture& f) {
      // Set anew for each case, because a copy or cut in the case before may have replaced it.
      f.d.SetHostClipboard("the\nirs");
      SetWindowText(f.hwndEdit, kText.c_str());
      f.Send(EM_SETSEL, 0, MAKELONG(4, 7));
      c.act(f);
      EXPECT_EQ(f.Text(), c.text);
      EXPECT_EQ(f.d.HostClipboard(), c.host);
    });
  }
}

TEST(EditWindow, PasteIntoAFieldTakesTheFirstLineWithinTheLimit) {
  WithEdit(kField | ES_AUTOHSCROLL, 100, 24, [&](Fixture& f) {
    f.d.SetHostClipboard("2400,e,7\n9600");
    f.Send(WM_PASTE);
    // A single line has no place for a break, so the paste ends at the first line feed.
    EXPECT_EQ(f.Text(), "2400,e,7");
    EXPECT_EQ(notes,
              (std::vector<Note>{{kEditId, EN_UPDATE}, {kEditId, EN_CHANGE}}));
    SetWindowText(f.hwndEdit, "");
    f.Send(EM_LIMITTEXT, 4);
    notes.clear();
    f.Send(WM_PASTE);
    // Text from the clipboard counts as the user's, so the limit of 4 holds for it, unlike for
    // SetWindowText. What fits is inserted and the rest dropped.
    EXPECT_EQ(f.Text(), "2400");
    // The refusal is reported before the notes about the change, which is why the first note is
    // checked.
    EXPECT_EQ(notes.front(), (Note{kEditId, EN_MAXTEXT}));
  });
}

}  // namespace
