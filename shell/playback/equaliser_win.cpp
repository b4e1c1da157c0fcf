/*
 * Reads the skin's equaliser and passes it straight to the decoder, keeping no copy.
 */
#include "shell/playback/equaliser_win.h"

#include "common/host_protocol.h"
#include "shell/plugins/equaliser_calls_win.h"

namespace shell {

UINT EqualiserChangedMessage() {
  static const UINT message = RegisterWindowMessageA(host::kEqualiserChangedMessageName);
  return message;
}

void HandEqualiserOver(HMODULE skin, HMODULE decoder) {
  // Asking the decoder first spares the skin a get_eq call whose result nobody would take.
  if (!skin || !decoder || !equaliser::offers_set_eq(decoder)) return;
  if (const auto state = equaliser::get_eq(skin)) equaliser::set_eq(decoder, *state);
}

}  // namespace shell
