// One instance runs: a second start hands the file named on its command line to the first
// (an atom posted with HM_OPEN_FILE) and ends without a window of its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>

#include "common/host_protocol.h"
#include "tests/wine/shell/player_fixture_win.h"

namespace {

constexpr DWORD kSecondStartMs = 5000;

// Runs a second Sonarelle.exe and watches it until it ends: no top-level window of its own may
// appear meanwhile. Messages for windows of this thread are dispatched while waiting.
void RunSecondStart(const std::wstring& exe, const std::wstring& args) {
  wt::Process second;
  ASSERT_TRUE(second.Start({exe, args, L"", {}}));
  size_t windows_seen = 0;
  const ULONGLONG end = GetTickCount64() + kSecondStartMs;
  while (second.Running() && GetTickCount64() < end) {
    windows_seen += wt::TopWindows(second.Id()).size();
    MsgWaitForMultipleObjects(1, std::array<HANDLE, 1>{second.Handle()}.data(), FALSE, 2,
                              QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  ASSERT_TRUE(second.WaitExit(0)) << "the second start did not end within " << kSecondStartMs
                                  << " ms";
  EXPECT_EQ(windows_seen, 0u) << "the second start created a window";
  // What it posted before it ended.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// ---- against a stand-in first instance: exactly what is handed over ----

struct Posted {
  UINT message;
  std::string text;
  LPARAM lparam;
};
std::vector<Posted> g_posted;

LRESULT CALLBACK StandInProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == host::HM_OPEN_FILE) {
    char text[256] = {};
    const UINT n = GlobalGetAtomNameA(static_cast<ATOM>(wp), text, sizeof text);
    g_posted.push_back({msg, std::string(text, n), lp});
    GlobalDeleteAtom(static_cast<ATOM>(wp));
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

struct HandOverCase {
  const char* note;
  const wchar_t* args;  // after the program folder is put in front of "%"
  bool handed;          // the whole of `file` arrives
  const wchar_t* file;  // the text looked for (relative to the program folder)
};
void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.note; }


class SecondStart : public PlayerTest, public ::testing::WithParamInterface<HandOverCase> {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    ASSERT_TRUE(folder_.Write(L"my song.mp3", "ID3"));
    // This test process plays the first instance: it holds the mutex and the host window.
    mutex_ = CreateMutexA(nullptr, TRUE, host::kMutexName);
    ASSERT_NE(mutex_, nullptr);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = StandInProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"Tquorplayer";
    RegisterClassExW(&wc);
    stand_in_ = CreateWindowExW(0, L"Tquorplayer", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                wc.hInstance, nullptr);
    ASSERT_NE(stand_in_, nullptr);
    g_posted.clear();
  }
  void TearDown() override {
    if (stand_in_) DestroyWindow(stand_in_);
    UnregisterClassW(L"Tquorplayer", GetModuleHandleW(nullptr));
    if (mutex_) {
      ReleaseMutex(mutex_);
      CloseHandle(mutex_);
    }
    PlayerTest::TearDown();
  }

  std::wstring Expand(const wchar_t* pattern) const {
    std::wstring s = pattern;
    for (size_t at; (at = s.find(L'%')) != std::wstring::npos;) s.replace(at, 1, Base());
    return s;
  }

  HANDLE mutex_ = nullptr;
  HWND stand_in_ = nullptr;
};

TEST_P(SecondStart, HandsOverOnlyTheWholeNameOfAnExistingFile) {
  const HandOverCase& c = GetParam();
  SCOPED_TRACE(c.note);
  RunSecondStart(folder_.Path(L"Sonarelle.exe"), Expand(c.args));
  const std::string text = wt::WideToAnsi(Expand(c.file));
  if (c.handed) {
    ASSERT_EQ(g_posted.size(), 1u);
    EXPECT_EQ(g_posted[0].text, text);
    EXPECT_EQ(g_posted[0].lparam, 1);
  } else {
    EXPECT_TRUE(g_posted.empty());
    EXPECT_EQ(GlobalFindAtomA(text.c_str()), 0) << "an atom was left behind";
  }
  EXPECT_FALSE(wt::FileExists(Ini())) << "a second start must not touch the configuration";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondStart,
    ::testing::Values(
        HandOverCase{"a name with a space, split over two arguments", L"%my song.mp3", true,
                     L"%my song.mp3"},
        HandOverCase{"the same name quoted", L"\"%my song.mp3\"", true, L"%my song.mp3"},
        HandOverCase{"a folder", L"%Plugins", false, L"%Plugins"},
        HandOverCase{"a missing file", L"%my song.wav", false, L"%my song.wav"}));

// ---- against the real first instance: it takes the atom ----

class FirstInstance : public PlayerTest {};

TEST_F(FirstInstance, TakesTheAtomOfASecondStart) {
  AddPlugin(kSkinDouble, L"skin.dll");
  Start();
  WaitStartUp(L"skin.dll");
  ASSERT_TRUE(folder_.Write(L"my song.mp3", "ID3"));
  const std::string text = wt::WideToAnsi(folder_.Path(L"my song.mp3"));
  ASSERT_EQ(GlobalFindAtomA(text.c_str()), 0);

  // Held still, the first instance cannot take the atom before we have seen it.
  ASSERT_NE(SuspendThread(player_.MainThread()), static_cast<DWORD>(-1));
  RunSecondStart(folder_.Path(L"Sonarelle.exe"), folder_.Path(L"my song.mp3"));
  const bool posted = GlobalFindAtomA(text.c_str()) != 0;
  ResumeThread(player_.MainThread());
  EXPECT_TRUE(posted) << "the second start handed nothing over";
  EXPECT_TRUE(wt::WaitUntil([&] { return GlobalFindAtomA(text.c_str()) == 0; }, 5000))
      << "the first instance left the atom";
  EXPECT_TRUE(player_.Running());
  EndPlayer();
}

}  // namespace
