// The optional stream read-out and visualisation exports (see docs/stream-readouts.md): a
// plug-in without them gives the defaults named here. GUI thread only.
#pragma once
#include <windows.h>

#include <cstdint>

namespace stream {

struct Info {
  int32_t kbps = 0, rate_hz = 0, channels = 0;
  bool operator==(const Info&) const = default;
};
// Decoder: what plays; all 0 when nothing plays, the export is missing or raises.
Info get_stream_info(HMODULE decoder);
// Decoder: whether it offers samples at all (a decoder without them gets no frame timer).
bool offers_vis_samples(HMODULE decoder);
// Decoder: up to `count` mono samples into `out`; 0 when missing.
int32_t get_vis_samples(HMODULE decoder, int16_t* out, int32_t count);
// Skin: its frame interval now; 0 when missing.
int32_t get_vis_interval(HMODULE skin);
bool set_stream_info(HMODULE skin, const Info& info);
bool set_vis_samples(HMODULE skin, const int16_t* samples, int32_t count);

}  // namespace stream
