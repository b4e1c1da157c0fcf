// A fresh program folder per test and the player running in it.
//
//   Sonarelle.exe
//   Plugins\ (the default shared plug-in folder): the doubles, named by each test
//   skins\ (empty)
//   logs\ (the doubles' call logs, outside every watched folder)
//   Sonarelle.ini, when the test writes one or once the player has written it
//
// Start() runs the player and waits for its host window; EndPlayer() posts HM_CLOSE and
// waits up to 10 s, then terminates the process (by its handle) and reports it.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/wine/support/wine_support_win.h"

// The built doubles.
inline constexpr wchar_t kSkinDouble[] = L"skin_double.dll";
inline constexpr wchar_t kDecoderDouble[] = L"decoder_double.dll";
inline constexpr wchar_t kToolDouble[] = L"tool_double.dll";
inline constexpr wchar_t kNoSignatureDouble[] = L"no_signature_double.dll";

inline constexpr DWORD kStartTimeoutMs = 10000;
inline constexpr DWORD kEndTimeoutMs = 10000;

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Copies a built double into Plugins\ as `name`, with `script` beside it when not empty.
  void AddPlugin(const wchar_t* built, const std::wstring& name, const std::string& script = "");
  // Runs the player with `args` appended to its command line; waits for the host window.
  void Start(const std::wstring& args = L"");
  // Waits for the last call start-up makes into the skin plug-in `skin` (get_list_filter, once
  // the folder watchers are active).
  void WaitStartUp(const std::wstring& skin);
  // Ends the player through its host window; fails the test when it had to be terminated.
  void EndPlayer();

  // The calls a double has logged; `plugin` is its file name in Plugins\.
  std::vector<call_log::Call> Log(const std::wstring& plugin) const;
  // Waits until `plugin` has logged `count` calls of `name`; the log as last read.
  std::vector<call_log::Call> WaitLog(const std::wstring& plugin, const std::string& name,
                                      size_t count = 1, DWORD timeout_ms = kStartTimeoutMs) const;

  std::wstring Base() const { return folder_.Root(); }
  std::string BaseAnsi() const { return wt::WideToAnsi(folder_.Root()); }
  std::wstring Ini() const { return folder_.Path(L"Sonarelle.ini"); }
  std::optional<std::string> IniValue(const char* section, const char* key) const {
    return wt::IniValue(Ini(), section, key);
  }

  wt::TempFolder folder_{L"sonarelle"};
  wt::Process player_;
  HWND host_ = nullptr;
};

// Every key SaveConfig writes, in its order, with the value a first start in `base` stores
// (no INI before; `skin` is the skin plug-in's file name).
struct IniKey {
  const char* section;
  const char* key;
  std::string value;
};
std::vector<IniKey> FirstStartKeys(const std::string& base, const std::string& skin);
