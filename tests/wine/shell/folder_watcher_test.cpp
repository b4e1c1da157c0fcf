// The folder watchers in the test process itself: every active watcher shares one background
// thread, each change is still reported under its own watcher's id, and the thread ends with
// the last watch.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "shell/core/folder_watcher_win.h"
#include "tests/wine/support/wine_support_win.h"

namespace {

constexpr UINT kReport = WM_APP + 7;

// Threads of this process, by a Toolhelp snapshot.
int ThreadCount() {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 t{};
  t.dwSize = sizeof t;
  int n = 0;
  for (BOOL ok = Thread32First(snap, &t); ok; ok = Thread32Next(snap, &t))
    if (t.th32OwnerProcessID == GetCurrentProcessId()) ++n;
  CloseHandle(snap);
  return n;
}

class FolderWatchers : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(window_, nullptr);
    for (int i = 0; i < kCount; ++i) {
      ASSERT_TRUE(folder_.MakeDir(Name(i)));
      watchers_[i] = std::make_unique<shell::FolderWatcher>();
      watchers_[i]->Setup(window_, kReport, Id(i), false);
    }
  }
  void TearDown() override {
    for (auto& w : watchers_) w.reset();
    if (window_) DestroyWindow(window_);
  }

  static std::wstring Name(int i) { return L"folder" + std::to_wstring(i); }
  static WPARAM Id(int i) { return static_cast<WPARAM>(100 + i); }
  std::string Folder(int i) const { return wt::WideToAnsi(folder_.Path(Name(i))); }

  // Takes the reports that arrive within `ms` (ending early once `until` has come): count by id.
  std::map<WPARAM, int> Reports(DWORD ms, WPARAM until = 0) {
    std::map<WPARAM, int> seen;
    wt::WaitUntil([&] {
      MSG msg;
      while (PeekMessageW(&msg, window_, kReport, kReport, PM_REMOVE)) {
        ++seen[msg.wParam];
        for (int i = 0; i < kCount; ++i)
          if (msg.wParam == Id(i)) watchers_[i]->TakeChange();
      }
      return until != 0 && seen.count(until) != 0;
    }, ms, 10);
    return seen;
  }

  static constexpr int kCount = 4;
  wt::TempFolder folder_{L"watch"};
  HWND window_ = nullptr;
  std::array<std::unique_ptr<shell::FolderWatcher>, kCount> watchers_;
};

TEST_F(FolderWatchers, FourShareOneThreadAndEachReportsItsOwnFolder) {
  const int before = ThreadCount();
  ASSERT_GT(before, 0);
  for (int i = 0; i < kCount; ++i) {
    watchers_[i]->Activate(Folder(i));
    ASSERT_TRUE(watchers_[i]->active()) << i;
  }
  EXPECT_EQ(ThreadCount(), before + 1) << "one thread for all four watchers";

  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(folder_.Write(Name(i) + L"\\new.txt", "x"));
    const auto seen = Reports(5000, Id(i));
    EXPECT_EQ(seen, (std::map<WPARAM, int>{{Id(i), 1}})) << "a file written in folder " << i;
  }

  // A folder no longer watched reports nothing; the others still do.
  watchers_[1]->Deactivate();
  EXPECT_FALSE(watchers_[1]->active());
  ASSERT_TRUE(folder_.Write(Name(1) + L"\\second.txt", "x"));
  ASSERT_TRUE(folder_.Write(Name(2) + L"\\second.txt", "x"));
  const auto seen = Reports(5000, Id(2));
  EXPECT_EQ(seen, (std::map<WPARAM, int>{{Id(2), 1}}));
  EXPECT_TRUE(Reports(600).empty()) << "a late report";

  // Watched again from the GUI thread (as the settings dialog does): still the one thread.
  watchers_[1]->Activate(Folder(1));
  EXPECT_EQ(ThreadCount(), before + 1);
  ASSERT_TRUE(folder_.Write(Name(1) + L"\\third.txt", "x"));
  EXPECT_EQ(Reports(5000, Id(1)), (std::map<WPARAM, int>{{Id(1), 1}}));

  // The thread ends with the last watch.
  for (auto& w : watchers_) w->Deactivate();
  EXPECT_TRUE(wt::WaitUntil([&] { return ThreadCount() == before; }, 5000))
      << ThreadCount() << " threads against " << before << " before";
}

// A burst in one folder while another stays busy: each is reported once, after its own quiet.
TEST_F(FolderWatchers, BurstsInTwoFoldersAreReportedOnceEach) {
  watchers_[0]->Activate(Folder(0));
  watchers_[3]->Activate(Folder(3));
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(folder_.Write(Name(0) + L"\\f" + std::to_wstring(k) + L".txt", "x"));
    ASSERT_TRUE(folder_.Write(Name(3) + L"\\f" + std::to_wstring(k) + L".txt", "x"));
    Sleep(20);
  }
  // Not taken (the messages are read, the watchers not told): a report still waiting covers
  // later changes of its folder: the late change brings none in 1.5 s.
  std::map<WPARAM, int> seen;
  const auto read = [&] {
    MSG msg;
    while (PeekMessageW(&msg, window_, kReport, kReport, PM_REMOVE)) ++seen[msg.wParam];
    return seen.count(Id(0)) != 0 && seen.count(Id(3)) != 0;
  };
  ASSERT_TRUE(wt::WaitUntil(read, 10000)) << "the bursts were not reported";
  ASSERT_TRUE(folder_.Write(Name(0) + L"\\late.txt", "x"));
  const uint64_t late = wt::PreciseNow();
  while ((wt::PreciseNow() - late) / 10000 < 1500) {
    read();
    Sleep(10);
  }
  EXPECT_EQ(seen, (std::map<WPARAM, int>{{Id(0), 1}, {Id(3), 1}}));
}

}  // namespace
