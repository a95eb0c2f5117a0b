#include "serial/byte_queue.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace wpl::serial {

bool ByteQueue::Allocate(size_t capacity) {
  buffer_.reset(new (std::nothrow) unsigned char[capacity]);
  capacity_ = buffer_ ? capacity : 0;
  head_ = count_ = 0;
  return buffer_ != nullptr;
}

void ByteQueue::Release() {
  buffer_.reset();
  capacity_ = head_ = count_ = 0;
}

size_t ByteQueue::Push(std::span<const unsigned char> bytes) {
  size_t done = 0;
  for (int part = 0; part < 2 && done < bytes.size(); ++part) {
    std::span<unsigned char> free = FreeSpan(part);
    size_t n = std::min(free.size(), bytes.size() - done);
    std::memcpy(free.data(), bytes.data() + done, n);
    done += n;
  }
  Commit(done);
  return done;
}

size_t ByteQueue::Pop(std::span<unsigned char> out) {
  const size_t n = std::min(out.size(), count_);
  if (n == 0) return 0;
  // The terminal takes one byte a call: no copy loop for it.
  if (n == 1) {
    out[0] = buffer_[head_];
  } else {
    const size_t first = std::min(n, capacity_ - head_);
    std::memcpy(out.data(), buffer_.get() + head_, first);
    std::memcpy(out.data() + first, buffer_.get(), n - first);
  }
  Consume(n);
  return n;
}

std::span<unsigned char> ByteQueue::FreeSpan(int part) {
  if (!capacity_) return {};
  size_t tail = (head_ + count_) % capacity_;
  // The free space runs from the tail to the end of the buffer, then wraps
  // to just before the head.
  size_t first = count_ == capacity_ ? 0
                 : tail >= head_     ? capacity_ - tail
                                     : head_ - tail;
  if (part == 0) return {buffer_.get() + tail, first};
  return {buffer_.get(), Free() - first};
}

void ByteQueue::Commit(size_t n) { count_ += std::min(n, Free()); }

std::span<const unsigned char> ByteQueue::DataSpan(int part) const {
  if (!capacity_) return {};
  size_t first = std::min(count_, capacity_ - head_);
  if (part == 0) return {buffer_.get() + head_, first};
  return {buffer_.get(), count_ - first};
}

void ByteQueue::Consume(size_t n) {
  n = std::min(n, count_);
  count_ -= n;
  // n is at most the bytes held, so the head wraps at most once.
  head_ += n;
  if (head_ >= capacity_) head_ -= capacity_;
  if (count_ == 0) head_ = 0;
}

}  // namespace wpl::serial
