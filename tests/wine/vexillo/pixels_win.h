// Comparing what the main window shows with the sheets it was given: the window's picture
// (PrintWindow) against a piece of a sheet, element by element.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "skinplugin/mainwindow/main_form_win.h"
#include "skinplugin/skin/skin_layout.h"
#include "tests/wine/vexillo/skin_maker.h"
#include "tests/wine/vexillo/vexillo_driver_win.h"

namespace vt {

wt::Picture CaptureMain();

// The built-in copy of a sheet, decoded from the library's resources; none when the library
// carries no such resource.
std::optional<SheetPicture> BuiltInSheet(skin::layout::SheetId id);

// Pixels of `place` in the window picture that differ from `source` of `sheet` (same size:
// a piece drawn without stretching), as a count; `where` names the first one.
int DifferingPixels(const wt::Picture& window, const RECT& place, const SheetPicture& sheet,
                    const skin::layout::Rect& source, std::string* where = nullptr);

// The window pixel in the middle of an element's place.
uint32_t MiddleOf(const wt::Picture& window, main_ui::MainElement e);

}  // namespace vt
