/*
 * Runs WinMain through wpl::RunProgram without resources; its result becomes the exit code.
 */
#include "wpl/host.h"

int main(int argc, char** argv) {
  return wpl::RunProgram(argc, argv, WinMain, wpl::ResourceBlob{nullptr, 0});
}
