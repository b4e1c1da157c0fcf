/*
 * Fetches a skin's equaliser into a State and passes a State to a decoder, through guarded calls
 * to optional exports.
 */
#include "shell/plugins/equaliser_calls_win.h"

#include <algorithm>

#include "common/guarded_call_win.h"
#include "common/plugin_abi.h"

namespace equaliser {

// The skin fills State's array through a bare pointer, so its 11 elements have to match the
// plug-in interface's count.
static_assert(kEqGainCount == 11);

std::optional<State> get_eq(HMODULE skin) {
  auto fn = reinterpret_cast<get_eq_fn>(reinterpret_cast<void*>(plugin::Find(skin, "get_eq")));
  if (!fn) return std::nullopt;
  // The gains start at zero, so entries the skin leaves unwritten read as 0.
  State s;
  abi_bool on = 0;
  if (!plugin::Guarded([&] { on = fn(s.gains.data()); })) return std::nullopt;
  s.on = on != 0;
  // A skin's values are not trusted to stay in range.
  for (int32_t& g : s.gains) g = std::clamp(g, -kEqGainLimit, kEqGainLimit);
  return s;
}

bool offers_set_eq(HMODULE decoder) { return plugin::Has(decoder, "set_eq"); }

bool set_eq(HMODULE decoder, const State& state) {
  return plugin::Call<set_eq_fn>(decoder, "set_eq", static_cast<abi_bool_arg>(state.on ? 1 : 0),
                                 state.gains.data());
}

}  // namespace equaliser
