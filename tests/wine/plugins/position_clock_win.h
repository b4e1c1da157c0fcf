// The decoder's position read against the real clock. A loaded machine may start, resume or
// seek late: tests wait for the position they need instead of sleeping a fixed time, and check
// what the position did against the time that really passed.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tests/wine/plugins/plugin_driver_win.h"

namespace pt {

struct Mark {
  int32_t pos = -1;
  uint64_t at = 0;  // wt::PreciseNow() just after the reading
};

inline Mark MarkNow(Decoder& d) {
  Mark m;
  m.pos = d.Time().pos;
  m.at = wt::PreciseNow();
  return m;
}

inline double MsBetween(const Mark& from, const Mark& to) {
  return static_cast<double>(to.at - from.at) / 10000.0;
}

// Reads the position every 10 ms until `done(pos)` holds or `timeout_ms` passes; the last
// reading. `lowest`, when given, gets the lowest position read on the way.
template <typename Done>
Mark WaitForPosition(Decoder& d, Done done, DWORD timeout_ms, int32_t* lowest = nullptr) {
  Mark m;
  if (lowest) *lowest = INT32_MAX;
  wt::WaitUntil([&] {
    m = MarkNow(d);
    if (lowest) *lowest = std::min(*lowest, m.pos);
    return done(m.pos);
  }, timeout_ms, 10);
  return m;
}

// Lets at least `ms` of measured time pass; the reading at its end.
inline Mark HoldFor(Decoder& d, DWORD ms) {
  const uint64_t from = wt::PreciseNow();
  while ((wt::PreciseNow() - from) / 10000 < ms) Sleep(10);
  return MarkNow(d);
}

// Plays `path`, seeks to 3 s, then steps two seconds back with fast_n: each lands within half a
// second of where it aims, and the file plays on from there.
inline void SeekAndStepBack(Decoder& d, const std::string& path, fast_n_fn fast_n) {
  d.PlayFile(path);
  ASSERT_GT(WaitForPosition(d, [](int32_t p) { return p > 0; }, 5000).pos, 0) << "never played";
  d.Seek(3000);
  const Mark landed = MarkNow(d);
  EXPECT_NEAR(landed.pos, 3000, 500);
  int32_t lowest = 0;
  const Mark on =
      WaitForPosition(d, [&](int32_t p) { return p >= landed.pos + 500; }, 5000, &lowest);
  EXPECT_GE(on.pos, landed.pos + 500) << "did not play on after the seek";
  EXPECT_GE(lowest, 2500) << "went back before the sought place";
  EXPECT_LE(on.pos - landed.pos, 1.5 * MsBetween(landed, on) + 500) << "ran ahead of the clock";
  const int32_t before = d.Time().pos;
  fast_n(2, 0);  // two seconds back
  const Mark back = MarkNow(d);
  EXPECT_NEAR(back.pos, before - 2000, 500) << "stepped back from " << before;
  const Mark after =
      WaitForPosition(d, [&](int32_t p) { return p >= back.pos + 300; }, 5000, &lowest);
  EXPECT_GE(after.pos, back.pos + 300) << "did not play on after the step";
  EXPECT_GE(lowest, back.pos - 100) << "went back again after the step";
  d.Stop();
}

}  // namespace pt
