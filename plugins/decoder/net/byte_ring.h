// The bounded buffer between the network thread (writer) and the playback thread (reader).
// Its capacity is fixed when made; a writer waits for room rather than growing it. Either side
// may be woken at once by Cancel (stop, close) or Finish (the station is gone: the reader takes
// what is left, then reads the end). Safe for one writer and one reader on two threads, plus any
// thread calling Cancel, Finish and the counters.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace quor::net {

class ByteRing {
 public:
  explicit ByteRing(size_t capacity) : data_(capacity) {}

  size_t capacity() const { return data_.size(); }
  size_t Buffered();
  uint64_t TotalWritten();
  uint64_t TotalRead();

  // Copies all of `n` bytes in, waiting for room; false when cancelled first (or finished).
  bool Write(const uint8_t* p, size_t n);

  // Waits until `at_least` bytes are buffered (or the ring is finished or cancelled, or the
  // timeout passes); true when they are there.
  bool WaitFor(size_t at_least, std::chrono::milliseconds timeout);

  // Copies up to n bytes out, waiting until there is at least one; 0 once finished and empty,
  // or cancelled.
  size_t Read(uint8_t* out, size_t n);

  // Copies up to n bytes from the front without taking them; never waits.
  size_t Peek(uint8_t* out, size_t n);
  // Drops up to n bytes from the front; never waits.
  size_t Skip(size_t n);

  void Finish();
  void Cancel();
  bool cancelled();
  bool finished();

 private:
  size_t CopyOut(uint8_t* out, size_t n);  // under the lock

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<uint8_t> data_;
  size_t head_ = 0;  // next byte to read
  size_t size_ = 0;
  uint64_t written_ = 0, read_ = 0;
  bool finished_ = false, cancelled_ = false;
};

}  // namespace quor::net
