// The sound device's platform-free side: the setting that picks it, the sizes of a shared-mode
// stream, the conversion to a device's mix format, and the visualisation's copy of what played.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plugins/decoder/output/output_plan.h"
#include "plugins/decoder/output/pcm_convert.h"
#include "plugins/decoder/output/vis_ring.h"

namespace quor {
namespace {

// Checks the output code by numbers alone, with no sound device opened. A setting becomes an
// output kind, a latency and a device period become the sizes of a stream, 16-bit samples become
// the device's format, and the ring gives back a mono copy of them. The converter and the ring
// both carry state from one call to the next, so the order of calls inside those tests matters:
// Setup or Reset comes first, and later checks build on what earlier calls left behind.
struct KindCase {
  const char* text;
  OutputKind expected;
  const char* note;
};

TEST(OutputSetting, NamesEitherDeviceAndFallsBackToTheDefault) {
  const KindCase cases[] = {
      {"wasapi", OutputKind::Wasapi, "as documented"},
      {"waveout", OutputKind::WaveOut, "as documented"},
      {"wasapi-polled", OutputKind::WasapiPolled, "as documented"},
      {"WASAPI-Polled ", OutputKind::WasapiPolled, "any case, blanks"},
      {"WaveOut", OutputKind::WaveOut, "any case"},
      {"  WASAPI \t", OutputKind::Wasapi, "blanks around"},
      {"", OutputKind::WaveOut, "absent: the default"},
      {"directsound", OutputKind::WaveOut, "unknown: the default"},
  };
  for (const KindCase& c : cases) EXPECT_EQ(ParseOutputKind(c.text), c.expected) << c.note;
  // The relation is not symmetric: both WASAPI kinds lead to waveOut, but waveOut leads back to
  // plain WASAPI and not to the polled kind.
  EXPECT_EQ(OtherOutput(OutputKind::Wasapi), OutputKind::WaveOut);
  EXPECT_EQ(OtherOutput(OutputKind::WaveOut), OutputKind::Wasapi);
  EXPECT_EQ(OtherOutput(OutputKind::WasapiPolled), OutputKind::WaveOut);
  // The names are the same texts that ParseOutputKind accepts, so a written setting reads back as
  // the same kind.
  EXPECT_STREQ(OutputKindName(OutputKind::WasapiPolled), "wasapi-polled");
  EXPECT_STREQ(OutputKindName(OutputKind::WaveOut), "waveout");
}

struct PlanCase {
  int latency_ms, period_ms;
  int buffer_ms, refill_ms, poll_ms;
  const char* note;
};

TEST(OutputPlan, BufferHoldsThreeRefillsAndRefillsAreAtLeastTwentyMs) {
  // The refill is the device period but at least 20 ms, the buffer is the latency kept between
  // three refills and 4000 ms, and the poll is a quarter of the buffer kept between 20 and 250 ms.
  // For {100, 50} the refill is 50, three of them make 150, and 150 / 4 gives 37.
  const PlanCase cases[] = {
      {600, 10, 600, 20, 150, "the default latency on Wine's 10 ms period"},
      {600, 40, 600, 40, 150, "a longer device period is the refill"},
      {30, 10, 60, 20, 20, "a short latency still holds three refills"},
      {100, 50, 150, 50, 37, "three periods at least"},
      {0, 0, 60, 20, 20, "nonsense in, the smallest sane stream out"},
      {10000, 10, 4000, 20, 250, "capped at four seconds, polled at most 250 ms apart"},
  };
  for (const PlanCase& c : cases) {
    const WasapiPlan p = PlanWasapi(c.latency_ms, c.period_ms);
    EXPECT_EQ(p.buffer_ms, c.buffer_ms) << c.note;
    EXPECT_EQ(p.refill_ms, c.refill_ms) << c.note;
    EXPECT_EQ(p.poll_ms, c.poll_ms) << c.note;
  }
}

// Copies the bytes instead of casting the pointer, which keeps clear of the aliasing rules. The
// byte count must be a multiple of four, because the copy takes all of it.
std::vector<float> ToFloat(const std::vector<uint8_t>& bytes) {
  std::vector<float> f(bytes.size() / 4);
  std::memcpy(f.data(), bytes.data(), bytes.size());
  return f;
}

TEST(PcmConverter, SampleTypesAndChannelLayouts) {
  const std::vector<int16_t> stereo = {16384, -32768, 100, 300};  // two frames
  PcmConverter c;
  ASSERT_TRUE(c.Setup(44100, 2, {44100, 2, SampleKind::Float32}));
  // Two frames of two channels at four bytes a float.
  std::vector<uint8_t> out(2 * 2 * 4);
  ASSERT_EQ(c.Convert(stereo.data(), 2, out.data()), 2u);
  const std::vector<float> f = ToFloat(out);
  // Full scale is 32768, so 16384 becomes 0.5 and -32768 becomes exactly -1.
  EXPECT_FLOAT_EQ(f[0], 0.5f);
  EXPECT_FLOAT_EQ(f[1], -1.0f);

  // The same converter is set up again for each layout, so Setup has to replace the earlier format
  // completely.
  ASSERT_TRUE(c.Setup(44100, 2, {44100, 1, SampleKind::Int16}));
  std::vector<int16_t> mono(2);
  c.Convert(stereo.data(), 2, mono.data());
  EXPECT_EQ(mono[1], 200) << "stereo to mono is the mean";

  const std::vector<int16_t> one = {1000};
  ASSERT_TRUE(c.Setup(44100, 1, {44100, 6, SampleKind::Int32}));
  // Filled with -1 so that the zeros expected below must have been written by the converter. The
  // same holds for the surround buffer further down.
  std::vector<int32_t> six(6, -1);
  c.Convert(one.data(), 1, six.data());
  EXPECT_EQ(six, (std::vector<int32_t>{1000 << 16, 1000 << 16, 0, 0, 0, 0}))
      << "mono on both front speakers, the rest silent";

  ASSERT_TRUE(c.Setup(44100, 2, {44100, 6, SampleKind::Int16}));
  std::vector<int16_t> surround(6, -1);
  // Skips the two samples of the first frame, so the pair 100, 300 is converted.
  c.Convert(stereo.data() + 2, 1, surround.data());
  EXPECT_EQ(surround, (std::vector<int16_t>{100, 300, 0, 0, 0, 0}));

  // A zero rate or a zero channel count is refused by Setup, before any conversion could divide by
  // it.
  EXPECT_FALSE(c.Setup(0, 2, {48000, 2, SampleKind::Float32}));
  EXPECT_FALSE(c.Setup(44100, 2, {48000, 0, SampleKind::Float32}));
}

// A ramp resampled in pieces of odd sizes stays the same ramp at the new rate: the pieces join
// without a jump, and the count matches the rates.
TEST(PcmConverter, ResamplesInPiecesThatJoin) {
  struct RateCase {
    int from, to;
  };
  for (const RateCase rc : {RateCase{44100, 48000}, RateCase{48000, 22050}, RateCase{22050, 44100}}) {
    PcmConverter c;
    ASSERT_TRUE(c.Setup(rc.from, 1, {rc.to, 1, SampleKind::Int16}));
    std::vector<int16_t> in(4410);
    // The last value is 4409 * 7 = 30863, which still fits in 16 bits, so the ramp never wraps.
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<int16_t>(i * 7);
    std::vector<int16_t> out;
    size_t at = 0;
    // The pieces add up to the 4410 input frames; a single frame and a run of seven test the joins
    // where little or no output may fall due.
    for (size_t piece : {1u, 333u, 1000u, 7u, 3069u}) {
      // Asked before Convert, because the answer depends on the phase left by the previous piece
      // and Convert moves it on.
      std::vector<int16_t> part(c.OutFrames(piece));
      EXPECT_EQ(c.Convert(in.data() + at, piece, part.data()), part.size());
      out.insert(out.end(), part.begin(), part.end());
      at += piece;
    }
    ASSERT_EQ(at, in.size());
    const double expected = 4410.0 * rc.to / rc.from;
    EXPECT_NEAR(static_cast<double>(out.size()), expected, 2.0) << rc.from << " to " << rc.to;
    for (size_t k = 0; k < out.size(); ++k) {
      // Output frame k lies at input position k * from / to. From 44100 to 48000, frame 480 lies
      // at input 441, where the ramp is 3087.
      const double want = 7.0 * k * rc.from / rc.to;
      ASSERT_NEAR(out[k], want, 1.0) << rc.from << " to " << rc.to << ", frame " << k;
    }
  }
}

TEST(PcmConverter, InputForARoomFillsItWithoutOverflow) {
  PcmConverter c;
  ASSERT_TRUE(c.Setup(44100, 2, {48000, 2, SampleKind::Float32}));
  std::vector<int16_t> warm(2 * 123, 0);
  std::vector<uint8_t> sink(8 * 200);
  // 123 frames at 44100 Hz make about 134 at 48000 Hz, so the 200 frames of eight bytes in the
  // sink are enough.
  c.Convert(warm.data(), 123, sink.data());  // some phase left over
  for (size_t room : {1u, 2u, 441u, 480u, 4800u}) {
    // The largest input whose output still fits: OutFrames of it stays within the room, and one
    // frame more goes past it.
    const size_t in = c.InFramesFor(room);
    EXPECT_LE(c.OutFrames(in), room) << room;
    EXPECT_GT(c.OutFrames(in + 1), room) << room << ": one more input frame would not fit";
  }
  ASSERT_TRUE(c.Setup(44100, 2, {44100, 2, SampleKind::Float32}));
  EXPECT_EQ(c.InFramesFor(480), 480u);
}

TEST(VisRing, GivesWhatPlayedMixedToMonoAsFarAsHeld) {
  VisRing r;
  // Room for four frames of two channels.
  r.Reset(4, 2);
  // As mono means the six frames are 200, 0, -100, 20, 1 and 6.
  const std::vector<int16_t> frames = {100, 300, 0, 0, -50, -150, 10, 30, 1, 1, 8, 4};  // 6 frames
  r.Keep(frames.data(), 3);
  int16_t out[8] = {};
  // The first argument is how many frames the device has played, the last how many the caller can
  // take. Three frames are kept here, but only two have been played.
  ASSERT_EQ(r.Read(2, out, 8), 2) << "only what the device has played";
  EXPECT_EQ(out[0], 200);
  EXPECT_EQ(out[1], 0);
  r.Keep(frames.data() + 6, 3);  // six written: the ring holds the last four
  ASSERT_EQ(r.Read(6, out, 8), 4);
  EXPECT_EQ(out[0], -100);
  EXPECT_EQ(out[3], 6);
  ASSERT_EQ(r.Read(6, out, 2), 2) << "the newest two";
  EXPECT_EQ(out[0], 1);
  // With one frame played only frame 0 could be given, and frames 2 to 5 are what the ring now
  // holds.
  EXPECT_EQ(r.Read(1, out, 8), 0) << "frame 0 is no longer held";
  // Drops the kept frames and starts the count at zero, so the ten frames kept below are numbered
  // from 0 again.
  r.Restart();
  EXPECT_EQ(r.Read(6, out, 8), 0) << "nothing since the device's count restarted";
  std::vector<int16_t> big(2 * 10);
  for (int i = 0; i < 10; ++i) big[2 * i] = big[2 * i + 1] = static_cast<int16_t>(i);
  r.Keep(big.data(), 10);
  // Ten frames into a ring of four leave frames 6 to 9, whose two channels are equal, so each mean
  // is the frame's own number.
  ASSERT_EQ(r.Read(10, out, 8), 4) << "a piece larger than the ring keeps its end";
  EXPECT_EQ(out[0], 6);
  EXPECT_EQ(out[3], 9);
}

}  // namespace
}  // namespace quor
