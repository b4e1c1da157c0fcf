#include "skinplugin/base/host_link_win.h"

#include "common/atoms_win.h"
#include "common/host_protocol.h"

namespace host_link {
namespace {

HWND FindHost() { return FindWindowA(host::kHostClassName, nullptr); }

}  // namespace

LRESULT Send(UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND hostwnd = FindHost();
  if (!hostwnd) return 0;
  if (message == host::HM_CLOSE) {
    PostMessageA(hostwnd, message, wparam, lparam);
    return 0;
  }
  return SendMessageA(hostwnd, message, wparam, lparam);
}

LRESULT SendText(UINT message, const std::string& text, LPARAM lparam) {
  // A longer text cannot travel as an atom; sent as atom 0 the shell would take it for empty.
  if (text.size() > static_cast<size_t>(host::kAtomTextMax)) return 0;
  const HWND hostwnd = FindHost();
  if (!hostwnd) return 0;
  const ATOM atom = atoms::AddText(text);
  return SendMessageA(hostwnd, message, static_cast<WPARAM>(atom), lparam);
}

}  // namespace host_link
