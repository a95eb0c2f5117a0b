// The COM-PORT-OPTION client on any bytes from a server.  The first byte
// picks where the stream is cut in two and whether the line's settings are
// asked for first.  What comes out must not depend on the cut; no more data
// comes out than went in; everything the client sends back is whole Telnet
// commands; and data the client encodes decodes to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/finding.h"
#include "serial/telnet_com_client.h"

namespace {

using wpl::serial::ComSettings;
using wpl::serial::TelnetComClient;

constexpr unsigned char kIac = 255, kSb = 250, kSe = 240, kWill = 251,
                        kDont = 254;

struct Outcome {
  std::string data, wire;
  std::vector<std::string> notes;
  bool fSuspended = false;
  WORD errors = 0;
  bool operator==(const Outcome&) const = default;
};

Outcome Run(const uint8_t* p, size_t n, size_t cut, bool fConfigure) {
  TelnetComClient client;
  Outcome out;
  std::string opening;
  client.Start(&opening);
  if (fConfigure) client.Configure(ComSettings{2400, 7, 3, 1, 1}, &out.wire);
  client.Receive({p, cut}, &out.data, &out.wire);
  client.Receive({p + cut, n - cut}, &out.data, &out.wire);
  out.notes = client.TakeNotes();
  out.fSuspended = client.Suspended();
  out.errors = client.TakeLineErrors();
  return out;
}

void CheckCommands(const std::string& wire) {
  size_t i = 0;
  while (i < wire.size()) {
    if ((unsigned char)wire[i] != kIac)
      Finding("reply not a command at %zu", i);
    if (i + 1 >= wire.size()) Finding("reply cut after IAC");
    unsigned char verb = (unsigned char)wire[i + 1];
    if (verb >= kWill && verb <= kDont) {
      if (i + 2 >= wire.size()) Finding("negotiation cut");
      i += 3;
    } else if (verb == kSb) {
      size_t end = i + 2;
      while (end + 1 < wire.size() && !((unsigned char)wire[end] == kIac &&
                                        (unsigned char)wire[end + 1] == kSe)) {
        // A doubled IAC inside is data of the command.
        end += (unsigned char)wire[end] == kIac ? 2 : 1;
      }
      if (end + 1 >= wire.size()) Finding("subnegotiation not ended");
      i = end + 2;
    } else {
      Finding("unexpected command %u in a reply", verb);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t control = data[0];
  const uint8_t* p = data + 1;
  size_t n = size - 1;
  bool fConfigure = control & 1;
  size_t cut = n ? (control >> 1) % (n + 1) : 0;

  Outcome whole = Run(p, n, n, fConfigure);
  Outcome split = Run(p, n, cut, fConfigure);
  if (!(whole == split)) Finding("outcome depends on a cut at %zu", cut);
  if (whole.data.size() > n) Finding("more data out than bytes in");
  CheckCommands(whole.wire);

  // The input as data: what the client puts on the wire for it reads back
  // as the same bytes and nothing else.
  std::string wire;
  TelnetComClient::EncodeData({p, n}, &wire);
  TelnetComClient peer;
  std::string back, replies;
  peer.Receive(
      {reinterpret_cast<const unsigned char*>(wire.data()), wire.size()}, &back,
      &replies);
  if (back != std::string(reinterpret_cast<const char*>(p), n) ||
      !replies.empty())
    Finding("encoded data does not decode to itself");
  return 0;
}
