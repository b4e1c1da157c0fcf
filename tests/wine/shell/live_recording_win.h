// The null sink's monitor as the test script records it while the player plays
// (SONARELLE_LIVE_RECORDING, raw 16-bit stereo 44.1 kHz, growing as the tests run).
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/wine/support/wine_support_win.h"

namespace real_player {

// The recording as it grows: frames so far, and the frames from a point on (left channel).
class Recording {
 public:
  Recording() : path_(wt::FromUnixPath(wt::Env(L"SONARELLE_LIVE_RECORDING"))) {}
  bool Usable() const { return !wt::Env(L"SONARELLE_LIVE_RECORDING").empty(); }
  uint64_t Frames() const {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &a)) return 0;
    return ((static_cast<uint64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow) / 4;
  }
  // Reads only from `frame` on: the recording grows by 10 MB a minute and is read often.
  std::vector<int16_t> LeftFrom(uint64_t frame) const {
    std::vector<int16_t> left;
    HANDLE f = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return left;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(frame * 4);
    std::string raw;
    if (SetFilePointerEx(f, at, nullptr, FILE_BEGIN)) {
      char buf[1 << 16];
      DWORD got = 0;
      while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) raw.append(buf, got);
    }
    CloseHandle(f);
    for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
      int16_t v;
      std::memcpy(&v, raw.data() + i, 2);
      left.push_back(v);
    }
    return left;
  }

 private:
  std::wstring path_;
};

}  // namespace real_player
