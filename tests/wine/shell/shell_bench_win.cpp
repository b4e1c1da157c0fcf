// Figures for the shell under Wine, printed, not judged (scripts/bench-shell runs it).
//
//   shell_bench.exe startup <runs>
//       Time from CreateProcess to the skin double's skins_create, median over <runs> starts
//       (after one warm-up start), against the smallest window program's time to its first
//       painted window, measured in turn in the same run.
//   shell_bench.exe idle <seconds> [tool]
//       The player idling with the skin double (and a tool double when "tool" is given):
//       resident memory 5 s after the start, then CPU of the player's process and of the
//       wineserver over <seconds>, as a percentage of one core.
//   shell_bench.exe baseline <seconds>
//       The wineserver's CPU over <seconds> with no player: what Wine's own processes cost.
//   shell_bench.exe playing <seconds>
//       The player playing a file through the decoder double (which answers get_time at once
//       and logs nothing): CPU of the player and of the wineserver over <seconds>, in 10 s
//       windows (median [min-max]) and in all.
//   shell_bench.exe latency <runs>
//       Vexillo's main window with one entry: time from a real click on its play button
//       (SendInput, stamped just before) to the decoder double's play_file, median [min-max].
//
// Wine's GetProcessTimes does not report other processes, so CPU comes from the Linux side:
// the Linux process behind a Wine process is found through Z:\proc by its command line and
// our WINEPREFIX, and its threads' run times are summed from /proc/<pid>/task/*/schedstat.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/host_protocol.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/support/wine_support_win.h"

namespace {

constexpr DWORD kTimeoutMs = 15000;

double Ms(uint64_t ticks_100ns) { return static_cast<double>(ticks_100ns) / 1e4; }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ---- the Linux side, through Wine's view of / ----

using wt::CpuNs;
using wt::FindLinuxProcess;
using wt::ProcFile;

// VmRSS of a Linux process in KiB.
long RssKb(const std::string& pid) {
  const std::string status = ProcFile(pid, "status");
  const size_t at = status.find("VmRSS:");
  return at == std::string::npos ? -1 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

// ---- program folder ----

struct Bench {
  wt::TempFolder folder{L"sonarelle-bench"};

  bool LayOut(const std::string& skin_script, bool tool) {
    return folder.Copy(build_paths::SonarelleExe(), L"Sonarelle.exe") &&
           folder.MakeDir(L"Plugins") && folder.MakeDir(L"skins") && folder.MakeDir(L"logs") &&
           folder.Copy(build_paths::Double(L"skin_double.dll"), L"Plugins\\skin.dll") &&
           folder.Write(L"Plugins\\skin.script", skin_script) &&
           (!tool || (folder.Copy(build_paths::Double(L"tool_double.dll"), L"Plugins\\tool.dll") &&
                      folder.Write(L"Plugins\\tool.script", "quiet=*\r\n")));
  }

  wt::Launch Player() const {
    return {folder.Path(L"Sonarelle.exe"), L"", folder.Root(),
            {{L"SONARELLE_DOUBLE_LOG_DIR", folder.Path(L"logs")}}};
  }

  static bool End(wt::Process& p) {
    HWND host = wt::WaitForWindow(p.Id(), L"Tquorplayer", kTimeoutMs);
    return p.EndByMessage(host, host::HM_CLOSE, kTimeoutMs);
  }
};

// Milliseconds from CreateProcess to skins_create; negative on failure.
double PlayerStartMs(Bench& b) {
  const std::wstring log = b.folder.Path(L"logs\\skin.log");
  DeleteFileW(log.c_str());
  wt::Process p;
  if (!p.Start(b.Player())) return -1;
  const auto calls = wt::WaitForCalls(log, "skins_create", 1, kTimeoutMs);
  const call_log::Call* created = wt::FindCall(calls, "skins_create");
  const double ms = created ? Ms(created->stamp - p.StartStamp()) : -1;
  if (!Bench::End(p)) std::printf("  (player had to be terminated)\n");
  return ms;
}

// Milliseconds from CreateProcess to the smallest program's first painted window.
double FirstWindowMs(Bench& b) {
  const std::wstring stamp = b.folder.Path(L"first_window.stamp");
  DeleteFileW(stamp.c_str());
  wt::Process p;
  if (!p.Start({build_paths::Double(L"first_window.exe"), L"\"" + stamp + L"\"", L"", {}}))
    return -1;
  if (!p.WaitExit(kTimeoutMs)) return -1;
  const std::string text = wt::ReadBytes(stamp);
  return text.empty() ? -1 : Ms(std::strtoull(text.c_str(), nullptr, 10) - p.StartStamp());
}

int Startup(int runs) {
  Bench b;
  if (!b.LayOut("quiet=get_vol,read_player_zt\r\n", false)) {
    std::printf("cannot lay out the program folder\n");
    return 1;
  }
  PlayerStartMs(b);  // warm-up; also writes the INI a usual start finds
  FirstWindowMs(b);
  std::vector<double> player, first;
  for (int i = 0; i < runs; ++i) {
    const double f = FirstWindowMs(b);
    const double s = PlayerStartMs(b);
    std::printf("run %2d: first window %7.1f ms   player skins_create %7.1f ms\n", i + 1, f, s);
    if (f >= 0) first.push_back(f);
    if (s >= 0) player.push_back(s);
  }
  const double mf = Median(first), mp = Median(player);
  std::printf("start-up median over %d runs: player %.1f ms, smallest window program %.1f ms, "
              "ratio %.2f (goal <= 1.2)\n",
              runs, mp, mf, mf > 0 ? mp / mf : 0.0);
  return 0;
}

void PrintCpu(const std::string& player, const std::string& server, int seconds,
              const char* what);

int Idle(int seconds, bool tool) {
  Bench b;
  if (!b.LayOut("quiet=*\r\n", tool)) {
    std::printf("cannot lay out the program folder\n");
    return 1;
  }
  wt::Process p;
  if (!p.Start(b.Player()) || !wt::WaitForWindow(p.Id(), L"Tquorplayer", kTimeoutMs)) {
    std::printf("the player did not start\n");
    return 1;
  }
  const std::string player = FindLinuxProcess(wt::WideToAnsi(b.folder.Path(L"Sonarelle.exe")));
  const std::string server = FindLinuxProcess("wineserver");
  const ULONGLONG started = GetTickCount64();
  Sleep(5000);
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof pmc;
  const bool have_ws = GetProcessMemoryInfo(p.Handle(), &pmc, sizeof pmc);
  std::printf("memory %.1f s after start: working set %.1f MiB, Linux VmRSS %.1f MiB\n",
              (GetTickCount64() - started) / 1000.0,
              have_ws ? pmc.WorkingSetSize / 1048576.0 : -1.0,
              player.empty() ? -1.0 : RssKb(player) / 1024.0);
  if (player.empty() || server.empty()) {
    std::printf("Linux processes not found (player '%s', wineserver '%s')\n", player.c_str(),
                server.c_str());
    Bench::End(p);
    return 1;
  }
  PrintCpu(player, server, seconds, tool ? "idle, one tool double bound" : "idle, no tool bound");
  if (!Bench::End(p)) std::printf("  (player had to be terminated)\n");
  return 0;
}

// CPU of the player and the wineserver over `seconds`, printed per 10 s window and in all.
void PrintCpu(const std::string& player, const std::string& server, int seconds,
              const char* what) {
  std::vector<double> pw, sw;
  uint64_t p_all = 0, s_all = 0;
  double wall_all = 0;
  for (int done = 0; done < seconds;) {
    const int step = std::min(10, seconds - done);
    const uint64_t p0 = CpuNs(player), s0 = CpuNs(server);
    const ULONGLONG t0 = GetTickCount64();
    Sleep(static_cast<DWORD>(step) * 1000);
    const uint64_t p1 = CpuNs(player), s1 = CpuNs(server);
    const double wall = (GetTickCount64() - t0) * 1e6;
    pw.push_back(100.0 * (p1 - p0) / wall);
    sw.push_back(100.0 * (s1 - s0) / wall);
    p_all += p1 - p0;
    s_all += s1 - s0;
    wall_all += wall;
    done += step;
  }
  auto range = [](const std::vector<double>& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.3f %% [%.3f-%.3f]", Median(v),
                  *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    return std::string(buf);
  };
  std::printf("%s, CPU over %d s in 10 s windows, median [min-max] of one core: player %s, "
              "wineserver %s; in all: player %.3f %% (%.0f ms), wineserver %.3f %% (%.0f ms)\n",
              what, seconds, range(pw).c_str(), range(sw).c_str(), 100.0 * p_all / wall_all,
              p_all / 1e6, 100.0 * s_all / wall_all, s_all / 1e6);
}

int Playing(int seconds) {
  Bench b;
  if (!b.LayOut("quiet=*\r\n", false) ||
      !b.folder.Copy(build_paths::Double(L"decoder_double.dll"), L"Plugins\\dec.dll") ||
      !b.folder.Write(L"Plugins\\dec.script",
                      "quiet=*\r\nfilter=*.mp3;\r\ntime=000:01,100:00,1,6000\r\n") ||
      !b.folder.Write(L"song.mp3", "media")) {
    std::printf("cannot lay out the program folder\n");
    return 1;
  }
  wt::Process p;
  HWND host = nullptr;
  if (!p.Start(b.Player()) || !(host = wt::WaitForWindow(p.Id(), L"Tquorplayer", kTimeoutMs))) {
    std::printf("the player did not start\n");
    return 1;
  }
  Sleep(3000);  // start-up done
  const ATOM atom = GlobalAddAtomW(b.folder.Path(L"song.mp3").c_str());
  DWORD_PTR r = 0;
  SendMessageTimeoutW(host, host::HM_PLAY_PATH, atom, 0, SMTO_NORMAL, kTimeoutMs, &r);
  Sleep(2000);
  const std::string player = FindLinuxProcess(wt::WideToAnsi(b.folder.Path(L"Sonarelle.exe")));
  const std::string server = FindLinuxProcess("wineserver");
  if (player.empty() || server.empty()) {
    std::printf("Linux processes not found\n");
    Bench::End(p);
    return 1;
  }
  PrintCpu(player, server, seconds, "playing (decoder double polled every second)");
  if (!Bench::End(p)) std::printf("  (player had to be terminated)\n");
  return 0;
}

int Latency(int runs) {
  Bench b;
  const std::wstring vexillo = build_paths::Vexillo();
  if (vexillo.empty() || !b.LayOut("", false) ||
      !b.folder.Copy(vexillo, L"Plugins\\Vexillo.dll") ||
      !DeleteFileW(b.folder.Path(L"Plugins\\skin.dll").c_str()) ||
      !b.folder.Copy(build_paths::Double(L"decoder_double.dll"), L"Plugins\\dec.dll") ||
      !b.folder.Write(L"Plugins\\dec.script",
                      "quiet=get_time,get_windows_zt,get_formvisible,get_dis_name,set_top,"
                      "set_stop,get_bsf,get_filter,player_create\r\nfilter=*.mp3;\r\n"
                      "time=000:01,100:00,1,6000\r\n") ||
      !b.folder.Write(L"song.mp3", "media")) {
    std::printf("cannot lay out the program folder (SONARELLE_VEXILLO set?)\n");
    return 1;
  }
  wt::Process p;
  HWND host = nullptr, main = nullptr;
  if (!p.Start(b.Player()) || !(host = wt::WaitForWindow(p.Id(), L"Tquorplayer", kTimeoutMs))) {
    std::printf("the player did not start\n");
    return 1;
  }
  wt::WaitUntil([&] {
    main = wt::WaitForWindow(p.Id(), L"Tquor_skins_main", 100);
    return main && IsWindowVisible(main);
  }, kTimeoutMs);
  if (!main) {
    std::printf("no main window\n");
    Bench::End(p);
    return 1;
  }
  const ATOM atom = GlobalAddAtomA(wt::WideToAnsi(b.folder.Path(L"song.mp3")).c_str());
  DWORD_PTR r = 0;
  SendMessageTimeoutW(host, host::HM_INSERT_FILE, atom, 0, SMTO_NORMAL, kTimeoutMs, &r);
  RECT rc;
  GetWindowRect(main, &rc);
  const std::wstring log = b.folder.Path(L"logs\\dec.log");
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const size_t before = wt::CountCalls(wt::ReadCalls(log), "play_file");
    SetCursorPos(rc.left + 39 + 11, rc.top + 88 + 9);
    Sleep(100);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    const uint64_t clicked = wt::PreciseNow();
    SendInput(2, in, sizeof(INPUT));
    const auto calls = wt::WaitForCalls(log, "play_file", before + 1, kTimeoutMs);
    uint64_t played = 0;
    for (const auto& c : calls)
      if (c.name == "play_file" && c.stamp >= clicked) played = c.stamp;
    if (played) ms.push_back(Ms(played - clicked));
    Sleep(400);
  }
  if (ms.empty()) {
    std::printf("no play_file after a click\n");
  } else {
    std::printf("click on play to play_file over %zu clicks: median %.2f ms [%.2f-%.2f]\n",
                ms.size(), Median(ms), *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()));
  }
  if (!Bench::End(p)) std::printf("  (player had to be terminated)\n");
  return 0;
}

int Baseline(int seconds) {
  const std::string server = FindLinuxProcess("wineserver");
  if (server.empty()) {
    std::printf("wineserver not found\n");
    return 1;
  }
  const uint64_t s0 = CpuNs(server);
  const ULONGLONG t0 = GetTickCount64();
  Sleep(static_cast<DWORD>(seconds) * 1000);
  const uint64_t s1 = CpuNs(server);
  std::printf("wineserver CPU over %d s without the player: %.3f %% of one core (%.0f ms)\n",
              seconds, 100.0 * (s1 - s0) / ((GetTickCount64() - t0) * 1e6), (s1 - s0) / 1e6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!wt::FileExists(build_paths::SonarelleExe())) {
    std::printf("no Sonarelle.exe (SONARELLE_EXE)\n");
    return 1;
  }
  if (mode == "startup") return Startup(argc > 2 ? std::max(1, std::atoi(argv[2])) : 10);
  if (mode == "idle")
    return Idle(argc > 2 ? std::max(1, std::atoi(argv[2])) : 60,
                argc > 3 && std::string(argv[3]) == "tool");
  if (mode == "playing") return Playing(argc > 2 ? std::max(1, std::atoi(argv[2])) : 60);
  if (mode == "latency") return Latency(argc > 2 ? std::max(1, std::atoi(argv[2])) : 20);
  if (mode == "baseline") return Baseline(argc > 2 ? std::max(1, std::atoi(argv[2])) : 60);
  std::printf("usage: shell_bench.exe startup <runs> | idle <seconds> [tool] | "
              "baseline <seconds> | playing <seconds> | latency <runs>\n");
  return 2;
}
