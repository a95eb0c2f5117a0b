/*
 * Turns the bytes of a dialog template into a DialogTemplate, with its strings converted to
 * Windows-1252. The fields have no offsets of their own, so they must be read in exactly the order
 * in which they are stored. The reader remembers its first failure and answers later reads with
 * zeros or empty values, which lets the parsing run on without a check after each field. The
 * result is handed over only when the whole parse succeeded.
 */
#include "user/dialog_template.h"

#include <array>

namespace wpl::dlg {
namespace {

// The code points that Windows-1252 puts at 0x80-0x9F; 0 where it has none.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Codes below 0x80 and from 0xA0 to 0xFF keep their value; the rest are searched in the table.
// 0x2122 stands at index 25 and so becomes 0x80 + 25 = 0x99. The empty slots cannot match, as 0
// has already returned. Anything else becomes '?', so a surrogate pair gives two of them.
char ToCp1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Reads little-endian values and zero-terminated UTF-16 strings, remembering
// the first thing that did not fit.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> data) : data_(data) {}

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  size_t Offset() const { return pos_; }

  WORD Word(const char* what) {
    if (!Need(2, what)) return 0;
    // The low byte comes first: 0x34, 0x12 reads as 0x1234.
    WORD w = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return w;
  }
  DWORD Dword(const char* what) {
    // Two statements, because the order of two calls within one expression is not fixed and the
    // low word must be read first.
    WORD lo = Word(what);
    WORD hi = Word(what);
    return lo | (static_cast<DWORD>(hi) << 16);
  }
  short Short(const char* what) { return static_cast<short>(Word(what)); }

  std::string String(const char* what) {
    std::string s;
    for (;;) {
      // Tested here so that a missing terminator gets its own message. After an earlier failure
      // the position is at the end, so this also ends the loop at once.
      if (pos_ + 2 > data_.size()) {
        Fail(std::string(what) + " has no end");
        return s;
      }
      WORD c = Word(what);
      if (c == 0) return s;
      s += ToCp1252(static_cast<char16_t>(c));
    }
  }

  // A field that is empty (0x0000), an ordinal (0xFFFF, id) or a string.
  NameOrOrdinal Name(const char* what) {
    NameOrOrdinal n;
    if (!Need(2, what)) return n;
    // Only peeked at, without moving on: unless it is 0xFFFF, this word is the string's first
    // character or its terminator, and String has to read it again.
    WORD first = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
    if (first == 0xFFFF) {
      pos_ += 2;
      n.fOrdinal = true;
      n.ordinal = Word(what);
    } else {
      n.name = String(what);
    }
    return n;
  }

  std::vector<uint8_t> Bytes(size_t count, const char* what) {
    if (!Need(count, what)) return {};
    std::vector<uint8_t> v(data_.begin() + pos_, data_.begin() + pos_ + count);
    pos_ += count;
    return v;
  }

  void AlignDword() { pos_ = (pos_ + 3) & ~size_t{3}; }
  void Fail(std::string message) {
    // Later failures mostly follow from the first, so only the first message is kept.
    if (error_.empty()) error_ = std::move(message);
    pos_ = data_.size();
  }

 private:
  bool Need(size_t count, const char* what) {
    if (!Ok()) return false;
    if (data_.size() - pos_ < count) {
      Fail(std::string("dialog template truncated in ") + what);
      return false;
    }
    return true;
  }

  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  std::string error_;
};

bool PredefinedClass(WORD ordinal, std::string* pName) {
  static constexpr std::array<const char*, 6> kNames = {
      "button", "edit", "static", "listbox", "scrollbar", "combobox"};
  // 0x80 is "button", 0x82 "static" and 0x85 "combobox"; 0x86 is refused. On false the name is
  // left untouched.
  if (ordinal < 0x80 || ordinal >= 0x80 + kNames.size()) return false;
  *pName = kNames[ordinal - 0x80];
  return true;
}

void ReadItem(Reader& r, ItemTemplate* pItem) {
  // Items start at multiples of 4 from the start of the data: after 18 bytes the next one is at
  // 20.
  r.AlignDword();
  pItem->style = r.Dword("item style");
  pItem->exStyle = r.Dword("item extended style");
  pItem->x = r.Short("item position");
  pItem->y = r.Short("item position");
  pItem->cx = r.Short("item size");
  pItem->cy = r.Short("item size");
  pItem->id = r.Word("item id");

  NameOrOrdinal cls = r.Name("item class");
  if (cls.fOrdinal) {
    if (!PredefinedClass(cls.ordinal, &pItem->className)) {
      r.Fail("unknown predefined control class " + std::to_string(cls.ordinal));
    }
  } else {
    pItem->className = cls.name;
  }

  NameOrOrdinal text = r.Name("item text");
  // An ordinal is kept as text, so 12 becomes "#12".
  pItem->text = text.fOrdinal ? "#" + std::to_string(text.ordinal) : text.name;

  WORD cbData = r.Word("item creation data size");
  pItem->creationData = r.Bytes(cbData, "item creation data");
}

}  // namespace

bool ParseDialogTemplate(std::span<const uint8_t> data, DialogTemplate* pOut,
                         std::string* pError) {
  Reader r(data);
  DialogTemplate t;
  t.style = r.Dword("dialog style");
  // An extended template has the words 1 and 0xFFFF where the style would be, which read together
  // as 0xFFFF0001.
  if (r.Ok() && (t.style & 0xFFFF) == 0x0001 && (t.style >> 16) == 0xFFFF) {
    *pError = "extended dialog templates are not supported";
    return false;
  }
  t.exStyle = r.Dword("dialog extended style");
  WORD cItems = r.Word("item count");
  t.x = r.Short("dialog position");
  t.y = r.Short("dialog position");
  t.cx = r.Short("dialog size");
  t.cy = r.Short("dialog size");
  t.menu = r.Name("dialog menu");
  t.className = r.Name("dialog class");
  NameOrOrdinal caption = r.Name("dialog caption");
  if (caption.fOrdinal) r.Fail("dialog caption is an ordinal");
  t.caption = caption.name;
  // The font fields are stored only with this style bit. Reading them without it would eat into
  // the first item.
  if (t.style & DS_SETFONT) {
    t.pointSize = r.Word("font size");
    t.faceName = r.String("font name");
  }
  // Stops at the first item that fails, so a large count in a short template does not pile up
  // empty items.
  for (WORD i = 0; i < cItems && r.Ok(); ++i) {
    ItemTemplate item;
    ReadItem(r, &item);
    t.items.push_back(std::move(item));
  }
  if (!r.Ok()) {
    *pError = r.Error();
    return false;
  }
  *pOut = std::move(t);
  return true;
}

}  // namespace wpl::dlg
