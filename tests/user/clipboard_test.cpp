// The clipboard: who may open it, who owns what it holds, and its text
// shared with the host desktop (the headless desktop's host clipboard plays
// the other programs).
#include <cstring>
#include <string>

#include "kernel/memory.h"
#include "test_windows.h"

using namespace usertest;
using wpl::headless::Driver;

namespace {

constexpr DWORD kOverlapped = WS_OVERLAPPEDWINDOW | WS_VISIBLE;

HANDLE TextBlock(const std::string& s) {
  HANDLE h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, s.size() + 1);
  std::memcpy(GlobalLock(h), s.c_str(), s.size() + 1);
  GlobalUnlock(h);
  return h;
}

std::string TextOf(HANDLE h) {
  LPCSTR p = GlobalLock(h);
  std::string s = p ? p : "";
  GlobalUnlock(h);
  return s;
}

// Puts text on the clipboard as a program does; whether every call worked.
bool Copy(HWND hwnd, const std::string& s) {
  if (!OpenClipboard(hwnd)) return false;
  const bool f = EmptyClipboard() && SetClipboardData(CF_TEXT, TextBlock(s));
  return CloseClipboard() && f;
}

// The clipboard's text as a program reads it; "(none)" without any.
std::string Paste(HWND hwnd) {
  if (!OpenClipboard(hwnd)) return "(not opened)";
  HANDLE h = GetClipboardData(CF_TEXT);
  std::string s = h ? TextOf(h) : "(none)";
  CloseClipboard();
  return s;
}

TEST(Clipboard, OneWindowAtATimeAndOnlyWhileOpen) {
  RunScript([](Driver&) {
    HWND a = MakeWindow("Test", "A", kOverlapped, 0, 0, 200, 100);
    HWND b = MakeWindow("Test", "B", kOverlapped, 0, 120, 200, 100);
    // Nothing works on a clipboard nobody opened.
    HANDLE h = TextBlock("x");
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), 0);
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    EXPECT_FALSE(CloseClipboard());
    GlobalFree(h);

    ASSERT_TRUE(OpenClipboard(a));
    EXPECT_FALSE(OpenClipboard(b)) << "a has it open";
    EXPECT_TRUE(OpenClipboard(a)) << "again by the same window";
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_TRUE(OpenClipboard(b));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(OpenClipboard(0x7777)) << "no such window";
  });
}

TEST(Clipboard, OwnsTheBlocksItIsGivenAndTellsTheOwnerWhenEmptied) {
  RunScript([](Driver&) {
    HWND a = MakeWindow("Test", "A", kOverlapped, 0, 0, 200, 100);
    HWND b = MakeWindow("Test", "B", kOverlapped, 0, 120, 200, 100);
    const size_t before = wpl::kernel::LiveGlobalBlocks();

    ASSERT_TRUE(OpenClipboard(a));
    ASSERT_TRUE(EmptyClipboard());
    HANDLE first = TextBlock("first");
    EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
    EXPECT_EQ(GetClipboardData(CF_TEXT), first) << "the same block, kept";
    HANDLE second = TextBlock("second");
    SetClipboardData(CF_TEXT, second);
    EXPECT_EQ(GlobalSize(first), 0u) << "a replaced block is freed";
    HANDLE other = TextBlock("private");
    EXPECT_EQ(SetClipboardData(0x4000, other), other);
    EXPECT_EQ(SetClipboardData(0x4001, 0), 0) << "no rendering on demand";
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(wpl::kernel::LiveGlobalBlocks(), before + 2);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(0x4000));
    EXPECT_FALSE(IsClipboardFormatAvailable(0x4001));
    EXPECT_EQ(Paste(b), "second");

    // b empties it: a, the owner, hears, and every block goes.
    g_log.clear();
    ASSERT_TRUE(OpenClipboard(b));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(EntriesOf(a, WM_DESTROYCLIPBOARD).size(), 1u);
    EXPECT_EQ(wpl::kernel::LiveGlobalBlocks(), before);
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(0x4000));
    // Now b owns it.
    ASSERT_TRUE(Copy(a, "again"));
    EXPECT_EQ(EntriesOf(b, WM_DESTROYCLIPBOARD).size(), 1u);
  });
}

TEST(Clipboard, TextIsSharedWithTheHostInItsOwnForm) {
  RunScript([](Driver& d) {
    HWND a = MakeWindow("Test", "A", kOverlapped, 0, 0, 200, 100);
    // Windows-1252 with CR LF inside, UTF-8 with LF outside; a bare CR
    // stays what it is.
    ASSERT_TRUE(Copy(a, "caf\xE9 \x80 5\r\nline 2\rx\r\n"));
    EXPECT_EQ(d.HostClipboard(), "caf\xC3\xA9 \xE2\x82\xAC 5\nline 2\rx\n");
    EXPECT_EQ(d.HostClipboard(true), d.HostClipboard())
        << "a middle click elsewhere pastes it too";
    EXPECT_EQ(Paste(a), "caf\xE9 \x80 5\r\nline 2\rx\r\n")
        << "our own text comes back as it went";

    // Another program copies: our data goes, the owner hears, and the text
    // reads in the program's form.  A character without a byte is '?'.
    g_log.clear();
    d.SetHostClipboard("na\xC3\xAFve\n\xE4\xB8\xAD\r\nend");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(EntriesOf(a, WM_DESTROYCLIPBOARD).size(), 1u);
    EXPECT_EQ(Paste(a), "na\xEFve\r\n?\r\nend");

    // What other programs copy last wins, also when it is no text.
    d.SetHostClipboard("");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(Paste(a), "(none)");

    // A program that empties the clipboard empties the host's too.
    d.SetHostClipboard("theirs");
    ASSERT_TRUE(OpenClipboard(a));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(d.HostClipboard(), std::nullopt);
  });
}

TEST(Clipboard, ContentsStayPutWhileOpen) {
  RunScript([](Driver& d) {
    HWND a = MakeWindow("Test", "A", kOverlapped, 0, 0, 200, 100);
    d.SetHostClipboard("before");
    ASSERT_TRUE(OpenClipboard(a));
    HANDLE h = GetClipboardData(CF_TEXT);
    d.SetHostClipboard("after");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), h);
    EXPECT_EQ(TextOf(h), "before");
    CloseClipboard();
    EXPECT_EQ(Paste(a), "after");
  });
}

}  // namespace
