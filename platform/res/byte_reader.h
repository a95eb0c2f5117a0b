// Little-endian reads from resource data.  A read that does not fit stops the
// reader and remembers why, so a parser checks Ok() once where it matters;
// nothing is ever read past the end of the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <windows.h>

namespace wpl::res {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data, size_t pos = 0)
      : data_(data), pos_(pos) {}

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  size_t Remaining() const {
    return pos_ < data_.size() ? data_.size() - pos_ : 0;
  }
  bool AtEnd() const { return pos_ >= data_.size(); }

  BYTE Byte(const char* what);
  WORD Word(const char* what);
  DWORD Dword(const char* what);
  // A zero-terminated UTF-16 string; its end must lie inside the data.
  std::u16string String(const char* what);
  std::span<const uint8_t> Bytes(size_t count, const char* what);
  void Skip(size_t count, const char* what);
  // Moves on to the next offset that is a multiple of n (from the start of
  // the data); padding missing at the end shows up on the next read.
  void Align(size_t n);

  // Stops the reader with a reason (the first reason stays).
  void Fail(const std::string& why);

 private:
  bool Need(size_t count, const char* what);

  std::span<const uint8_t> data_;
  size_t pos_;
  std::string error_;
};

}  // namespace wpl::res
