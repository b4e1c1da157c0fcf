/*
 * Only tests the host's state; it starts or stops no timer.
 */
#include "shell/core/upkeep.h"

namespace shell {

bool Timer1Needed(const HostState& s) {
  return s.timer1_enabled && !s.timer2_on && !s.tool_lib.paths.empty();
}

}  // namespace shell
