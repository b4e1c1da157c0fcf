// The file and list commands: the open dialogs, adding and inserting files, list files, the
// file handed over at start, file information and the skins menu.
#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "common/ansi_path_win.h"
#include "common/guarded_call_win.h"
#include "common/text_codec_win.h"
#include "shell/core/ansi_text.h"
#include "shell/core/command_ids.h"
#include "shell/core/dialog_texts.h"
#include "shell/core/host_window_win.h"
#include "shell/core/menu_layout.h"
#include "shell/core/profile_ini_win.h"
#include "shell/core/single_instance_win.h"
#include "shell/dialogs/dialog_place_win.h"
#include "shell/core/skin_names.h"
#include "shell/plugins/decoder_calls_win.h"
#include "shell/plugins/find_decoder.h"
#include "shell/plugins/plugin_platform_win.h"
#include "shell/plugins/plugin_scan.h"
#include "shell/plugins/skin_calls_win.h"

namespace shell {
namespace {

constexpr size_t kAnswerRoom = 64 * 1024;  // characters for a multiple selection
// Neither SaveConfigWrites nor SettingsStoreWrites lists this key, so their writes don't replace
// the folder stored by RunFileDialog.
constexpr char kDirSection[] = "PLAYER";
constexpr char kDirKey[] = "file_dialog_dir";

std::string Ansi(const char* utf8) { return codec::Utf8ToAnsi(utf8); }

// The system's file dialogs, loaded at their first use: the dialog library brings the shell's
// libraries along, which would add about 11 MiB and start-up time to every run.
BOOL FileDialog(OPENFILENAMEW* ofn, bool save) {
  using DialogFn = BOOL(WINAPI*)(OPENFILENAMEW*);
  static HMODULE lib = LoadLibraryW(L"comdlg32.dll");
  const auto fn = reinterpret_cast<DialogFn>(reinterpret_cast<void*>(
      lib ? GetProcAddress(lib, save ? "GetSaveFileNameW" : "GetOpenFileNameW") : nullptr));
  ::dialogs::CentreNextSystemDialog over_player;
  return fn ? fn(ofn) : FALSE;
}

// Runs the system's open or save dialog, owned by the host window with every window of the
// thread disabled meanwhile; the chosen files (ANSI), none when cancelled or while another
// dialog runs. `default_ext` lets a save take the chosen filter's extension when the name has none.
// The dialog starts in the folder of the last files chosen, kept in the configuration file.
std::vector<std::string> RunFileDialog(Tquorplayer& host, const std::string& ini_path,
                                       const std::string& filter_ansi, DWORD flags, bool save,
                                       const wchar_t* default_ext = nullptr) {
  // Taken first, so a refused call neither reads nor writes the configuration file.
  ModalScope modal(host.modal);
  if (modal.refused()) return {};
  const std::wstring start_dir =
      codec::AnsiToWide(config::ProfileIni(ini_path).Get(kDirSection, kDirKey).value_or(""));
  const std::wstring filter = dialogs::SystemFilter(codec::AnsiToWide(filter_ansi));
  // Zero-filled because the dialog takes text already in the buffer as the initial file name.
  // `ofn` holds bare pointers into answer, filter and start_dir, so all three have to outlive the
  // call.
  std::wstring answer(kAnswerRoom, L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = host.hwnd();
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = answer.data();
  ofn.nMaxFile = static_cast<DWORD>(answer.size());
  // OFN_EXPLORER makes a multiple selection come back with zero characters between folder and
  // names, the form ChosenFiles splits; the older dialog style uses spaces.
  ofn.Flags = flags | OFN_EXPLORER | OFN_NOCHANGEDIR;
  ofn.lpstrDefExt = default_ext;
  if (!start_dir.empty()) ofn.lpstrInitialDir = start_dir.c_str();
  const BOOL ok = FileDialog(&ofn, save);
  std::vector<std::string> files;
  if (!ok) return files;
  for (const std::wstring& f : dialogs::ChosenFiles(answer)) files.push_back(paths::AnsiPath(f));
  // The files of one answer share a folder, so the first stands for all. Open and save dialogs
  // write the same key, so each starts where the other last ended; a cancel leaves it unchanged.
  if (!files.empty()) {
    const std::string& first = files.front();
    const size_t cut = first.find_last_of('\\');
    if (cut != std::string::npos) {
      config::MakeArchiveOnly(ini_path);
      config::WriteProfile(ini_path, {{kDirSection, kDirKey, first.substr(0, cut + 1)}});
    }
  }
  return files;
}

// A folder's entries, each kind sorted by name as the list boxes sort them.
void ListFolder(const std::string& folder, std::vector<std::string>& dirs,
                std::vector<std::string>& files) {
  // "*" is appended directly, so the folder must already end in a backslash. If the search fails,
  // both vectors stay as they were.
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((folder + "*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = fd.cFileName;
    if (name == "." || name == "..") continue;
    (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? dirs : files).push_back(name);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
  std::sort(dirs.begin(), dirs.end(), plugins::ListBoxLess);
  std::sort(files.begin(), files.end(), plugins::ListBoxLess);
}

}  // namespace

// Changes only the windows, so that they don't cover a dialog; dis_is_top and is_top keep their
// values for RestoreTopmost, which has to follow on every path.
void Tquorplayer::LowerTopmost() {
  decoder::set_top(CurrentDecoder(), false);
  skin::set_top(CurrentSkin(), false);
}

// Looks up the decoder and skin again, so the ones current now get the state, not those lowered
// before. A display in full screen (state 1) stays non-topmost whatever dis_is_top says; a decoder
// without get_windows_zt counts as not full screen.
void Tquorplayer::RestoreTopmost() {
  HMODULE dec = CurrentDecoder();
  const bool full_screen = plugin::Has(dec, "get_windows_zt") && decoder::get_windows_zt(dec) == 1;
  decoder::set_top(dec, full_screen ? false : dis_is_top);
  skin::set_top(CurrentSkin(), is_top);
}

// The slot indexes both filters and handles, so the two must stay parallel. A file no filter
// matches is left out silently, and callers get no sign of it.
void Tquorplayer::AddOneFile(const std::string& path, bool replace) {
  const int slot = plugins::FindDecoder(path, input_lib.filters);
  if (slot < 0) return;
  std::string name, other;
  decoder::get_dis_name(plugins::AsModule(input_lib.handles[slot]), path, name, other);
  // What replaces a list goes to the temporary favourite, never over one the user made.
  if (replace) skin::create_new_scj(CurrentSkin(), Ansi("临时收藏夹"));
  skin::add_file(CurrentSkin(), path, name, replace);
}

// Same lookup as AddOneFile, but the file goes to `row` and no temporary favourite is created.
void Tquorplayer::InsertFileAt(const std::string& path, int32_t row) {
  const int slot = plugins::FindDecoder(path, input_lib.filters);
  if (slot < 0) return;
  std::string name, other;
  decoder::get_dis_name(plugins::AsModule(input_lib.handles[slot]), path, name, other);
  skin::insert_file(CurrentSkin(), path, name, false, row);
}

// Empty stands both for a skin without the export and for one that returns nothing; only the M3U,
// M3U8 and PLS kinds then count as lists.
std::string Tquorplayer::SkinListFilter() {
  HMODULE skin = CurrentSkin();
  return plugin::Has(skin, "get_list_filter") ? skin::get_list_filter(skin).value_or("") : "";
}

std::string Tquorplayer::OpenDialogFilter(const std::string& list_filter) {
  return dialogs::MediaAndListFilter(Ansi("所有支持的文件类型"), input_lib.filters, Ansi("列表文件"),
                                     dialogs::ListPatterns(list_filter));
}

void Tquorplayer::AddFilesDialog() {
  // Read once, so that the dialog's filter and the sorting of its answer use the same pattern.
  const std::string list_filter = SkinListFilter();
  const std::string filter = OpenDialogFilter(list_filter);
  LowerTopmost();
  const auto files = RunFileDialog(*this, ini_path, filter,
                                   OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST |
                                       OFN_ENABLESIZING,
                                   false);
  for (const std::string& f : files) {
    if (dialogs::IsListFileName(f, list_filter)) skin::add_list_file(CurrentSkin(), f);
    else AddOneFile(f, false);
  }
  RestoreTopmost();
}

void Tquorplayer::OpenFilesDialog() {
  const std::string list_filter = SkinListFilter();
  const std::string filter = OpenDialogFilter(list_filter);
  LowerTopmost();
  const auto files = RunFileDialog(*this, ini_path, filter,
                                   OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST |
                                       OFN_ENABLESIZING,
                                   false);
  // Only the first file can replace and play: for a.mp3, b.m3u, c.mp3, the first replaces the
  // temporary favourite's list and plays, then b.m3u is added as a list and c.mp3 as a file.
  for (size_t i = 0; i < files.size(); ++i) {
    if (dialogs::IsListFileName(files[i], list_filter)) {
      // A list chosen first takes the shown list's place and plays; later ones are added.
      if (i > 0) {
        skin::add_list_file(CurrentSkin(), files[i]);
      } else {
        skin::open_list_file(CurrentSkin(), files[i]);
        RunCommand(cmd::kListPlay);
      }
      continue;
    }
    if (i > 0) {
      AddOneFile(files[i], false);
      continue;
    }
    // The first file replaces the temporary favourite's list and plays; without a decoder for
    // it, the others go after what the shown list held.
    const int slot = plugins::FindDecoder(files[0], input_lib.filters);
    // Checked here because AddOneFile doesn't report a missing decoder; PlayPath would otherwise
    // get a file that was never added.
    if (slot < 0) continue;
    AddOneFile(files[0], true);
    PlayPath(files[0]);
  }
  RestoreTopmost();
}

void Tquorplayer::AddFolder() {
  HCURSOR old = SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32514)));  // IDC_WAIT
  LowerTopmost();
  ShowFolderPicker();
  SetCursor(old);
  RestoreTopmost();
}

void Tquorplayer::ListFileDialog(const std::string& filter, LPARAM mode) {
  // 0 opens and 1 saves; any other value leaves before LowerTopmost, so no restore is owed.
  if (mode != 0 && mode != 1) return;
  LowerTopmost();
  if (mode == 0) {
    const auto files = RunFileDialog(*this, ini_path, filter, 0, false);
    if (!files.empty()) skin::open_list_file(CurrentSkin(), files[0]);
  } else {
    const auto files =
        RunFileDialog(*this, ini_path, filter, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING, true,
                      L"scj");
    if (!files.empty()) skin::save_list_file(CurrentSkin(), files[0]);
  }
  RestoreTopmost();
}

void Tquorplayer::OpenCommandFile(const std::string& path, bool play) {
  HMODULE skin = CurrentSkin();
  const std::string favourite = Ansi("临时收藏夹");
  {
    // A list file starts playing whatever `play` says. The temporary favourite is set up first, so
    // that opening the list doesn't replace one the user made.
    if (dialogs::IsListFileName(path, SkinListFilter())) {
      skin::create_new_scj(skin, favourite);
      skin::open_list_file(skin, path);
      RunCommand(cmd::kListPlay);
      return;
    }
  }
  // Searched before create_new_scj, so a file without a decoder leaves the lists alone.
  const int slot = plugins::FindDecoder(path, input_lib.filters);
  if (slot < 0) return;
  skin::create_new_scj(skin, favourite);
  std::string name, other;
  decoder::get_dis_name(plugins::AsModule(input_lib.handles[slot]), path, name, other);
  // Without add_file nothing is played either, so PlayPath isn't given a file the list couldn't
  // take.
  if (!plugin::Has(skin, "add_file")) return;
  if (play) {
    skin::add_file(skin, path, name, true);
    PlayPath(path);
  } else {
    skin::add_file(skin, path, name, false);
  }
}

void Tquorplayer::FileInfoItemClick() {
  // The selected file wins if it exists, otherwise cur_path is used. When no decoder matches, the
  // current one shows cur_path, even if another file was selected.
  std::string p = skin::get_cur_select_filepath(CurrentSkin()).value_or("");
  if (!IsExistingFile(p)) p = cur_path;
  const int slot = plugins::FindDecoder(p, input_lib.filters);
  if (slot >= 0) {
    decoder::fileinfo(plugins::AsModule(input_lib.handles[slot]), IsExistingFile(p) ? p : cur_path);
  } else {
    decoder::fileinfo(CurrentDecoder(), cur_path);
  }
}

void Tquorplayer::BuildSkinsMenu() {
  if (menus.skins) {
    // Deletes at one fixed position, since later entries move up each time; the entries before
    // kFirstSkinEntry stay.
    while (GetMenuItemCount(menus.skins) > menus::kFirstSkinEntry)
      DeleteMenu(menus.skins, menus::kFirstSkinEntry, MF_BYPOSITION);
    AppendMenuW(menus.skins, MF_STRING, cmd::kDefaultSkinItem,
                codec::Utf8ToWide(skins::kDefaultSkinCaption).c_str());
  }
  skin_paths.clear();
  skins_dir = text::WithBackslash(skins_dir);
  std::vector<std::string> dirs, files;
  ListFolder(skins_dir, dirs, files);
  dirs.insert(dirs.end(), files.begin(), files.end());
  HMODULE skin = CurrentSkin();
  for (const std::string& name : dirs) {
    // skin_paths[n] has the id kSkinItemFirst + n, and the last id is still used: if the ids ran
    // from 100 to 102, sizes 0, 1 and 2 would pass and 3 would end the loop.
    if (cmd::kSkinItemFirst + skin_paths.size() > cmd::kSkinItemLast) break;
    const std::string s = skins_dir + name;
    if (!skin::is_true_skins(skin, s)) continue;
    const UINT id = static_cast<UINT>(cmd::kSkinItemFirst + skin_paths.size());
    skin_paths.push_back(s);
    if (menus.skins) AppendMenuW(menus.skins, MF_STRING, id, codec::AnsiToWide(name).c_str());
  }
  CheckCurrentSkin();
  SkinsListChanged();
}

void Tquorplayer::CheckCurrentSkin() {
  if (!menus.skins) return;
  std::vector<std::string> names;
  for (const std::string& path : skin_paths) names.push_back(text::FileNameOf(path));
  const int current = skins::CurrentEntry(names, cur_skins_name);
  // Entry 0 is the built-in skin and entry k is skin_paths[k - 1], hence the <=. This matches
  // BuildSkinsMenu's ids only while kSkinItemFirst equals kDefaultSkinItem + 1. With three skins
  // and current 2, skin_paths[1] gets the mark and the other three entries lose theirs.
  for (int entry = 0; entry <= static_cast<int>(skin_paths.size()); ++entry) {
    CheckMenuItem(menus.skins, static_cast<UINT>(cmd::kDefaultSkinItem + entry),
                  MF_BYCOMMAND | (entry == current ? MF_CHECKED : MF_UNCHECKED));
  }
}

// index -1: the built-in skin (an empty skin name).
void Tquorplayer::SkinMenuItemClick(int index) {
  HMODULE skin = CurrentSkin();
  // Without the cast, -1 would be compared as a huge unsigned number and the built-in skin
  // refused.
  if (index < -1 || index >= static_cast<int>(skin_paths.size())) return;
  if (!plugin::Has(skin, "change_cur_skins")) return;
  const std::string path = index < 0 ? std::string() : skin_paths[index];
  skin::change_cur_skins(skin, path);
  // The bare name is kept, not the path, because CheckCurrentSkin compares it with the file names
  // of skin_paths.
  cur_skins_name = index < 0 ? std::string() : text::FileNameOf(path);
  CheckCurrentSkin();
  SkinsListChanged();
}

}  // namespace shell
