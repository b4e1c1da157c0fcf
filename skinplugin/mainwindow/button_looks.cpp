/*
 * Maps a main window button and its state to a skin sheet and a rectangle in it. LookOf takes the
 * button's row from kRows, and the row's sheet decides how the piece ids are read, since each
 * sheet has its own id type and RectOf. The table is checked at compile time because lookup is by
 * position.
 */
#include "skinplugin/mainwindow/button_looks.h"

#include <array>

namespace main_logic {
namespace {

namespace layout = skin::layout;
namespace cb = layout::cbuttons;
namespace sr = layout::shufrep;
namespace tb = layout::titlebar;

struct Row {
  Button button;
  layout::SheetId sheet;
  int normal;  // piece id in its sheet's table; toggles: the "on, normal" look
  int pressed;
};

constexpr std::array<Row, static_cast<size_t>(Button::COUNT)> kRows = {{
    {Button::Prev, layout::SHEET_CBUTTONS, cb::PREV_NORMAL, cb::PREV_PRESSED},
    {Button::Play, layout::SHEET_CBUTTONS, cb::PLAY_NORMAL, cb::PLAY_PRESSED},
    {Button::Pause, layout::SHEET_CBUTTONS, cb::PAUSE_NORMAL, cb::PAUSE_PRESSED},
    {Button::Stop, layout::SHEET_CBUTTONS, cb::STOP_NORMAL, cb::STOP_PRESSED},
    {Button::Next, layout::SHEET_CBUTTONS, cb::NEXT_NORMAL, cb::NEXT_PRESSED},
    {Button::Open, layout::SHEET_CBUTTONS, cb::OPEN_NORMAL, cb::OPEN_PRESSED},
    {Button::Eq, layout::SHEET_SHUFREP, sr::EQ_ON, sr::EQ_ON_PRESSED},
    {Button::Playlist, layout::SHEET_SHUFREP, sr::PL_ON, sr::PL_ON_PRESSED},
    {Button::Repeat, layout::SHEET_SHUFREP, sr::REPEAT_ON, sr::REPEAT_ON_PRESSED},
    {Button::Shuffle, layout::SHEET_SHUFREP, sr::SHUFFLE_ON, sr::SHUFFLE_ON_PRESSED},
    {Button::Menu, layout::SHEET_TITLEBAR, tb::MENU_NORMAL, tb::MENU_PRESSED},
    {Button::Minimise, layout::SHEET_TITLEBAR, tb::MIN_NORMAL, tb::MIN_PRESSED},
    {Button::Shade, layout::SHEET_TITLEBAR, tb::SHADE_NORMAL, tb::SHADE_PRESSED},
    {Button::Close, layout::SHEET_TITLEBAR, tb::CLOSE_NORMAL, tb::CLOSE_PRESSED},
}};

// A row left out at the end is zero-filled and repeats button value 0, so it fails this check just
// as a swapped pair does.
constexpr bool RowsInOrder() {
  for (size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<size_t>(kRows[i].button) != i) return false;
  }
  return true;
}
static_assert(RowsInOrder(), "look rows follow the Button enum");

}  // namespace

// These four are the rows on SHEET_SHUFREP; LookOf goes by the sheet, not by this function, so
// keep both in step.
bool IsToggle(Button button) {
  return button == Button::Eq || button == Button::Playlist || button == Button::Repeat ||
         button == Button::Shuffle;
}

ButtonLook LookOf(Button button, bool on, bool pressed) {
  // The index is not checked, so Button::COUNT must not be passed.
  const Row& row = kRows[static_cast<size_t>(button)];
  switch (row.sheet) {
    case layout::SHEET_CBUTTONS:
      return {row.sheet, cb::RectOf(static_cast<cb::Id>(pressed ? row.pressed : row.normal))};
    case layout::SHEET_SHUFREP:
      // Look derives the piece from the "on" id and both flags, so row.pressed is not read here;
      // the other sheets ignore `on` instead.
      return {row.sheet, sr::RectOf(sr::Look(static_cast<sr::Id>(row.normal), on, pressed))};
    // Title bar rows land here; a row on a further sheet would need its own case, or its ids would
    // be read as tb::Id.
    default:
      return {row.sheet, tb::RectOf(static_cast<tb::Id>(pressed ? row.pressed : row.normal))};
  }
}

}  // namespace main_logic
