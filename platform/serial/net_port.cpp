#include "serial/net_port.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "serial/com_stat.h"
#include "serial/port_report.h"
#include "serial/seam.h"
#include "serial/termios_dcb.h"

namespace wpl::serial {

namespace {

// A queue too small to hold a read-ahead would defeat it.
constexpr size_t kMinQueue = 64;
// Data is put on the wire a slice at a time, so that a server's
// FLOWCONTROL-SUSPEND stops it within a slice.
constexpr size_t kSlice = 512;
// A server that hangs up this soon after taking the connection (its line in
// use by another client, its device missing) is tried again ever more
// slowly, up to 32 times the usual interval.
constexpr auto kShortSession = std::chrono::seconds(2);
constexpr int kMaxBackoff = 5;

int ConnectErrorCode(int err) {
  return err == EACCES || err == EPERM ? IE_NOPEN : IE_HARDWARE;
}

// What a line nobody has set yet reads as: 9600 bits per second, 8 data
// bits, no parity, one stop bit.
DCB DefaultDcb(BYTE id) {
  termios t{};
  t.c_cflag = CS8;
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  return DcbFromTermios(t, id);
}

}  // namespace

int NetPort::Open(int index, const std::string& name, size_t cbInQueue,
                  size_t cbOutQueue) {
  if (fOpen_) {
    Report("already open");
    return IE_OPEN;
  }
  index_ = index;
  name_ = name;
  fAsked_ = true;
  address_ = ParseNetAddress(name);
  if (address_.kind != NetAddress::Kind::kRfc2217 &&
      address_.kind != NetAddress::Kind::kTcp) {
    Report("not a network line: write rfc2217://HOST:PORT or tcp://HOST:PORT");
    return IE_HARDWARE;
  }
  if (!rx_.Allocate(std::max(cbInQueue, kMinQueue)) ||
      !tx_.Allocate(std::max(cbOutQueue, kMinQueue))) {
    Report("no memory for the queues");
    rx_.Release();
    tx_.Release();
    return IE_MEMORY;
  }
  auto deadline = std::chrono::steady_clock::now() + ConnectTimeout();
  connector_.Start(address_.host, address_.port, ConnectTimeout());
  if (connector_.Wait() != Connector::State::kConnected) {
    Report("%s", connector_.Failure().c_str());
    int code = ConnectErrorCode(connector_.Error());
    connector_.Cancel();
    rx_.Release();
    tx_.Release();
    return code;
  }
  dcb_ = DefaultDcb(BYTE(index_));
  fApplied_ = false;
  fBreakNoted_ = false;
  fDropNoted_ = false;
  errors_ = 0;
  lastFailure_.clear();
  backoff_ = 0;
  Begin(connector_.TakeSocket());
  if (telnet_) AwaitOption(deadline);
  fOpen_ = true;
  return 0;
}

// Waiting for the server's answer to the option lets the settings and a
// break that follow the open go out at once.
void NetPort::AwaitOption(std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  // A full receive queue ends the wait: nothing more could be read.
  while (fd_ >= 0 && !telnet_->Settled() && rx_.Free() > 0) {
    auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) {
      Report(
          "no answer to the COM-PORT-OPTION: settings and break stay local "
          "(a raw TCP port is tcp://)");
      return;
    }
    pollfd pfd{fd_, POLLIN, 0};
    poll(&pfd, 1, int(left.count()));
    Receive();
    Send();
  }
}

LineState NetPort::Line() {
  if (!fAsked_) return LineState::kUnused;
  if (!fOpen_) return LineState::kNone;
  if (fd_ >= 0 && !readTurn_.MetLately()) {
    // A hang-up no read has met yet is met by reading ahead.
    pollfd pfd{fd_, POLLIN | POLLRDHUP, 0};
    if (poll(&pfd, 1, 0) == 1 &&
        (pfd.revents & (POLLHUP | POLLERR | POLLRDHUP)))
      Receive();
  }
  return fd_ >= 0 ? LineState::kOpen : LineState::kLost;
}

void NetPort::Close() {
  if (fd_ >= 0) {
    Drain();
    Send();
  }
  size_t cbLeft = tx_.Size() + wire_.size();
  if (fd_ >= 0 && cbLeft)
    Report("%zu byte%s the server did not take dropped with the port", cbLeft,
           cbLeft == 1 ? "" : "s");
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  connector_.Cancel();
  telnet_.reset();
  wire_.clear();
  rx_.Release();
  tx_.Release();
  errors_ = 0;
  fOpen_ = false;
}

int NetPort::Apply(const DCB& dcb) {
  termios unused;
  int code = TermiosFromDcb(dcb, &unused);
  if (code) return code;
  dcb_ = dcb;
  dcb_.Id = BYTE(index_);
  fApplied_ = true;
  // A connection that comes back gets these settings when it is made.
  if (!Connected()) return IE_HARDWARE;
  if (telnet_) {
    // Bytes written before the change go out at the old settings.
    Drain();
    telnet_->Configure(ComSettingsFromDcb(dcb_), &wire_);
    Send();
  }
  return 0;
}

size_t NetPort::Read(unsigned char* p, size_t n) {
  if (Connected()) {
    Send();
    if (fd_ >= 0 && readTurn_.May(rx_.Size(), n)) Receive();
    if (fd_ >= 0) Send();
  }
  return rx_.Pop({p, n});
}

// While the connection is away nothing is taken: keys typed then must not
// reach the host later, out of their moment.
size_t NetPort::Write(const unsigned char* p, size_t n) {
  if (!Connected()) {
    if (!fDropNoted_)
      Report(
          "what is typed while the line is lost is dropped, not sent when "
          "it comes back");
    fDropNoted_ = true;
    return 0;
  }
  Send();
  if (fd_ < 0) return 0;
  size_t done = tx_.Push({p, n});
  if (done < n) errors_ |= CE_TXFULL;
  if (fd_ >= 0) Send();
  return done;
}

int NetPort::SetBreak(bool fOn) {
  if (address_.kind == NetAddress::Kind::kTcp) {
    if (fOn && !fBreakNoted_)
      Report("a break is not carried over a raw TCP line; not sent");
    fBreakNoted_ = true;
    return IE_HARDWARE;
  }
  if (!Connected()) return IE_HARDWARE;
  // The break comes after what was typed before it.
  Drain();
  if (!telnet_->SetBreak(fOn, &wire_)) return IE_HARDWARE;
  Send();
  return 0;
}

WORD NetPort::TakeErrors(COMSTAT* pStat) {
  if (Connected()) Send();
  WORD errors = errors_ | (telnet_ ? telnet_->TakeLineErrors() : 0);
  errors_ = 0;
  FillComStat(rx_, tx_, pStat);
  return errors;
}

int NetPort::Flush(int nQueue) {
  if (nQueue != 0 && nQueue != 1) return -1;
  (nQueue == 0 ? tx_ : rx_).Clear();
  return 0;
}

// A lost connection is made again, now and then, to the same HOST:PORT;
// each step only polls, so that the message loop never waits on it.
bool NetPort::Connected() {
  if (fd_ >= 0) return true;
  Connector::State state = connector_.Poll();
  if (state == Connector::State::kIdle) {
    auto now = std::chrono::steady_clock::now();
    if (now < nextConnect_) return false;
    nextConnect_ = now + ReopenInterval();
    connector_.Start(address_.host, address_.port, ConnectTimeout());
    state = connector_.Poll();
  }
  if (state == Connector::State::kFailed) {
    if (connector_.Failure() != lastFailure_) {
      Report("still not reachable: %s", connector_.Failure().c_str());
      lastFailure_ = connector_.Failure();
    }
    // Idle again: the next attempt waits for its turn.
    connector_.Cancel();
    return false;
  }
  if (state != Connector::State::kConnected) return false;
  Begin(connector_.TakeSocket());
  Report(telnet_ && fApplied_ ? "back; settings applied again" : "back");
  lastFailure_.clear();
  return fd_ >= 0;
}

void NetPort::Begin(int fd) {
  fd_ = fd;
  readTurn_.Reset();
  since_ = std::chrono::steady_clock::now();
  wire_.clear();
  telnet_.reset();
  if (address_.kind != NetAddress::Kind::kRfc2217) return;
  telnet_.emplace();
  telnet_->Start(&wire_);
  if (fApplied_) telnet_->Configure(ComSettingsFromDcb(dcb_), &wire_);
  Send();
}

void NetPort::Lose(int err) {
  Report("connection lost (%s); connecting again",
         err ? std::strerror(err) : "closed by the server");
  close(fd_);
  fd_ = -1;
  telnet_.reset();
  wire_.clear();
  if (!tx_.Empty())
    Report("%zu byte%s waiting to be sent dropped with the connection",
           tx_.Size(), tx_.Size() == 1 ? "" : "s");
  tx_.Clear();
  fDropNoted_ = false;
  auto now = std::chrono::steady_clock::now();
  backoff_ =
      now - since_ < kShortSession ? std::min(backoff_ + 1, kMaxBackoff) : 0;
  nextConnect_ = now + ReopenInterval() * (1 << backoff_);
  // The first failure to come back is news; the same one again is not.
  lastFailure_.clear();
}

// Moves up to `limit` bytes of the transmit queue onto the wire, as the
// wire carries them.
void NetPort::MoveToWire(size_t limit) {
  while (limit > 0 && !tx_.Empty()) {
    std::span<const unsigned char> data = tx_.DataSpan(0);
    data = data.first(std::min(data.size(), limit));
    if (telnet_)
      TelnetComClient::EncodeData(data, &wire_);
    else
      wire_.append(reinterpret_cast<const char*>(data.data()), data.size());
    tx_.Consume(data.size());
    limit -= data.size();
  }
}

// Everything queued onto the wire, before a command that must follow it.
void NetPort::Drain() { MoveToWire(tx_.Size()); }

void NetPort::Send() {
  while (fd_ >= 0) {
    // A slice at a time, and none while the server has asked for a pause.
    if (wire_.empty() && !(telnet_ && telnet_->Suspended())) MoveToWire(kSlice);
    if (wire_.empty()) return;
    ssize_t r =
        send(fd_, wire_.data(), wire_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (r > 0) {
      wire_.erase(0, size_t(r));
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && errno != EAGAIN) Lose(errno);
    return;
  }
}

// One read of what fits: over Telnet no byte on the wire makes more than
// one byte of data, so a read no larger than the free space never loses
// one.
void NetPort::Receive() {
  unsigned char buffer[4096];
  size_t cb = std::min(sizeof buffer, rx_.Free());
  if (cb == 0) return;
  for (;;) {
    ssize_t r = recv(fd_, buffer, cb, MSG_DONTWAIT);
    if (r > 0 || (r < 0 && errno == EAGAIN)) readTurn_.Met();
    if (r > 0) {
      std::span<const unsigned char> in(buffer, size_t(r));
      if (telnet_) {
        std::string data;
        telnet_->Receive(in, &data, &wire_);
        rx_.Push(
            {reinterpret_cast<const unsigned char*>(data.data()), data.size()});
        ReportNotes();
      } else {
        rx_.Push(in);
      }
      return;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r == 0 || errno != EAGAIN) Lose(r == 0 ? 0 : errno);
    return;
  }
}

void NetPort::ReportNotes() {
  for (const std::string& line : telnet_->TakeNotes())
    Report("%s", line.c_str());
}

void NetPort::Report(const char* pszFormat, ...) const {
  va_list args;
  va_start(args, pszFormat);
  ReportPort(index_, name_, pszFormat, args);
  va_end(args);
}

}  // namespace wpl::serial
