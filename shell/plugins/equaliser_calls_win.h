// The optional equaliser exports (see docs/plugins.md): a skin's get_eq and a decoder's set_eq.
// A plug-in without them, or one that raises, gives the defaults named here. GUI thread only.
#pragma once
#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>

namespace equaliser {

struct State {
  bool on = false;
  std::array<int32_t, 11> gains{};  // tenths of a decibel, [0] the preamp, clamped to +-120
};

// Skin: its equaliser now; nothing when the export is missing or raises.
std::optional<State> get_eq(HMODULE skin);
bool offers_set_eq(HMODULE decoder);
bool set_eq(HMODULE decoder, const State& state);

}  // namespace equaliser
