// A fixed-size ring of bytes: the receive and transmit queues of a port.
// The free and filled parts are exposed as at most two spans each, so that
// the port can read into and write from the ring with one system call.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace wpl::serial {

class ByteQueue {
 public:
  // Allocates `capacity` bytes; false when the memory is not there.
  bool Allocate(size_t capacity);
  void Release();

  size_t Size() const { return count_; }
  size_t Free() const { return capacity_ - count_; }
  bool Empty() const { return count_ == 0; }

  // Appends as much of `bytes` as fits and returns how much that was.
  size_t Push(std::span<const unsigned char> bytes);
  // Removes up to `out.size()` bytes into `out` and returns how many.
  size_t Pop(std::span<unsigned char> out);
  void Clear() { head_ = count_ = 0; }

  // The free space in order; Commit(n) then counts the first n bytes of it
  // as filled.
  std::span<unsigned char> FreeSpan(int part);
  void Commit(size_t n);
  // The filled bytes in order; Consume(n) then drops the first n of them.
  std::span<const unsigned char> DataSpan(int part) const;
  void Consume(size_t n);

 private:
  std::unique_ptr<unsigned char[]> buffer_;
  size_t capacity_ = 0;
  size_t head_ = 0;
  size_t count_ = 0;
};

}  // namespace wpl::serial
