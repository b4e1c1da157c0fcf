/*
 * Carries stream figures and samples out of a decoder plug-in and into a skin plug-in, one guarded
 * call at a time. Nothing is stored here: the caller reads from the decoder and hands the result
 * on.
 */
#include "shell/plugins/stream_calls_win.h"

#include <algorithm>

#include "common/guarded_call_win.h"
#include "common/plugin_abi.h"

namespace stream {

Info get_stream_info(HMODULE decoder) {
  auto fn = reinterpret_cast<get_stream_info_fn>(
      reinterpret_cast<void*>(plugin::Find(decoder, "get_stream_info")));
  if (!fn) return {};
  Info i;
  abi_bool playing = 0;
  // An answer of 0 or a raise discards the figures already written to i, so the caller never sees
  // a half-filled Info.
  if (!plugin::Guarded([&] { playing = fn(&i.kbps, &i.rate_hz, &i.channels); }) || !playing)
    return {};
  return i;
}

bool offers_vis_samples(HMODULE decoder) {
  return plugin::Find(decoder, "get_vis_samples") != nullptr;
}

int32_t get_vis_samples(HMODULE decoder, int16_t* out, int32_t count) {
  const int32_t n = plugin::CallOr<get_vis_samples_fn, int32_t>(decoder, "get_vis_samples", 0,
                                                                out, count);
  // With count 512, an answer of 600 becomes 512 and -1 becomes 0. count must not be negative, as
  // std::clamp needs its lower bound no greater than its upper.
  return std::clamp(n, 0, count);  // a plug-in's count is not trusted beyond the buffer
}

int32_t get_vis_interval(HMODULE skin) {
  return plugin::CallOr<get_vis_interval_fn, int32_t>(skin, "get_vis_interval", 0);
}

bool set_stream_info(HMODULE skin, const Info& info) {
  return plugin::Call<set_stream_info_fn>(skin, "set_stream_info", info.kbps, info.rate_hz,
                                          info.channels);
}

bool set_vis_samples(HMODULE skin, const int16_t* samples, int32_t count) {
  return plugin::Call<set_vis_samples_fn>(skin, "set_vis_samples", samples, count);
}

}  // namespace stream
