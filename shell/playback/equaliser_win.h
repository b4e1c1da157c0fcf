// The skin's equaliser handed to the decoder: when the skin posts its change message, after a
// decoder is created or takes over a file, and after the skin is created. Either plug-in may
// lack its export; nothing happens then. GUI thread only.
#pragma once
#include <windows.h>

namespace shell {

UINT EqualiserChangedMessage();
void HandEqualiserOver(HMODULE skin, HMODULE decoder);

}  // namespace shell
