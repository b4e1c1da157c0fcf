/*
 * Hands bytes from a writing thread to a reading one through a fixed circular array, with one
 * mutex over the positions, counters and flags and one condition variable for every change of
 * them. Write sleeps while the array is full, Read while it is empty, and each wakes the other
 * after moving bytes. Finish stops writes but leaves buffered bytes readable, whereas Cancel makes
 * Read return 0 even when bytes remain.
 */
#include "plugins/decoder/net/byte_ring.h"

#include <algorithm>
#include <cstring>

namespace quor::net {

size_t ByteRing::Buffered() {
  std::lock_guard<std::mutex> g(lock_);
  return size_;
}

uint64_t ByteRing::TotalWritten() {
  std::lock_guard<std::mutex> g(lock_);
  return written_;
}

uint64_t ByteRing::TotalRead() {
  std::lock_guard<std::mutex> g(lock_);
  return read_;
}

bool ByteRing::Write(const uint8_t* p, size_t n) {
  std::unique_lock<std::mutex> g(lock_);
  const size_t cap = data_.size();
  while (n > 0) {
    changed_.wait(g, [&] { return cancelled_ || finished_ || size_ < cap; });
    if (cancelled_ || finished_) return false;
    const size_t tail = (head_ + size_) % cap;
    // The copy stops at the array's physical end, so a wrapping write takes two rounds: capacity
    // 10, head 7, size 2 and n 4 copies 1 byte at index 9, then 3 at index 0.
    const size_t k = std::min({n, cap - size_, cap - tail});
    std::memcpy(data_.data() + tail, p, k);
    size_ += k;
    written_ += k;
    p += k;
    n -= k;
    changed_.notify_all();
  }
  return true;
}

bool ByteRing::WaitFor(size_t at_least, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> g(lock_);
  // A full ring never grows, so a request above its capacity could not be met and would always run
  // into the timeout.
  at_least = std::min(at_least, data_.size());
  changed_.wait_for(g, timeout, [&] { return cancelled_ || finished_ || size_ >= at_least; });
  return !cancelled_ && size_ >= at_least;
}

// Moves the head without touching read_ or waking the writer, so callers do both; a null `out`
// discards the bytes.
size_t ByteRing::CopyOut(uint8_t* out, size_t n) {
  const size_t cap = data_.size();
  size_t done = 0;
  while (done < n && size_ > 0) {
    const size_t k = std::min({n - done, size_, cap - head_});
    if (out) std::memcpy(out + done, data_.data() + head_, k);
    head_ = (head_ + k) % cap;
    size_ -= k;
    done += k;
  }
  return done;
}

size_t ByteRing::Read(uint8_t* out, size_t n) {
  std::unique_lock<std::mutex> g(lock_);
  changed_.wait(g, [&] { return cancelled_ || finished_ || size_ > 0; });
  if (cancelled_) return 0;
  const size_t k = CopyOut(out, n);
  read_ += k;
  changed_.notify_all();
  return k;
}

size_t ByteRing::Peek(uint8_t* out, size_t n) {
  std::lock_guard<std::mutex> g(lock_);
  const size_t cap = data_.size();
  const size_t k = std::min(n, size_);
  for (size_t i = 0; i < k; ++i) out[i] = data_[(head_ + i) % cap];
  return k;
}

size_t ByteRing::Skip(size_t n) {
  std::lock_guard<std::mutex> g(lock_);
  const size_t k = CopyOut(nullptr, n);
  read_ += k;
  changed_.notify_all();
  return k;
}

void ByteRing::Finish() {
  std::lock_guard<std::mutex> g(lock_);
  finished_ = true;
  changed_.notify_all();
}

void ByteRing::Cancel() {
  std::lock_guard<std::mutex> g(lock_);
  cancelled_ = true;
  changed_.notify_all();
}

bool ByteRing::cancelled() {
  std::lock_guard<std::mutex> g(lock_);
  return cancelled_;
}

bool ByteRing::finished() {
  std::lock_guard<std::mutex> g(lock_);
  return finished_;
}

}  // namespace quor::net
