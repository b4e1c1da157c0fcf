// The lead bytes of ansi_text.h taken from the system's ANSI code page.
#pragma once
#include <windows.h>

#include "shell/core/ansi_text.h"

namespace text {

inline void UseSystemCodePage() {
  LeadByteSet set{};
  for (int c = 0; c < 256; ++c) set[c] = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(c)) != 0;
  SetLeadBytes(set);
}

}  // namespace text
