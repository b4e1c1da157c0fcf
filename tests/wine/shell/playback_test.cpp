// Starting files and addresses, stopping, the once-a-second poll and the tools' feed.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/host_protocol.h"
#include "tests/wine/shell/commands_fixture_win.h"

namespace {

using namespace host;

size_t IndexOf(const std::vector<std::string>& calls, const std::string& call, size_t from = 0) {
  const auto it = std::find(calls.begin() + std::min(from, calls.size()), calls.end(), call);
  return static_cast<size_t>(it - calls.begin());
}

TEST_F(CommandTest, StartsStopThePreviousDecoderAndAlwaysPoll) {
  const std::string one = MediaFile(L"one.mp3");
  const std::string two = MediaFile(L"two.MP3");
  const std::string odd = MediaFile(L"notes.xyz");
  StartWith("", "filter=*.mp3;\r\ntime=000:01,003:00,1,180\r\n");

  // Two starts in a row, same decoder: the first is stopped before the second starts.
  size_t from = LogSize(kDec);
  SendText(HM_PLAY_PATH, one, 0);
  SendText(HM_PLAY_PATH, two, 0);
  auto calls = CallsSince(kDec, from);
  const size_t play_one = IndexOf(calls, "play_file|" + one);
  const size_t stop = IndexOf(calls, "set_stop", play_one);
  const size_t play_two = IndexOf(calls, "play_file|" + two, stop);
  EXPECT_LT(play_one, calls.size());
  EXPECT_LT(stop, play_two);
  EXPECT_LT(play_two, calls.size()) << "the second file did not start after the stop";
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("player_create|", 0) == 0; }),
            1)
      << "created once";

  // An address (no such file) goes to open_URL of the decoder its extension picks.
  from = LogSize(kDec);
  const std::string address = "http://radio.example/live.mp3";
  SendText(HM_PLAY_PATH, address, 0);
  calls = CallsSince(kDec, from);
  EXPECT_LT(IndexOf(calls, "open_URL|" + address), calls.size());
  EXPECT_EQ(IndexOf(calls, "play_file|" + address), calls.size());

  // A file no decoder takes: nothing starts, but the poll runs on (the previous decoder).
  from = LogSize(kDec);
  const size_t skin_from = LogSize(kSkin);
  SendText(HM_PLAY_PATH, odd, 0);
  calls = CallsSince(kDec, from);
  EXPECT_EQ(calls.front(), "set_stop");
  for (const std::string& c : calls) {
    EXPECT_NE(c.rfind("play_file", 0), 0u) << c;
    EXPECT_NE(c.rfind("open_URL", 0), 0u) << c;
  }
  WaitLog(kSkin, "set_position", wt::CountCalls(Log(kSkin), "set_position") + 1);
  const auto skin_calls = CallsSince(kSkin, skin_from);
  EXPECT_LT(IndexOf(skin_calls, "set_position|000:01|003:00|1|180"), skin_calls.size())
      << "the poll did not feed the skin after a start nobody took";

  // A stop ends the poll. A tick already queued may still arrive, however late a loaded machine
  // runs it, but only that one: the once-a-second poll would ask at least twice in 2.5 s.
  ASSERT_TRUE(Send(HM_STOP, 0, 0));
  from = LogSize(kDec);
  const uint64_t stopped = wt::PreciseNow();
  while ((wt::PreciseNow() - stopped) / 10000 < 2500) Sleep(50);
  calls = CallsSince(kDec, from);
  EXPECT_LE(std::count(calls.begin(), calls.end(), "get_time"), 1) << "polled after the stop";
  EndPlayer();
}

TEST_F(CommandTest, AFileWithoutAnExtensionIsNotPlayedButBecomesTheCurrentPath) {
  const std::string song = MediaFile(L"one.mp3");
  const std::string bare = MediaFile(L"README");
  StartWith("", "filter=*.mp3;\r\nlack=get_time\r\n");
  SendText(HM_PLAY_PATH, song, 0);
  size_t from = LogSize(kDec);
  SendText(HM_PLAY_PATH, bare, 0);
  EXPECT_EQ(CallsSince(kDec, from), (std::vector<std::string>{"set_stop"}));
  // File information with nothing selected: no decoder takes the current path, so the current
  // decoder is asked about it.
  from = LogSize(kDec);
  ASSERT_TRUE(Send(HM_CMD_FILE_INFO, 0, 0));
  EXPECT_EQ(CallsSince(kDec, from), (std::vector<std::string>{"fileinfo|" + bare}));
  EndPlayer();
}

TEST_F(CommandTest, PollFeedsTheSkinAndTheToolsWhatTheDecoderReports) {
  const std::string song = MediaFile(L"song.mp3");
  AddPlugin(kToolDouble, kTool);
  StartWith("volume=70\r\nstate=1\r\n",
            "filter=*.mp3;\r\ndis_name=The Song\r\ntime=003:58,010:00,238,600\r\n"
            "windows_zt=0\r\nformvisible=1\r\n");
  SendText(HM_PLAY_PATH, song, 0);
  const auto skin_calls = WaitLog(kSkin, "set_position", 1, 5000);
  ASSERT_EQ(wt::CountCalls(skin_calls, "set_position"), 1u);
  EXPECT_EQ(wt::FindCall(skin_calls, "set_position")->args,
            (std::vector<std::string>{"003:58", "010:00", "238", "600"}));
  // The tool hears the same values after the skin: path, name, position, length, both texts,
  // full screen 0, state 1, volume 70, visible 1.
  const uint64_t after = wt::FindCall(skin_calls, "set_position")->stamp;
  bool seen = false;
  wt::WaitUntil([&] {
    for (const auto& c : Log(kTool)) {
      if (c.name == "get_player_data" && c.stamp > after && c.args.size() == 11 &&
          c.args[5] == "003:58") {
        EXPECT_EQ(std::vector<std::string>(c.args.begin() + 1, c.args.end()),
                  (std::vector<std::string>{song, "The Song", "238", "600", "003:58", "010:00",
                                            "0", "1", "70", "1"}));
        seen = true;
      }
    }
    return seen;
  }, 5000, 50);
  EXPECT_TRUE(seen) << "the tool was not fed the poll's values";
  EndPlayer();
}

// A decoder that posts the end of its track has the skin told at once, by the same calls as a
// tick of the poll (get_time, then set_position), and once more shortly after (the skin ignores
// the update that follows a seek); the once-a-second tick alone would tell it up to 1 s late.
TEST_F(CommandTest, ATrackEndPostedByTheDecoderIsPolledAtOnce) {
  const std::string song = MediaFile(L"song.mp3");
  StartWith("", "filter=*.mp3;\r\ntime=003:00,003:00,180,180\r\n");
  SendText(HM_PLAY_PATH, song, 0);
  // Just after a regular tick: the next one is about a second away.
  const size_t ticks = wt::CountCalls(WaitLog(kSkin, "set_position", 1, 5000), "set_position");
  WaitLog(kSkin, "set_position", ticks + 1, 3000);
  const size_t before = wt::CountCalls(Log(kSkin), "set_position");
  const size_t dec_from = LogSize(kDec);
  const uint64_t posted = wt::PreciseNow();
  ASSERT_TRUE(PostMessageA(host_, RegisterWindowMessageA(kTrackEndedMessageName), 0, 0));
  WaitLog(kSkin, "set_position", before + 2, 3000);
  std::vector<uint64_t> polls;
  for (const auto& c : Log(kSkin))
    if (c.name == "set_position" && c.stamp >= posted) polls.push_back(c.stamp);
  ASSERT_GE(polls.size(), 2u) << "no poll followed the end";
  EXPECT_LT((polls[0] - posted) / 10000, 300u) << "the skin was not told at once";
  EXPECT_LT((polls[1] - posted) / 10000, 700u) << "no second poll shortly after";
  const auto calls = CallsSince(kDec, dec_from);
  EXPECT_LT(IndexOf(calls, "get_time"), calls.size()) << "the decoder was not asked";
  EndPlayer();
}

TEST_F(CommandTest, IdleToolsAreFedFourTimesASecondAndAtOnceWhenSomethingChanges) {
  AddPlugin(kToolDouble, kTool);
  StartWith("", "");
  // Nothing plays: the feed runs every 250 ms, not on every 10 ms tick.
  // Eight feeds in a row, by their stamps: a loaded machine may run them late, never closer.
  WaitLog(kTool, "get_player_data", 1, 5000);
  const size_t before = wt::CountCalls(Log(kTool), "get_player_data");
  std::vector<uint64_t> fed;
  for (const auto& c : WaitLog(kTool, "get_player_data", before + 8, 10000))
    if (c.name == "get_player_data") fed.push_back(c.stamp);
  ASSERT_GE(fed.size(), before + 8) << "idle tools are no longer fed";
  const double mean_ms = static_cast<double>(fed[before + 7] - fed[before]) / 10000 / 7;
  EXPECT_GE(mean_ms, 200.0) << "idle tools are fed more often than every 250 ms";

  // A change reaches the tools before the message returns.
  const uint64_t sent = wt::PreciseNow();
  ASSERT_TRUE(Send(HM_VOLUME, 0, 35));
  const uint64_t returned = wt::PreciseNow();
  bool fed_inside = false;
  for (const auto& c : Log(kTool))
    if (c.name == "get_player_data" && c.stamp >= sent && c.stamp <= returned) fed_inside = true;
  EXPECT_TRUE(fed_inside) << "the tools were not fed while the volume message was handled";
  EndPlayer();
}

}  // namespace
