// The decoder's equaliser between its sources and the device. set_eq (any thread) posts the
// settings; the playback thread calls ShapeSound on every buffer it fills, which takes the newest
// settings and shapes the samples. The settings outlive tracks and devices.
#pragma once
#include <cstddef>
#include <cstdint>

namespace quor {

void ShapeSound(int16_t* samples, size_t frames, int channels, int rate);

}  // namespace quor
