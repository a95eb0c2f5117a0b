// One serial port while the program has it open: the device descriptor and
// its lock, the receive and transmit queues, the settings last asked for,
// and the device's coming and going.
#pragma once

#include <sys/uio.h>
#include <termios.h>

#include <chrono>
#include <string>

#include "serial/byte_queue.h"
#include "serial/com_line.h"
#include "serial/line_identity.h"
#include "serial/line_state.h"
#include "serial/read_turn.h"
#include "serial/seam.h"
#include "windows.h"

namespace wpl::serial {

class Port final : public ComLine {
 public:
  // Opens and locks `path` for port `index` with queues of the given sizes
  // and puts the line into raw mode at its present speed and format.
  // Returns 0, or IE_OPEN (in use), IE_HARDWARE (missing or not a serial
  // device), IE_NOPEN (no permission) or IE_MEMORY, after one line on
  // stderr that names the device and the reason.
  int Open(int index, const std::string& path, size_t cbInQueue,
           size_t cbOutQueue) override;
  // Sends what the line takes at once, then releases device and lock.
  void Close() override;
  bool IsOpen() const override { return fOpen_; }
  // Notices a hang-up that no read has met yet.
  LineState Line() override;

  // Applies `dcb`, reporting on stderr each setting the device did not
  // take.  While the device is away the settings are kept for its return
  // and IE_HARDWARE is returned.
  int Apply(const DCB& dcb) override;
  const DCB& State() const override { return dcb_; }

  // Delivers up to `n` received bytes; 0 when none are waiting.  The device
  // is read a bounded number of times a turn of the message loop
  // (ReadTurn), so that a host that never pauses cannot keep one reader
  // going for ever.
  size_t Read(unsigned char* p, size_t n) override;
  // Sends or queues up to `n` bytes; fewer when the transmit queue is full,
  // none while the device is lost (what is typed then is meant for the
  // line that was, not for whatever device turns up later).
  size_t Write(const unsigned char* p, size_t n) override;
  int SetBreak(bool fOn) override;
  // Returns and clears the CE_ error bits; fills `*pStat` when given.
  WORD TakeErrors(COMSTAT* pStat) override;
  // Discards the transmit (0) or receive (1) queue.
  int Flush(int nQueue) override;

 private:
  bool DeviceReady();
  void NoticeHangUp();
  bool Reopen();
  void Vanish(int err);
  // One write of the buffers as far as the line takes them now; 0 when it
  // takes nothing yet or the device has gone.
  size_t WriteNow(const iovec* iov, int cIov);
  void FlushPending();
  void ReadAhead();
  // One read of the device into the buffers: what it gave, 0 when it had
  // nothing or has gone.
  size_t ReadDevice(const iovec* iov, int cIov);
  void WriteDirect(const unsigned char* p, size_t n, size_t* pDone);
  bool SetLine(const termios& t);
  void CloseDevice();
  void StartLineCounters();
  void TakeLineCounters();
  void Report(const char* pszFormat, ...) const
      __attribute__((format(printf, 2, 3)));

  int index_ = 0;
  std::string path_;
  bool fAsked_ = false;  // Open was called, whatever came of it
  bool fOpen_ = false;
  int fd_ = -1;  // -1 while the device is away
  DCB dcb_{};
  termios termios_{};  // what dcb_ asks of the device
  ByteQueue rx_;
  ByteQueue tx_;
  WORD errors_ = 0;
  LineIdentity identity_;
  std::chrono::steady_clock::time_point nextReopen_{};
  std::string lastReopenWhy_;  // the reason last given for not reopening
  bool fDropNoted_ = false;    // the drop of typed bytes said once a loss
  ReadTurn readTurn_;
  LineCounters counters_{};
};

}  // namespace wpl::serial
