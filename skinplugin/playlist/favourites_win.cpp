// Tlist_form's favourites on disk and the list-file exports. Favourites live in memory while
// the window exists; the folder is read at creation and written at destruction.
#include <windows.h>

#include <algorithm>
#include <set>

#include "common/host_protocol.h"
#include "common/text_codec_win.h"
#include "skinplugin/playlist/list_file.h"
#include "skinplugin/playlist/list_files_win.h"
#include "skinplugin/playlist/list_form_win.h"

namespace playlist_ui {
namespace pl = playlist_logic;

namespace {

std::string WideToUtf8(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string s(n > 0 ? n : 0, '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
  return s;
}

// Titles are UTF-8 in memory and in the ANSI code page in files and at the exports.
std::string AnsiToUtf8(const std::string& s) { return WideToUtf8(codec::AnsiToWide(s)); }

std::string Trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<uint8_t>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<uint8_t>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

// The folder and its missing parents.
void MakeFolders(const std::wstring& folder) {
  for (size_t at = folder.find_first_of(L"\\/", 3); at != std::wstring::npos;
       at = folder.find_first_of(L"\\/", at + 1))
    CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
}

void Fill(pl::Favourite& f, pl::ListFile&& list) {
  f.path_list = std::move(list.paths);
  f.name_list = std::move(list.names);
  f.time_list = std::move(list.times);
  f.selected.assign(f.path_list.size(), false);
  f.cur_index = list.cur_index;
}

}  // namespace

void ListForm::LoadFavourites() {
  favourites_folder_ = FavouritesFolder();
  // A folder that cannot be made leaves the favourites in memory only.
  MakeFolders(favourites_folder_);
  int32_t selected = 0;
  for (const std::wstring& name : ListFilesOf(favourites_folder_)) {
    std::optional<pl::ListFile> list = ReadListFileAt(favourites_folder_ + name);
    if (!list) continue;
    const int32_t slot = table_.AddFavourite(AnsiToUtf8(list->name));
    if (slot < 0) break;
    if (list->selected) selected = slot;
    if (list->playing) table_.SetPlaying(slot);
    Fill(*table_.At(slot), std::move(*list));
  }
  if (selected) table_.Show(selected);
  else if (!table_.order().empty()) table_.Show(table_.order().front());
}

void ListForm::SaveFavourites() const {
  if (favourites_folder_.empty()) return;
  const std::vector<int32_t>& order = table_.order();
  std::set<std::wstring> kept;  // upper case: file names compare without regard to case
  for (size_t p = 0; p < order.size(); ++p) {
    const pl::Favourite* f = table_.At(order[p]);
    const std::wstring name = codec::Utf8ToWide(pl::FavouriteFileName(p));
    std::wstring upper = name;
    CharUpperW(upper.data());
    // A file that fails to be written stays as it was, and is not removed below.
    kept.insert(upper);
    pl::ListFile list{codec::Utf8ToAnsi(f->title), f->cur_index, order[p] == table_.play_scj(),
                      order[p] == table_.show_scj(), f->path_list, f->name_list, f->time_list};
    try {
      ReplaceFile(favourites_folder_ + name, pl::WriteListFile(list));
    } catch (...) {
    }
  }
  // Exit files of an earlier run beyond today's count would come back as favourites.
  for (const std::wstring& name : ListFilesOf(favourites_folder_)) {
    std::wstring upper = name;
    CharUpperW(upper.data());
    if (pl::IsFavouriteFileName(WideToUtf8(name)) && !kept.count(upper))
      DeleteFileW((favourites_folder_ + name).c_str());
  }
}

void ListForm::CreateNewScj(const std::string& ansi_name) {
  const std::string name = AnsiToUtf8(ansi_name);
  if (Trimmed(name).empty()) {
    if (!main_.PlaylistVisible()) main_.SetPlaylistOpen(1);
    NewFavourite();
    return;
  }
  const std::vector<int32_t>& order = table_.order();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (table_.At(*it)->title == name) {
      table_.Show(*it);
      top_row_ = 0;
      Changed();
      return;
    }
  }
  const int32_t slot = table_.AddFavourite(name);
  if (slot > 0) table_.Show(slot);
  top_row_ = 0;
  Changed();
}

void ListForm::OpenScj() {
  if (!main_.PlaylistVisible()) main_.SetPlaylistOpen(1);
  scj_visible_ = true;
}

void ListForm::CloseScj() { scj_visible_ = false; }

void ListForm::NewFavourite() {
  const int32_t slot = table_.AddFavourite(table_.NewFavouriteName());
  if (slot > 0) table_.Show(slot);
  top_row_ = 0;
  Changed();
}

void ListForm::DeleteShownFavourite() {
  const std::vector<int32_t>& order = table_.order();
  const int32_t slot = table_.show_scj();
  const int32_t position = table_.PositionOf(slot);
  if (position < 0 || order.size() < 2) return;
  const std::string stored = codec::Utf8ToAnsi(table_.At(slot)->title);
  if (!favourites_folder_.empty()) {
    for (const std::wstring& name : ListFilesOf(favourites_folder_)) {
      const std::optional<pl::ListHeader> h = ReadListHeaderAt(favourites_folder_ + name);
      if (h && h->name == stored) DeleteFileW((favourites_folder_ + name).c_str());
    }
  }
  table_.DeleteFavourite(slot);
  table_.Show(order[std::min<size_t>(position, order.size() - 1)]);
  top_row_ = 0;
  Changed();
}

void ListForm::MoveShownFavourite(int32_t position) {
  const int32_t from = table_.PositionOf(table_.show_scj());
  if (from < 0 || position < 0 || position == from ||
      position >= static_cast<int32_t>(table_.order().size()))
    return;
  table_.SwapFavourites(from, position);
}

void ListForm::OpenListFile(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  std::optional<pl::ListFile> list = ReadListFileAt(path);
  if (!list) return;
  if (!table_.shown()) {
    const int32_t slot = table_.AddFavourite(AnsiToUtf8(list->name));
    if (slot < 0) return;
    table_.Show(slot);
  }
  Fill(*table_.shown(), std::move(*list));
  top_row_ = 0;
  Changed();
}

void ListForm::SaveListFile(const std::wstring& given) {
  const std::wstring path = codec::Utf8ToWide(pl::ListSaveName(WideToUtf8(given)));
  const pl::Favourite* f = table_.shown();
  if (!f) return;
  // The shown favourite is the one selected in the panel.
  pl::ListFile list{codec::Utf8ToAnsi(f->title.empty() ? "我的音乐" : f->title), 0, false, false,
                    f->path_list, f->name_list, f->time_list};
  ReplaceFile(path, pl::WriteListFile(list));
}

void ListForm::OpenListDialog(int32_t mode) {
  if (mode == 0 || mode == 1) TellPath(host::HM_LIST_DIALOG, "*.scj", mode);
}

}  // namespace playlist_ui
