// The program hands over to the platform, which calls WinMain.
#include <windows.h>

#include "wpl/host.h"
#include "wpl/linked_resources.h"

int main(int argc, char** argv) {
  return wpl::RunProgram(argc, argv, WinMain, wpl::res::LinkedResources());
}
