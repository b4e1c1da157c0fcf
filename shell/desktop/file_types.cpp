/*
 * Turns decoder filter texts into patterns, matches them with the stored extension list, and
 * decides which extensions may be associated. BuildExtRows makes the settings rows through
 * FilterItems, and ApplyExtRows writes them back and returns the checked extensions. Nothing here
 * touches the registry.
 */
#include "shell/desktop/file_types.h"

#include "shell/core/ansi_text.h"

namespace desktop {

std::vector<std::string> FilterItems(std::string_view filter) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t i = 0; i < filter.size(); ++i) {
    const auto c = static_cast<unsigned char>(filter[i]);
    // A lead byte takes the next byte with it, so the second half of a double-byte character is
    // not tested as "*" or ";".
    if (text::IsLeadByte(c) && i + 1 < filter.size()) {
      ++i;
    } else if (c == '*') {
      // A later "*" restarts the item: "MP3 (*.mp3;" yields "*.mp3".
      start = i;
    } else if (c == ';') {
      if (i > start) items.emplace_back(filter.substr(start, i - start));
      start = i + 1;
    }
  }
  return items;
}

bool MayAssociate(std::string_view extension, const std::vector<std::string>& decoder_filters,
                  std::string_view list_extension) {
  const std::string key = text::Lower(AssociationKey(extension));
  // A key is either empty or a dot plus at least one character, so the size test catches the empty
  // one. Wildcards are refused here, so "*.*" in a filter cannot match.
  if (key.size() < 2 || key.find_first_of("*?\\/ \t") != std::string::npos) return false;
  static constexpr const char* kRunTypes[] = {".exe", ".com", ".bat", ".cmd", ".lnk", ".pif",
                                              ".scr", ".msi", ".ps1", ".vbs", ".js",  ".url"};
  // Tested before the list extension and the filters, so neither can let one of these types
  // through.
  for (const char* t : kRunTypes)
    if (key == t) return false;
  if (!list_extension.empty() && key == text::Lower(AssociationKey(list_extension))) return true;
  for (const std::string& filter : decoder_filters)
    for (const std::string& item : FilterItems(filter))
      if (key == text::Lower(AssociationKey(std::string_view(item).substr(1)))) return true;
  return false;
}

std::string AssociationKey(std::string_view extension) {
  std::string key;
  // Inner dots go too: "tar.gz" becomes ".targz".
  for (char c : extension)
    if (c != '.') key += c;
  return key.empty() ? key : "." + key;
}

std::vector<ExtRow> BuildExtRows(const std::vector<std::string>& filters,
                                 const std::vector<std::string>& ext_names,
                                 const std::array<bool, shell::kMaxExtEntries>& ext_checks) {
  std::vector<ExtRow> rows;
  for (const std::string& filter : filters) {
    for (std::string& item : FilterItems(filter)) {
      ExtRow row{std::move(item), true};
      const std::string lower = text::Lower(row.caption);
      // Both bounds are needed, as the name list can be longer than the fixed array of checks.
      for (size_t i = 0; i < ext_names.size() && i < ext_checks.size(); ++i) {
        if (text::Lower(ext_names[i]) == lower) {
          row.checked = ext_checks[i];
          break;
        }
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::vector<std::string> ApplyExtRows(const std::vector<ExtRow>& rows,
                                      std::vector<std::string>& ext_names,
                                      std::array<bool, shell::kMaxExtEntries>& ext_checks) {
  std::vector<std::string> associate;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i < ext_checks.size()) {
      if (i < ext_names.size()) {
        ext_names[i] = rows[i].caption;
      } else {
        ext_names.push_back(rows[i].caption);
      }
      ext_checks[i] = rows[i].checked;
    }
    // Dropping the leading "*" turns "*.mp3" into ".mp3". This sits outside the room test, so a
    // checked row that could not be stored is still returned.
    if (rows[i].checked && !rows[i].caption.empty()) associate.push_back(rows[i].caption.substr(1));
  }
  // Checks past the new end keep old values, which BuildExtRows does not read because it stops at
  // the last name.
  if (ext_names.size() > rows.size()) ext_names.resize(rows.size());
  return associate;
}

}  // namespace desktop
