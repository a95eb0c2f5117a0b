// The clipboard of the host desktop, as text in its own form (UTF-8 with LF
// line ends).  X11 has two: CLIPBOARD, which Copy and Paste use, and PRIMARY,
// the last selection, which a middle click pastes.  A display without a
// host keeps both in memory.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace wpl {

enum class HostSelection { Clipboard, Primary };

class HostClipboard {
 public:
  virtual ~HostClipboard() = default;
  // The text the selection holds now, whoever put it there; none when it
  // holds no text.
  virtual std::optional<std::string> Text(HostSelection sel) = 0;
  // Offers the text to the other programs of the desktop.
  virtual void SetText(HostSelection sel, const std::string& utf8) = 0;
};

class MemoryClipboard final : public HostClipboard {
 public:
  std::optional<std::string> Text(HostSelection sel) override {
    return texts_[Index(sel)];
  }
  // Empty text leaves the selection without any, as on a real desktop.
  void SetText(HostSelection sel, const std::string& utf8) override {
    if (utf8.empty()) {
      texts_[Index(sel)].reset();
    } else {
      texts_[Index(sel)] = utf8;
    }
  }

 private:
  static size_t Index(HostSelection sel) { return static_cast<size_t>(sel); }
  std::array<std::optional<std::string>, 2> texts_;
};

}  // namespace wpl
