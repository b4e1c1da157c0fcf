/*
 * Turns stored settings into the main window's first position, volume knob offset, shade flag and
 * docking state. Position, volume and docking keys are checked separately, so a rejected one falls
 * back without discarding the rest.
 */
#include "skinplugin/mainwindow/mainform_config.h"

namespace main_logic {

bool PlaylistOpenKey(IniValue is_open_pl) { return is_open_pl.value_or(1) >= 1; }

bool ShuffleKey(IniValue is_open_sj) { return is_open_sj.value_or(0) >= 1; }

FirstShowResult FirstShowing(const FirstShowInput& in) {
  FirstShowResult r{{in.main_bounds.left, in.main_bounds.top}, in.playlist, {}, false, in.dock};
  const int w = in.main_bounds.Width();
  const int h = in.main_bounds.Height();

  const IniValue top = in.main.top;
  if (top && *top > -10 && *top < in.screen.height - 20) {
    r.main.y = *top;
  } else {
    r.main.y = in.screen.height / 2 - 2 * h;
    r.playlist.y = r.main.y + h;
  }
  const IniValue left = in.main.left;
  // More than 20 pixels of width stay on screen: with w = 275, left may go down to -254.
  if (left && *left > 20 - w && *left < in.screen.width - 20) {
    r.main.x = *left;
  } else {
    r.main.x = in.screen.width / 2 - w / 2;
    r.playlist.x = r.main.x;
  }

  const IniValue vol = in.main.vol;
  if (vol && *vol >= 0 && *vol <= in.volume.Travel()) r.volume_offset = *vol;

  // The shade and docking keys apply whatever became of `vol`: a bad volume must not cost
  // the user the window's mode and docking.
  r.shade = in.main.is_min_bar.value_or(0) >= 1;

  if (!in.file_exists) {
    r.dock.side = kDockBelow;
    r.dock.docked = true;
    // Taken after both x values are final; it is 0 when left was rejected, since both windows then
    // share x.
    r.dock.offset = r.main.x - r.playlist.x;
    return r;
  }
  const WinmapKeys& k = in.winmap;
  if (k.wz_id && *k.wz_id >= kDockRight && *k.wz_id <= kDockAbove) r.dock.side = *k.wz_id;
  if (k.wz) r.dock.offset = *k.wz;
  // Any other value, or none, keeps the docked flag passed in.
  if (k.is_wz == 1) r.dock.docked = true;
  if (k.is_wz == 0) r.dock.docked = false;
  return r;
}

}  // namespace main_logic
