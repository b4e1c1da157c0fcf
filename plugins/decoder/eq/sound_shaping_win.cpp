#include "plugins/decoder/eq/sound_shaping_win.h"

#include "common/plugin_abi.h"
#include "plugins/decoder/eq/eq_hand_over.h"
#include "plugins/decoder/eq/equaliser.h"

namespace {

// Never destroyed: at process exit the playback thread may still hold them.
quor::eq::EqHandOver& HandOver() {
  static auto* h = new quor::eq::EqHandOver;
  return *h;
}

quor::eq::Equaliser& Shaper() {
  static auto* e = new quor::eq::Equaliser;
  return *e;
}

}  // namespace

namespace quor {

void ShapeSound(int16_t* samples, size_t frames, int channels, int rate) {
  eq::Settings s;
  if (HandOver().Take(s)) Shaper().Set(s);
  Shaper().Process(samples, frames, channels, rate);
}

}  // namespace quor

static_assert(quor::eq::kGainCount == kEqGainCount && quor::eq::kGainLimit == kEqGainLimit);

extern "C" void __stdcall set_eq(abi_bool_arg on, const int32_t* gains) {
  // Without gains, only ON changes.
  const quor::eq::Settings last = HandOver().Posted();
  HandOver().Post(quor::eq::MakeSettings((on & 0xFF) != 0, gains ? gains : last.gains.data()));
}
