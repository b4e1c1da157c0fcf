// The taskbar button names the song while one is loaded.
#include "skinplugin/mainwindow/window_caption.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowCaption, TitleFirstWhileATrackIsLoaded) {
  EXPECT_EQ(main_logic::WindowCaption(L"\u5468\u6770\u4f26 - \u6674\u5929", true),
            L"\u5468\u6770\u4f26 - \u6674\u5929 - Sonarelle");
  EXPECT_EQ(main_logic::WindowCaption(L"Song", false), L"Sonarelle");
  EXPECT_EQ(main_logic::WindowCaption(L"", true), L"Sonarelle");
}

}  // namespace
