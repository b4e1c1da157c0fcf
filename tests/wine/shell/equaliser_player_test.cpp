// The equaliser through the whole player: Sonarelle.exe plays a WAV of a 60 Hz and a 6 kHz tone
// while the test script records the null sink's monitor (SONARELLE_LIVE_RECORDING); the
// equaliser window is opened with Alt+G, ON clicked and the 60 Hz slider dragged to the top with
// the real pointer, then ON clicked off. What each step did is read from the recording.
#include <cstdio>
#include <functional>

#include "tests/wine/shell/live_recording_win.h"
#include "tests/wine/shell/real_player_fixture_win.h"
#include "tests/wine/support/tone_levels.h"

namespace {

using namespace real_player;
using namespace tone_levels;

constexpr size_t kMeasure = kRate * 8 / 10;  // 0.8 s: whole periods of both tones
constexpr size_t kStep = kRate / 20;         // 50 ms: three periods of 60 Hz
constexpr size_t kSettle = kRate * 3 / 10;   // a change's glide and the drag's last steps
// The equaliser window's places: ON, and the 60 Hz thumb's middle at 0 dB (its travel is 50
// pixels up and down).
constexpr POINT kOn{27, 24}, kLowThumb{84, 68};

struct Levels {
  double low = 0, high = 0;
};

class EqualiserHeard : public RealPlayer {
 protected:
  void SetUp() override {
    RealPlayer::SetUp();
    if (IsSkipped()) return;
    if (!rec_.Usable()) GTEST_SKIP() << "needs the live recording (scripts/test.d/40-wine-plugins)";
    ASSERT_TRUE(folder_.Write(L"Music\\Tones.wav", TwoTonesWav(20)));
  }

  // Waits until a 50 ms stretch recorded after `mark` has a 60 Hz level for which `holds` is
  // true, then until the sound has settled and 0.8 s more are recorded; returns the levels of
  // those 0.8 s. `found` is false when the stretch never came.
  Levels AfterChange(uint64_t mark, const std::function<bool(double)>& holds, bool& found) {
    size_t at = 0;
    found = wt::WaitUntil([&] {
      const std::vector<int16_t> s = rec_.LeftFrom(mark);
      const std::vector<bool> gap = Gaps(s);
      for (size_t b = 0; b + kStep <= s.size(); b += kStep) {
        const double a = Amplitude(s, gap, b, kStep, kLowHz);
        if (a > 0 && holds(a)) {
          at = b;
          return true;
        }
      }
      return false;
    }, 8000, 100);
    if (!found) return {};
    const uint64_t from = mark + at + kSettle;
    wt::WaitUntil([&] { return rec_.Frames() >= from + kMeasure; }, 5000, 50);
    const std::vector<int16_t> s = rec_.LeftFrom(from);
    const std::vector<bool> gap = Gaps(s);
    return {Amplitude(s, gap, 0, kMeasure, kLowHz), Amplitude(s, gap, 0, kMeasure, kHighHz)};
  }

  Recording rec_;
};

// Off, the tones as the file holds them; the 60 Hz slider dragged to the top with ON: 60 Hz
// 12 dB louder, 6 kHz as before; ON clicked off: both as before again.
TEST_F(EqualiserHeard, SixtyHertzSliderAtTheTopRaisesSixtyHertzByTwelveDecibels) {
  StartPlayer();
  Insert({BaseAnsi() + "Music\\Tones.wav"});
  uint64_t mark = rec_.Frames();
  Click(kPlay);
  bool found = false;
  const Levels off = AfterChange(mark, [](double a) { return a > kLevel / 4; }, found);
  ASSERT_TRUE(found) << "the tones were never heard";

  // Alt+G with the main window in front, as a hand presses it.
  Click({150, 6});
  INPUT keys[4]{};
  for (INPUT& k : keys) k.type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[3].ki.wVk = VK_MENU;
  keys[1].ki.wVk = keys[2].ki.wVk = 'G';
  keys[2].ki.dwFlags = keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(4, keys, sizeof keys[0]);
  HWND eq = nullptr;
  wt::WaitUntil([&] {
    eq = wt::WaitForWindow(player_.Id(), L"Tquor_skins_eq", 50);
    return eq && IsWindowVisible(eq);
  }, 5000);
  ASSERT_TRUE(eq && IsWindowVisible(eq)) << "Alt+G showed no equaliser window";
  // The playlist window out from under it.
  RECT er{};
  GetWindowRect(eq, &er);
  if (HWND list = wt::WaitForWindow(player_.Id(), L"Tlist_form", 100))
    SetWindowPos(list, nullptr, er.left, er.bottom + 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Sleep(200);  // the windows repaint where the list was

  PressAndRelease(eq, kOn, kOn);
  mark = rec_.Frames();
  // Dragged to above the window: the capture keeps the slider, which stops at the top.
  PressAndRelease(eq, kLowThumb, {kLowThumb.x, kLowThumb.y - 90});
  const Levels on = AfterChange(mark, [&](double a) { return a > 2 * off.low; }, found);
  ASSERT_TRUE(found) << "60 Hz never rose";
  RECT mr{}, lr{};
  GetWindowRect(main_, &mr);
  if (HWND list = wt::WaitForWindow(player_.Id(), L"Tlist_form", 100)) GetWindowRect(list, &lr);
  const wt::Picture shot = wt::CaptureScreen({mr.left, mr.top, mr.right, std::max({mr.bottom, er.bottom, lr.bottom})});
  if (!build_paths::Shots().empty() && !shot.Empty())
    wt::SaveBmp24(shot, build_paths::Shots() + L"player-equaliser.bmp");

  mark = rec_.Frames();
  PressAndRelease(eq, kOn, kOn);
  const Levels back = AfterChange(mark, [&](double a) { return a < 2 * off.low; }, found);
  ASSERT_TRUE(found) << "60 Hz never fell back";
  EndPlayer();

  std::printf("off: 60 Hz %+.2f dB, 6 kHz %+.2f dB against the file; on, 60 Hz at the top: "
              "60 Hz %+.2f dB, 6 kHz %+.2f dB against off; off again: 60 Hz %+.2f dB, 6 kHz %+.2f dB\n",
              Db(off.low / kLevel), Db(off.high / kLevel), Db(on.low / off.low), Db(on.high / off.high),
              Db(back.low / off.low), Db(back.high / off.high));
  // The player starts at full volume and the balance in the middle: off, the file's own levels.
  EXPECT_NEAR(Db(off.low / kLevel), 0, 0.2) << "off: 60 Hz as in the file";
  EXPECT_NEAR(Db(off.high / kLevel), 0, 0.2) << "off: 6 kHz as in the file";
  EXPECT_NEAR(Db(on.low / off.low), 12, 1) << "on: 60 Hz raised by its slider's 12 dB";
  EXPECT_NEAR(Db(on.high / off.high), 0, 0.5) << "on: 6 kHz left as it was";
  EXPECT_NEAR(Db(back.low / off.low), 0, 0.2) << "off again: 60 Hz as before";
  EXPECT_NEAR(Db(back.high / off.high), 0, 0.2) << "off again: 6 kHz as before";
}

}  // namespace
