// The X tools a test drives a display with: xdotool for the mouse and the
// keyboard, ImageMagick's import for a screenshot of the whole display,
// xclip as another program that copies and pastes, and the close request a
// window manager sends.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wpl/surface.h"

namespace e2e {

class Process;

class XTools {
 public:
  explicit XTools(std::string display) : display_(std::move(display)) {}

  // xdotool with these arguments; whether it ran and succeeded.
  bool Xdotool(const std::vector<std::string>& args);
  // A left click at root-window coordinates.
  bool Click(int x, int y);
  // Text typed key by key, as a user would.
  bool Type(const std::string& text);
  // Keys in xdotool's names ("Return", "alt+F4").
  bool Key(const std::string& keys);
  // Binds each named keysym ("dead_acute") that the keyboard map lacks to a
  // spare key for good, so that a key press of it reaches the program as
  // that keysym; false when one is unknown or no spare key is left.
  bool BindKeys(const std::vector<std::string>& names);
  // Another program that has copied the text to the X selection
  // ("clipboard" or "primary") and offers it until the process returned
  // ends; nullptr when it could not start.
  std::unique_ptr<Process> OfferSelection(const std::string& selection,
                                          const std::string& utf8);
  // What a paste from the selection gives another program; none when the
  // selection holds no text.
  std::optional<std::string> SelectionText(const std::string& selection);
  // The whole display; false when the screenshot failed.
  bool Screenshot(wpl::Surface* pOut);
  // The icon a top-level window of process pid gives the desktop
  // (_NET_WM_ICON, its first image), each pixel 0xAARRGGBB; false when it
  // has none.
  bool WindowIcon(pid_t pid, wpl::Surface* pOut);
  // Asks the top-level windows of process pid to close, as a window
  // manager does when the user clicks a window's close button (the
  // WM_DELETE_WINDOW protocol); false when no such window takes it.
  bool RequestClose(pid_t pid);
  // Another program's window mapped over (x, y, cx, cy) of the first
  // top-level window of process pid and taken away again, as another
  // program's menu would; false when pid has no window.
  bool CoverAndUncover(pid_t pid, int x, int y, int cx, int cy);
  // The pixels the server holds for the first top-level window of process
  // pid, each 0x00RRGGBB, the bits a visual of fewer than 8 a channel lacks
  // 0; false when it has none.
  bool WindowPixels(pid_t pid, wpl::Surface* pOut);
  // The title (_NET_WM_NAME, UTF-8) of the first top-level window of
  // process pid; empty when there is none.
  std::string WindowTitle(pid_t pid);

 private:
  bool RunTool(const std::vector<std::string>& argv);

  const std::string display_;
};

}  // namespace e2e
