// Tlist_form's favourites on disk and the list-file exports. Favourites live in memory while
// the window exists; the folder is read at creation and written at destruction.
#include <windows.h>

#include <algorithm>
#include <set>

#include "common/host_protocol.h"
#include "common/text_codec_win.h"
#include "skinplugin/playlist/list_file.h"
#include "skinplugin/playlist/list_files_win.h"
#include "skinplugin/playlist/shared_list_win.h"
#include "skinplugin/playlist/list_form_win.h"

namespace playlist_ui {
namespace pl = playlist_logic;

namespace {

using codec::WideToUtf8;

// Titles are UTF-8 in memory and in the ANSI code page in files and at the exports.
std::string AnsiToUtf8(const std::string& s) { return WideToUtf8(codec::AnsiToWide(s)); }

COLORREF Colour(pl::ColourValue v) { return static_cast<COLORREF>(v); }
RECT Win(const pl::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Drops spaces and control bytes at both ends; a blank text becomes empty. The unsigned casts keep
// UTF-8 bytes above 0x7F from comparing as negative and being trimmed.
std::string Trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<uint8_t>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<uint8_t>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

// The folder and its missing parents.
void MakeFolders(const std::wstring& folder) {
  // The search starts at index 3, past a root such as "C:\", and creates the parents from the
  // outermost inwards. A folder that exists already just makes its call fail, which is ignored.
  for (size_t at = folder.find_first_of(L"\\/", 3); at != std::wstring::npos;
       at = folder.find_first_of(L"\\/", at + 1))
    CreateDirectoryW(folder.substr(0, at).c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
}

// Replaces the entries and the current index but leaves title, file, fingerprint and damage mark
// alone, so a favourite filled from another list still belongs to its own file. The paths must be
// moved in before `selected` is sized from them.
void Fill(pl::Favourite& f, pl::ListFile&& list) {
  f.path_list = std::move(list.paths);
  f.name_list = std::move(list.names);
  f.time_list = std::move(list.times);
  f.selected.assign(f.path_list.size(), false);
  f.cur_index = list.cur_index;
}

}  // namespace

// Runs once, from Table(). Files are added in the order ListFilesOf gives, then one favourite is
// shown, and the fingerprints come last because the bytes they cover include the playing and
// selected flags.
void ListForm::LoadFavourites() {
  // A folder that cannot be made leaves the favourites in memory only.
  MakeFolders(favourites_folder_);
  RemoveOwnTempFiles(favourites_folder_);
  int32_t selected = 0;
  for (const std::wstring& name : ListFilesOf(favourites_folder_)) {
    StoredRead read = ReadStoredFavouriteAt(favourites_folder_ + name);
    if (!read.favourite) {
      // Locked, foreign or empty: left as it is, and its name is never written to.
      held_names_.push_back(WideToUtf8(name));
      continue;
    }
    pl::ListFile& list = read.favourite->list;
    const int32_t slot = table_.AddFavourite(AnsiToUtf8(list.name));
    // The table took no further favourite. The name is held back so that the exit does not give
    // its number to another one.
    if (slot < 0) {
      held_names_.push_back(WideToUtf8(name));
      continue;
    }
    // When several files carry the flag, the last one read wins.
    if (list.selected) selected = slot;
    if (list.playing) table_.SetPlaying(slot);
    pl::Favourite& f = *table_.At(slot);
    Fill(f, std::move(list));
    f.file = WideToUtf8(name);
    f.damaged = read.favourite->damaged;
  }
  // Zero means that no file was marked as selected; the first favourite in the panel is shown
  // then.
  if (selected) table_.Show(selected);
  else if (!table_.order().empty()) table_.Show(table_.order().front());
  if (table_.order().empty()) {
    // These have no file and so get no fingerprint below, which makes SaveFavourites treat them as
    // changed and write them.
    for (const char* title : pl::kDefaultFavourites) table_.AddFavourite(title);
    table_.Show(table_.order().front());
  }
  // What the exit would write now: a favourite is written again only when this changes.
  for (int32_t slot : table_.order()) {
    pl::Favourite& f = *table_.At(slot);
    // Taken from the bytes an exit would write, not from those read, so a file that merely differs
    // in form from our own output is not rewritten for that.
    if (!f.file.empty()) f.fingerprint = pl::Fingerprint(ExitBytes(table_, slot));
  }
  // Scrolled as the window stood when it was created, whenever this runs.
  EnsureFavouriteVisible(table_.PositionOf(table_.show_scj()), creation_places_,
                         creation_row_height_);
}

pl::SlotTable& ListForm::Table() const {
  // Read when first needed - in a start, the first skin load's layout, which runs after the
  // main window is on the screen - instead of while the windows are created.
  auto* self = const_cast<ListForm*>(this);
  if (self->favourites_pending_) {
    // Cleared before the load, because LoadFavourites comes back here through
    // EnsureFavouriteVisible; with the flag still set it would call itself without end.
    self->favourites_pending_ = false;
    self->LoadFavourites();
  }
  return self->table_;
}

// Compares each favourite with its fingerprint, lets PlanExit choose the files, writes, and
// removes old files at the end. A favourite whose backup or write fails keeps its old file and its
// old record.
void ListForm::SaveFavourites() const {
  if (favourites_folder_.empty()) return;
  // This may be the first use of the table, and the load fills held_names_, so it has to come
  // before the copy below.
  pl::SlotTable& table = Table();
  const std::vector<int32_t>& order = table.order();
  std::vector<std::string> taken = held_names_;
  std::set<std::wstring> present;  // upper case: file names compare without regard to case
  for (std::wstring name : ListFilesOf(favourites_folder_)) {
    taken.push_back(WideToUtf8(name));
    // `taken` got the name as it is spelled, since FavouriteNumber ignores case; the set needs one
    // spelling for its exact lookups.
    CharUpperW(name.data());
    present.insert(name);
  }
  std::vector<pl::ExitItem> items;
  items.reserve(order.size());
  for (int32_t slot : order) {
    const pl::Favourite& f = *table.At(slot);
    std::wstring file = codec::Utf8ToWide(f.file);
    CharUpperW(file.data());
    // A file removed by someone else meanwhile is written again from memory.
    const bool changed = f.file.empty() || !f.fingerprint || !present.count(file) ||
                         *f.fingerprint != pl::Fingerprint(ExitBytes(table, slot));
    // A favourite that only moved in the panel can have unchanged bytes. PlanExit sees the move
    // from the order of the items and sets its write flag itself.
    items.push_back({f.file, changed});
  }
  const pl::ExitPlan plan = pl::PlanExit(items, taken);

  std::vector<std::wstring> superseded;  // removed only after every write
  for (size_t p = 0; p < order.size(); ++p) {
    if (!plan.write[p]) continue;
    pl::Favourite& f = *table.At(order[p]);
    // A throw gives up this one favourite; the loop goes on with the rest.
    try {
      // The damaged original is kept beside it before its bytes are replaced or removed.
      if (f.damaged && !f.file.empty() &&
          !BackUpFile(favourites_folder_, codec::Utf8ToWide(f.file)))
        continue;
      // Cleared once the backup exists, even if the write below fails, so a later save does not
      // make a second backup.
      f.damaged = false;
      const std::string bytes = ExitBytes(table, order[p]);
      // On failure the old file is not queued for removal, and the record still names it.
      if (!ReplaceFile(favourites_folder_ + codec::Utf8ToWide(plan.target[p]), bytes)) continue;
      if (!plan.old_file[p].empty() && plan.old_file[p] != plan.target[p])
        superseded.push_back(codec::Utf8ToWide(plan.old_file[p]));
      // The record follows the file on disk, so another save finds this favourite unchanged.
      f.file = plan.target[p];
      f.fingerprint = pl::Fingerprint(bytes);
    } catch (...) {
    }
  }
  // A stop before this point leaves a moved favourite in two files rather than in none.
  for (const std::wstring& name : superseded) DeleteFileW((favourites_folder_ + name).c_str());
  // Files that DeleteShownFavourite could not recycle get a second try here.
  for (const std::wstring& path : pending_removals_) RecycleFile(path);
}

// Both the fingerprints and the writes use these bytes, so whatever is put in here decides what
// counts as a change.
std::string ListForm::ExitBytes(const pl::SlotTable& table, int32_t slot) {
  const pl::Favourite& f = *table.At(slot);
  // Cut after the conversion, because the limit counts ANSI bytes: 200 double-byte characters make
  // 400 bytes and are cut to 254, not 255.
  const std::string title = pl::CutOnCharacter(codec::Utf8ToAnsi(f.title), 255, [](unsigned char c) {
    return IsDBCSLeadByte(c) != FALSE;
  });
  // The flags are part of the bytes, so showing another favourite changes two files: the one that
  // loses the flag and the one that gains it.
  pl::ListFile list{title, f.cur_index, slot == table.play_scj(), slot == table.show_scj(), {}, {}, {}};
  // Never more than a reader takes back.
  const size_t n = pl::EntriesThatFit(f.path_list, f.name_list, f.time_list);
  list.paths.assign(f.path_list.begin(), f.path_list.begin() + n);
  // Unlike the paths, names and times may be shorter than n, hence the min.
  list.names.assign(f.name_list.begin(), f.name_list.begin() + std::min(n, f.name_list.size()));
  list.times.assign(f.time_list.begin(), f.time_list.begin() + std::min(n, f.time_list.size()));
  return pl::WriteListFile(list);
}

// A blank name starts a new favourite with a rename box, a title in use selects that favourite,
// and any other name is added and selected. Titles are compared exactly, including case.
void ListForm::CreateNewScj(const std::string& ansi_name) {
  const std::string name = AnsiToUtf8(ansi_name);
  if (Trimmed(name).empty()) {
    if (!main_.PlaylistVisible()) main_.SetPlaylistOpen(1);
    NewFavourite();
    return;
  }
  const std::vector<int32_t>& order = Table().order();
  // Runs from the end, so the lowest of several favourites with the same title is selected.
  for (size_t i = order.size(); i-- > 0;) {
    if (Table().At(order[i])->title == name) {
      SelectFavourite(static_cast<int32_t>(i));
      return;
    }
  }
  const int32_t slot = Table().AddFavourite(name);
  if (slot > 0) SelectFavourite(Table().PositionOf(slot));
}

void ListForm::OpenScj() {
  if (!main_.PlaylistVisible()) main_.SetPlaylistOpen(1);
  SetPanelOpen(true);
}

void ListForm::CloseScj() { SetPanelOpen(false); }

void ListForm::NewFavourite() {
  // The panel is opened first, because StartRename does nothing while it is closed.
  SetPanelOpen(true);
  const int32_t slot = Table().AddFavourite(Table().NewFavouriteName());
  if (slot <= 0) return;
  // StartRename works on the shown favourite, so the new one has to be shown before it.
  SelectFavourite(Table().PositionOf(slot));
  StartRename();
}

void ListForm::DeleteShownFavourite() {
  const int32_t slot = Table().show_scj();
  const int32_t position = Table().PositionOf(slot);
  // The last favourite cannot be deleted.
  if (position < 0 || Table().order().size() < 2) return;
  // The typed name is dropped, as its favourite is about to go.
  EndRename(false);
  const pl::Favourite& f = *Table().At(slot);
  // An empty favourite is deleted without a question.
  if (f.count() > 0) {
    const std::wstring question = L"删除收藏夹\u201c" + codec::Utf8ToWide(f.title) +
                                  L"\u201d及其 " + std::to_wstring(f.count()) + L" 个文件？";
    // The box runs a message loop in which this window can be destroyed. The local copy keeps the
    // flag readable after that, and it is tested before any member is used.
    const std::shared_ptr<bool> alive = alive_;
    const int answer = MessageBoxW(hwnd(), question.c_str(), L"收藏夹",
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    if (!*alive || answer != IDYES) return;
    // The box let other messages run: the favourite may be gone or no longer shown.
    if (Table().show_scj() != slot || Table().order().size() < 2) return;
  }
  // Only its own file: another favourite may carry the same name.
  if (!favourites_folder_.empty() && !Table().At(slot)->file.empty()) {
    // Built while the favourite still exists; DeleteFavourite below ends its entry.
    const std::wstring path = favourites_folder_ + codec::Utf8ToWide(Table().At(slot)->file);
    // A file that is still there after a failed recycle would load again as a favourite, so it is
    // remembered for SaveFavourites.
    if (!RecycleFile(path) && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
      pending_removals_.push_back(path);
  }
  Table().DeleteFavourite(slot);
  // The neighbour that moved up is shown. Deleting position 2 of three leaves two, so min(2, 1)
  // selects position 1.
  SelectFavourite(std::min<int32_t>(position, static_cast<int32_t>(Table().order().size()) - 1));
}

void ListForm::MoveShownFavourite(int32_t position) {
  const int32_t from = Table().PositionOf(Table().show_scj());
  // A drag calls this for each pointer move over an item, so staying on the same row has to cost
  // nothing.
  if (from < 0 || position < 0 || position == from ||
      position >= static_cast<int32_t>(Table().order().size()))
    return;
  Table().SwapFavourites(from, position);
  EnsureFavouriteVisible(position);
  InvalidateRect(Places().panel);
}

// Brings both kinds of list into one form. A shared list is given its file name as title,
// converted to ANSI because callers expect a ListFile's name in that encoding.
std::optional<pl::ListFile> ListForm::ReadAnyListFile(const std::wstring& path) {
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if (!list_formats::IsSharedListName(WideToUtf8(path))) return ReadListFileAt(path);
  std::optional<pl::EntryLists> rows = ReadSharedListAt(path);
  if (!rows) return std::nullopt;
  const std::string stem = list_formats::TitleFromPath(WideToUtf8(path));
  return pl::ListFile{codec::Utf8ToAnsi(stem), 0, false, false, std::move(rows->paths),
                      std::move(rows->names), std::move(rows->times)};
}

// Appends to the shown favourite and keeps what it holds. Names and times are indexed by the
// path's index, so the three lists must be equally long.
void ListForm::AddListFile(const std::wstring& path) {
  std::optional<pl::ListFile> list = ReadAnyListFile(path);
  if (!list) return;
  pl::Favourite* f = Table().shown();
  if (!f) return;
  for (size_t i = 0; i < list->paths.size(); ++i) {
    const int32_t before = f->count();
    Table().AddEntry(list->paths[i], list->names[i], false);
    // The time goes to the last row, which is right only if AddEntry really appended one;
    // otherwise it would overwrite another entry's time.
    if (f->count() == before + 1) f->time_list.back() = list->times[i];
  }
  Changed();
}

// Replaces the entries of the shown favourite, which keeps its title and file. The list's own name
// is used only when nothing is shown and a favourite has to be added.
void ListForm::OpenListFile(const std::wstring& path) {
  std::optional<pl::ListFile> list = ReadAnyListFile(path);
  if (!list) return;
  if (!Table().shown()) {
    const int32_t slot = Table().AddFavourite(AnsiToUtf8(list->name));
    if (slot < 0) return;
    Table().Show(slot);
  }
  Fill(*Table().shown(), std::move(*list));
  // The old scroll position could lie beyond the end of the new list.
  top_row_ = 0;
  Changed();
}

// The name decides the format: a shared list gets just the three lists, any other name our own
// format. Current index and flags are written as 0 and false, so an exported file does not carry
// this window's state.
void ListForm::SaveListFile(const std::wstring& given) {
  const pl::Favourite* f = Table().shown();
  if (!f) return;
  if (list_formats::IsSharedListName(WideToUtf8(given))) {
    WriteSharedListAt(given, {f->path_list, f->name_list, f->time_list});
    return;
  }
  const std::wstring path = codec::Utf8ToWide(pl::ListSaveName(WideToUtf8(given)));
  // The shown favourite is the one selected in the panel.
  pl::ListFile list{codec::Utf8ToAnsi(f->title.empty() ? "我的音乐" : f->title), 0, false, false,
                    f->path_list, f->name_list, f->time_list};
  ReplaceFile(path, pl::WriteListFile(list));
}

void ListForm::OpenListDialog(int32_t mode) {
  // The host puts "列表文件|" in front; the other pairs follow in the dialog's own form.
  if (mode == 0) TellPath(host::HM_LIST_DIALOG, pl::kOpenListPatterns, mode);
  else if (mode == 1) TellPath(host::HM_LIST_DIALOG, pl::kSaveListPatterns, mode);
}

// ---- the panel ----

playlist_logic::FavouritesPlaces ListForm::Places() const {
  // Worked out anew from the current size, visibility and width, so places fetched before one of
  // these changes are stale afterwards.
  return pl::PlaceFavourites(pl::ListArea(size_), scj_visible_, scj_width_);
}

void ListForm::SelectFavourite(int32_t position) {
  const std::vector<int32_t>& order = Table().order();
  if (position < 0 || position >= static_cast<int32_t>(order.size())) return;
  // Must come before Show: EndRename stores the typed text in the favourite shown at that moment,
  // which would otherwise be the newly selected one.
  EndRename(true);
  // Selecting the favourite already shown keeps its scroll position.
  if (order[position] != Table().show_scj()) top_row_ = 0;
  Table().Show(order[position]);
  EnsureFavouriteVisible(position);
  Changed();
  InvalidateRect(pl::ListArea(size_));
}

void ListForm::EnsureFavouriteVisible(int32_t position) {
  EnsureFavouriteVisible(position, Places(), RowHeight());
}

void ListForm::EnsureFavouriteVisible(int32_t position, const pl::FavouritesPlaces& places,
                                      int row_height) {
  // At least one row, so a panel lower than a row still scrolls sensibly.
  const int shown = std::max(1, places.list.Height() / row_height);
  // Scrolls no further than needed: with 5 rows, top 0 and position 7, the top becomes 7 - 5 + 1 =
  // 3.
  if (position < scj_top_) scj_top_ = position;
  else if (position >= scj_top_ + shown) scj_top_ = position - shown + 1;
  // Also handles position -1, which ends at 0, and pulls the top back when the list got shorter.
  // The inner max keeps the upper limit from going below the lower one.
  scj_top_ = std::clamp(scj_top_, 0, std::max(0, static_cast<int>(Table().order().size()) - shown));
}

void ListForm::SetPanelOpen(bool open) {
  if (open == scj_visible_) return;
  // The rename box is a child window of its own and would stay on the screen over the closed
  // panel.
  if (!open) EndRename(true);
  scj_visible_ = open;
  strip_shown_ = false;
  strip_pressed_ = false;
  if (open) EnsureFavouriteVisible(Table().PositionOf(Table().show_scj()));
  // The rows get the rest of the list area.
  Changed();
  InvalidateRect(pl::ListArea(size_));
}

void ListForm::HideStrip() {
  // An open panel keeps its strip, and a pressed strip stays until FavouritesButtonUp decides.
  if (scj_visible_ || !strip_shown_ || strip_pressed_) return;
  strip_shown_ = false;
  InvalidateRect(Places().strip);
}

void ListForm::PaintFavourites(HDC dc) const {
  const pl::FavouritesPlaces places = Places();
  // Left before the brushes are made, so there is nothing to free on this path.
  if (!scj_visible_ && !strip_shown_) return;
  HBRUSH normal_bg = CreateSolidBrush(Colour(colours_.normal_bg));
  HBRUSH selected_bg = CreateSolidBrush(Colour(colours_.selected_bg));
  HBRUSH line = CreateSolidBrush(Colour(colours_.normal));
  // The strip: a flat panel between two lines, in the selected colour while pressed.
  const RECT strip = Win(places.strip);
  FillRect(dc, &strip, strip_pressed_ ? selected_bg : normal_bg);
  RECT edge{strip.left, strip.top, strip.left + 1, strip.bottom};
  FillRect(dc, &edge, line);
  edge = {strip.right - 1, strip.top, strip.right, strip.bottom};
  FillRect(dc, &edge, line);
  if (scj_visible_) {
    // Saves font, text colour, background mode and clipping, which RestoreDC puts back for the
    // painting that follows.
    const int saved = SaveDC(dc);
    const RECT splitter = Win(places.splitter);
    FillRect(dc, &splitter, normal_bg);
    SelectObject(dc, row_font_);
    SetBkMode(dc, TRANSPARENT);
    RECT title = Win(places.title);
    FillRect(dc, &title, normal_bg);
    SetTextColor(dc, Colour(colours_.normal));
    DrawTextW(dc, L"收藏夹", -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The gap under the title and the gutter left of the list belong to neither rectangle and
    // would otherwise keep old pixels.
    const RECT gap{places.title.left, places.title.bottom, places.list.right, places.list.top};
    FillRect(dc, &gap, normal_bg);
    const RECT gutter{places.title.left, places.list.top, places.list.left, places.list.bottom};
    FillRect(dc, &gutter, normal_bg);
    const RECT list = Win(places.list);
    FillRect(dc, &list, normal_bg);
    // Keeps a last row that fits only in part from painting below the list.
    IntersectClipRect(dc, list.left, list.top, list.right, list.bottom);
    SetTextColor(dc, Colour(colours_.current));
    const std::vector<int32_t>& order = Table().order();
    for (int i = scj_top_; i < static_cast<int>(order.size()); ++i) {
      const RECT r = Win(pl::FavouriteItem(places, i, RowHeight(), scj_top_));
      // Rows run downwards, so the first one below the list ends the loop.
      if (r.top >= list.bottom) break;
      HBRUSH bg = order[i] == Table().show_scj() ? selected_bg : normal_bg;
      FillRect(dc, &r, bg);
      FrameRect(dc, &r, bg);
      const std::wstring name = codec::Utf8ToWide(Table().At(order[i])->title);
      ExtTextOutW(dc, r.left, r.top, ETO_CLIPPED, &r, name.c_str(),
                  static_cast<UINT>(name.size()), nullptr);
    }
    RestoreDC(dc, saved);
  }
  DeleteObject(normal_bg);
  DeleteObject(selected_bg);
  DeleteObject(line);
}

// Tries the strip first, which also works with the panel closed, then the splitter, then the rest
// of the panel. True means the press was taken here, and `drag_` tells the later moves and the
// release what it started.
bool ListForm::FavouritesButtonDown(int x, int y) {
  const pl::FavouritesPlaces places = Places();
  const pl::Point p{x, y};
  if ((scj_visible_ || strip_shown_) && places.strip.Contains(p)) {
    strip_pressed_ = true;
    drag_ = Drag::Strip;
    InvalidateRect(places.strip);
    return true;
  }
  if (!scj_visible_) return false;
  if (places.splitter.Contains(p)) {
    // Remembers where the splitter was gripped so that it does not jump. Pressed at x 203 with its
    // left edge at 200, the grab is 3, and a move to 253 asks for an edge at 250.
    splitter_grab_ = x - places.splitter.left;
    drag_ = Drag::Splitter;
    return true;
  }
  const pl::Rect proper{places.strip.right, places.panel.top, places.panel.right, places.panel.bottom};
  if (!proper.Contains(p)) return false;
  panel_focus_ = true;
  const int item = pl::FavouriteAt(places, y, RowHeight(), scj_top_,
                                   static_cast<int>(Table().order().size()));
  // Selecting first makes the pressed item the shown one, which is the one a drag moves. A press
  // below the last item still gives the panel the focus.
  if (item >= 0) SelectFavourite(item);
  Table().drag_flag = true;
  drag_ = Drag::Favourites;
  return true;
}

bool ListForm::FavouritesMouseMove(int x, int y) {
  const pl::FavouritesPlaces places = Places();
  switch (drag_) {
    case Drag::Favourites: {
      // Once the table's own flag is cleared, moves are still taken but reorder nothing.
      if (!Table().drag_flag) return true;
      const int item = pl::FavouriteAt(places, y, RowHeight(), scj_top_,
                                       static_cast<int>(Table().order().size()));
      if (item >= 0) MoveShownFavourite(item);
      return true;
    }
    case Drag::Splitter: {
      const int width = pl::PanelWidthForSplitter(pl::ListArea(size_), x - splitter_grab_);
      // The width may not follow the pointer, and the layout is redone only for a real change.
      if (width != scj_width_) {
        scj_width_ = width;
        Changed();
        InvalidateRect(pl::ListArea(size_));
      }
      return true;
    }
    case Drag::None: {
      if (scj_visible_ || shade_) return false;
      // Closed: the strip shows while the pointer is over the list area's right edge.
      const bool over = places.strip.Contains({x, y});
      if (over != strip_shown_) {
        strip_shown_ = over;
        InvalidateRect(places.strip);
      }
      if (over) {
        // Once the pointer has left the window no more moves arrive, so a leave message is asked
        // for. A request serves once, hence the renewal on each move over the strip.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd(), 0};
        TrackMouseEvent(&track);
      }
      return over;
    }
    default:
      return false;
  }
}

void ListForm::FavouritesButtonUp(int x, int y, Drag drag) {
  // The other drags did their work during the moves.
  if (drag != Drag::Strip) return;
  const pl::FavouritesPlaces places = Places();
  // Cleared before HideStrip, which does nothing while the strip is pressed.
  strip_pressed_ = false;
  InvalidateRect(places.strip);
  // Releasing outside the strip cancels the press, as with a button.
  if (places.strip.Contains({x, y})) SetPanelOpen(!scj_visible_);
  else HideStrip();
}

bool ListForm::FavouritesKey(WPARAM key) {
  if (!scj_visible_ || !panel_focus_) return false;
  const int32_t position = Table().PositionOf(Table().show_scj());
  const int32_t count = static_cast<int32_t>(Table().order().size());
  switch (key) {
    case VK_DELETE:
      // With one favourite left the key is still taken, but nothing happens.
      if (count > 1) DeleteShownFavourite();
      return true;
    case VK_F2:
      StartRename();
      return true;
    case VK_UP:
      // At either end the clamp selects the same favourite again. With none shown, position is -1
      // and both arrows select the first.
      SelectFavourite(std::max(0, position - 1));
      return true;
    case VK_DOWN:
      SelectFavourite(std::min(count - 1, position + 1));
      return true;
    default:
      return false;
  }
}

void ListForm::FavouritesRightButton(int x, int y) {
  if (shade_ || !scj_visible_) return;
  const pl::FavouritesPlaces places = Places();
  if (!places.list.Contains({x, y})) return;
  // As a list view does: the item under the pointer becomes the selected one.
  panel_focus_ = true;
  const int item = pl::FavouriteAt(places, y, RowHeight(), scj_top_,
                                   static_cast<int>(Table().order().size()));
  // The commands of the context menu act on the shown favourite, so it has to be the one under the
  // pointer.
  if (item >= 0) SelectFavourite(item);
}

bool ListForm::FavouritesWheel(int x, int y, int delta) {
  const pl::FavouritesPlaces places = Places();
  if (!scj_visible_ || shade_ || !places.panel.Contains({x, y})) return false;
  // The rename box stands at a fixed place and would not scroll with its row.
  EndRename(true);
  const int shown = std::max(1, places.list.Height() / RowHeight());
  const int last = std::max(0, static_cast<int>(Table().order().size()) - shown);
  // Turning the wheel up gives a positive delta and lowers the top row: 240 / 120 * 3 moves it by
  // 6.
  scj_top_ = std::clamp(scj_top_ - delta / WHEEL_DELTA * 3, 0, last);
  InvalidateRect(places.panel);
  return true;
}

bool ListForm::FavouritesContextMenu(int x, int y, bool keyboard) {
  if (!scj_visible_) return false;
  const pl::FavouritesPlaces places = Places();
  const pl::Rect proper{places.strip.right, places.panel.top, places.panel.right, places.panel.bottom};
  // From the keyboard there is no pointer to test, so the panel's focus decides; with the mouse
  // the point must lie in the panel outside the strip.
  if (keyboard ? !panel_focus_ : !proper.Contains({x, y})) return false;
  POINT at{x, y};
  if (keyboard) {
    const pl::Rect r = pl::FavouriteItem(places, Table().PositionOf(Table().show_scj()), RowHeight(), scj_top_);
    // Without a pointer the menu opens at the lower left corner of the shown item.
    at = {r.left, r.bottom};
  }
  ClientToScreen(hwnd(), &at);
  const bool selected = Table().At(Table().show_scj()) != nullptr;
  const bool several = Table().order().size() >= 2;
  // Starts at 1, because TrackPopupMenu returns 0 when nothing was chosen.
  enum { kNew = 1, kRename, kDelete };
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, kNew, L"添加新的（Music）收藏夹");
  AppendMenuW(menu, MF_STRING | (selected ? 0 : MF_GRAYED), kRename, L"重名为");
  AppendMenuW(menu, MF_STRING | (selected && several ? 0 : MF_GRAYED), kDelete, L"删除");
  // As in DeleteShownFavourite, the window can be destroyed while the menu is open, so no member
  // may be used before this flag is tested.
  const std::shared_ptr<bool> alive = alive_;
  const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                    at.x, at.y, 0, hwnd(), nullptr);
  DestroyMenu(menu);
  if (!*alive) return true;
  if (chosen == kNew) NewFavourite();
  if (chosen == kRename) StartRename();
  // `several` dates from before the menu; DeleteShownFavourite counts again.
  if (chosen == kDelete && several) DeleteShownFavourite();
  return true;
}

// ---- renaming in place ----

void ListForm::StartRename() {
  // An earlier box is finished first, as there is room for one handle and one old window
  // procedure.
  EndRename(true);
  const int32_t position = Table().PositionOf(Table().show_scj());
  if (!scj_visible_ || shade_ || position < 0) return;
  // Scrolled before the item's rectangle is computed, since that depends on scj_top_.
  EnsureFavouriteVisible(position);
  InvalidateRect(pl::ListArea(size_));
  const pl::FavouritesPlaces places = Places();
  const pl::Rect r = pl::FavouriteItem(places, position, RowHeight(), scj_top_);
  const std::wstring name = codec::Utf8ToWide(Table().At(Table().show_scj())->title);
  rename_edit_ = CreateWindowExW(0, L"EDIT", name.c_str(),
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.left,
                                 r.top - 2, std::max(40, places.list.Width()), RowHeight() + 4,
                                 hwnd(), nullptr, instance_, nullptr);
  if (!rename_edit_) return;
  SendMessageW(rename_edit_, WM_SETFONT, reinterpret_cast<WPARAM>(row_font_), FALSE);
  SendMessageW(rename_edit_, EM_LIMITTEXT, 255, 0);
  // RenameProc finds its ListForm through this value, so it is set before the procedure is
  // replaced.
  SetWindowLongPtrW(rename_edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  rename_proc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      rename_edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListForm::RenameProc)));
  // With everything selected, typing replaces the old name.
  SendMessageW(rename_edit_, EM_SETSEL, 0, -1);
  // Started from a menu or from another window: the keys reach the box only once its window
  // is the active one, so it is brought forward before the box takes the focus.
  if (GetForegroundWindow() != hwnd()) SetForegroundWindow(hwnd());
  if (GetActiveWindow() != hwnd()) SetActiveWindow(hwnd());
  SetFocus(rename_edit_);
}

// Ends the rename, storing the text when `keep` is set, and does nothing without a box, so callers
// need not check first.
void ListForm::EndRename(bool keep) {
  const HWND edit = rename_edit_;
  if (!edit) return;
  rename_edit_ = nullptr;  // the focus moving away below ends nothing twice
  if (keep) {
    const int n = GetWindowTextLengthW(edit);
    // One character more than the text, for the terminator that GetWindowTextW writes; the resize
    // below drops it again.
    std::wstring text(static_cast<size_t>(std::max(0, n)) + 1, L'\0');
    text.resize(GetWindowTextW(edit, text.data(), n + 1));
    const std::string name = WideToUtf8(text);
    // An empty name keeps the old one.
    if (!Trimmed(name).empty())
      if (pl::Favourite* f = Table().At(Table().show_scj())) f->title = name;
  }
  // Hands the focus back before the box is destroyed, so that the keys go on reaching this window.
  if (GetFocus() == edit) SetFocus(hwnd());
  // The old procedure is put back first, so the messages of the destruction do not run through
  // RenameProc.
  SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(rename_proc_));
  DestroyWindow(edit);
  InvalidateRect(pl::ListArea(size_));
  RefreshLabels();
}

LRESULT CALLBACK ListForm::RenameProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<ListForm*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
  const WNDPROC base = self ? self->rename_proc_ : nullptr;
  // Covers messages that come before the old procedure is stored for the first time.
  if (!self || !base) return DefWindowProcW(edit, message, wparam, lparam);
  switch (message) {
    case WM_GETDLGCODE:
      // Asks for all keys, so that dialog-style key handling does not take Enter and Escape away
      // from the box.
      return DLGC_WANTALLKEYS | CallWindowProcW(base, edit, message, wparam, lparam);
    case WM_KEYDOWN:
      if (wparam == VK_RETURN || wparam == VK_ESCAPE) {
        // Enter keeps the text and Escape drops it. The box is destroyed by this call, so the
        // message must not go on to the old procedure.
        self->EndRename(wparam == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      // A single-line edit box would answer these two characters with a beep.
      if (wparam == '\r' || wparam == 27) return 0;
      break;
    case WM_KILLFOCUS: {
      // The old procedure runs first, because EndRename destroys the box. The handle test below
      // fails when EndRename itself moved the focus, so that case is not ended again.
      const LRESULT r = CallWindowProcW(base, edit, message, wparam, lparam);
      if (self->rename_edit_ == edit) self->EndRename(true);
      return r;
    }
    default:
      break;
  }
  return CallWindowProcW(base, edit, message, wparam, lparam);
}

}  // namespace playlist_ui
