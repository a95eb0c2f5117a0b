// zov_screenshots SAMPLES_DIR OUTPUT_DIR
//
// Runs the program on the headless desktop in SAMPLES_DIR, with the
// demonstration host on a pseudo-terminal as COM1, and saves what a user
// sees: the main window with its marks, a viewer, the terminal on the
// host's sign-on screen, the Comm Options dialog and the About box.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host_session.h"
#include "windows.h"
#include "wpl/headless.h"
#include "wpl/linked_resources.h"

namespace {

using wpl::headless::Driver;

std::string outDir;
int fdMaster = -1;

void Save(Driver& d, const char* pszName) {
  std::string path = outDir + "/" + pszName;
  if (!d.SavePng(path)) fprintf(stderr, "cannot write %s\n", path.c_str());
}

void Choose(Driver& d, char chPopup, char chItem) {
  d.KeyWith(VK_MENU, (WORD)chPopup, (BYTE)tolower(chPopup));
  d.Key((WORD)chItem, (BYTE)tolower(chItem));
}

void Activate(Driver& d, LPCSTR pszClass) {
  SetActiveWindow(d.FindWindow(pszClass, nullptr));
  d.Settle();
}

void Script(Driver& d) {
  Save(d, "main-window.png");

  Choose(d, 'A', 'V');
  Save(d, "viewer.png");
  d.KeyWith(VK_MENU, VK_F4);

  Activate(d, "Zov1");
  Choose(d, 'T', 'S');
  demohost::Session session;
  std::string signOn = session.Start();
  if (write(fdMaster, signOn.data(), signOn.size()) < 0) perror("host");
  d.AdvanceClock(100);
  Save(d, "terminal.png");
  d.KeyWith(VK_MENU, VK_F4);

  Activate(d, "Zov1");
  Choose(d, 'T', 'C');
  Save(d, "comm-options.png");
  d.Key(VK_ESCAPE, 27);

  d.KeyWith(VK_MENU, VK_SPACE, ' ');
  d.Key('B', 'b');
  Save(d, "about.png");
  d.Key(VK_RETURN, '\r');

  // Only MISSING marked (the third entry of the second column), then View.
  HWND hwndMain = d.FindWindow("Zov1", nullptr);
  Choose(d, 'O', 'C');
  d.ClickClient(hwndMain, 184, 42);
  Choose(d, 'A', 'V');
  Save(d, "message-box.png");
  d.Key(VK_RETURN, '\r');

  // The terminal and the main window minimized, their titles under them.
  Activate(d, "Zov1");
  Choose(d, 'T', 'S');
  d.KeyWith(VK_MENU, VK_SPACE, ' ');
  d.Key('N', 'n');
  Activate(d, "Zov1");
  d.KeyWith(VK_MENU, VK_SPACE, ' ');
  d.Key('N', 'n');
  Save(d, "icons.png");
  Activate(d, "Zov1");
  d.KeyWith(VK_MENU, VK_F4);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: zov_screenshots SAMPLES_DIR OUTPUT_DIR\n");
    return 2;
  }
  char szOut[PATH_MAX];
  if (!realpath(argv[2], szOut) || chdir(argv[1]) != 0) {
    perror("zov_screenshots");
    return 1;
  }
  outDir = szOut;
  fdMaster = posix_openpt(O_RDWR | O_NOCTTY);
  grantpt(fdMaster);
  unlockpt(fdMaster);
  setenv("WPL_COM1", ptsname(fdMaster), 1);
  wpl::headless::Options options;
  options.resources = wpl::res::LinkedResources();
  auto result = wpl::headless::Run(WinMain, Script, options);
  return result.outcome == wpl::headless::Outcome::Returned ? 0 : 1;
}
