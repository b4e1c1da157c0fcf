// The host window's private messages as the dispatcher sees them: which ones exist and which
// carry a global atom in wParam. The receiver deletes every atom it is handed, handled or not,
// so that no text stays behind in the system's atom table.
#pragma once
#include <cstdint>

namespace shell {

struct HostMessageInfo {
  uint32_t message;
  bool carries_atom;
};

bool IsHostMessage(uint32_t message);
bool CarriesAtom(uint32_t message);

// The whole table, sorted by message number (for the tests and the dispatcher).
const HostMessageInfo* HostMessageTable(int* count);

}  // namespace shell
