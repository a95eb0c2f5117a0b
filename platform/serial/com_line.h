// What the serial functions ask of a port while it is open, whatever is
// behind it: a local device or a line on the network.
#pragma once

#include <cstddef>
#include <string>

#include "serial/line_state.h"
#include "windows.h"

namespace wpl::serial {

class ComLine {
 public:
  virtual ~ComLine() = default;

  // Opens the line `name` for port `index` with queues of the given sizes.
  // Returns 0 or an IE_ number, after one line on stderr naming the line
  // and the reason.
  virtual int Open(int index, const std::string& name, size_t cbInQueue,
                   size_t cbOutQueue) = 0;
  // Sends what the line takes at once, then lets it go.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // The line as the user would put it; notices a hang-up that no read has
  // met yet.
  virtual LineState Line() = 0;

  // Applies `dcb`, reporting on stderr each setting the line did not take.
  // While the line is away the settings are kept for its return and
  // IE_HARDWARE is returned.
  virtual int Apply(const DCB& dcb) = 0;
  virtual const DCB& State() const = 0;

  // Delivers up to `n` received bytes; 0 when none are waiting.
  virtual size_t Read(unsigned char* p, size_t n) = 0;
  // Sends or queues up to `n` bytes; fewer when the transmit queue is full.
  virtual size_t Write(const unsigned char* p, size_t n) = 0;
  virtual int SetBreak(bool fOn) = 0;
  // Returns and clears the CE_ error bits; fills `*pStat` when given.
  virtual WORD TakeErrors(COMSTAT* pStat) = 0;
  // Discards the transmit (0) or receive (1) queue.
  virtual int Flush(int nQueue) = 0;
};

}  // namespace wpl::serial
