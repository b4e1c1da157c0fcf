// The damaged-skin message: once per skin file until the file or its faults change.
#include <gtest/gtest.h>

#include "skinplugin/skin/skin_notice.h"

namespace skin {
namespace {

// One memory runs through the steps in order, so a row's answer depends on the rows before it, and
// moving or inserting one can change later answers. Returning to bad.wsz after other.wsz stays
// silent, which shows that more than the latest file is remembered.
TEST(NoticeMemory, OncePerFileUntilItChanges) {
  NoticeMemory memory;
  const FileStamp first{1000, 42};
  struct Step {
    const wchar_t* path;
    FileStamp stamp;
    const wchar_t* text;
    bool shown;
    const char* note;
  };
  const Step steps[] = {
      {L"C:\\skins\\bad.wsz", first, L"main.bmp", true, "first load"},
      {L"C:\\skins\\bad.wsz", first, L"main.bmp", false, "the same file loaded again"},
      {L"C:\\SKINS\\Bad.WSZ", first, L"main.bmp", false, "the same file in other letters"},
      {L"C:\\skins\\other.wsz", first, L"main.bmp", true, "another file"},
      {L"C:\\skins\\bad.wsz", first, L"main.bmp", false, "back to the first"},
      {L"C:\\skins\\bad.wsz", FileStamp{1000, 43}, L"main.bmp", true, "rewritten"},
      {L"C:\\skins\\bad.wsz", FileStamp{1001, 43}, L"main.bmp", true, "grown"},
      {L"C:\\skins\\bad.wsz", FileStamp{1001, 43}, L"text.bmp", true, "other faults"},
      {L"C:\\skins\\bad.wsz", FileStamp{1001, 43}, L"text.bmp", false, "and then again"},
  };
  // The call both asks and records, so it is made exactly once per step.
  for (const Step& s : steps) EXPECT_EQ(memory.FirstTime(s.path, s.stamp, s.text), s.shown) << s.note;
}

}  // namespace
}  // namespace skin
