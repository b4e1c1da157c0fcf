// The buffer between the network and playback threads: bounded, in order, and quick to let go.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "plugins/decoder/net/byte_ring.h"

namespace {

using namespace std::chrono_literals;
using quor::net::ByteRing;

// The 100000 bytes pass through a ring of 1000 in writes of 333 and reads of 77, so its positions
// wrap about a hundred times and at differing offsets.
TEST(ByteRing, BytesComeOutInOrderAcrossTheWrapAndNeverExceedTheCapacity) {
  ByteRing ring(1000);
  std::vector<uint8_t> sent(100000);
  // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 but byte 256 is
  // 1, so data displaced by a whole 256 still shows.
  for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<uint8_t>(i * 31 + i / 251);
  size_t most = 0;
  std::thread writer([&] {
    for (size_t at = 0; at < sent.size(); at += 333)
      ASSERT_TRUE(ring.Write(sent.data() + at, std::min<size_t>(333, sent.size() - at)));
    // Read returns 0 only once the ring is finished and drained; without this call the loop below
    // would wait for ever.
    ring.Finish();
  });
  std::vector<uint8_t> got;
  uint8_t buf[77];
  for (;;) {
    most = std::max(most, ring.Buffered());
    const size_t n = ring.Read(buf, sizeof buf);
    if (n == 0) break;
    got.insert(got.end(), buf, buf + n);
  }
  writer.join();
  EXPECT_EQ(got, sent);
  EXPECT_LE(most, 1000u);
  EXPECT_EQ(ring.TotalRead(), 100000u);
}

TEST(ByteRing, CancelWakesAWaitingWriterAndReader) {
  ByteRing ring(16);
  std::vector<uint8_t> big(64, 1);
  bool wrote = true;
  // Nobody reads this ring, so 16 of the 64 bytes fit and Write waits for room until Cancel makes
  // it return false.
  std::thread writer([&] { wrote = ring.Write(big.data(), big.size()); });
  ByteRing empty(16);
  // Neither starting value is the expected one, so the checks below pass only if both calls really
  // returned.
  size_t read = 99;
  std::thread reader([&] {
    uint8_t b[4];
    read = empty.Read(b, 4);
  });
  std::this_thread::sleep_for(50ms);  // both are waiting by now, or will find the flag set
  const auto t0 = std::chrono::steady_clock::now();
  ring.Cancel();
  empty.Cancel();
  writer.join();
  reader.join();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
  EXPECT_FALSE(wrote);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(ring.Buffered(), 16u);
}

TEST(ByteRing, FinishedRingHandsOutWhatIsLeftThenTheEnd) {
  ByteRing ring(8);
  const uint8_t five[] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(ring.Write(five, 5));
  ring.Finish();
  EXPECT_FALSE(ring.Write(five, 1));
  uint8_t b[8] = {};
  // Peek consumes nothing: Skip then drops 1 and 2, and Read gets 3, 4 and 5.
  EXPECT_EQ(ring.Peek(b, 8), 5u);
  EXPECT_EQ(ring.Skip(2), 2u);
  EXPECT_EQ(ring.Read(b, 8), 3u);
  EXPECT_EQ(b[0], 3);
  EXPECT_EQ(ring.Read(b, 8), 0u);
}

TEST(ByteRing, WaitForReportsWhetherTheBytesCame) {
  ByteRing ring(100);
  EXPECT_FALSE(ring.WaitFor(10, 20ms));
  std::vector<uint8_t> ten(10, 9);
  std::thread later([&] {
    std::this_thread::sleep_for(30ms);
    ring.Write(ten.data(), ten.size());
  });
  EXPECT_TRUE(ring.WaitFor(10, 5s));
  later.join();
  // Asking for more than fits waits for a full ring only.
  std::vector<uint8_t> rest(90, 1);
  // 10 + 90 bytes fill the ring, so a wait for 1000 is met at 100.
  ASSERT_TRUE(ring.Write(rest.data(), rest.size()));
  EXPECT_TRUE(ring.WaitFor(1000, 20ms));
}

}  // namespace
