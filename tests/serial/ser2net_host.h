// Debian's ser2net on 127.0.0.1 in front of a pseudo-terminal whose master
// plays the host: the terminal server a user would point COM1 at.  Its
// folder, device link and port are the test's own; every wait is bounded.
#pragma once

#include <sys/types.h>

#include <string>

#include "pty_host.h"

namespace serial_test {

class Ser2net {
 public:
  // Makes the folder, the link to the pseudo-terminal and the
  // configuration, on a port that is free now, and starts the server.
  Ser2net();
  ~Ser2net();
  Ser2net(const Ser2net&) = delete;
  Ser2net& operator=(const Ser2net&) = delete;

  PtyHost& Host() { return host_; }
  int Port() const { return port_; }
  std::string Url() const;
  const std::string& Folder() const { return folder_; }
  // The configuration it runs with, as a user would write it.
  const std::string& Configuration() const { return configuration_; }

  // Starts the server and waits until it listens; false if it does not
  // within a few seconds.
  bool Start();
  // Ends it as a user's kill would, and waits until it has gone.
  void Kill();

 private:
  PtyHost host_;
  std::string folder_;
  std::string configuration_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// True when ser2net can be run here.
bool Ser2netInstalled();

}  // namespace serial_test
