/*
 * Moves read-outs and sample frames from the decoder to the skin. Poll starts the frame timer and
 * keeps its interval current, Frame runs on it and ends it when frames are no longer wanted, and
 * Stop clears both. What was last set is remembered in timer_ms_ and shown_, so unchanged values
 * cost no call.
 */
#include "shell/playback/vis_feed_win.h"

#include "shell/playback/vis_pacing.h"

namespace shell {

void VisFeed::Poll(HWND host, HMODULE decoder, HMODULE skin, bool playing) {
  const stream::Info info = playing ? stream::get_stream_info(decoder) : stream::Info{};
  // shown_ moves on only when the skin's call succeeded, so a failed one is repeated at the next
  // poll.
  if (!(info == shown_) && stream::set_stream_info(skin, info)) shown_ = info;
  const bool frames = playing && stream::offers_vis_samples(decoder);
  SetTimerMs(host, VisTimerMs(frames ? stream::get_vis_interval(skin) : 0, frames));
}

void VisFeed::Frame(HWND host, HMODULE decoder, HMODULE skin, bool playing) {
  const bool frames = playing && stream::offers_vis_samples(decoder);
  const int ms = VisTimerMs(frames ? stream::get_vis_interval(skin) : 0, frames);
  SetTimerMs(host, ms);
  if (!ms) return;
  int16_t samples[576];
  const int32_t n = stream::get_vis_samples(decoder, samples, 576);
  if (n > 0) stream::set_vis_samples(skin, samples, n);
}

void VisFeed::Stop(HWND host, HMODULE skin) {
  SetTimerMs(host, 0);
  if (!(shown_ == stream::Info{}) && stream::set_stream_info(skin, {})) shown_ = {};
}

void VisFeed::SetTimerMs(HWND host, int ms) {
  if (ms == timer_ms_ || !host) return;
  if (ms) {
    // The same id replaces a running timer, so a new interval needs no KillTimer first; a refusal
    // is stored as 0 and retried.
    timer_ms_ = SetTimer(host, kVisTimerId, static_cast<UINT>(ms), nullptr) ? ms : 0;
  } else {
    KillTimer(host, kVisTimerId);
    timer_ms_ = 0;
  }
}

}  // namespace shell
