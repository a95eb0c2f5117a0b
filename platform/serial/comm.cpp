// The serial functions of the Windows interface.  A device id is the index
// of its port (COM1 is 0, COM2 is 1), which is also the Id that
// BuildCommDCB writes into a block.
#include <algorithm>
#include <array>

#include "serial/devices.h"
#include "serial/line_rate.h"
#include "serial/port.h"
#include "serial/termios_dcb.h"
#include "windows.h"

namespace {

std::array<wpl::serial::Port, wpl::serial::kComPorts> aPorts;

wpl::serial::Port* OpenPort(int nCid) {
  if (nCid < 0 || nCid >= wpl::serial::kComPorts) return nullptr;
  return aPorts[nCid].IsOpen() ? &aPorts[nCid] : nullptr;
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
  for (const Port& port : aPorts) {
    if (port.IsOpen()) slowest = std::max(slowest, CharMicros(port.State()));
  }
  return slowest;
}

LineState PortLineState(int index) {
  if (index < 0 || index >= kComPorts) return LineState::kUnused;
  return aPorts[index].Line();
}

}  // namespace wpl::serial

int OpenComm(LPCSTR lpComName, WORD wInQueue, WORD wOutQueue) {
  int index = lpComName ? wpl::serial::ComPortIndex(lpComName) : -1;
  if (index < 0) return IE_BADID;
  int code = aPorts[index].Open(index, wpl::serial::ComPortPath(index),
                                wInQueue, wOutQueue);
  return code ? code : index;
}

int CloseComm(int nCid) {
  wpl::serial::Port* pPort = OpenPort(nCid);
  if (!pPort) return IE_NOPEN;
  pPort->Close();
  return 0;
}

int SetCommState(const DCB* lpDCB) {
  if (!lpDCB) return IE_DEFAULT;
  if (lpDCB->Id >= wpl::serial::kComPorts) return IE_BADID;
  wpl::serial::Port* pPort = OpenPort(lpDCB->Id);
  return pPort ? pPort->Apply(*lpDCB) : IE_NOPEN;
}

int GetCommState(int nCid, LPDCB lpDCB) {
  wpl::serial::Port* pPort = OpenPort(nCid);
  if (!pPort) return IE_NOPEN;
  if (lpDCB) *lpDCB = pPort->State();
  return 0;
}

// Nothing is ever reported that did not arrive: a port that is not open,
// a line error or a vanished device all read as no data.
int ReadComm(int nCid, LPSTR lpBuf, int nSize) {
  wpl::serial::Port* pPort = OpenPort(nCid);
  if (!pPort || !lpBuf || nSize <= 0) return 0;
  return int(
      pPort->Read(reinterpret_cast<unsigned char*>(lpBuf), size_t(nSize)));
}

int WriteComm(int nCid, LPCSTR lpBuf, int nSize) {
  wpl::serial::Port* pPort = OpenPort(nCid);
  if (!pPort || !lpBuf || nSize <= 0) return 0;
  return int(pPort->Write(reinterpret_cast<const unsigned char*>(lpBuf),
                          size_t(nSize)));
}

int SetCommBreak(int nCid) {
  wpl::serial::Port* pPort = OpenPort(nCid);
  return pPort ? pPort->SetBreak(true) : IE_NOPEN;
}

int ClearCommBreak(int nCid) {
  wpl::serial::Port* pPort = OpenPort(nCid);
  return pPort ? pPort->SetBreak(false) : IE_NOPEN;
}

int GetCommError(int nCid, LPCOMSTAT lpStat) {
  wpl::serial::Port* pPort = OpenPort(nCid);
  if (!pPort) return CE_MODE;
  return pPort->TakeErrors(lpStat);
}

int FlushComm(int nCid, int nQueue) {
  wpl::serial::Port* pPort = OpenPort(nCid);
  return pPort ? pPort->Flush(nQueue) : IE_NOPEN;
}
