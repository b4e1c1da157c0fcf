// File-type rules: the items of a decoder's filter text, the registry key of an extension, and
// the settings page's list of patterns (building it when the dialog shows, applying it when the
// dialog hides). Plain text; the registry writes live in associations_win.cpp.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/host_state.h"

namespace desktop {

// The items of a filter text such as "*.mp3;*.wav;": each ends in ";" and starts at its last
// "*"; text after the last ";" is not an item. Empty items are left out.
std::vector<std::string> FilterItems(std::string_view filter);

// The key an extension text is written under: every "." removed, one put in front; "" when
// nothing is left (nothing is written then).
std::string AssociationKey(std::string_view extension);

// Whether the extension (".mp3", as AssociationKey sees it) may be given to the player: only an
// item of a bound decoder's filter or the list-file extension (`list_extension`, "" for none),
// letters compared without regard to case, and never a type the system runs or follows
// (.exe .com .bat .cmd .lnk .pif .scr .msi .ps1 .vbs .js .url), whatever a filter or the
// stored list says: such a key would make every program the user starts open in the player.
bool MayAssociate(std::string_view extension, const std::vector<std::string>& decoder_filters,
                  std::string_view list_extension);

// One row of the file-type page.
struct ExtRow {
  std::string caption;  // a pattern such as *.mp3
  bool checked = true;
};

// The rows for the decoders' filters in plug-in order: a row is checked unless the first entry
// of the stored list that matches it (without regard to case) is unchecked.
std::vector<ExtRow> BuildExtRows(const std::vector<std::string>& filters,
                                 const std::vector<std::string>& ext_names,
                                 const std::array<bool, shell::kMaxExtEntries>& ext_checks);

// Stores the rows as the extension list (surplus entries dropped) and returns the extensions
// of the checked rows, in row order, for association. Rows beyond the list's room are shown
// but not stored.
std::vector<std::string> ApplyExtRows(const std::vector<ExtRow>& rows,
                                      std::vector<std::string>& ext_names,
                                      std::array<bool, shell::kMaxExtEntries>& ext_checks);

}  // namespace desktop
