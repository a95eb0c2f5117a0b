// The edit control's text model under a sequence of operations decoded from
// the input: the first byte chooses single or multi-line, then each byte
// chooses an operation and the bytes after it give its arguments.  After
// every operation the model must agree with one built afresh from its text,
// and caret, selection and scrolling must stay where the model promises.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/finding.h"
#include "user/controls/edit_text.h"

namespace {

using wpl::edit::EditText;

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int Signed16() { return int16_t(Byte() | Byte() << 8); }
  std::string_view Text() {
    size_t n = Byte();
    n = std::min(n, size_ - pos_);
    std::string_view s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Offsets well past the text are as likely as ones inside it.
size_t Offset(Input& in, const EditText& t) {
  return size_t(in.Byte() | in.Byte() << 8) % (t.Length() + 8);
}

void Apply(EditText& t, Input& in) {
  switch (in.Byte() % 13) {
    case 0:
      t.SetText(in.Text());
      break;
    case 1:
      t.ReplaceSelection(in.Text());
      break;
    case 2:
      t.DeleteBackward();
      break;
    case 3:
      t.DeleteForward();
      break;
    case 4: {
      uint8_t b = in.Byte();
      auto move = EditText::Move(b % 10);
      t.MoveCaret(move, (b & 0x80) != 0, int8_t(in.Byte()));
      break;
    }
    case 5: {
      int line = in.Signed16();
      int column = in.Signed16();
      t.PlaceCaret(line, column, (in.Byte() & 1) != 0);
      break;
    }
    case 6: {
      size_t anchor = Offset(in, t);
      t.SetSelection(anchor, Offset(in, t));
      break;
    }
    case 7:
      t.SetSelection(0, t.Length());
      break;
    case 8:
      t.SetFirstLine(in.Signed16());
      break;
    case 9:
      t.SetFirstColumn(in.Signed16());
      break;
    case 10: {
      int lines = int8_t(in.Byte());
      t.ScrollToCaret(lines, int8_t(in.Byte()));
      break;
    }
    case 11: {
      // What painting asks: the cells of a line from a column on.
      int line = in.Byte() % t.LineCount();
      int first = in.Byte();
      int count = in.Byte();
      std::string cells;
      t.AppendCells(line, first, count, &cells);
      int expected =
          std::max(0, std::min(first + count, t.LineWidth(line)) - first);
      if (int(cells.size()) != expected)
        Finding("AppendCells(%d, %d, %d) gave %zu cells of a line %d wide",
                line, first, count, cells.size(), t.LineWidth(line));
      break;
    }
    case 12: {
      // A click: the offset at a column lies on the line, and the column of
      // an offset leads back to it.
      int line = in.Byte() % t.LineCount();
      size_t off = t.OffsetAtColumn(line, in.Signed16());
      if (off < t.LineStart(line) || off > t.LineEnd(line))
        Finding("OffsetAtColumn left line %d", line);
      if (t.OffsetAtColumn(line, t.ColumnOfOffset(off)) != off)
        Finding("column of offset %zu does not lead back to it", off);
      break;
    }
  }
}

void Check(const EditText& t) {
  EditText fresh(t.MultiLine());
  fresh.SetText(t.Text());
  if (fresh.LineCount() != t.LineCount())
    Finding("%d lines where the text has %d", t.LineCount(), fresh.LineCount());
  int widest = 0;
  for (int line = 0; line < t.LineCount(); line++) {
    if (t.LineStart(line) != fresh.LineStart(line) ||
        t.LineEnd(line) != fresh.LineEnd(line))
      Finding("line %d at [%zu, %zu) where the text has [%zu, %zu)", line,
              t.LineStart(line), t.LineEnd(line), fresh.LineStart(line),
              fresh.LineEnd(line));
    widest = std::max(widest, t.LineWidth(line));
  }
  if (t.MaxLineWidth() != widest)
    Finding("widest line %d, measured %d", t.MaxLineWidth(), widest);

  const std::string& s = t.Text();
  for (size_t off : {t.Caret(), t.Anchor()}) {
    if (off > t.Length()) Finding("offset %zu past the text", off);
    if (t.MultiLine() && off > 0 && off < s.size() && s[off] == '\n' &&
        s[off - 1] == '\r')
      Finding("offset %zu splits a line break", off);
  }
  if (t.FirstLine() < 0 || t.FirstLine() >= t.LineCount())
    Finding("first line %d of %d", t.FirstLine(), t.LineCount());
  if (t.FirstColumn() < 0 || t.FirstColumn() > t.MaxLineWidth())
    Finding("first column %d of %d", t.FirstColumn(), t.MaxLineWidth());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  EditText t((in.Byte() & 1) != 0);
  while (!in.AtEnd()) {
    Apply(t, in);
    Check(t);
  }
  return 0;
}
