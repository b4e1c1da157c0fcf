/*
 * Drives the plugin DLL from inside the test process. Library loads it once, FakeHost stands in
 * for the shell's window and records what the plugin sends there, and Pump runs the message loop
 * on the calling thread. Pump and FakeHost::Proc share g_dispatching, which is how a posted
 * message is told from a sent one. DialogWatcher answers message boxes from a thread of its own,
 * so a box that blocks the test's thread still gets closed.
 */
#include "tests/wine/vexillo/vexillo_driver_win.h"

#include <cstdio>
#include <cstdlib>

#include "common/host_protocol.h"

namespace vt {

std::wstring DllPath() { return wt::FromUnixPath(wt::Env(L"VEXILLO_DLL")); }

std::wstring ShotsFolder() {
  std::wstring dir = wt::FromUnixPath(wt::Env(L"VEXILLO_SHOTS"));
  if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
  return dir;
}

std::wstring IniPath() {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path = exe;
  const size_t dot = path.rfind(L'.');
  const size_t slash = path.find_last_of(L"\\/");
  // A dot counts only after the last separator: C:\t\run.exe gives C:\t\run.ini, but C:\a.b\run
  // keeps its folder and gives C:\a.b\run.ini.
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) path.resize(dot);
  return path + L".ini";
}

Library& Library::Get() {
  static Library library = [] {
    Library l;
    l.module_ = LoadLibraryW(DllPath().c_str());
    if (!l.module_) {
      fwprintf(stderr, L"cannot load %ls (VEXILLO_DLL)\n", DllPath().c_str());
      // Ends the whole test program, so no caller ever gets a Library without a module.
      std::exit(2);
    }
    return l;
  }();
  return library;
}

void Library::ChangeSkin(const std::wstring& path) const {
  // The converted path is a temporary that lives only until this call returns.
  Export<change_cur_skins_fn>("change_cur_skins")(wt::WideToAnsi(path).c_str());
}

// ---- the stand-in host ----

namespace {
constexpr wchar_t kHostClass[] = L"Tquorplayer";
FakeHost* g_host = nullptr;  // one per test; the window procedure finds it here
// The message Pump is dispatching: a message that arrives as this one came through the queue
// (posted); anything else was sent (a same-thread send calls the procedure directly).
const MSG* g_dispatching = nullptr;
}  // namespace

FakeHost::FakeHost() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &FakeHost::Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kHostClass;
  RegisterClassExW(&wc);
  // Set before the window exists, since creating it already calls Proc.
  g_host = this;
  hwnd_ = CreateWindowExW(0, kHostClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
}

FakeHost::~FakeHost() {
  // The window goes first: a class cannot be unregistered while a window of it exists.
  Leave();
  g_host = nullptr;
  UnregisterClassW(kHostClass, GetModuleHandleW(nullptr));
}

// May be called again, as the destructor does; the recorded messages stay readable.
void FakeHost::Leave() {
  if (hwnd_) DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

size_t FakeHost::Count(UINT message) const {
  size_t n = 0;
  for (const HostMessage& m : received_) n += m.message == message;
  return n;
}

std::vector<HostMessage> FakeHost::Of(UINT message) const {
  std::vector<HostMessage> found;
  for (const HostMessage& m : received_) {
    if (m.message == message) found.push_back(m);
  }
  return found;
}

LRESULT CALLBACK FakeHost::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (g_host && message == kRunAct) {
    if (g_host->act_) g_host->act_();
    return 0;
  }
  static const UINT equaliser_changed = RegisterWindowMessageA(host::kEqualiserChangedMessageName);
  // Registered messages get numbers from 0xC000 up, outside this range, hence the separate test.
  if (g_host && ((message >= 0x0800 && message < 0x1000) || message == equaliser_changed)) {
    const bool posted = g_dispatching && g_dispatching->hwnd == hwnd &&
                        g_dispatching->message == message && g_dispatching->wParam == wparam &&
                        g_dispatching->lParam == lparam;
    HostMessage m{message, wparam, lparam, posted, {}};
    if (message == host::HM_PLAY_PATH || message == host::HM_INSERT_FILE ||
        message == host::HM_LIST_DIALOG) {
      // As the shell does: read the text, then delete the atom.
      char text[256] = {};
      const ATOM atom = static_cast<ATOM>(wparam);
      GlobalGetAtomNameA(atom, text, sizeof text);
      GlobalDeleteAtom(atom);
      m.text = text;
    }
    // Recorded before the handler runs, and the handler gets the local m: if it causes further
    // messages, the nested calls may grow received_ without invalidating its argument.
    g_host->received_.push_back(m);
    if (g_host->handler_) g_host->handler_(m);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Handles what is queued at least once, so Pump(0) drains the queue and returns without sleeping.
void Pump(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  do {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      g_dispatching = &msg;
      DispatchMessageW(&msg);
      g_dispatching = nullptr;
    }
    if (ms) Sleep(1);
  } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

namespace {
HWND OwnWindow(const wchar_t* class_name) {
  const std::vector<HWND> found = wt::TopWindows(GetCurrentProcessId(), class_name);
  return found.empty() ? nullptr : found.front();
}
}  // namespace

HWND MainWindow() { return OwnWindow(main_ui::kMainClassName); }
HWND ListWindow() { return OwnWindow(L"Tlist_form"); }

ElementState Element(main_ui::MainElement e) {
  ElementState s;
  // The reply's place is written through a plain pointer, which works because the window belongs
  // to this process. Without a main window the call returns 0 and the element counts as not
  // visible.
  const LRESULT r = SendMessageW(MainWindow(), main_ui::kMsgQueryElement, e,
                                 reinterpret_cast<LPARAM>(&s.place));
  s.visible = r == 1;
  return s;
}

// ---- dialogs ----

DialogWatcher::DialogWatcher(int button, std::function<void(HWND)> before_close)
    : button_(button), before_close_(std::move(before_close)), thread_([this] { Run(); }) {}

DialogWatcher::~DialogWatcher() {
  // Must precede the join, or Run would never leave its loop.
  stop_ = true;
  thread_.join();
}

void DialogWatcher::Run() {
  while (!stop_) {
    HWND dialog = wt::WaitForDialog(GetCurrentProcessId(), 50);
    if (!dialog) continue;
    {
      // Held for the two strings only, so before_close_ can call LastText without a deadlock.
      std::lock_guard<std::mutex> lock(mutex_);
      last_text_ = wt::DialogText(dialog);
      last_caption_ = wt::WindowText(dialog);
    }
    last_owner_ = GetWindow(dialog, GW_OWNER);
    // Raised after text and owner are stored, so a test that waits for the count finds this
    // dialog's data. The box is still open at this point.
    ++count_;
    // Runs on the watcher's thread with the box still up, so it can look at the windows or wait
    // while the test's thread sits in the box's loop.
    if (before_close_) before_close_(dialog);
    wt::PressButton(dialog, button_);
    // Wait for it to go before looking for the next one.
    wt::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 2000, 5);
  }
}

std::wstring DialogWatcher::LastText() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_text_;
}

std::wstring DialogWatcher::LastCaption() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_caption_;
}

void WriteFiles(const std::wstring& folder,
                const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
  // Parents first: CreateDirectory makes one level at a time.
  for (size_t i = 1; i <= folder.size(); ++i) {
    // For C:\a\b this tries C:, C:\a and C:\a\b; failures are ignored, since levels that exist
    // already fail too.
    if (i == folder.size() || folder[i] == L'\\') CreateDirectoryW(folder.substr(0, i).c_str(), nullptr);
  }
  std::wstring base = folder;
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  for (const auto& [name, bytes] : files) {
    wt::WriteBytes(base + wt::AnsiToWide(name), std::string(bytes.begin(), bytes.end()));
  }
}

}  // namespace vt
