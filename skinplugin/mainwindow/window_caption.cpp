/*
 * Builds the caption, treating an empty title like no track so no bare separator appears.
 */
#include "skinplugin/mainwindow/window_caption.h"

namespace main_logic {

std::wstring WindowCaption(const std::wstring& title, bool track_loaded) {
  if (!track_loaded || title.empty()) return kProgramName;
  return title + L" - " + kProgramName;
}

}  // namespace main_logic
