/*
 * Runs one ser2net process per object and gives tests its rfc2217 address. The constructor makes a
 * private folder, links the pseudo-terminal into it and writes a configuration for a free loopback
 * port; Start spawns the server on that and polls the kernel's socket table until the port
 * listens. Kill ends the process but leaves folder and port number alone, so Start can bring the
 * server back under the same Url. pid_ ties these together: above zero it names a spawned child,
 * -1 means none.
 */
#include "ser2net_host.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace serial_test {

namespace {

constexpr const char* kSer2net = "/usr/sbin/ser2net";

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  // The port in sa is still 0, so bind lets the kernel choose one and getsockname writes the
  // choice back into sa.
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) < 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) < 0) {
    close(fd);
    throw std::runtime_error("no free port on 127.0.0.1");
  }
  close(fd);
  return ntohs(sa.sin_port);
}

// Whether something listens on 127.0.0.1:port, from the kernel's table
// rather than by connecting (which would open a session).
bool Listening(int port) {
  char local[32];
  std::snprintf(local, sizeof local, "0100007F:%04X", port);
  std::ifstream table("/proc/net/tcp");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, address, remote, state;
    fields >> slot >> address >> remote >> state;
    if (address == local && state == "0A") return true;
  }
  return false;
}

}  // namespace

bool Ser2netInstalled() { return access(kSer2net, X_OK) == 0; }

Ser2net::Ser2net() {
  char folder[] = "/tmp/ser2net-test-XXXXXX";
  if (!mkdtemp(folder)) throw std::runtime_error("no temporary folder");
  folder_ = folder;
  std::string link = folder_ + "/line";
  if (symlink(host_.SlavePath().c_str(), link.c_str()) < 0)
    throw std::runtime_error("cannot link " + link);
  port_ = FreePort();
  configuration_ =
      "connection: &com1\n"
      "  accepter: telnet(rfc2217),tcp,127.0.0.1," +
      std::to_string(port_) +
      "\n"
      "  connector: serialdev," +
      link +
      ",2400e71,local\n"
      "  options:\n"
      "    kickolduser: true\n";
  // The unnamed stream closes at the end of this statement, so the file is flushed before Start
  // can run the server on it.
  std::ofstream(folder_ + "/ser2net.yaml") << configuration_;
}

Ser2net::~Ser2net() {
  Kill();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

std::string Ser2net::Url() const {
  return "rfc2217://127.0.0.1:" + std::to_string(port_);
}

bool Ser2net::Start() {
  if (pid_ > 0) return true;
  std::string config = folder_ + "/ser2net.yaml";
  std::string log = folder_ + "/ser2net.log";
  // -d: in the foreground, -u: no UUCP lock files outside the folder.
  const char* argv[] = {kSer2net, "-d", "-u", "-c", config.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output is opened first so that the dup2 below can send standard error to the same
  // log. O_APPEND keeps the lines of an earlier run when the server is started again.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  int rc = posix_spawn(&pid_, kSer2net, &actions, nullptr,
                       const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    // A failed posix_spawn may leave any value here, and Kill must not signal it.
    pid_ = -1;
    return false;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Listening(port_)) {
    if (std::chrono::steady_clock::now() >= deadline ||
        waitpid(pid_, nullptr, WNOHANG) == pid_)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void Ser2net::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (waitpid(pid_, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      // SIGKILL cannot be caught, so the blocking wait that follows ends and reaps the child.
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
}

}  // namespace serial_test
