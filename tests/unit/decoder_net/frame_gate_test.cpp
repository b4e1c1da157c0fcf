// Only whole frames that match the stream's first reach the codec, whatever comes between them.
#include <gtest/gtest.h>

#include <random>

#include "plugins/decoder/net/frame_gate.h"
#include "tests/unit/decoder/media_fixture.h"

namespace {

using quor::net::FrameGate;

// MPEG-1 layer III, 128 kbit/s, joint stereo: 417 bytes at 44.1 kHz, 384 at 48 kHz.
fixture::Bytes Frame44(uint8_t mark) {
  // The size passed here must agree with the header bytes: 144 * 128000 / 44100 is 417 rounded
  // down.
  fixture::Bytes f = fixture::Mp3Frame(0xFB, 0x90, 0x64, 417);
  // Byte 100 lies well past the four header bytes, so the mark tells frames apart without changing
  // what the gate compares.
  f[100] = mark;
  return f;
}
fixture::Bytes Frame48() { return fixture::Mp3Frame(0xFB, 0x94, 0x64, 384); }

void Add(fixture::Bytes* to, const fixture::Bytes& b) { to->insert(to->end(), b.begin(), b.end()); }

// The gate belongs to the caller and keeps its state between calls, which lets a test feed a
// second connection into the same one.
std::vector<uint8_t> FeedAll(FrameGate* gate, const fixture::Bytes& wire, size_t chunk) {
  std::vector<uint8_t> out;
  for (size_t at = 0; at < wire.size(); at += chunk)
    gate->Feed(wire.data() + at, std::min(chunk, wire.size() - at), &out);
  return out;
}

TEST(FrameGate, FramesPassWholeAndGarbageAndStrangersStayOut) {
  // FF FB starts like a header, but the 00 after it has bitrate index 0, which gives no frame
  // length.
  fixture::Bytes wire = {0x12, 0xFF, 0xFB, 0x00, 0x55};  // junk, with a false sync in it
  fixture::Bytes want;
  for (uint8_t i = 1; i <= 3; ++i) {
    Add(&wire, Frame44(i));
    Add(&want, Frame44(i));
  }
  Add(&wire, fixture::Bytes(700, 0xAA));  // a lying metadata length's worth of audio bytes
  Add(&wire, Frame48());                  // a frame of another rate
  for (uint8_t i = 4; i <= 6; ++i) {
    Add(&wire, Frame44(i));
    Add(&want, Frame44(i));
  }
  // One byte at a time splits every header, 417 is a frame's length but out of step by the 5 junk
  // bytes, and 5000 takes all 3591 bytes at once.
  for (size_t chunk : {1u, 5u, 417u, 5000u}) {
    FrameGate gate;
    std::vector<uint8_t> out = FeedAll(&gate, wire, chunk);
    EXPECT_EQ(out, want) << "chunk " << chunk;
    // The last frame is let out without waiting for a header to follow it.
    EXPECT_EQ(gate.held(), 0u);
    ASSERT_TRUE(gate.first()) << "chunk " << chunk;
    EXPECT_EQ(gate.first()->sample_rate, 44100);
    // The 48 kHz frame is well formed and still counts as dropped, all 384 bytes of it, because
    // its rate differs from the first frame's.
    EXPECT_EQ(gate.dropped(), 5u + 700u + 384u) << "chunk " << chunk;
  }
}

TEST(FrameGate, NoiseIsNeverHeldBeyondTwoFrames) {
  // The fixed seed gives the same noise on every run.
  std::mt19937 rng(7);
  fixture::Bytes noise(1 << 20);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  FrameGate gate;
  std::vector<uint8_t> out;
  size_t most = 0;
  for (size_t at = 0; at < noise.size(); at += 4096) {
    gate.Feed(noise.data() + at, 4096, &out);
    most = std::max(most, gate.held());
  }
  // The bound is 9858 bytes: two frames' worth and the 4096-byte piece just fed.
  EXPECT_LE(most, 2u * 2881u + 4096u);
  EXPECT_GT(gate.dropped(), noise.size() - 2u * 2881u);
}

TEST(FrameGate, RestartDropsAHalfFrameOfTheOldConnection) {
  FrameGate gate;
  fixture::Bytes first;
  Add(&first, Frame44(1));
  Add(&first, Frame44(2));
  const fixture::Bytes f3 = Frame44(3);
  // 200 of the frame's 417 bytes stay in the gate, so only two frames come out.
  first.insert(first.end(), f3.begin(), f3.begin() + 200);  // cut inside the third
  std::vector<uint8_t> out = FeedAll(&gate, first, 1000);
  EXPECT_EQ(out.size(), 2u * 417u);
  // Without this the held 200 bytes would be joined to the start of the new connection and frame 7
  // could be lost.
  gate.Restart();
  fixture::Bytes second;
  for (uint8_t i = 7; i <= 9; ++i) Add(&second, Frame44(i));
  out.clear();
  out = FeedAll(&gate, second, 1000);
  ASSERT_EQ(out.size(), 3u * 417u);
  EXPECT_EQ(out[100], 7) << "the new connection's first frame, not the old half";
}

}  // namespace
