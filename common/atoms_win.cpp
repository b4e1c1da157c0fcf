/*
 * Carries short texts between processes through the global atom table: AddText returns the atom to
 * send, and ReadAndDelete copies its text out before deleting that atom.
 */
#include "common/atoms_win.h"

#include "common/host_protocol.h"

namespace atoms {

ATOM AddText(const std::string& text) {
  if (text.empty() || text.size() > static_cast<size_t>(host::kAtomTextMax)) return 0;
  return GlobalAddAtomA(text.c_str());
}

std::string ReadAndDelete(WPARAM wparam) {
  const ATOM atom = static_cast<ATOM>(wparam & 0xFFFF);
  if (atom == 0) return {};
  char buf[host::kAtomTextMax + 1] = {};
  const UINT n = GlobalGetAtomNameA(atom, buf, sizeof buf);
  GlobalDeleteAtom(atom);
  return std::string(buf, n < sizeof buf ? n : 0);
}

}  // namespace atoms
