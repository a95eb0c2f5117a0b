// A small terminal server on 127.0.0.1 for tests of network ports: it
// takes the COM-PORT-OPTION (or refuses it), answers each setting with what
// it was asked or with what the test makes it answer, and records the data
// and commands it read.  It runs on a thread of its own; every wait is
// bounded.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace serial_test {

class ComServer {
 public:
  struct Command {
    uint8_t code;                // as the client sent it (1 SET-BAUDRATE, ...)
    std::vector<uint8_t> value;  // IAC doubling undone
    size_t dataBefore;           // data bytes that came before it
  };
  // The value answered to a command; the asked one when not set.
  using Answerer =
      std::function<std::vector<uint8_t>(uint8_t code, std::vector<uint8_t>)>;

  struct Options {
    bool fRaw = false;           // a plain TCP peer: no Telnet at all
    bool fRefuseOption = false;  // DONT COM-PORT-OPTION
    bool fHangUp = false;        // closes each connection as it takes it
    Answerer answer;
  };

  ComServer();
  explicit ComServer(Options options);
  ~ComServer();
  ComServer(const ComServer&) = delete;
  ComServer& operator=(const ComServer&) = delete;

  int Port() const { return port_; }
  // "rfc2217://127.0.0.1:PORT" or with another scheme.
  std::string Url(const char* pszScheme = "rfc2217") const;

  std::string Data();
  std::vector<Command> Commands();
  int Connections() const { return connections_; }

  // Sends each piece with a write of its own, `pause` apart, so that the
  // client reads them separately.
  void SendPieces(const std::vector<std::string>& pieces,
                  std::chrono::milliseconds pause);
  // Sends `wire` from the server's thread as fast as the client takes it,
  // for a host that never pauses.
  void SendInBackground(std::string wire);
  // A slow reader: while paused the server reads nothing.
  void PauseReading(bool fPause);
  // Hangs up on the client.
  void Drop();
  // Stops taking connections (the port refuses them) and takes them again
  // on the same port.
  void StopListening();
  void Listen();

  // Waits until `done` holds or `bound`
  // passes; pumps `pump` in between, as the message loop would.
  bool WaitFor(const std::function<bool()>& done,
               const std::function<void()>& pump,
               std::chrono::milliseconds bound = std::chrono::seconds(5));

 private:
  void Run();
  void Accept();
  void ReadClient();
  void Decode(const unsigned char* p, size_t n);
  void Negotiate(unsigned char verb, unsigned char option);
  void Subnegotiation();
  void WriteLocked(const std::string& bytes);
  void WritePendingLocked();
  void CloseClientLocked();

  Options options_;
  int port_ = 0;
  int listen_ = -1;
  int client_ = -1;
  int wake_[2] = {-1, -1};
  std::atomic<bool> fStop_{false};
  std::atomic<bool> fPaused_{false};
  std::atomic<int> connections_{0};
  std::mutex mutex_;
  std::string data_;
  std::vector<Command> commands_;
  std::string pending_;  // for SendInBackground
  int state_ = 0;
  unsigned char verb_ = 0;
  std::vector<uint8_t> sub_;
  std::vector<int> answered_;
  std::thread thread_;
};

}  // namespace serial_test
