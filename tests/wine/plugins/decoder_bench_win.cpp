// Plays one file through the decoder plug-in as the shell does (play_file, then get_time once a
// second) for the given seconds, then stops; scripts/bench-decoder measures its CPU from outside.
//   decoder_bench.exe DECODER.dll FILE SECONDS
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/plugin_abi.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  HMODULE lib = LoadLibraryA(argv[1]);
  if (!lib) return 1;
  auto get = [&](const char* n) { return reinterpret_cast<void*>(GetProcAddress(lib, n)); };
  reinterpret_cast<player_create_fn>(get("player_create"))(nullptr, "");
  reinterpret_cast<play_file_fn>(get("play_file"))(argv[2]);
  auto get_time = reinterpret_cast<get_time_fn>(get("get_time"));
  const int seconds = std::atoi(argv[3]);
  const char* a = "";
  const char* b = "";
  int32_t pos = 0, len = 0;
  for (int i = 0; i < seconds; ++i) {
    Sleep(1000);
    get_time(&a, &b, &pos, &len);
  }
  std::printf("played to %s of %s\n", a, b);
  reinterpret_cast<void_fn>(get("set_stop"))();
  reinterpret_cast<player_free_fn>(get("player_free"))();
  return 0;
}
