/*
 * Looks up rows of the sheet and cursor tables by name or number, scanning from the start and
 * returning a pointer into the table, or null when nothing matches.
 */
#include "skinplugin/skin/skin_layout.h"

namespace skin::layout {
namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The column to compare comes in as a pointer to member, so one scan serves both tables and either
// name column.
template <class Row, std::size_t N, class Field>
const Row* FindBy(const std::array<Row, N>& rows, Field field, std::string_view name) {
  for (const Row& r : rows) {
    if (SameIgnoringAsciiCase(r.*field, name)) return &r;
  }
  return nullptr;
}

}  // namespace

const Sheet* FindSheetByFile(std::string_view file) { return FindBy(kSheets, &Sheet::file, file); }

const Sheet* FindSheetByResource(std::string_view resource) {
  return FindBy(kSheets, &Sheet::resource, resource);
}

const Cursor* FindCursorByFile(std::string_view file) {
  return FindBy(kCursors, &Cursor::file, file);
}

const Cursor* FindCursorByNumber(int number) {
  for (const Cursor& c : kCursors) {
    // The number is compared with the row's own field, not used as an index, so an unknown one
    // simply finds nothing.
    if (c.number == number) return &c;
  }
  return nullptr;
}

}  // namespace skin::layout
