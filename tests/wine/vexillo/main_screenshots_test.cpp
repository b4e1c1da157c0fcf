// Pictures of the main window at work with the built-in skin: playing, paused, in shade mode
// and docked above the playlist window. Saved as BMP; scripts/test.d/30-wine-vexillo turns
// them into PNG files under build/screenshots.
#include "tests/wine/vexillo/main_window_fixture_win.h"

namespace vt {
namespace {

using namespace main_ui;

void Save(const wt::Picture& picture, const wchar_t* name) {
  ASSERT_FALSE(picture.Empty());
  if (ShotsFolder().empty()) return;
  EXPECT_TRUE(wt::SaveBmp24(picture, ShotsFolder() + name));
}

TEST_F(MainWindowTest, ScreenshotsOfTheMainWindowAtWork) {
  ActLikeTheShell();
  CreateAndLoad(temp().Path(L"empty"));
  Insert("C:\\music\\night.mp3",
         wt::WideToAnsi(wt::Utf8ToWide("夜曲 - A Nocturne for the Long Evening")), true, 0);
  SetPosition("000:00", "003:45", 0, 225);
  Call("play");
  SetPosition("001:52", "003:45", 112, 225);
  Pump(1200);  // the title runs a little way
  Save(CaptureMain(), L"vexillo-playing.bmp");

  Call("pause");
  Save(CaptureMain(), L"vexillo-paused.bmp");
  Call("play");
  SetPosition("001:53", "003:45", 113, 225);

  CallInt("open_and_close_list", 1);
  Pump();
  const RECT main = Bounds(MainWindow()), list = Bounds(ListWindow());
  ASSERT_EQ(list.top, main.bottom);
  Save(wt::CaptureScreen({std::min(main.left, list.left), main.top,
                          std::max(main.right, list.right), list.bottom}),
       L"vexillo-docked.bmp");

  Click(caption_button3);
  Pump();
  Save(CaptureMain(), L"vexillo-shade.bmp");
}

}  // namespace
}  // namespace vt
