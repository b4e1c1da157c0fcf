// Start-up and shutdown of the host window: FormCreate, FormShow, FormClose, FormDestroy.
#include <windows.h>

#include "common/guarded_call_win.h"
#include "common/plugin_abi.h"
#include "common/text_codec_win.h"
#include "shell/core/ansi_text.h"
#include "shell/core/command_line.h"
#include "shell/core/config.h"
#include "shell/core/host_window_win.h"
#include "shell/core/profile_ini_win.h"
#include "shell/core/single_instance_win.h"
#include "shell/desktop/desktop_command_win.h"
#include "shell/playback/equaliser_win.h"
#include "shell/plugins/decoder_calls_win.h"
#include "shell/plugins/plugin_platform_win.h"
#include "shell/plugins/skin_calls_win.h"
#include "shell/plugins/tool_calls_win.h"

namespace shell {
namespace {

config::ScreenSize Screen() {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

std::string ProgramPath() {
  char buf[MAX_PATH * 2];
  const DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  return std::string(buf, n < sizeof buf ? n : 0);
}

bool DirectoryExists(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Releases the libraries of one table at shutdown. `free_export` runs first for created slots;
// when it raises, that library is not released (the plug-in may still be inside it).
template <typename Table>
void FreeTable(Table& lib, const char* free_export) {
  for (size_t i = 0; i < lib.paths.size(); ++i) {
    HMODULE h = plugins::AsModule(lib.handles[i]);
    if (!h) continue;
    if (lib.created[i] && plugin::Has(h, free_export)) {
      if (!plugin::Call<void_fn>(h, free_export)) continue;
    }
    plugin::Guarded([&] { FreeLibrary(h); });
    lib.handles[i] = nullptr;
    lib.created[i] = false;
  }
}

// The classes of the application and host windows get the program's icon (what the task
// switcher would show) and the arrow cursor once start-up is done: neither window ever shows,
// and under Wine a class icon costs 2-4 ms before the first window otherwise (its small copy
// is made from the resource for each class, its pixels handed to the display for each window).
void GiveClassesIconAndCursor(HWND app, HWND host) {
  const HICON icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  SetClassLongPtrW(app, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
  SetClassLongPtrW(host, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
  SetClassLongPtrW(host, GCLP_HCURSOR,
                   reinterpret_cast<LONG_PTR>(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512))));
}

}  // namespace

void Tquorplayer::FormCreate() {
  CreateMenuStyle();
  SetWindowTextW(app_, L"Sonarelle");  // the application title
  config::ApplyStartDefaults(*this, ProgramPath(), Screen());
  config::MakeArchiveOnly(ini_path);
  config::ReadConfigPass1(config::ProfileIni(ini_path), Screen(), *this);
  if (qd_icon_check) TrayIconItemClick();
  if (qd_control_icon_check) ControlIconsItemClick();
}

void Tquorplayer::FormShow() {
  in_form_show_ = true;
  try {
    ShowWindow(app_, SW_HIDE);
    input_lib.paths.clear();
    input_lib.filters.clear();
    input_lib.cur_index = -1;
    skins_lib.paths.clear();
    skins_lib.cur_index = -1;

    if (!DirectoryExists(skins_lib.dir)) skins_lib.dir = base_dir + "Plugins\\";
    LoadSkinPlugins(skins_lib.dir);
    if (skins_lib.cur_index < 0) ReportMissingSkinPlugin();

    // A skin plug-in that raises in one of these calls only loses that call: ending start-up
    // here would lose the configuration's second half, and the file is written at exit.
    if (HMODULE skin = CurrentSkin(); skin && plugin::Has(skin, "skins_create")) {
      if (skin::skins_create(skin, app_)) {
        skins_lib.created[skins_lib.cur_index] = true;
        skin::change_cur_skins(skin, skins_dir + cur_skins_name);
        HandEqualiserOver(skin, CreatedDecoder());
      }
    }
    skin::set_top(CurrentSkin(), is_top);

    if (!DirectoryExists(tool_lib.dir)) tool_lib.dir = base_dir + "Plugins\\";
    LoadToolPlugins(tool_lib.dir);
    DirChange4.Activate(tool_lib.dir);

    if (!set_form.created) {
      set_form.created = true;
      set_form.hotkey_texts.fill(codec::Utf8ToAnsi("无"));
      set_form.auto_play = false;
      set_form.player_min = false;
    }

    config::MakeArchiveOnly(ini_path);
    const config::ProfileIni ini(ini_path);
    // The stored entries are associated once the decoders are bound: only what a decoder's
    // filter offers may be given to the player.
    std::vector<std::string> stored_associations;
    if (ini.Exists()) {
      config::Pass2Hooks hooks;
      hooks.associate = [&](const std::string& ext) { stored_associations.push_back(ext); };
      hooks.apply_hotkeys = [this] { ApplyHotkeys(); };
      config::ReadConfigPass2(ini, *this, set_form, hooks);
    } else {
      PressHotkeyDefaults();
      ApplyHotkeys();
    }

    if (!DirectoryExists(input_lib.dir)) input_lib.dir = base_dir + "Plugins\\";
    LoadInputPlugins(input_lib.dir);
    for (const std::string& ext : stored_associations) AssociateWithProgram(ext);
    if (auto_exc && ext_names.empty()) AssociateAtStart();
    DirChange.Activate(input_lib.dir);
    DirChange3.Activate(skins_lib.dir);

    BuildSkinsMenu();
    DirChange2.Activate(skins_dir);

    if (HMODULE skin = CurrentSkin(); plugin::Has(skin, "get_list_filter")) {
      const std::string filter = skin::get_list_filter(skin).value_or("");
      if (filter.size() > 1) {
        desktop.list_extension = filter.substr(1);
        AssociateWithProgram(filter.substr(1));
      }
    }

    const std::string file = CommandLineFile();
    if (IsExistingFile(file)) OpenCommandFile(file, true);

    if (set_form.auto_play) PlayItemClick();
    if (set_form.player_min) skin::min_run(CurrentSkin());

    ColourHintWindow(hint_back_color, hint_font_color);
  } catch (...) {
    // Start-up ends at the failing step, without a message.
  }
  in_form_show_ = false;
  GiveClassesIconAndCursor(app_, hwnd_);
  UpdateTimer1();
  if (close_pending_) OnClose();
}

void Tquorplayer::ReportMissingSkinPlugin() {
  const std::wstring text = codec::Utf8ToWide("程序没有找到（皮肤）插件，请把（皮肤）插件放入目录（") +
                            codec::AnsiToWide(skins_lib.dir) +
                            codec::Utf8ToWide("）里，然后重新起动播放器 ！");
  MessageBoxW(hwnd_, text.c_str(), codec::Utf8ToWide("提示信息").c_str(), MB_OK | MB_ICONERROR);
  terminate_requested_ = true;
}

void Tquorplayer::AssociateWithProgram(const std::string& extension) {
  AssociateExtension(extension, "Sonarelle", exe_path, exe_path + ",0",
                     codec::Utf8ToAnsi("Sonarelle支持的文件类型"));
}

void Tquorplayer::FormClose() {
  if (form_closed_) return;
  form_closed_ = true;
  UpdateTimer1();
  DirChange2.Deactivate();
  DirChange.Deactivate();
  FreeTable(input_lib, "player_free");
  FreeTable(skins_lib, "skins_free");
  // Tool libraries stay loaded: a tool may still run code of its own until the process ends.
  for (size_t i = 0; i < tool_lib.paths.size(); ++i)
    tool::close_tool(plugins::AsModule(tool_lib.handles[i]));
}

void Tquorplayer::FormDestroy(std::vector<config::IniWrite> writes) {
  // SaveConfig's keys go with the dialogs' into one pass over the file.
  const auto own = config::SaveConfigWrites(*this);
  writes.insert(writes.end(), own.begin(), own.end());
  config::MakeArchiveOnly(ini_path);
  config::WriteProfile(ini_path, writes);
  if (tray_icon_checked) TrayIconItemClick();
  CloseControlIconsItemClick();
}

void Tquorplayer::SaveConfig() {
  config::MakeArchiveOnly(ini_path);
  config::WriteProfile(ini_path, config::SaveConfigWrites(*this));
}

void Tquorplayer::ProgramEnd() {
  if (ended_) return;
  ended_ = true;
  FormClose();
  // The settings dialog is the last form created, so it is freed (and its keys come) before
  // the host window's own; the history's keys before both, as its dialog goes first.
  std::vector<config::IniWrite> writes = CloseDialogs();
  if (set_form.created) {
    // The failure text is shown, never stored: the binding is tried again at the next start.
    SettingsStore stored = set_form;
    stored.hotkey_texts = desktop::StoredHotkeyTexts(
        set_form.hotkey_texts, desktop.failed_bindings, desktop::AnsiHotkeyWords().failed);
    const auto dialog = config::SettingsStoreWrites(stored);
    writes.insert(writes.end(), dialog.begin(), dialog.end());
  }
  FormDestroy(std::move(writes));
  DirChange3.Deactivate();
  DirChange4.Deactivate();
}

}  // namespace shell
