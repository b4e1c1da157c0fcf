// The skin's equaliser reaches the decoder: at each start of a file, and whenever the skin
// announces a change with its registered message; a plug-in without its half of the export
// pair, or one that raises, leaves the other untouched.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/host_protocol.h"
#include "tests/wine/shell/commands_fixture_win.h"

namespace {

using namespace host;

// Keeps the calls to `name` in their order, with or without arguments. The "|" in the prefix stops
// a longer name that merely begins with `name` from matching.
std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c == name || c.rfind(name + "|", 0) == 0) out.push_back(c);
  return out;
}

class EqualiserHandOver : public CommandTest {
 protected:
  // Windows gives every process the same number for the same registered name, so test and player
  // agree on the message through the string alone.
  bool Announce() const {
    return Send(RegisterWindowMessageA(kEqualiserChangedMessageName), 0, 0);
  }
  // Tries both occasions, the start of a file and an announced change, and expects neither half of
  // the pair to be called, not even the one that exists.
  void ExpectNothingHandedOver(const std::string& skin_script, const std::string& dec_script) {
    StartWith(skin_script, dec_script);
    SendText(HM_PLAY_PATH, MediaFile(L"one.mp3"), 0);
    ASSERT_TRUE(Announce());
    // Without this wait the empty lists below could merely mean that the file had not started yet.
    WaitLog(kDec, "play_file");
    EXPECT_TRUE(Only(CallsSince(kSkin, 0), "get_eq").empty());
    EXPECT_TRUE(Only(CallsSince(kDec, 0), "set_eq").empty());
    ASSERT_TRUE(Send(HM_STOP, 0, 0)) << "no longer answering";
    EndPlayer();
  }
};

TEST_F(EqualiserHandOver, EachStartAndEachAnnouncedChangeHandTheSkinsGainsOver) {
  // Each request takes the next eq line: the start gets the first and the two announcements the
  // others. An additional request anywhere would shift the answers.
  StartWith("offer=get_eq\r\n"
            "eq=1:-30,120,0,0,0,0,0,0,0,0,-120\r\n"
            "eq=0:10,20,30,40,50,60,70,80,90,100,110\r\n"
            "eq=1:500,-500,0,0,0,0,0,0,0,0,7\r\n",
            "filter=*.mp3;\r\noffer=set_eq\r\n");
  EXPECT_TRUE(Only(CallsSince(kDec, 0), "set_eq").empty()) << "no decoder was created yet";
  const std::string song = MediaFile(L"one.mp3");
  size_t from = LogSize(kDec);
  SendText(HM_PLAY_PATH, song, 0);
  auto calls = CallsSince(kDec, from);
  const auto eq_at = std::find(calls.begin(), calls.end(), "set_eq|1|-30,120,0,0,0,0,0,0,0,0,-120");
  const auto play_at = std::find(calls.begin(), calls.end(), "play_file|" + song);
  ASSERT_NE(eq_at, calls.end()) << "the decoder was not given the equaliser at the start";
  // Both iterators point into the same vector, so the smaller one is the earlier call.
  EXPECT_LT(eq_at, play_at) << "handed over after the sound had begun";

  from = LogSize(kDec);
  ASSERT_TRUE(Announce());
  EXPECT_EQ(Only(CallsSince(kDec, from), "set_eq"),
            (std::vector<std::string>{"set_eq|0|10,20,30,40,50,60,70,80,90,100,110"}));
  // Values beyond +-12 dB from a skin arrive clamped.
  from = LogSize(kDec);
  ASSERT_TRUE(Announce());
  // 500 becomes 120 and -500 becomes -120, as gains count tenths of a decibel; 7 is within the
  // range and passes unchanged.
  EXPECT_EQ(Only(CallsSince(kDec, from), "set_eq"),
            (std::vector<std::string>{"set_eq|1|120,-120,0,0,0,0,0,0,0,0,7"}));
  EndPlayer();
}

TEST_F(EqualiserHandOver, ADecoderWithoutSetEqIsNotAskedAbout) {
  ExpectNothingHandedOver("offer=get_eq\r\neq=1:0,120,0,0,0,0,0,0,0,0,0\r\n", "filter=*.mp3;\r\n");
}

TEST_F(EqualiserHandOver, ASkinWithoutGetEqGivesTheDecoderNothing) {
  ExpectNothingHandedOver("", "filter=*.mp3;\r\noffer=set_eq\r\n");
}

// The raise hits only the first request, made at the start of the file. The announcement then asks
// again and gets the gains.
TEST_F(EqualiserHandOver, ASkinThatRaisesInGetEqHandsNothingOverThatTime) {
  StartWith("offer=get_eq\r\nraise=get_eq:av\r\neq=1:0,0,0,0,0,0,60,0,0,0,0\r\n",
            "filter=*.mp3;\r\noffer=set_eq\r\n");
  SendText(HM_PLAY_PATH, MediaFile(L"one.mp3"), 0);
  EXPECT_TRUE(Only(CallsSince(kDec, 0), "set_eq").empty()) << "handed over what the skin never gave";
  ASSERT_TRUE(Announce());
  // Counted from the beginning of the log, so this is the only hand-over of the whole run.
  EXPECT_EQ(Only(CallsSince(kDec, 0), "set_eq"),
            (std::vector<std::string>{"set_eq|1|0,0,0,0,0,0,60,0,0,0,0"}));
  EndPlayer();
}

}  // namespace
