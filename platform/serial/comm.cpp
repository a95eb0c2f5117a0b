// The serial functions of the Windows interface.  A device id is the index
// of its port (COM1 is 0, COM2 is 1), which is also the Id that
// BuildCommDCB writes into a block.
#include <algorithm>
#include <array>
#include <memory>

#include "serial/devices.h"
#include "serial/line_rate.h"
#include "serial/net_address.h"
#include "serial/net_port.h"
#include "serial/port.h"
#include "serial/termios_dcb.h"
#include "windows.h"

namespace {

std::array<std::unique_ptr<wpl::serial::ComLine>, wpl::serial::kComPorts>
    aPorts;

wpl::serial::ComLine* OpenPort(int nCid) {
  if (nCid < 0 || nCid >= wpl::serial::kComPorts) return nullptr;
  wpl::serial::ComLine* pLine = aPorts[nCid].get();
  return pLine && pLine->IsOpen() ? pLine : nullptr;
}

// A local device, or a line on the network when the name has one of its
// schemes.
std::unique_ptr<wpl::serial::ComLine> MakeLine(const std::string& name) {
  using wpl::serial::NetAddress;
  if (wpl::serial::ParseNetAddress(name).kind == NetAddress::Kind::kNone)
    return std::make_unique<wpl::serial::Port>();
  return std::make_unique<wpl::serial::NetPort>();
}

}  // namespace

namespace wpl::serial {

uint64_t CharMicros(const DCB& dcb) {
  const DWORD baud = DcbSpeed(dcb);
  if (baud == 0) return 0;
  // In half bits, for one and a half stop bits.
  const uint64_t stopHalves = dcb.StopBits == TWOSTOPBITS    ? 4
                              : dcb.StopBits == ONE5STOPBITS ? 3
                                                             : 2;
  const uint64_t halves =
      2 * (1 + dcb.ByteSize + (dcb.Parity != NOPARITY ? 1 : 0)) + stopHalves;
  return (halves * 1000000 + 2 * baud - 1) / (2 * baud);
}

uint64_t SlowestOpenLineCharMicros() {
  uint64_t slowest = 0;
  for (const std::unique_ptr<ComLine>& pLine : aPorts) {
    if (pLine && pLine->IsOpen())
      slowest = std::max(slowest, CharMicros(pLine->State()));
  }
  return slowest;
}

LineState PortLineState(int index) {
  if (index < 0 || index >= kComPorts) return LineState::kUnused;
  return aPorts[index] ? aPorts[index]->Line() : LineState::kUnused;
}

}  // namespace wpl::serial

int OpenComm(LPCSTR lpComName, WORD wInQueue, WORD wOutQueue) {
  int index = lpComName ? wpl::serial::ComPortIndex(lpComName) : -1;
  if (index < 0) return IE_BADID;
  std::string name = wpl::serial::ComPortPath(index);
  std::unique_ptr<wpl::serial::ComLine>& pLine = aPorts[index];
  // An open port answers for itself that it is already open.
  if (!pLine || !pLine->IsOpen()) pLine = MakeLine(name);
  int code = pLine->Open(index, name, wInQueue, wOutQueue);
  return code ? code : index;
}

int CloseComm(int nCid) {
  wpl::serial::ComLine* pPort = OpenPort(nCid);
  if (!pPort) return IE_NOPEN;
  pPort->Close();
  return 0;
}

int SetCommState(const DCB* lpDCB) {
  if (!lpDCB) return IE_DEFAULT;
  if (lpDCB->Id >= wpl::serial::kComPorts) return IE_BADID;
  wpl::serial::ComLine* pPort = OpenPort(lpDCB->Id);
  return pPort ? pPort->Apply(*lpDCB) : IE_NOPEN;
}

int GetCommState(int nCid, LPDCB lpDCB) {
  wpl::serial::ComLine* pPort = OpenPort(nCid);
  if (!pPort) return IE_NOPEN;
  if (lpDCB) *lpDCB = pPort->State();
  return 0;
}

// Nothing is ever reported that did not arrive: a port that is not open,
// a line error or a vanished device all read as no data.
int ReadComm(int nCid, LPSTR lpBuf, int nSize) {
  wpl::serial::ComLine* pPort = OpenPort(nCid);
  if (!pPort || !lpBuf || nSize <= 0) return 0;
  return int(
      pPort->Read(reinterpret_cast<unsigned char*>(lpBuf), size_t(nSize)));
}

int WriteComm(int nCid, LPCSTR lpBuf, int nSize) {
  wpl::serial::ComLine* pPort = OpenPort(nCid);
  if (!pPort || !lpBuf || nSize <= 0) return 0;
  return int(pPort->Write(reinterpret_cast<const unsigned char*>(lpBuf),
                          size_t(nSize)));
}

int SetCommBreak(int nCid) {
  wpl::serial::ComLine* pPort = OpenPort(nCid);
  return pPort ? pPort->SetBreak(true) : IE_NOPEN;
}

int ClearCommBreak(int nCid) {
  wpl::serial::ComLine* pPort = OpenPort(nCid);
  return pPort ? pPort->SetBreak(false) : IE_NOPEN;
}

int GetCommError(int nCid, LPCOMSTAT lpStat) {
  wpl::serial::ComLine* pPort = OpenPort(nCid);
  if (!pPort) return CE_MODE;
  return pPort->TakeErrors(lpStat);
}

int FlushComm(int nCid, int nQueue) {
  wpl::serial::ComLine* pPort = OpenPort(nCid);
  return pPort ? pPort->Flush(nQueue) : IE_NOPEN;
}
