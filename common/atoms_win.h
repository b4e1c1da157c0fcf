// Texts in host messages travel as global atoms: the sender adds, the receiver reads and deletes.
#pragma once
#include <windows.h>
#include <string>

namespace atoms {

// Adds `text` to the global atom table; 0 when the system refuses (empty or too long text).
ATOM AddText(const std::string& text);

// Reads the atom in the low 16 bits of `wparam` (255 characters at most) and deletes it.
// A missing atom reads as empty.
std::string ReadAndDelete(WPARAM wparam);

}  // namespace atoms
