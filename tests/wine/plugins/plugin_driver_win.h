// The decoder and tool plug-ins loaded into the test driver and called the way the shell calls
// them: by export name, on one thread, stdcall. Where the driver finds them (scripts/test.d/
// 40-wine-plugins sets these; Unix paths are accepted):
//   SONARELLE_DECODER  the built decoder DLL      SONARELLE_TOOL  the built tool DLL
//   SONARELLE_MP3_CBR  a 5 s 440 Hz tone, lame CBR 128 kbit/s with an ID3v2 title and artist
//   SONARELLE_MP3_VBR  the same tone, lame VBR (Xing header)
//   SONARELLE_AUDIO    "pulse" when a sound server runs, "none" when there is no device
#pragma once
#include <windows.h>

#include <string>

#include "common/plugin_abi.h"
#include "tests/wine/support/wine_support_win.h"

namespace pt {

inline std::wstring EnvPath(const wchar_t* name) { return wt::FromUnixPath(wt::Env(name)); }

template <typename Fn>
Fn Export(HMODULE lib, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(lib, name)));
}

struct TimeReading {
  std::string time_text, len_text;
  int32_t pos = -1, len = -1;
};

// The decoder DLL, loaded once per driver run (its state is per process, as in the shell).
class Decoder {
 public:
  static Decoder& Get();
  HMODULE lib = nullptr;
  std::wstring dir;  // the folder of the loaded copy
  void PlayFile(const std::string& ansi_path);
  TimeReading Time();
  void Seek(int32_t pos);
  void Stop();
  void Pause();
  void Play();
  std::string DisName(const std::string& ansi_path, std::string* other = nullptr);
};

// A visible dialog of this process whose static texts hold `part` (or, with `control_id`
// set, that has that control); null after the timeout. Boxes of earlier tests that are still
// closing are not taken for it.
HWND WaitForOwnDialog(const std::wstring& part, DWORD timeout_ms, int control_id = 0);

// Writes a 16-bit WAV of a tone (the source the test script encodes to MP3).
std::string ToneWav(int channels, int rate, int bits, int ms, double hz = 440.0);

}  // namespace pt
