// The file commands with the system's dialogs, answered the way a user answers them (the file
// name typed into the dialog, then OK or Cancel), the file handed over by a second start, and
// file information.
#include <windows.h>

#include <gtest/gtest.h>

#include "common/host_protocol.h"
#include "shell/core/command_ids.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/shell/commands_fixture_win.h"

namespace {

using namespace host;
namespace cmd = shell::cmd;

constexpr int kFileNameCombo = 0x47C;  // the open and save dialogs' file name box
constexpr int kFileNameEdit = 0x480;   // the same in the older layout

class DialogTest : public CommandTest {
 protected:
  // Waits for the player's file dialog; types `names` and presses OK, or presses Cancel when
  // `names` is empty.
  void Answer(const std::wstring& names) {
    const HWND dialog = wt::WaitForDialog(player_.Id(), 10000);
    ASSERT_NE(dialog, nullptr) << "no file dialog";
    if (names.empty()) {
      ASSERT_TRUE(wt::PressButton(dialog, IDCANCEL));
    } else {
      const bool typed = SetDlgItemTextW(dialog, kFileNameCombo, names.c_str()) ||
                         SetDlgItemTextW(dialog, kFileNameEdit, names.c_str());
      ASSERT_TRUE(typed) << "no file name box";
      ASSERT_TRUE(wt::PressButton(dialog, IDOK));
    }
    ASSERT_TRUE(wt::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); },
                              10000))
        << "the dialog stays open";
  }
};

TEST_F(DialogTest, OpeningThreeFilesWhoseFirstNoDecoderTakesAppendsTheOthersAndPlaysNothing) {
  MediaFile(L"a.xyz");
  const std::string b = MediaFile(L"b.mp3"), c = MediaFile(L"c.mp3");
  StartWith("", "filter=*.mp3;\r\ndis_name=Named\r\n");
  const size_t s = LogSize(kSkin), d = LogSize(kDec);
  ASSERT_TRUE(PostMessageW(host_, HM_OPEN_FILES, 0, 0));
  Answer(L"\"a.xyz\" \"b.mp3\" \"c.mp3\"");
  // The skin's list kind asked for the dialog's filter; lowered before the dialog, restored
  // after it (nothing was on top).
  EXPECT_EQ(CallsAfter(kSkin, s, "add_file", 2),
            (std::vector<std::string>{"get_list_filter", "set_top|0", "add_file|" + b + "|Named|0",
                                      "add_file|" + c + "|Named|0", "set_top|0"}));
  for (const std::string& call : CallsSince(kDec, d)) {
    EXPECT_NE(call.rfind("play_file", 0), 0u) << call;
    EXPECT_NE(call.rfind("player_create", 0), 0u) << call;
  }
  EndPlayer();
}

TEST_F(DialogTest, OpeningFilesReplacesTheListWithTheFirstAndPlaysIt) {
  const std::string b = MediaFile(L"b.mp3"), c = MediaFile(L"c.mp3");
  StartWith("", "filter=*.mp3;\r\ndis_name=Named\r\nlack=get_time\r\n");
  const size_t s = LogSize(kSkin);
  ASSERT_TRUE(PostMessageW(host_, WM_COMMAND, cmd::kOpenFiles, 0));
  Answer(L"\"b.mp3\" \"c.mp3\"");
  const auto skin = CallsAfter(kSkin, s, "add_file", 2);
  ASSERT_EQ(skin.size(), 7u);
  EXPECT_EQ(skin[0], "get_list_filter");
  // Into the temporary favourite, never over the one shown.
  EXPECT_EQ(skin[2], "create_new_scj|" + wt::WideToAnsi(wt::Utf8ToWide("临时收藏夹")));
  EXPECT_EQ(skin[3], "add_file|" + b + "|Named|1");
  EXPECT_EQ(skin[4], "get_dis_name|" + b);  // the start, after the list was replaced
  EXPECT_EQ(skin[5], "add_file|" + c + "|Named|0");
  EXPECT_EQ(wt::CountCalls(Log(kDec), "play_file"), 1u);
  EXPECT_EQ(wt::FindCall(Log(kDec), "play_file")->args, std::vector<std::string>{b});
  EndPlayer();
}

TEST_F(DialogTest, ACancelledDialogRestoresTheTopmostStates) {
  const std::string song = MediaFile(L"song.mp3");
  ASSERT_TRUE(wt::IniWrite(Ini(), "SKINS MAINFORM", "is_top", "1"));
  ASSERT_TRUE(wt::IniWrite(Ini(), "PLAYER_DISFORM", "dis_is_top", "1"));
  StartWith("", "filter=*.mp3;\r\nlack=get_time\r\n");
  SendText(HM_PLAY_PATH, song, 0);
  const size_t s = LogSize(kSkin), d = LogSize(kDec);
  ASSERT_TRUE(PostMessageW(host_, HM_ADD_FILES, 0, 0));
  Answer(L"");
  EXPECT_EQ(CallsAfter(kSkin, s, "set_top", wt::CountCalls(Log(kSkin), "set_top") + 2),
            (std::vector<std::string>{"get_list_filter", "set_top|0", "set_top|1"}));
  EXPECT_EQ(CallsAfter(kDec, d, "get_windows_zt", wt::CountCalls(Log(kDec), "get_windows_zt") + 1),
            (std::vector<std::string>{"set_top|0", "get_windows_zt", "set_top|1"}));
  EndPlayer();
}

TEST_F(DialogTest, ListFilesAreOpenedAndSavedThroughTheSkinPlugin) {
  const std::string list = MediaFile(L"my list.scj");
  StartWith("", "");
  size_t s = LogSize(kSkin);
  ASSERT_TRUE(PostMessageW(host_, HM_LIST_DIALOG, GlobalAddAtomA("*.scj"), 0));
  Answer(L"my list.scj");
  EXPECT_EQ(CallsAfter(kSkin, s, "open_list_file"),
            (std::vector<std::string>{"set_top|0", "open_list_file|" + list, "set_top|0"}));

  s = LogSize(kSkin);
  ASSERT_TRUE(PostMessageW(host_, HM_LIST_DIALOG, GlobalAddAtomA("*.scj"), 1));
  Answer(L"saved.scj");
  EXPECT_EQ(CallsAfter(kSkin, s, "save_list_file"),
            (std::vector<std::string>{"set_top|0", "save_list_file|" + BaseAnsi() + "saved.scj",
                                      "set_top|0"}));
  EndPlayer();
}

TEST_F(CommandTest, AListFileFromASecondStartGoesIntoTheTemporaryFavouriteAndPlays) {
  const std::string list = MediaFile(L"Party.SCJ");
  StartWith("", "");
  const size_t s = LogSize(kSkin);
  wt::Process second;
  ASSERT_TRUE(second.Start({folder_.Path(L"Sonarelle.exe"), L"\"" + folder_.Path(L"Party.SCJ") + L"\"",
                            folder_.Root(), {}}));
  ASSERT_TRUE(second.WaitExit(10000));
  EXPECT_EQ(CallsAfter(kSkin, s, "play"),
            (std::vector<std::string>{"get_list_filter",
                                      "create_new_scj|" + wt::WideToAnsi(wt::Utf8ToWide("临时收藏夹")),
                                      "open_list_file|" + list, "play"}));
  EndPlayer();
}

TEST_F(CommandTest, FileInformationWithNothingSelectedAsksThePlayingFilesDecoder) {
  const std::string song = MediaFile(L"tune.ogg");
  AddPlugin(kDecoderDouble, L"dec_mp3.dll", "filter=*.mp3;\r\nlack=get_time\r\n");
  StartWith("cur_select=\r\n", "filter=*.ogg;\r\nlack=get_time\r\n");
  SendText(HM_PLAY_PATH, song, 0);
  const size_t d = LogSize(kDec), other = LogSize(L"dec_mp3.dll");
  ASSERT_TRUE(Send(HM_CMD_FILE_INFO, 0, 0));
  EXPECT_EQ(CallsSince(kDec, d), (std::vector<std::string>{"fileinfo|" + song}));
  EXPECT_EQ(CallsSince(L"dec_mp3.dll", other), std::vector<std::string>{});
  EndPlayer();
}

// The path of a file whose name the code page cannot hold (a Latin accent, an emoji, Arabic on a
// Chinese system), chosen in the open dialog or handed over by a second start, reaches the
// decoder as a path that opens that very file (its short form), not as one full of "?".
TEST_F(DialogTest, NamesOutsideTheCodePageReachTheDecoderAsPathsToTheirFiles) {
  const std::wstring names[] = {
      L"07 Na\u00efve Blues.mp3",
      L"\xD83C\xDFB5 Tune.mp3",
      L"\u0623\u063A\u0646\u064A\u0629.mp3",
  };
  for (const std::wstring& name : names) ASSERT_TRUE(folder_.Write(name, "RIFF....media"));
  StartWith("", "filter=*.mp3;\r\ndis_name=Named\r\nlack=get_time\r\n");
  auto long_form = [](const std::string& ansi) {
    wchar_t longer[MAX_PATH] = L"";
    GetLongPathNameW(wt::AnsiToWide(ansi).c_str(), longer, MAX_PATH);
    return std::wstring(longer);
  };
  size_t played = 0;
  auto last_play = [&] {
    std::string path;
    for (const auto& call : WaitLog(kDec, "play_file", ++played, 10000))
      if (call.name == "play_file" && !call.args.empty()) path = call.args[0];
    return path;
  };
  for (const std::wstring& name : names) {
    SCOPED_TRACE(testing::Message() << "name " << (&name - names));
    ASSERT_TRUE(PostMessageW(host_, HM_OPEN_FILES, 0, 0));
    Answer(L"\"" + name + L"\"");
    const std::string chosen = last_play();
    EXPECT_EQ(chosen.find('?'), std::string::npos) << chosen;
    EXPECT_EQ(long_form(chosen), folder_.Path(name)) << "from the dialog: " << chosen;

    wt::Process second;
    ASSERT_TRUE(second.Start({folder_.Path(L"Sonarelle.exe"), L"\"" + folder_.Path(name) + L"\"",
                              folder_.Root(), {}}));
    ASSERT_TRUE(second.WaitExit(10000));
    const std::string handed = last_play();
    EXPECT_EQ(long_form(handed), folder_.Path(name)) << "from a second start: " << handed;
  }
  EndPlayer();
}

}  // namespace
