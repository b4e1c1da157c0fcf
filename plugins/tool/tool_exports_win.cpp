// The "now playing" tool plug-in. Every export runs on the shell's GUI thread; nothing of its
// own runs in between, so close_tool only has to stop writing.
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "common/plugin_abi.h"
#include "common/text_codec_win.h"
#include "plugins/tool/now_playing.h"

namespace {

// Set by DllMain at load; IniPath needs it to find the plug-in's own file instead of the host
// program's.
HINSTANCE g_module = nullptr;
constexpr wchar_t kTitle[] = L"Sonarelle now playing";

struct Tool {
  bool running = false;
  std::wstring out_path;
  quor::ChangeFilter filter;
};

// Built on first use and never deleted, so no destructor of it runs while the DLL is unloaded.
Tool& T() {
  static Tool* t = new Tool;
  return *t;
}

// Accepts either slash and drops it: "C:\a\b.exe" gives "C:\a", while a bare file name gives ".".
std::wstring Folder(const std::wstring& file) {
  size_t slash = file.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"." : file.substr(0, slash);
}

// A null handle names the running program. On failure n is 0 and the result is empty.
std::wstring ModulePath(HMODULE m) {
  wchar_t buf[MAX_PATH * 2] = {};
  DWORD n = GetModuleFileNameW(m, buf, MAX_PATH * 2);
  return std::wstring(buf, n);
}

// The extension is swapped, so "x.dll" keeps its settings in "x.ini" in the same folder.
std::wstring IniPath() {
  std::wstring p = ModulePath(g_module);
  size_t dot = p.rfind(L'.');
  if (dot != std::wstring::npos) p.resize(dot);
  return p + L".ini";
}

// The chosen file, else now_playing.txt beside the program.
std::wstring OutputPath() {
  wchar_t buf[MAX_PATH * 2] = {};
  // A missing file or key leaves buf empty, which selects the default below.
  GetPrivateProfileStringW(L"Output", L"Path", L"", buf, MAX_PATH * 2, IniPath().c_str());
  if (buf[0]) return buf;
  return Folder(ModulePath(nullptr)) + L"\\now_playing.txt";
}

std::string AnsiToUtf8(const char* s) {
  return s ? codec::WideToUtf8(codec::AnsiToWide(s)) : std::string();
}

// Written beside the target and renamed over it, so a reader never sees half a text.
bool WriteWhole(const std::wstring& path, const std::string& text) {
  const std::wstring tmp = path + L".tmp";
  HANDLE h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD done = 0;
  // A short write counts as a failure too, hence the check of the byte count.
  const bool ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) &&
                  done == text.size();
  // The file was opened without sharing, so it must be closed before it can be renamed or deleted.
  CloseHandle(h);
  if (!ok || !MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

extern "C" {

const char* __stdcall get_bsf() { return "QUOR TOOL LIB"; }

void __stdcall Execute_Tool() {
  Tool& t = T();
  t.running = true;
  t.out_path = OutputPath();
  // Makes the first report of a run get written even if its text equals the last one of the
  // previous run.
  t.filter.Forget();
}

const char* __stdcall get_sm() {
  return "Now playing: writes the current title, time, state and file to a UTF-8 text file "
         "(for streaming software), only when they change";
}

void __stdcall aboutform() {
  MessageBoxW(GetActiveWindow(),
              L"Sonarelle 正在播放\nSonarelle now playing\n\nWrites what is playing to a text "
              L"file that streaming software can show.",
              kTitle, MB_OK | MB_ICONINFORMATION);
}

void __stdcall preferences() {
  Tool& t = T();
  wchar_t file[MAX_PATH * 2] = {};
  // Before the first Execute_Tool there is no path in memory, so the dialog starts from the stored
  // or default one.
  std::wstring current = t.out_path.empty() ? OutputPath() : t.out_path;
  lstrcpynW(file, current.c_str(), MAX_PATH * 2);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  // The list must end in two nulls; the literal's own terminator is the second.
  ofn.lpstrFilter = L"Text (*.txt)\0*.txt\0All files\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH * 2;
  ofn.lpstrTitle = L"正在播放文件 / Now playing file";
  ofn.lpstrDefExt = L"txt";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&ofn)) return;
  WritePrivateProfileStringW(L"Output", L"Path", file, IniPath().c_str());
  t.out_path = file;
  // The new file has not received the current text; without this, nothing would be written to it
  // until the text changed.
  t.filter.Forget();
}

// Reports that come before Execute_Tool or after close_tool are dropped. Position, length in
// numbers, volume and the two flags stay out of the text, so a change in them alone causes no
// write.
void __stdcall get_player_data(plugin_hwnd host, const char* cur_path, const char* cur_dis_name,
                               int32_t pos, int32_t len, const char* time_text,
                               const char* len_text, abi_bool_arg full_screen, int32_t state,
                               int32_t volume, abi_bool_arg visible) {
  Tool& t = T();
  if (!t.running) return;
  quor::PlayerReport r;
  r.title = AnsiToUtf8(cur_dis_name);
  r.path = AnsiToUtf8(cur_path);
  r.time_text = AnsiToUtf8(time_text);
  r.length_text = AnsiToUtf8(len_text);
  r.state = state;
  const std::string text = quor::NowPlayingText(r);
  if (!t.filter.Changed(text)) return;
  // A failed write is tried again at the next report.
  if (WriteWhole(t.out_path, text)) t.filter.Written(text);
}

// The file stays: it shows the last state until the next run.
void __stdcall close_tool() { T().running = false; }

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = module;
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}
