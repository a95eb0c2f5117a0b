// One port on the network while the program has it open: the connection
// to the terminal server or TCP peer, the receive and transmit queues, the
// settings last asked for, and the connection's loss and return.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "serial/byte_queue.h"
#include "serial/com_line.h"
#include "serial/net_address.h"
#include "serial/net_connect.h"
#include "serial/read_turn.h"
#include "serial/telnet_com_client.h"

namespace wpl::serial {

class NetPort final : public ComLine {
 public:
  // Connects to `name` (rfc2217://HOST:PORT or tcp://HOST:PORT), waiting
  // at most ConnectTimeout(): OpenComm comes before any window is shown.
  // Returns 0, or IE_HARDWARE (the name does not resolve, the connection
  // is refused or not answered), IE_NOPEN (not allowed) or IE_MEMORY.
  int Open(int index, const std::string& name, size_t cbInQueue,
           size_t cbOutQueue) override;
  void Close() override;
  bool IsOpen() const override { return fOpen_; }
  LineState Line() override;
  // Reads at most once a turn of the message loop; writes nothing while
  // the connection is lost (what is typed then is not sent later).
  // Over rfc2217:// the settings go to the server, whose answers are
  // compared when they come; over tcp:// they are only kept.
  int Apply(const DCB& dcb) override;
  const DCB& State() const override { return dcb_; }
  size_t Read(unsigned char* p, size_t n) override;
  size_t Write(const unsigned char* p, size_t n) override;
  int SetBreak(bool fOn) override;
  WORD TakeErrors(COMSTAT* pStat) override;
  int Flush(int nQueue) override;

 private:
  bool Connected();
  void Begin(int fd);
  void AwaitOption(std::chrono::steady_clock::time_point deadline);
  void Lose(int err);
  void MoveToWire(size_t limit);
  void Drain();
  void Send();
  void Receive();
  void ReportNotes();
  void Report(const char* pszFormat, ...) const
      __attribute__((format(printf, 2, 3)));

  int index_ = 0;
  std::string name_;
  NetAddress address_;
  bool fAsked_ = false;  // Open was called, whatever came of it
  bool fOpen_ = false;
  int fd_ = -1;  // -1 while the connection is away
  Connector connector_;
  std::optional<TelnetComClient> telnet_;  // over rfc2217:// only
  DCB dcb_{};
  bool fApplied_ = false;
  ByteQueue rx_;
  ByteQueue tx_;
  // Bytes ready for the socket: data as the wire carries it and commands.
  std::string wire_;
  WORD errors_ = 0;
  bool fBreakNoted_ = false;
  bool fDropNoted_ = false;  // the drop of typed bytes said once a loss
  ReadTurn readTurn_;
  std::chrono::steady_clock::time_point since_{};  // of this connection
  int backoff_ = 0;  // the interval is doubled this many times
  std::chrono::steady_clock::time_point nextConnect_{};
  std::string lastFailure_;
};

}  // namespace wpl::serial
