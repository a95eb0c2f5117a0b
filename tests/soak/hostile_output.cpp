#include "hostile_output.h"

namespace soak {

namespace {

// Final bytes of sequences the terminal knows and some it does not.
constexpr char kFinals[] = "HfJKmABCDsuhlnrcgqPMLX@`";

}  // namespace

std::string HostileOutput::Parameters() {
  std::string p;
  int n = Uniform(0, 4);
  for (int i = 0; i < n; ++i) {
    if (i) p += ';';
    switch (Uniform(0, 5)) {
      case 0:
        break;  // an empty parameter
      case 1:
        p += std::to_string(Uniform(0, 30));
        break;
      case 2:
        p += std::to_string(Uniform(0, 100000));
        break;
      case 3:
        p += std::string(Uniform(5, 40), '9');  // overflows any integer
        break;
      case 4:
        p += '-' + std::to_string(Uniform(0, 99));
        break;
      default:
        p += std::to_string(Uniform(70, 90));
    }
  }
  return p;
}

std::string HostileOutput::EscapeSoup(int n) {
  std::string out;
  while (static_cast<int>(out.size()) < n) {
    switch (Uniform(0, 9)) {
      case 0:
      case 1:
      case 2:
        out += "\033[" + Parameters() + kFinals[Uniform(0, sizeof kFinals - 2)];
        break;
      case 3:
        out += '\033';
        out += static_cast<char>(Uniform(0x20, 0x7E));
        break;
      case 4:
        out += "\033[" + Parameters();  // cut off by whatever follows
        break;
      case 5:
        out += "\033\033[";
        break;
      case 6:
        out += static_cast<char>(Uniform(0, 31));
        break;
      default:
        for (int i = Uniform(1, 12); i > 0; --i)
          out += static_cast<char>(Uniform(0x20, 0x7E));
    }
  }
  return out;
}

std::string HostileOutput::Noise(int n) {
  std::string out(n, '\0');
  for (char& ch : out) ch = static_cast<char>(Uniform(0, 255));
  return out;
}

std::string HostileOutput::LongLine(int n) {
  std::string out;
  out.reserve(n + 2);
  for (int i = 0; i < n; ++i) out += static_cast<char>(0x21 + i % 94);
  out += Uniform(0, 1) ? "\r\n" : "\n";
  return out;
}

// Lines of text with high bits set on some bytes, as a host in another code
// page would send them, and now and then a clear or a cursor move.
std::string HostileOutput::Flood(size_t n) {
  std::string out;
  out.reserve(n + 100);
  unsigned line = 0;
  while (out.size() < n) {
    std::string text = std::to_string(line++) + ": ";
    int width = Uniform(0, 120);
    for (int i = 0; i < width; ++i) {
      char ch = static_cast<char>(0x20 + (line + i) % 95);
      if (Uniform(0, 15) == 0) ch = static_cast<char>(ch | 0x80);
      text += ch;
    }
    out += text + "\r\n";
    if (Uniform(0, 200) == 0) out += "\033[2J";
    if (Uniform(0, 50) == 0) out += "\033[" + Parameters() + "H";
  }
  return out;
}

Burst HostileOutput::Next() {
  switch (Uniform(0, 9)) {
    case 0:
    case 1:
    case 2:
      return {"escapes", EscapeSoup(Uniform(16, 4000)), Uniform(0, 300)};
    case 3:
    case 4:
      return {"noise", Noise(Uniform(16, 4000)), Uniform(0, 300)};
    case 5:
    case 6:
      return {"long line", LongLine(Uniform(81, 20000)), Uniform(0, 300)};
    case 7:
      return {"flood",
              Flood(std::uniform_int_distribution<size_t>(maxFlood_ / 4,
                                                          maxFlood_)(rng_)),
              Uniform(0, 100)};
    default:
      // Silence: the host thinks for a while.
      return {"pause", {}, Uniform(500, 3000)};
  }
}

}  // namespace soak
