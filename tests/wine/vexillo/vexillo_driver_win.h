// The test driver's side of Vexillo: the library loaded into this process (as the shell loads
// it), a stand-in host window of class "Tquorplayer" that records what the library sends, the
// message pump that lets the library's windows paint, and small readers of those windows.
//
// The library finds its INI file from this program's name, so the driver runs from a folder
// of its own (scripts/test.d/30-wine-vexillo copies it into the run's temporary folder).
// Environment: VEXILLO_DLL (the built library), VEXILLO_SHOTS (where screenshots go),
// SONARELLE_EXE (the built shell, optional).
// Everything runs on the test's thread, as the shell runs the plug-in on its UI thread.
#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/plugin_abi.h"
#include "skinplugin/mainwindow/main_form_win.h"
#include "tests/wine/support/wine_support_win.h"

namespace vt {

std::wstring DllPath();
std::wstring ShotsFolder();
// This program's INI file, as the library derives it.
std::wstring IniPath();

// The loaded library and its exports, looked up by name at every call like the shell does.
class Library {
 public:
  static Library& Get();  // loads VEXILLO_DLL once
  HMODULE module() const { return module_; }
  FARPROC Find(const char* name) const { return GetProcAddress(module_, name); }
  template <typename Fn>
  Fn Export(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(Find(name)));
  }

  void Create() const { Export<skins_create_fn>("skins_create")(nullptr); }
  void Free() const { Export<skins_free_fn>("skins_free")(); }
  // change_cur_skins with a wide path, passed in the ANSI code page as the shell does.
  void ChangeSkin(const std::wstring& path) const;

 private:
  HMODULE module_ = nullptr;
};

// A received host message; texts in atoms are read (and deleted) on arrival.
struct HostMessage {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  bool posted;
  std::string text;  // the atom's text, for the messages that carry one (2075, 2078, 2091)
};

// The stand-in shell window, alive for one test.
class FakeHost {
 public:
  FakeHost();
  ~FakeHost();
  const std::vector<HostMessage>& received() const { return received_; }
  size_t Count(UINT message) const;
  // The received messages of one number, in order.
  std::vector<HostMessage> Of(UINT message) const;
  // Runs after each received message, inside the library's send: the shell's side of a
  // message (it may call exports back, as the shell does).
  void OnMessage(std::function<void(const HostMessage&)> handler) { handler_ = std::move(handler); }
  void Clear() { received_.clear(); }
  // Destroys the host window: from here on the library finds no host.
  void Leave();
  HWND hwnd() const { return hwnd_; }
  // Runs `act` on the test's thread when kRunAct arrives (posted from another thread, it
  // stands for the shell calling an export while the library sits in a modal loop).
  static constexpr UINT kRunAct = WM_APP + 1;
  void OnRunAct(std::function<void()> act) { act_ = std::move(act); }

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = nullptr;
  std::vector<HostMessage> received_;
  std::function<void()> act_;
  std::function<void(const HostMessage&)> handler_;
};

// Handles what is pending for this thread's windows (paints, activations, posts).
void Pump(DWORD ms = 30);

HWND MainWindow();
HWND ListWindow();
// An element of the main window: its place and whether it shows (kMsgQueryElement).
struct ElementState {
  RECT place{};
  bool visible = false;
};
ElementState Element(main_ui::MainElement e);

// Closes message boxes and dialogs of this process from a second thread while the test's
// thread sits in their modal loop; keeps what it saw.
class DialogWatcher {
 public:
  // `before_close` runs on the watcher's thread when a dialog is found, before it is closed.
  explicit DialogWatcher(int button = IDOK, std::function<void(HWND)> before_close = {});
  ~DialogWatcher();
  int Count() const { return count_; }
  std::wstring LastText() const;
  std::wstring LastCaption() const;
  HWND LastOwner() const { return last_owner_; }

 private:
  void Run();
  int button_;
  std::function<void(HWND)> before_close_;
  std::atomic<bool> stop_{false};
  std::atomic<int> count_{0};
  mutable std::mutex mutex_;
  std::wstring last_text_, last_caption_;
  std::atomic<HWND> last_owner_{nullptr};
  std::thread thread_;
};

// Writes files into a folder (created with its parents).
void WriteFiles(const std::wstring& folder,
                const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files);

}  // namespace vt
