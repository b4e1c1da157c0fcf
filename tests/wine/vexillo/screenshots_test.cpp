// Pictures for people: the main window with the built-in skin and with a generated skin, saved
// as BMP files; scripts/test.d/30-wine-vexillo turns them into PNG files under build/screenshots.
// They check nothing the pixel tests do not, so the runner counts them only when they fail.
#include "tests/wine/vexillo/pixels_win.h"
#include "tests/wine/vexillo/vexillo_fixture_win.h"

namespace vt {
namespace {

using Pictures = VexilloTest;

void Save(const wt::Picture& picture, const wchar_t* name) {
  ASSERT_FALSE(picture.Empty());
  if (ShotsFolder().empty()) return;  // run by hand without a place for pictures
  EXPECT_TRUE(wt::SaveBmp24(picture, ShotsFolder() + name));
}

TEST_F(Pictures, ScreenshotOfTheBuiltInSkin) {
  CreateAndLoad(temp().Path(L"empty"));
  Save(CaptureMain(), L"vexillo-default.bmp");
}

TEST_F(Pictures, ScreenshotOfAGeneratedSkin) {
  CreateAndLoad(SkinFolder(MakeSkin(1), L"generated"));
  Save(CaptureMain(), L"vexillo-generated.bmp");
}

}  // namespace
}  // namespace vt
