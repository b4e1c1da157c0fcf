// Every message of the host window's interface reaches the export it names, with its
// arguments; the guarded ones do nothing when their value is out of range; atoms are gone
// after their message.
#include <gtest/gtest.h>

#include "common/host_protocol.h"
#include "tests/wine/shell/commands_fixture_win.h"

namespace {

using namespace host;

struct MessageCase {
  const char* note;
  UINT message;
  WPARAM wparam;        // ignored when `text` is set
  const char* text;     // sent as an atom; "@song" stands for the media file's path
  LPARAM lparam;
  std::vector<std::string> dec;   // the decoder's calls, exactly
  std::vector<std::string> skin;  // the skin plug-in's calls, exactly
};

std::vector<std::string> Fill(std::vector<std::string> v, const std::string& song) {
  for (std::string& s : v) {
    for (size_t at; (at = s.find("@song")) != std::string::npos;) s.replace(at, 5, song);
  }
  return v;
}

TEST_F(CommandTest, EachMessageReachesItsExportWithItsArguments) {
  const std::string song = MediaFile(L"Song One.mp3");
  // No get_time: the playback poll stays quiet, so each log holds only what a message caused.
  StartWith("", "filter=*.mp3;*.wav;\r\ndis_name=Song Name\r\nlack=get_time\r\n");

  // Before any decoder is created the volume is only stored: nothing is called.
  size_t before = LogSize(kDec);
  ASSERT_TRUE(Send(HM_VOLUME, 0, 20));
  EXPECT_EQ(CallsSince(kDec, before), std::vector<std::string>{});

  // A start makes the decoder current and created.
  const size_t dec0 = LogSize(kDec), skin0 = LogSize(kSkin);
  SendText(HM_PLAY_PATH, song, 0);
  const auto started = CallsSince(kDec, dec0);
  ASSERT_EQ(started.size(), 5u);
  EXPECT_EQ(started[0].substr(0, started[0].find('|')), "player_create");
  EXPECT_EQ(started[0].substr(started[0].rfind('|') + 1), BaseAnsi() + "Plugins\\");
  EXPECT_EQ(std::vector<std::string>(started.begin() + 1, started.end()),
            (std::vector<std::string>{"set_top|0", "play_file|" + song, "get_windows_zt",
                                      "get_dis_name|" + song}));
  EXPECT_EQ(CallsSince(kSkin, skin0), (std::vector<std::string>{"get_dis_name|" + song}));

  const MessageCase cases[] = {
      {"seek", HM_SEEK, 0, nullptr, 42, {"set_position|||42|0"}, {}},
      {"pause", HM_PAUSE, 0, nullptr, 0, {"set_pause"}, {}},
      {"resume", HM_PLAY, 0, nullptr, 0, {"set_play"}, {}},
      {"volume", HM_VOLUME, 0, nullptr, 77, {"set_vol|77"}, {}},
      {"balance left", HM_BAL_LEFT, 0, nullptr, -1, {"set_bal_left"}, {}},
      {"balance left with 0", HM_BAL_LEFT, 0, nullptr, 0, {}, {}},
      {"balance right", HM_BAL_RIGHT, 0, nullptr, 1, {"set_bal_right"}, {}},
      {"balance right with -1", HM_BAL_RIGHT, 0, nullptr, -1, {}, {}},
      {"balance middle", HM_BAL_MID, 0, nullptr, 0, {"set_bal_mid"}, {}},
      {"balance middle with 1", HM_BAL_MID, 0, nullptr, 1, {}, {}},
      // No file: the display keeps its quarter-screen place on the 1280 x 1024 test display.
      {"display position, update", HM_DISFORM_POS, 0, nullptr, 1, {"set_disform_wz|320|256|1"},
       {}},
      {"display position, mode 2", HM_DISFORM_POS, 0, nullptr, 2, {}, {}},
      {"pop-up menu 2", HM_POPUP_MENU, 2, nullptr, 0, {}, {}},
      {"list dialog, mode 2", HM_LIST_DIALOG, 0, "*.scj", 2, {}, {}},
      {"insert", HM_INSERT_FILE, 0, "@song", 3, {"get_dis_name|@song"},
       {"insert_file|@song|Song Name|0|3"}},
      {"insert, no decoder", HM_INSERT_FILE, 0, "C:\\a.xyz", 3, {}, {}},
      {"clear", HM_CLEAR_LIST, 0, nullptr, 0, {}, {"delete_all_file"}},
      {"add, replace", HM_ADD_FILE, 0, "@song", 1, {"get_dis_name|@song"},
       {"create_new_scj|" + wt::WideToAnsi(wt::Utf8ToWide("临时收藏夹")),
        "add_file|@song|Song Name|1"}},
      {"add, append", HM_ADD_FILE, 0, "@song", 7, {"get_dis_name|@song"},
       {"add_file|@song|Song Name|0"}},
      {"open without playing", HM_OPEN_FILE, 0, "@song", 0, {"get_dis_name|@song"},
       {"get_list_filter", "create_new_scj|" + wt::WideToAnsi(wt::Utf8ToWide("临时收藏夹")),
        "add_file|@song|Song Name|0"}},
      {"skin volume", HM_SKIN_VOLUME, 0, nullptr, 33, {}, {"set_vol|33"}},
      {"play", HM_CMD_PLAY, 0, nullptr, 0, {}, {"play"}},
      {"pause command", HM_CMD_PAUSE, 0, nullptr, 0, {}, {"pause"}},
      {"previous", HM_CMD_PREV, 0, nullptr, 0, {}, {"prev_file"}},
      {"next", HM_CMD_NEXT, 0, nullptr, 0, {}, {"next_file"}},
      {"stop command", HM_CMD_STOP, 0, nullptr, 0, {}, {"stop"}},
      {"fast forward", HM_CMD_FAST, 0, nullptr, 0, {"fast_n|8|1"}, {}},
      {"fast back", HM_CMD_FAST, 1, nullptr, 0, {"fast_n|8|0"}, {}},
      {"fast 2", HM_CMD_FAST, 2, nullptr, 0, {}, {}},
      {"file information", HM_CMD_FILE_INFO, 0, nullptr, 0, {"fileinfo|@song"},
       {"get_cur_select_filepath"}},
      {"volume up", HM_CMD_VOL_UP, 0, nullptr, 0, {}, {"get_vol", "set_vol|60"}},
      {"volume down", HM_CMD_VOL_DOWN, 0, nullptr, 0, {}, {"get_vol", "set_vol|40"}},
      {"stop", HM_STOP, 0, nullptr, 0, {"set_stop"}, {}},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.note);
    const size_t d = LogSize(kDec), s = LogSize(kSkin);
    if (c.text) {
      const std::string text = std::string(c.text) == "@song" ? song : c.text;
      const ATOM atom = SendText(c.message, text, c.lparam);
      EXPECT_FALSE(AtomExists(atom)) << "the atom outlived its message";
    } else {
      ASSERT_TRUE(Send(c.message, c.wparam, c.lparam));
    }
    EXPECT_EQ(CallsSince(kDec, d), Fill(c.dec, song));
    EXPECT_EQ(CallsSince(kSkin, s), Fill(c.skin, song));
  }
  EndPlayer();
}

}  // namespace
