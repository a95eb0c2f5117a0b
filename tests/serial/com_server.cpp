/*
 * Runs a one-client Telnet or raw TCP peer on a thread that polls a wake pipe, the listener and
 * the client. Received bytes pass through Decode, which stores plain data and hands option
 * requests and subnegotiations to the code that answers them. The test's thread calls the public
 * methods; mutex_ guards the descriptors, records and pending output shared with the server
 * thread, and a byte in the wake pipe makes that thread look at changed state at once.
 */
#include "com_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace serial_test {

namespace {

constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252,
                        kWill = 251, kSb = 250, kSe = 240;
constexpr unsigned char kComPort = 44;
// Kept in state_ between reads, so a Telnet sequence split over two reads still decodes.
enum { kData, kIacSeen, kOption, kSub, kSubIac };

int ListenOn(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  // Lets Listen() bind the same port again while old connections linger in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons(uint16_t(port));
  if (bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) < 0 ||
      listen(fd, 4) < 0) {
    close(fd);
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  return fd;
}

}  // namespace

ComServer::ComServer() : ComServer(Options()) {}

ComServer::ComServer(Options options) : options_(std::move(options)) {
  // Port 0 has the kernel pick a free port; getsockname reads it back for Url() and for a later
  // Listen().
  listen_ = ListenOn(0);
  sockaddr_in sa{};
  socklen_t len = sizeof sa;
  getsockname(listen_, reinterpret_cast<sockaddr*>(&sa), &len);
  port_ = ntohs(sa.sin_port);
  // Run() reads the pipe until it is empty, which would block for good without O_NONBLOCK.
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) < 0)
    throw std::runtime_error("no pipe");
  // Started last, since Run() uses the listener and the pipe from its first turn.
  thread_ = std::thread([this] { Run(); });
}

ComServer::~ComServer() {
  // The flag is set before the wake-up so that the woken thread sees it. The descriptors are
  // closed after the join because Run() polls them until then.
  fStop_ = true;
  (void)!write(wake_[1], "", 1);
  thread_.join();
  CloseClientLocked();
  if (listen_ >= 0) close(listen_);
  close(wake_[0]);
  close(wake_[1]);
}

std::string ComServer::Url(const char* pszScheme) const {
  return std::string(pszScheme) + "://127.0.0.1:" + std::to_string(port_);
}

std::string ComServer::Data() {
  std::lock_guard lock(mutex_);
  return data_;
}

std::vector<ComServer::Command> ComServer::Commands() {
  std::lock_guard lock(mutex_);
  return commands_;
}

void ComServer::SendPieces(const std::vector<std::string>& pieces,
                           std::chrono::milliseconds pause) {
  for (const std::string& piece : pieces) {
    {
      // Held for one piece at a time: Run() can read and answer during the pause, and its replies
      // fall between pieces, not inside one.
      std::lock_guard lock(mutex_);
      WriteLocked(piece);
    }
    std::this_thread::sleep_for(pause);
  }
}

void ComServer::SendInBackground(std::string wire) {
  std::lock_guard lock(mutex_);
  pending_ += wire;
  (void)!write(wake_[1], "", 1);
}

void ComServer::PauseReading(bool fPause) {
  // Run() reads this flag when it builds its poll set, so a round already under way may still read
  // once.
  fPaused_ = fPause;
  (void)!write(wake_[1], "", 1);
}

void ComServer::Drop() {
  std::lock_guard lock(mutex_);
  CloseClientLocked();
}

void ComServer::StopListening() {
  std::lock_guard lock(mutex_);
  if (listen_ >= 0) close(listen_);
  listen_ = -1;
  (void)!write(wake_[1], "", 1);
}

void ComServer::Listen() {
  std::lock_guard lock(mutex_);
  if (listen_ < 0) listen_ = ListenOn(port_);
  (void)!write(wake_[1], "", 1);
}

bool ComServer::WaitFor(const std::function<bool()>& done,
                        const std::function<void()>& pump,
                        std::chrono::milliseconds bound) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    // Tested before the deadline, so even a zero bound checks the condition once.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (pump) pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void ComServer::Run() {
  while (!fStop_) {
    pollfd fds[3];
    int n = 0;
    fds[n++] = {wake_[0], POLLIN, 0};
    {
      // Held while the set is built but not during poll, so the test's calls do not wait for it.
      std::lock_guard lock(mutex_);
      if (listen_ >= 0) fds[n++] = {listen_, POLLIN, 0};
      short events =
          short((fPaused_ ? 0 : POLLIN) | (pending_.empty() ? 0 : POLLOUT));
      // With no events wanted the client is left out altogether: poll reports a hang-up even when
      // not asked, and a paused server would then read.
      if (client_ >= 0 && events) fds[n++] = {client_, events, 0};
    }
    poll(fds, nfds_t(n), 20);
    char drain[64];
    // Bytes left in the pipe would make the next poll return at once.
    while (read(wake_[0], drain, sizeof drain) > 0) {
    }
    for (int i = 1; i < n; ++i) {
      std::lock_guard lock(mutex_);
      // The test may have dropped the client during poll; client_ is then -1 and the stale entry
      // matches nothing.
      if (fds[i].fd == client_ && (fds[i].revents & POLLOUT))
        WritePendingLocked();
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      if (fds[i].fd == listen_)
        Accept();
      else if (fds[i].fd == client_)
        ReadClient();
    }
  }
}

// One client at a time: a new one replaces the old, as a terminal server
// that lets the last comer have the line.
void ComServer::Accept() {
  int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  // Closed after the accept: while the old descriptor is open the new one gets another number, so
  // old poll results are not taken for the new client.
  CloseClientLocked();
  ++connections_;
  if (options_.fHangUp) {
    close(fd);
    return;
  }
  client_ = fd;
  // Decoding and negotiation start afresh, while data_ and commands_ go on across connections.
  state_ = kData;
  answered_.clear();
}

void ComServer::ReadClient() {
  unsigned char buffer[4096];
  ssize_t r = read(client_, buffer, sizeof buffer);
  if (r <= 0) {
    CloseClientLocked();
    return;
  }
  if (options_.fRaw)
    data_.append(reinterpret_cast<char*>(buffer), size_t(r));
  else
    Decode(buffer, size_t(r));
}

void ComServer::Decode(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = p[i];
    switch (state_) {
      case kData:
        if (c == kIac)
          state_ = kIacSeen;
        else
          data_ += char(c);
        break;
      case kIacSeen:
        // Falls back to data, so other two-byte commands vanish from the stream.
        state_ = kData;
        if (c == kIac) {
          data_ += char(c);
        } else if (c >= kWill && c <= kDont) {
          verb_ = c;
          state_ = kOption;
        } else if (c == kSb) {
          sub_.clear();
          state_ = kSub;
        }
        break;
      case kOption:
        state_ = kData;
        Negotiate(verb_, c);
        break;
      case kSub:
        if (c == kIac)
          state_ = kSubIac;
        else
          sub_.push_back(c);
        break;
      case kSubIac:
        if (c == kIac) {
          sub_.push_back(c);
          state_ = kSub;
        } else {
          // An IAC followed by neither IAC nor SE abandons the subnegotiation unanswered.
          state_ = kData;
          if (c == kSe) Subnegotiation();
        }
        break;
    }
  }
}

// Each option is answered once, so that the two sides cannot loop.
void ComServer::Negotiate(unsigned char verb, unsigned char option) {
  // Verb and option together: DO 44 gives 253 * 256 + 44 = 64812, so WILL 44 is still answered
  // separately.
  int key = verb * 256 + option;
  if (std::find(answered_.begin(), answered_.end(), key) != answered_.end())
    return;
  answered_.push_back(key);
  bool fKnown = option == 0 || option == 3 || option == kComPort;
  if (option == kComPort && options_.fRefuseOption) fKnown = false;
  unsigned char reply = 0;
  if (verb == kWill) reply = fKnown ? kDo : kDont;
  // The COM-PORT-OPTION is accepted when the client offers it (WILL 44 gets DO 44) but not when
  // asked of the server (DO 44 gets WONT 44). WONT and DONT leave reply at 0 and get no answer.
  if (verb == kDo) reply = fKnown && option != kComPort ? kWill : kWont;
  if (reply) WriteLocked({char(kIac), char(reply), char(option)});
}

void ComServer::Subnegotiation() {
  if (sub_.size() < 2 || sub_[0] != kComPort) return;
  Command command{sub_[1], {sub_.begin() + 2, sub_.end()}, data_.size()};
  commands_.push_back(command);
  // The answerer runs on the server's thread with mutex_ held, so it must not call Data() or
  // Commands().
  std::vector<uint8_t> value =
      options_.answer ? options_.answer(command.code, command.value)
                      : command.value;
  // A reply carries the command's code plus 100: SET-BAUDRATE, 1, is answered as 101.
  std::string reply = {char(kIac), char(kSb), char(kComPort),
                       char(command.code + 100)};
  for (uint8_t b : value) {
    reply += char(b);
    if (b == kIac) reply += char(kIac);
  }
  reply += {char(kIac), char(kSe)};
  WriteLocked(reply);
}

void ComServer::WriteLocked(const std::string& bytes) {
  size_t done = 0;
  while (client_ >= 0 && done < bytes.size()) {
    ssize_t r =
        send(client_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    // MSG_NOSIGNAL turns a vanished peer into this error instead of a SIGPIPE that would end the
    // test program.
    if (r <= 0) return;
    done += size_t(r);
  }
}

void ComServer::WritePendingLocked() {
  // Takes what fits without blocking, as the lock is held; the rest waits for the next POLLOUT.
  ssize_t r = send(client_, pending_.data(), pending_.size(),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
  if (r > 0) pending_.erase(0, size_t(r));
}

void ComServer::CloseClientLocked() {
  if (client_ >= 0) close(client_);
  // Marks the client as gone, so a second call does not close a reused descriptor.
  client_ = -1;
}

}  // namespace serial_test
