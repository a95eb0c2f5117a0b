/*
 * Reads values one after another by moving a single offset through the data. Fixed-size reads
 * first ask Need, which records a failure through Fail when too few bytes remain. After that,
 * reads return zero or nothing, and the first error stays.
 */
#include "res/byte_reader.h"

namespace wpl::res {

bool ByteReader::Need(size_t count, const char* what) {
  if (!Ok()) return false;
  if (count > Remaining()) {
    Fail(std::string(what) + " at offset " + std::to_string(pos_) +
         " runs past the end of the data");
    return false;
  }
  return true;
}

void ByteReader::Fail(const std::string& why) {
  if (error_.empty()) error_ = why;
  // Moving to the end makes AtEnd() true, so a loop that runs until the end stops after a failure
  // too.
  pos_ = data_.size();
}

BYTE ByteReader::Byte(const char* what) {
  if (!Need(1, what)) return 0;
  return data_[pos_++];
}

WORD ByteReader::Word(const char* what) {
  if (!Need(2, what)) return 0;
  WORD w = static_cast<WORD>(data_[pos_] | (data_[pos_ + 1] << 8));
  pos_ += 2;
  return w;
}

DWORD ByteReader::Dword(const char* what) {
  if (!Need(4, what)) return 0;
  WORD lo = Word(what);
  WORD hi = Word(what);
  return lo | (static_cast<DWORD>(hi) << 16);
}

std::u16string ByteReader::String(const char* what) {
  size_t start = pos_;
  std::u16string s;
  while (Ok()) {
    if (Remaining() < 2) {
      Fail(std::string(what) + " at offset " + std::to_string(start) +
           " has no end");
      break;
    }
    WORD c = Word(what);
    if (c == 0) break;
    s += static_cast<char16_t>(c);
  }
  return s;
}

std::span<const uint8_t> ByteReader::Bytes(size_t count, const char* what) {
  if (!Need(count, what)) return {};
  auto bytes = data_.subspan(pos_, count);
  pos_ += count;
  return bytes;
}

void ByteReader::Skip(size_t count, const char* what) {
  if (Need(count, what)) pos_ += count;
}

void ByteReader::Align(size_t n) {
  if (!Ok()) return;
  // With n = 4, offset 5 becomes 8 and 8 stays; n must not be 0.
  pos_ = (pos_ + n - 1) / n * n;
}

}  // namespace wpl::res
