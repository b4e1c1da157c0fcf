/*
 * Runs a skinned playlist window that paints itself from one sheet and turns input into changes of
 * the rows behind Table(). Input enters at OnMessage, and drag_ remembers from press to release
 * what the mouse is doing. After a change, Changed, InvalidateRows or RefreshLabels bring scroll
 * position, labels and picture into line. tiles_ decides the full size, and LayOut derives the
 * rest from it. The window is created off screen; Unpark and ApplySkin place and show it. After a
 * message to the host the form may be gone, which Tell and TellPath report.
 */
#include "skinplugin/playlist/list_form_win.h"

#include <windowsx.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "common/ansi_path_win.h"
#include "common/host_protocol.h"
#include "common/text_codec_win.h"
#include "skinplugin/base/host_link_win.h"
#include "skinplugin/base/plugin_config.h"
#include "skinplugin/playlist/list_files_win.h"
#include "skinplugin/playlist/shared_list.h"
#include "skinplugin/skin/main_skin_win.h"

namespace playlist_ui {
namespace {

namespace layout = skin::layout;
namespace pl = playlist_logic;
namespace pledit = skin::layout::pledit;

// Elements: only for the pointer's cursor (the window paints itself in one pass).
enum Element { kFace, kCaption, kGrip, kRows, kElementCount };

// These are the numbers stored in the elements' cursor fields. They are not the ids that index
// skin_cursors_; CursorFor translates one into the other.
constexpr int kCursorPnormal = 10;
constexpr int kCursorPsize = 12;
constexpr int kCursorPtbar = 13;
constexpr int kCursorPwsnorm = 16;

RECT Win(const pl::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
COLORREF Colour(pl::ColourValue v) { return static_cast<COLORREF>(v); }

// Copies a piece 1:1 into its place, cut to the place (and to the sheet).
void Copy(HDC dc, HDC sheet, int sheet_w, int sheet_h, pledit::Id id, const pl::Rect& to,
          int dx = 0, int dy = 0) {
  // The size is the least of the place, the piece and what the sheet still holds from the piece's
  // corner on. A skin's sheet may be smaller than the layout expects; a piece wholly outside it
  // gives a size of zero or less and is not drawn.
  const pl::Rect from = pledit::RectOf(id);
  const int w = std::min({to.Width(), from.Width(), sheet_w - from.left});
  const int h = std::min({to.Height(), from.Height(), sheet_h - from.top});
  if (w <= 0 || h <= 0) return;
  BitBlt(dc, to.left + dx, to.top + dy, w, h, sheet, from.left, from.top, SRCCOPY);
}

}  // namespace

// ---- skin files ----

PlaylistSkinFiles LoadPlaylistSkinFiles(skin::SkinSource& source, HMODULE module) {
  // Sheet and text fall back separately, so a skin that brings one of them gets the built-in
  // other. The sheet comes from the skin, then from the module's resource, then as a plain filled
  // bitmap; the text comes from the skin, then the resource, then a constant.
  PlaylistSkinFiles out;
  out.sheet = source.DecodeSheet(layout::SHEET_PLEDIT, layout::SheetOf(layout::SHEET_PLEDIT).file);
  std::vector<uint8_t> bytes;
  if (!out.sheet.valid())
    out.sheet = skin::SkinBitmap::Decode(skin::SkinResource(module, layout::SheetOf(layout::SHEET_PLEDIT).resource));
  if (!out.sheet.valid()) out.sheet = skin::SkinBitmap::Filled(280, 190, 0xFF303438);
  const layout::Extra& text = layout::kExtras[layout::EXTRA_PLEDIT_TXT];
  if (source.Read(text.file, bytes)) {
    out.text.assign(bytes.begin(), bytes.end());
  } else {
    const std::span<const uint8_t> built_in = skin::SkinResource(module, text.resource);
    out.text = built_in.empty() ? std::string(pl::kBuiltInPleditText)
                                : std::string(built_in.begin(), built_in.end());
  }
  return out;
}

// ---- lifecycle ----

ListForm::ListForm(HINSTANCE instance, main_ui::MainForm& main, pl::ShuffleRandom& random)
    : instance_(instance), main_(main), table_(random), built_in_cursors_(instance) {}

std::unique_ptr<ListForm> ListForm::Create(HINSTANCE instance, main_ui::MainForm& main,
                                           pl::ShuffleRandom& random) {
  std::unique_ptr<ListForm> form(new ListForm(instance, main, random));
  // Read before the window is made, because the creation call below already uses size_.
  form->ReadSettings();
  // Made where it is parked (created_at_ is kept for the first skin's un-parking): one window
  // move less at every start.
  if (!form->CreateWindowOfClass(instance, kListClassName, L"", WS_POPUP, WS_EX_ACCEPTFILES,
                                 main.hwnd(), -GetSystemMetrics(SM_CXSCREEN),
                                 -GetSystemMetrics(SM_CYSCREEN), form->size_.width,
                                 form->size_.height))
    return nullptr;
  // UpdateElements indexes this vector by Element without a check, so it needs its full size
  // before the first LayOut.
  form->elements().resize(kElementCount);
  form->favourites_folder_ = FavouritesFolder();
  form->creation_places_ = form->Places();
  // No skin has been applied yet, so there is no row font and nothing is measured: this is the
  // height row_height_ starts with.
  form->creation_row_height_ = form->RowHeight();
  form->favourites_pending_ = true;
  form->parked_ = true;
  return form;
}

// The order matters. alive_ goes false first, for a Tell or TellPath further up the stack.
// Settings and favourites are stored while the window still exists, since WriteSettings asks it
// for its place. Each has its own try block, so a failure in the first does not stop the second
// and no exception leaves the destructor.
ListForm::~ListForm() {
  *alive_ = false;
  length_filler_.reset();  // its thread ends before the window it posts to
  try {
    WriteSettings();
  } catch (...) {
  }
  try {
    EndRename(true);  // a name being typed at exit is kept
    SaveFavourites();
  } catch (...) {
  }
  DestroyOwnWindow();
  if (sheet_dc_) {
    // A bitmap still selected in a DC cannot be deleted, so the original one goes back in before
    // sheet_ is destroyed with the other members.
    SelectObject(sheet_dc_, sheet_original_);
    DeleteDC(sheet_dc_);
  }
  if (row_font_) DeleteObject(row_font_);
}

void ListForm::ReadSettings() {
  const base::IniFile& ini = main_.ini();
  if (!ini.PrepareForAccess()) return;  // no file: the designed place and size
  // The main window must exist by now: its size goes into PlaceFromKeys.
  RECT main_rect{};
  GetWindowRect(main_.hwnd(), &main_rect);
  const auto read = ini.ReadInts(base::kListSection,
                                 {"top", "left", "width", "height", "scj_width", "scj_visible"});
  const pl::ListFormKeys keys{read[0], read[1], read[2], read[3], read[4], read[5]};
  const pl::ListFormPlace place = pl::PlaceFromKeys(
      keys, {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
      {main_rect.right - main_rect.left, main_rect.bottom - main_rect.top});
  created_at_ = {place.at.x, place.at.y};
  size_ = place.size;
  scj_width_ = place.scj_width;
  scj_visible_ = place.scj_visible;
}

void ListForm::WriteSettings() const {
  // A window no skin ever placed is still parked off screen: its place is not the user's.
  if (!placed_ || !hwnd()) return;
  const base::IniFile& ini = main_.ini();
  ini.PrepareForAccess();
  RECT r{};
  GetWindowRect(hwnd(), &r);
  ini.WriteInt(base::kListSection, "top", r.top);
  ini.WriteInt(base::kListSection, "left", r.left);
  // size_ is stored and not the measured rectangle: a shaded window is just its bar, while size_
  // keeps the full size to return to.
  ini.WriteInt(base::kListSection, "width", size_.width);
  ini.WriteInt(base::kListSection, "height", size_.height);
  ini.WriteInt(base::kListSection, "scj_width", scj_width_);
  ini.WriteInt(base::kListSection, "scj_visible", scj_visible_ ? 1 : 0);
  ini.WriteInt(base::kListSection, "is_min_bar", shade_ ? 1 : 0);
}

void ListForm::Unpark() {
  if (!parked_) return;
  // Hidden before the move, so the window does not appear at its place before it is laid out.
  // ApplySkin shows it again if the main window says the playlist is open.
  if (IsWindowVisible(hwnd())) ShowWindow(hwnd(), SW_HIDE);
  SetWindowPos(hwnd(), nullptr, created_at_.x, created_at_.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  parked_ = false;
}

// Takes 20 pixels off the height. A following ApplySkin with `reload` picks its tiles from the
// window's present height, so this must run before it: a window 232 high is then fitted as 212.
// When shaded, both start from size_.height, as the bar's own height says nothing about the full
// window.
void ListForm::LowerBeforeReload() {
  RECT r;
  GetWindowRect(hwnd(), &r);
  SetWindowPos(hwnd(), nullptr, 0, 0, r.right - r.left,
               (shade_ ? size_.height : r.bottom - r.top) - 20,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- skin and layout ----

void ListForm::ApplySkin(skin::SkinSource& source, bool reload) {
  // Without `reload` the sheet, colours, font and cursors stay, and just the layout and the
  // showing below are done.
  if (reload) {
    PlaylistSkinFiles files = LoadPlaylistSkinFiles(source, instance_);
    // One DC serves all skins. The bitmap it was born with is kept for the destructor, which must
    // put it back.
    if (!sheet_dc_) {
      sheet_dc_ = CreateCompatibleDC(nullptr);
      sheet_original_ = GetCurrentObject(sheet_dc_, OBJ_BITMAP);
    }
    // The new bitmap enters the DC before the assignment lets go of the old one, since GDI does
    // not delete a bitmap that is still selected.
    SelectObject(sheet_dc_, files.sheet.handle());
    sheet_ = std::move(files.sheet);
    colours_ = pl::ReadPleditText(files.text, colours_);
    // After the colours, because the face's name comes from colours_.font.
    CreateRowFont();
    // The playlist cursors of this skin; the built-in ones stand in for those it lacks.
    for (skin::SkinCursor& c : skin_cursors_) c.Reset();
    for (int id : {layout::CUR_PNORMAL, layout::CUR_PSIZE, layout::CUR_PTBAR, layout::CUR_PWSNORM}) {
      // A cursor file the skin lacks is passed over silently. One that is there but refused goes
      // into the report. In both cases CursorFor finds no own cursor and takes the built-in one.
      std::vector<uint8_t> bytes;
      if (source.Read(layout::kCursors[id].file, bytes) &&
          skin_cursors_[id].Assign(bytes) == skin::SkinCursor::Outcome::kRefused)
        source.report().pieces.push_back({skin::PieceProblem::kCursorRefused, layout::kCursors[id].file});
    }
    RECT r;
    GetWindowRect(hwnd(), &r);
    // The new skin keeps the window's present size as far as whole tiles allow; LayOut then sets
    // the exact size from the tiles.
    tiles_ = pl::TilesForSize(r.right - r.left, shade_ ? size_.height - 20 : r.bottom - r.top);
  }
  LayOut();
  // Turns true with the first layout after Unpark and stays so. WriteSettings relies on it to keep
  // the parking place out of the settings.
  placed_ = placed_ || !parked_;
  if (main_.playlist_open() && !IsWindowVisible(hwnd())) ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
}

// Every change of tiles_ must be followed by this. size_ comes first, since the scroll track, the
// row area and the window's size are worked out from it. The top row is set again because another
// height shows another number of rows and may leave the old position past the end.
void ListForm::LayOut() {
  size_ = pl::SizeOf(tiles_);
  const pl::Size s = WindowSize();
  SetWindowPos(hwnd(), nullptr, 0, 0, s.width, s.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  main_.FollowEqualiser();  // docked below this window, it stays against the new edge
  // 18 is the thumb's height, so the offset runs from 0 to the track's height less 18.
  thumb_offset_ = std::clamp(thumb_offset_, 0, std::max(0, pl::ScrollTrack(size_).Height() - 18));
  UpdateElements();
  ScrollTo(top_row_);
  RefreshLabels();
  Invalidate();
}

// Must run after each change of size_ or shade_, or the pointer shows cursors for places that have
// moved. Shaded, the caption is 14 high instead of 20, and grip and rows are switched off.
void ListForm::UpdateElements() {
  const pl::Size s = WindowSize();
  auto& e = elements();
  e[kFace].place = {0, 0, s.width, s.height};
  e[kFace].cursor = kCursorPnormal;
  e[kCaption].place = {0, 0, s.width, shade_ ? 14 : 20};
  e[kCaption].cursor = shade_ ? kCursorPwsnorm : kCursorPtbar;
  e[kGrip].place = pl::GripRect(s);
  e[kGrip].visible = !shade_;
  e[kGrip].cursor = kCursorPsize;
  e[kRows].place = pl::ListArea(s);
  e[kRows].visible = !shade_;
  e[kRows].cursor = kCursorPnormal;
}

HCURSOR ListForm::CursorFor(int number) const {
  const layout::Cursor* c = layout::FindCursorByNumber(number);
  if (!c) return nullptr;
  HCURSOR own = skin_cursors_[c->id].Get();
  return own ? own : built_in_cursors_.Get(c->id);
}

void ListForm::CreateRowFont() {
  if (row_font_) DeleteObject(row_font_);
  const std::wstring name = colours_.font.empty() ? L"新宋体" : codec::AnsiToWide(colours_.font);
  // The window font's size and character set, the skin's face.
  row_font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, name.c_str());
  // Makes RowHeight measure again at its next call; until then row_height_ still belongs to the
  // old font.
  row_measured_ = false;
}

int ListForm::RowHeight() const {
  // Measured when first needed, not when the skin loads: the first measuring loads the font's
  // file (a few megabytes for a CJK face), which a start with the playlist closed never needs.
  if (row_font_ && !row_measured_) {
    row_measured_ = true;
    HDC dc = GetDC(hwnd());
    HGDIOBJ old = SelectObject(dc, row_font_);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd(), dc);
    // One pixel is added to the font's height, so 12 gives rows of 13. The floor of 8 also keeps
    // the divisions by RowHeight away from zero.
    row_height_ = std::max(8, static_cast<int>(tm.tmHeight) + 1);
  }
  return row_height_;
}

// ---- rows ----

int ListForm::VisibleRows() const { return std::max(1, pl::ListArea(size_).Height() / RowHeight()); }

// Looks at y alone; a caller that cares about x tests RowsArea() as well. With rows 13 high and
// top_row_ 5, a point 30 below the area's top is row 5 + 30 / 13 = 7. The result is -1 when
// shaded, outside the area or below the last row.
int ListForm::RowAt(int y) const {
  const pl::Rect area = RowsArea();
  if (shade_ || y < area.top || y >= area.bottom) return -1;
  const int row = top_row_ + (y - area.top) / RowHeight();
  const pl::Favourite* f = Table().shown();
  return f && f->Has(row) ? row : -1;
}

// Brings any wish into range, so callers may pass positions before the start or past the end, and
// pass top_row_ itself after the number of rows has changed.
void ListForm::ScrollTo(int top_row) {
  const pl::Favourite* f = Table().shown();
  const int count = f ? f->count() : 0;
  // An empty list scrolls nowhere, whatever the rows' height.
  const int last_top = count > 0 ? std::max(0, count - VisibleRows()) : 0;
  top_row_ = std::clamp(top_row, 0, last_top);
  // The thumb shows where the rows are.
  const int travel = std::max(0, pl::ScrollTrack(size_).Height() - 18);
  // Proportional, rounded down: with 30 rows, 10 of them visible, and a travel of 100, top row 5
  // gives 100 * 5 / 20 = 25. When everything fits, the thumb stays at the top.
  thumb_offset_ = last_top > 0 ? travel * top_row_ / last_top : 0;
  InvalidateRows();
}

void ListForm::EnsureVisible(int row) {
  // Scrolls as little as possible. With 10 visible rows and top row 0, asking for row 12 makes 3
  // the top row, so 12 is the last one shown.
  if (row < top_row_) ScrollTo(row);
  else if (row >= top_row_ + VisibleRows()) ScrollTo(row - VisibleRows() + 1);
}

pl::Rect ListForm::ThumbRect() const {
  const pl::Rect track = pl::ScrollTrack(size_);
  return {track.left, track.top + thumb_offset_, track.left + 8, track.top + thumb_offset_ + 18};
}

void ListForm::InvalidateRect(const pl::Rect& r) const {
  const RECT w = Win(r);
  ::InvalidateRect(hwnd(), &w, FALSE);
}

void ListForm::InvalidateRows() const {
  // Once until the next paint: each call is a round trip to the window server, and the shell
  // adds a folder's files one export call at a time.
  if (rows_invalid_) return;
  // Paint clears this flag. Code that sets it without invalidating anything would hold back the
  // next repaint of the rows.
  rows_invalid_ = true;
  if (shade_) {
    Invalidate();
    return;
  }
  InvalidateRect(pl::ListArea(size_));
  InvalidateRect(pl::ScrollTrack(size_));
}

// The common end of adding and removing rows: scrolling back into range, the labels of the current
// entry and the request for lengths not known yet.
void ListForm::Changed() {
  ScrollTo(top_row_);
  RefreshLabels();
  AskForLengths();
}

void ListForm::AskForLengths() {
  pl::Favourite* f = Table().shown();
  if (!f || !hwnd()) return;
  std::vector<std::string> wanted = length_book_.Wanted(f->path_list, f->time_list);
  if (wanted.empty()) return;
  // Made at the first need, so a list whose lengths are all known starts none. The answer comes
  // later as kMsgLengthsFound, and TakeLengths then collects it.
  if (!length_filler_)
    length_filler_ = std::make_unique<lengths::LengthFiller>(hwnd(), kMsgLengthsFound);
  length_filler_->Ask(std::move(wanted));
}

void ListForm::TakeLengths() {
  if (!length_filler_) return;
  bool changed = false;
  for (const lengths::LengthFiller::Found& found : length_filler_->Take()) {
    // Goes through all favourites in the order list, not just the shown one: the user may have
    // switched since the question was asked, and one path may stand in several favourites.
    for (int32_t slot : Table().order()) {
      pl::Favourite* f = Table().At(slot);
      if (f && lengths::FillRows(found.path, found.text, f->path_list, f->time_list)) changed = true;
    }
  }
  if (changed) {
    InvalidateRows();
    RefreshLabels();
  }
}

// ---- painting ----

void ListForm::Paint(HDC dc, const RECT& area) {
  // Cleared before the drawing, so that a change made from here on asks for another paint.
  rows_invalid_ = false;
  // Before the first skin there is no sheet, so just the given area is filled with a plain dark
  // colour.
  if (!sheet_dc_) {
    HBRUSH b = CreateSolidBrush(RGB(0x1C, 0x1F, 0x24));
    FillRect(dc, &area, b);
    DeleteObject(b);
    return;
  }
  // Painted from back to front: the face lies under everything, and an open menu comes last
  // because it covers rows and panel.
  PaintFace(dc, sheet_dc_);
  if (shade_) {
    PaintShadeLabels(dc);
    return;
  }
  PaintRows(dc);
  PaintFavourites(dc);
  PaintDigits(dc);
  PaintMenu(dc, sheet_dc_);
}

void ListForm::PaintFace(HDC dc, HDC sheet) const {
  const int sw = sheet_.width(), sh = sheet_.height();
  const pl::Size s = WindowSize();
  if (shade_) {
    for (const pl::Blit& b : pl::ShadeBarPieces(s.width)) Copy(dc, sheet, sw, sh, b.piece, b.to);
    if (!active_) Copy(dc, sheet, sw, sh, pledit::SHADE_RIGHT_INACTIVE, {s.width - 50, 0, s.width, 14});
  } else {
    for (const pl::Blit& b : pl::FacePieces(tiles_)) Copy(dc, sheet, sw, sh, b.piece, b.to);
    // The inactive look is laid over the active pieces already drawn, so it must come after them.
    if (!active_) {
      for (const pl::Blit& b : pl::InactiveCaptionPieces(tiles_)) Copy(dc, sheet, sw, sh, b.piece, b.to);
    }
    Copy(dc, sheet, sw, sh, thumb_pressed_ ? pledit::THUMB_PRESSED : pledit::THUMB, ThumbRect());
  }
  // The value 1 stands for the shade button and 2 for the close button, as OnButtonDown sets them.
  // An inactive window shows neither pressed.
  if (active_ && pressed_caption_button_ == 1)
    Copy(dc, sheet, sw, sh, pledit::SHADE_BUTTON_PRESSED, pl::ShadeButton(s));
  if (active_ && pressed_caption_button_ == 2)
    Copy(dc, sheet, sw, sh, pledit::CLOSE_PRESSED, pl::CloseButton(s));
}

void ListForm::PaintRows(HDC dc) const {
  const pl::Rect area = RowsArea();
  // RestoreDC at the end takes back the clipping, font and text settings made here, which would
  // otherwise reach the painting that follows.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  HBRUSH normal_bg = CreateSolidBrush(Colour(colours_.normal_bg));
  HBRUSH selected_bg = CreateSolidBrush(Colour(colours_.selected_bg));
  const RECT whole = Win(area);
  FillRect(dc, &whole, normal_bg);
  SelectObject(dc, row_font_);
  SetBkMode(dc, TRANSPARENT);
  const pl::Favourite* f = Table().shown();
  // The playing colour only in the favourite that holds the playing entry.
  const int playing = Table().play_scj() == Table().show_scj() ? Table().PlayingRow() : -1;
  // The row's right edge lies 20 past the area, as in a list view whose own scroll bar is
  // kept outside the visible part: the time column ends at the area's edge.
  const int right = area.right + 20;
  for (int row = top_row_; f && row < f->count(); ++row) {
    const int top = area.top + (row - top_row_) * RowHeight();
    // A row that is partly visible at the bottom is still drawn, and the clip region cuts it.
    if (top >= area.bottom) break;
    RECT r{area.left, top, right, top + RowHeight()};
    FillRect(dc, &r, f->selected[row] ? selected_bg : normal_bg);
    SetTextColor(dc, Colour(row == playing ? colours_.current : colours_.normal));
    const std::wstring text = codec::AnsiToWide(pl::RowText(row, f->count(), f->name_list[row]));
    // Text and time share the row without touching. With area.right at 300, `right` is 320: the
    // text is cut at 255, the time may fill 260 to 300 and is written from 265.
    RECT text_clip{area.left, top, right - 65, top + RowHeight()};
    ExtTextOutW(dc, area.left, top, ETO_CLIPPED, &text_clip, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
    const std::wstring time = codec::AnsiToWide(pl::TimeText(f->time_list[row]));
    RECT time_clip{right - 60, top, right - 20, top + RowHeight()};
    ExtTextOutW(dc, right - 55, top, ETO_CLIPPED, &time_clip, time.c_str(),
                static_cast<UINT>(time.size()), nullptr);
  }
  DeleteObject(normal_bg);
  DeleteObject(selected_bg);
  RestoreDC(dc, saved);
}

void ListForm::PaintMenu(HDC dc, HDC sheet) const {
  if (open_menu_ < 0) return;
  const pl::Rect panel = pl::MenuPanel(open_menu_, size_);
  const pledit::Menu& menu = pledit::kMenus[open_menu_];
  const int sw = sheet_.width(), sh = sheet_.height();
  const pl::Rect bar = pledit::RectOf(menu.bar);
  // The bar runs the panel's full height, repeated from its piece.
  for (int y = 0; y < panel.Height(); y += bar.Height())
    Copy(dc, sheet, sw, sh, menu.bar, {panel.left, panel.top + y, panel.left + 2, panel.bottom});
  for (int i = 0; i < menu.items; ++i) {
    // The highlighted picture of an item has the id right after its normal one, so the piece ids
    // must keep that order.
    const auto id = static_cast<pledit::Id>(menu.item[i] + (i == menu_item_ ? 1 : 0));
    Copy(dc, sheet, sw, sh, id, {panel.left + 2, panel.top + 18 * i, panel.left + 24, panel.top + 18 * (i + 1)});
  }
}

void ListForm::PaintDigits(HDC dc) const {
  const skin::MainSkin* skin = main_.main_skin();
  if (!digits_shown_ || !skin) return;
  const skin::SkinBitmap& text = skin->sheets[layout::SHEET_TEXT];
  if (!text.valid()) return;
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(src, text.handle());
  for (int i = 0; i < digits_.count && i < 5; ++i) {
    // The first digit has its own switch, because a blink step can hide it apart from the others.
    if (i == 0 && !first_digit_shown_) continue;
    const pl::Rect from = main_logic::SmallDigitSource(digits_.value[i]);
    // The places are offsets added to the full width and height, so the digits keep their distance
    // from the lower right corner when the window is resized.
    BitBlt(dc, size_.width + pledit::kTimeDigitLefts[i], size_.height + pledit::kTimeDigitTop,
           from.Width(), from.Height(), src, from.left, from.top, SRCCOPY);
  }
  SelectObject(src, old);
  DeleteDC(src);
}

void ListForm::PaintShadeLabels(HDC dc) const {
  const pl::Rect area = pl::ListArea(size_);
  SelectObject(dc, row_font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, Colour(colours_.normal));
  // Leaves room for the time at the right. For an area 243 wide the name gets 193 and runs from 12
  // to 205, and the time from 208 to 248. A longer name ends in an ellipsis.
  const int width = area.Width() - 50;
  RECT name{12, 3, 12 + width, 3 + 18};
  DrawTextW(dc, min_text_.c_str(), static_cast<int>(min_text_.size()), &name,
            DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  RECT time{name.right + 3, 3, name.right + 3 + 40, 3 + 18};
  DrawTextW(dc, time_text_.c_str(), static_cast<int>(time_text_.size()), &time,
            DT_SINGLELINE | DT_NOPREFIX);
}

// ---- the main window's link ----

std::optional<main_logic::PlayRequest> ListForm::PlayCommand(bool paused) {
  std::optional<main_logic::PlayRequest> r = Table().PlayCommand(paused);
  InvalidateRows();
  return r;
}

std::optional<std::string> ListForm::NextEntry(bool shuffle) {
  std::optional<std::string> r = Table().NextEntry(shuffle);
  // Follows the shown favourite's current row; ScrollTo brings a cur_index outside the rows back
  // into range.
  if (const pl::Favourite* f = Table().shown()) EnsureVisible(f->cur_index);
  InvalidateRows();
  return r;
}

std::optional<std::string> ListForm::PrevEntry(bool shuffle) {
  std::optional<std::string> r = Table().PrevEntry(shuffle);
  if (const pl::Favourite* f = Table().shown()) EnsureVisible(f->cur_index);
  InvalidateRows();
  return r;
}

void ListForm::StoreLength(std::string_view length_text) {
  if (Table().StoreLength(length_text)) {
    InvalidateRows();
    RefreshLabels();
  }
}

std::optional<std::string> ListForm::PlayingName() const { return Table().PlayingName(); }

int32_t ListForm::ShownCount() const {
  const pl::Favourite* f = Table().shown();
  return f ? f->count() : 0;
}

void ListForm::ClearShown() {
  Table().DeleteAll();
  Changed();
}

void ListForm::MakeFirstCurrent() {
  // The first dropped file is about to play from here: the title asks for its name.
  Table().MakeFirstCurrent();
  InvalidateRows();
}

void ListForm::ShowTimeDigits(const main_logic::TimeDigits& digits) {
  digits_ = digits;
  digits_shown_ = true;
  first_digit_shown_ = digits.FirstShown();
  // The digits' box, 31 by 8 pixels. HideTimeDigits and BlinkTimeDigits invalidate the same one,
  // so the three must change together.
  InvalidateRect({size_.width - 86, size_.height - 14, size_.width - 55, size_.height - 6});
}

void ListForm::HideTimeDigits() {
  digits_shown_ = false;
  InvalidateRect({size_.width - 86, size_.height - 14, size_.width - 55, size_.height - 6});
}

void ListForm::BlinkTimeDigits(const main_logic::BlinkStep& step) {
  digits_shown_ = step.others_visible;
  first_digit_shown_ = step.first_visible;
  InvalidateRect({size_.width - 86, size_.height - 14, size_.width - 55, size_.height - 6});
}

void ListForm::RefreshLabels() {
  const pl::Favourite* f = Table().shown();
  // cur_index may point outside the rows, for example in an empty list; both labels are empty
  // then.
  if (f && f->Has(f->cur_index)) {
    min_text_ = std::to_wstring(f->cur_index + 1) + L". " + codec::AnsiToWide(f->name_list[f->cur_index]);
    time_text_ = codec::AnsiToWide(pl::TimeText(f->time_list[f->cur_index]));
  } else {
    min_text_.clear();
    time_text_.clear();
  }
  // The two labels are drawn in the shade bar alone, so the open window needs no repaint for them.
  if (shade_) Invalidate();
}

// ---- messages ----

bool ListForm::Tell(UINT message, WPARAM wparam, LPARAM lparam) {
  // The host may destroy this form while it handles the message. The local shared pointer keeps
  // the flag readable after that, while members would already be gone. On false the caller must
  // return without touching the form.
  const std::shared_ptr<bool> alive = alive_;
  host_link::Send(message, wparam, lparam);
  return *alive;
}

bool ListForm::TellPath(UINT message, const std::string& path, LPARAM lparam) {
  const std::shared_ptr<bool> alive = alive_;
  host_link::SendText(message, path, lparam);
  return *alive;
}

LRESULT ListForm::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      SetFocus(hwnd());
      if (message == WM_LBUTTONDOWN) {
        OnButtonDown(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), wparam);
      } else {
        CloseMenus();
        FavouritesRightButton(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
      return 0;
    case WM_CAPTURECHANGED:
      // The drag ends without a release when another window takes the capture. The outline is
      // drawn once more to erase it, since DrawFocusRect inverts. The form's own ReleaseCapture
      // calls arrive here too, so this must do no harm after a normal release.
      if (outline_drawn_) DrawOutline();
      drag_ = Drag::None;
      Table().drag_flag = false;
      if (thumb_pressed_) {
        thumb_pressed_ = false;
        InvalidateRows();
      }
      return 0;
    case WM_CONTEXTMENU: {
      POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ScreenToClient(hwnd(), &p);
      CloseMenus();
      // From the keyboard (-1, -1) the menu is for the rows too.
      const bool keyboard = lparam == -1;
      if (!shade_ && FavouritesContextMenu(p.x, p.y, keyboard)) return 0;
      if (!shade_ && (keyboard || RowsArea().Contains({p.x, p.y})))
        Tell(host::HM_POPUP_MENU, 1, 0);
      return 0;
    }
    case WM_MOUSEWHEEL: {
      POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ScreenToClient(hwnd(), &p);
      if (FavouritesWheel(p.x, p.y, GET_WHEEL_DELTA_WPARAM(wparam))) return 0;
      // A notch is three rows, and turning away from the user scrolls up: a delta of 240 lowers
      // the top row by 6.
      ScrollTo(top_row_ - GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA * 3);
      return 0;
    }
    case WM_KEYDOWN:
      OnKey(wparam);
      return 0;
    case WM_SYSKEYDOWN:
      if (main_.EqualiserKey(wparam)) return 0;
      break;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wparam) != WA_INACTIVE);
      return 0;
    case WM_CLOSE:
      CloseWindow();  // hidden, never destroyed, by the user
      return 0;
    case kMsgLengthsFound:
      TakeLengths();
      return 0;
    case kMsgQueryTime: {
      const pl::Favourite* f = Table().shown();
      const int row = static_cast<int>(wparam);
      auto* out = reinterpret_cast<char*>(lparam);
      if (!f || !f->Has(row) || !out) return -1;
      const std::string& text = f->time_list[row];
      // At most 15 bytes and a zero are written, so the sender's buffer needs 16. The result is
      // the copied length, or -1 when there is no such row or no buffer.
      const size_t n = std::min<size_t>(text.size(), 15);
      std::memcpy(out, text.data(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case kMsgQueryRows: {
      const pl::Favourite* f = Table().shown();
      const int row = static_cast<int>(wparam);
      const pl::Rect area = RowsArea();
      const int top = area.top + (row - top_row_) * RowHeight();
      // Answers just for a row that lies wholly in the area; one cut off at the bottom counts as
      // not shown.
      if (!f || shade_ || !f->Has(row) || row < top_row_ || top + RowHeight() > area.bottom) return -1;
      if (auto* r = reinterpret_cast<RECT*>(lparam)) *r = {area.left, top, area.right, top + RowHeight()};
      return f->count();
    }
    case WM_MOUSELEAVE:
      HideStrip();
      return 0;
    case kMsgQueryFavourite: {
      const pl::FavouritesPlaces places = Places();
      const int index = static_cast<int>(wparam);
      const int count = static_cast<int>(Table().order().size());
      const pl::Rect r = pl::FavouriteItem(places, index, RowHeight(), scj_top_);
      if (!scj_visible_ || shade_) return -1;
      auto* out = reinterpret_cast<RECT*>(lparam);
      // The rectangle is left as the sender set it when the item is scrolled out or does not fit;
      // the count is returned all the same.
      if (out && index >= scj_top_ && index < count && r.bottom <= places.list.bottom) *out = Win(r);
      // The low word is the number of favourites, the high word the shown one's position from 1.
      // With three favourites and the second shown, that is 3 + 2 * 65536 = 131075.
      return count | ((Table().PositionOf(Table().show_scj()) + 1) << 16);
    }
    case kMsgQueryMenu:
      return open_menu_ < 0 ? -1 : MAKELONG(open_menu_, menu_item_);
    case kMsgQueryState:
      // Bit 0 is the shade, bit 1 the docking, and the high word the playing row from 1, or 0 when
      // another favourite is playing. Shaded, undocked and playing the first row gives 65537.
      return (shade_ ? 1 : 0) | (main_.dock().docked ? 2 : 0) |
             (Table().play_scj() == Table().show_scj() ? (Table().PlayingRow() + 1) << 16 : 0);
    default:
      return SkinnedWindow::OnMessage(message, wparam, lparam);
  }
}

void ListForm::OnActivate(bool active) {
  active_ = active;
  if (!active) {
    CloseMenus();
    pressed_caption_button_ = 0;
  }
  // The caption row (or the shade bar's right part) changes its look.
  InvalidateRect({0, 0, size_.width, 20});
}

// The targets are tested in a fixed order: open menu, caption buttons, favourites, scroll bar,
// rows, grip, menu buttons. A press that meets none of them drags the whole window. In the shade
// just the first two and the dragging remain.
void ListForm::OnButtonDown(int x, int y, WPARAM keys) {
  const pl::Size s = WindowSize();
  const pl::Point p{x, y};
  // A press on an open menu runs its item.
  if (open_menu_ >= 0) {
    const pl::Rect panel = pl::MenuPanel(open_menu_, size_);
    if (panel.Contains(p)) {
      const int item = pl::MenuItemAt(open_menu_, y - panel.top);
      if (item >= 0) RunMenuItem(item);
      // A press inside the panel but on no item leaves the menu open; one outside closes it and
      // then works as a normal press.
      return;
    }
  }
  CloseMenus();
  // With the capture, moves and the release still arrive when the pointer leaves the window.
  SetCapture(hwnd());
  grab_ = {x, y};
  resized_ = false;
  if (active_ && (pl::ShadeButton(s).Contains(p) || pl::CloseButton(s).Contains(p))) {
    pressed_caption_button_ = pl::ShadeButton(s).Contains(p) ? 1 : 2;
    // Two values are kept: the held button stays until the release, while pressed_caption_button_
    // is the look and changes as the pointer leaves and returns.
    caption_button_held_ = pressed_caption_button_;
    Table().drag_flag = true;
    drag_ = Drag::CaptionButton;
    InvalidateRect({0, 0, s.width, 14});
    return;
  }
  if (!shade_ && FavouritesButtonDown(x, y)) return;
  if (!shade_) {
    if (ThumbRect().Contains(p) || pl::ScrollTrack(size_).Contains(p)) {
      if (!ThumbRect().Contains(p)) {
        // A press on the track centres the thumb there.
        const pl::Rect track = pl::ScrollTrack(size_);
        // 9 is half the thumb's height: a press 50 below the track's top puts the thumb at 41 to
        // 59.
        thumb_offset_ = std::clamp(y - track.top - 9, 0, track.Height() - 18);
      }
      thumb_pressed_ = true;
      drag_ = Drag::Thumb;
      // The distance to subtract from y during the drag, so the thumb does not jump at the first
      // move. The call below then brings the rows to the thumb at once, which matters after a
      // press on the bare track.
      grab_thumb_ = y - thumb_offset_;
      OnMouseMove(x, y);
      return;
    }
    const int row = RowAt(y);
    if (RowsArea().Contains(p)) {
      panel_focus_ = false;
      pl::Favourite* f = Table().shown();
      if (row >= 0 && f) {
        if (keys & MK_CONTROL) {
          f->selected[row] = !f->selected[row];
        } else if (keys & MK_SHIFT) {
          // The range runs from the first selected row, or row 0 if there is none, to the pressed
          // one: with row 4 selected, a press on 2 selects 2 to 4. The anchor must be read before
          // the selection is cleared.
          const int anchor = std::max(0, f->FirstSelected());
          Table().SelectAll(false);
          for (int i = std::min(anchor, row); i <= std::max(anchor, row); ++i) f->selected[i] = true;
        } else {
          // The pressed row alone: the one a drag carries.
          Table().SelectOnly(row);
        }
      } else {
        Table().SelectAll(false);
      }
      Table().drag_flag = true;
      drag_ = Drag::Rows;
      InvalidateRows();
      return;
    }
    if (pl::GripRect(s).Contains(p)) {
      drag_ = Drag::Resize;
      GetWindowRect(hwnd(), &outline_);
      // Kept in screen coordinates, as the drag compares it with GetCursorPos.
      GetCursorPos(&grip_press_);
      grip_tiles_ = tiles_;
      return;
    }
    for (int menu = 0; menu < pledit::kMenuCount; ++menu) {
      if (pl::MenuButtonRect(menu, s).Contains(p)) {
        // A menu waits for another press and is no drag. OnMouseMove highlights items while drag_
        // is None, so the capture is given back before the menu opens.
        ReleaseCapture();
        OpenMenu(menu);
        return;
      }
    }
  }
  drag_ = Drag::Move;
}

void ListForm::OnDoubleClick(int x, int y) {
  // The shade bar toggles at any point, the open window in its top 20 pixels. The two buttons are
  // left out, so a quick second click on one goes to OnButtonDown below as a normal press.
  if (shade_ || y < 20) {
    if (!pl::ShadeButton(WindowSize()).Contains({x, y}) && !pl::CloseButton(WindowSize()).Contains({x, y})) {
      ToggleShade();
      return;
    }
  }
  if (RowAt(y) >= 0 && RowsArea().Contains({x, y})) {
    PlayRow();
    return;
  }
  OnButtonDown(x, y, 0);
}

void ListForm::PlayRow() {
  const std::optional<std::string> path = Table().PlaySelected();
  if (!path) return;
  InvalidateRows();
  RefreshLabels();
  // The host may close the program while it handles this, so main_ is used only if the form is
  // still there.
  if (!TellPath(host::HM_PLAY_PATH, *path)) return;
  main_.StopPauseBlink();
}

void ListForm::OnMouseMove(int x, int y) {
  if (open_menu_ >= 0 && drag_ == Drag::None) {
    const pl::Rect panel = pl::MenuPanel(open_menu_, size_);
    if (panel.Contains({x, y})) {
      const int item = pl::MenuItemAt(open_menu_, y - panel.top);
      if (item >= 0 && item != menu_item_) {
        menu_item_ = item;
        InvalidateRect(panel);
      }
    }
    return;
  }
  switch (drag_) {
    case Drag::Move: {
      RECT r, m;
      GetWindowRect(hwnd(), &r);
      GetWindowRect(main_.hwnd(), &m);
      RECT work{};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      // grab_ is the pressed point in client coordinates. The window moves along, so the
      // difference is just the way since its last place: grabbed at x 40 and now at 47, it goes 7
      // to the right.
      const int left = r.left + x - grab_.x, top = r.top + y - grab_.y;
      const pl::SnapResult snap = pl::SnapPlaylist(
          {left, top, left + (r.right - r.left), top + (r.bottom - r.top)},
          {m.left, m.top, m.right, m.bottom}, {work.left, work.top, work.right, work.bottom});
      main_logic::DockState dock = main_.dock();
      if (snap.dock) {
        dock.side = snap.dock->side;
        dock.offset = snap.dock->offset;
        dock.docked = true;
      } else {
        // Side and offset keep their old values; the flag alone says whether they count.
        dock.docked = false;
      }
      main_.set_dock(dock);
      SetWindowPos(hwnd(), nullptr, snap.at.x, snap.at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      main_.FollowEqualiser();
      break;
    }
    case Drag::Resize: {
      resized_ = true;
      RECT r;
      GetWindowRect(hwnd(), &r);
      POINT p;
      GetCursorPos(&p);
      // Worked out from tiles_, which stays as it was at the press, and the whole way since then.
      // Small moves therefore add up instead of being lost one by one in the rounding to tiles.
      grip_tiles_ = pl::TilesForGripDrag(tiles_, p.x - grip_press_.x, p.y - grip_press_.y);
      const pl::Size o = pl::OutlineOf(grip_tiles_);
      // The old outline must be erased before outline_ changes, because drawing inverts the same
      // pixels again.
      if (outline_drawn_) DrawOutline();
      outline_ = {r.left, r.top, r.left + o.width, r.top + o.height};
      DrawOutline();
      break;
    }
    case Drag::Rows:
      if (Table().drag_flag) {
        const int row = RowAt(y);
        const pl::Favourite* f = Table().shown();
        // Moves within the row that is already selected do nothing; a swap happens when the
        // pointer reaches another one.
        if (row >= 0 && f && f->FirstSelected() != row) {
          Table().SwapRows(row);
          InvalidateRows();
        }
      }
      break;
    case Drag::Thumb: {
      const pl::Rect track = pl::ScrollTrack(size_);
      const int travel = std::max(0, track.Height() - 18);
      thumb_offset_ = std::clamp(y - grab_thumb_, 0, travel);
      // The rows follow the thumb.
      const pl::Favourite* f = Table().shown();
      const int last_top = std::max(0, (f ? f->count() : 0) - VisibleRows());
      // Rounded to the nearest row: with a travel of 100 and 20 as the last top row, offset 52
      // gives (1040 + 50) / 100 = 10. ScrollTo is avoided here, since it would recompute the
      // offset and pull the thumb away from the pointer.
      top_row_ = travel > 0 ? (thumb_offset_ * last_top + travel / 2) / travel : 0;
      InvalidateRows();
      break;
    }
    case Drag::CaptionButton: {
      // The pressed look while the pointer is over the pressed button, the released one off it.
      const pl::Size s = WindowSize();
      const int over = pl::ShadeButton(s).Contains({x, y}) ? 1 : pl::CloseButton(s).Contains({x, y}) ? 2 : 0;
      const int look = over == caption_button_held_ ? over : 0;
      if (look != pressed_caption_button_) {
        pressed_caption_button_ = look;
        InvalidateRect({0, 0, s.width, 14});
      }
      break;
    }
    case Drag::Favourites:
    case Drag::Splitter:
    case Drag::Strip:
    case Drag::None:
      FavouritesMouseMove(x, y);
      break;
  }
}

void ListForm::OnButtonUp(int x, int y) {
  // Copied before the reset, because the steps below still need it and ReleaseCapture sends
  // WM_CAPTURECHANGED, which clears drag_ as well.
  const Drag drag = drag_;
  drag_ = Drag::None;
  Table().drag_flag = false;
  // A click on the grip without a move changes nothing. Otherwise the outline is erased first, and
  // the tiles chosen during the drag become the real ones.
  if (drag == Drag::Resize && resized_) {
    if (outline_drawn_) DrawOutline();
    tiles_ = grip_tiles_;
    LayOut();
  }
  if (drag == Drag::Thumb) {
    thumb_pressed_ = false;
    // The thumb followed the pointer freely; now it settles at the exact place of the top row.
    ScrollTo(top_row_);
  }
  if (GetCapture() == hwnd()) ReleaseCapture();
  FavouritesButtonUp(x, y, drag);
  if (drag == Drag::CaptionButton) {
    const pl::Size s = WindowSize();
    const int pressed = caption_button_held_;
    caption_button_held_ = 0;
    pressed_caption_button_ = 0;
    InvalidateRect({0, 0, s.width, 14});
    // A button acts just when the pointer is released over the one that was pressed, so moving off
    // it first cancels the click.
    if (pressed == 1 && pl::ShadeButton(s).Contains({x, y})) ToggleShade();
    if (pressed == 2 && pl::CloseButton(s).Contains({x, y})) CloseWindow();
  }
}

// Switches the outline on and off: DrawFocusRect inverts pixels, so a second call with the same
// rectangle restores the screen. outline_ must not change while outline_drawn_ is true.
void ListForm::DrawOutline() {
  HDC dc = GetDC(nullptr);
  DrawFocusRect(dc, &outline_);
  ReleaseDC(nullptr, dc);
  outline_drawn_ = !outline_drawn_;
}

void ListForm::OnKey(WPARAM key) {
  // The favourites panel gets the key first, and what it takes does not reach the rows.
  if (FavouritesKey(key)) return;
  pl::Favourite* f = Table().shown();
  if (!f) return;
  switch (key) {
    case VK_RETURN:
      PlayRow();
      return;
    case VK_DELETE:
      Table().DeleteSelected();
      Changed();
      return;
    case VK_UP:
    case VK_DOWN: {
      if (f->count() == 0) return;
      const int from = f->FirstSelected();
      // Without a selection both keys choose row 0. At either end the clamp keeps the row where it
      // is.
      const int row = std::clamp(from < 0 ? 0 : from + (key == VK_UP ? -1 : 1), 0, f->count() - 1);
      Table().SelectOnly(row);
      EnsureVisible(row);
      InvalidateRows();
      return;
    }
    case VK_PRIOR:
      ScrollTo(top_row_ - VisibleRows());
      return;
    case VK_NEXT:
      ScrollTo(top_row_ + VisibleRows());
      return;
    default:
      // The classic transport and seek keys work here as in the main window; Up and Down
      // keep moving the selection, as in every list.
      main_.RunClassicKey(main_logic::ClassicKey(static_cast<uint32_t>(key),
                                                 GetKeyState(VK_CONTROL) < 0,
                                                 GetKeyState(VK_MENU) < 0));
      return;
  }
}

void ListForm::OnDropFiles(HDROP drop) {
  POINT at{};
  DragQueryPoint(drop, &at);
  std::vector<std::string> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length, L'\0');
    // The length counts no terminator, while the call wants room for one; its zero lands on the
    // string's own.
    DragQueryFileW(drop, i, path.data(), length + 1);
    paths.push_back(paths::AnsiPath(path));
  }
  // The paths are copied by now, so the drop handle is freed before the messages that may end this
  // form and cause the early return below.
  DragFinish(drop);
  int row = RowAt(at.y);
  for (const std::string& path : paths) {
    const int32_t before = ShownCount();
    // The shell inserts the file through insert_file before the send returns.
    if (!TellPath(host::HM_INSERT_FILE, path, row >= 0 ? row : before)) return;
    // The number of new rows is measured, not taken as one per file: if the shell adds none, `row`
    // stays where it is.
    const int32_t after = ShownCount();
    Table().AfterDrop(row, before, after);
    // Later files go in front of the same row, so they keep their order.
    if (row >= 0) row += after - before;
  }
  Changed();
}

// ---- menus ----

void ListForm::OpenMenu(int menu) {
  open_menu_ = menu;
  menu_item_ = pl::OpeningItem(menu);
  InvalidateRect(pl::MenuPanel(menu, size_));
}

void ListForm::CloseMenus() {
  if (open_menu_ < 0) return;
  // Invalidated before open_menu_ is reset, as the panel's place depends on the menu's number.
  InvalidateRect(pl::MenuPanel(open_menu_, size_));
  open_menu_ = -1;
  menu_item_ = -1;
}

// Returns false when the form was destroyed during a message; the caller must then leave its
// members alone. Items that talk to the host close the menu first, so nothing of it is left to do
// afterwards.
bool ListForm::RunMenuItem(int item) {
  const int menu = open_menu_;
  menu_item_ = item;
  InvalidateRect(pl::MenuPanel(menu, size_));
  auto done = [&] {
    CloseMenus();
    Changed();
  };
  // Menu and item make one number: item 2 of menu 2 is 22. This holds as long as a menu has no
  // more than ten items.
  switch (menu * 10 + item) {
    case 0:  // add: a network address, a folder, files
      CloseMenus();
      return Tell(host::HM_CMD_OPEN_URL);
    case 1:
      CloseMenus();
      return Tell(host::HM_ADD_FOLDER);
    case 2:
      CloseMenus();
      // The host adds the files while the call runs, so the rows are brought up to date after it,
      // provided the form still exists.
      if (!Tell(host::HM_ADD_FILES)) return false;
      Changed();
      return true;
    case 11:  // remove: all, crop, selected
      Table().DeleteAll();
      done();
      return true;
    case 12:
      Table().DeleteUnselected();
      done();
      return true;
    case 13:
      Table().DeleteSelected();
      done();
      return true;
    case 20:  // select: invert, none, all
      Table().InvertSelection();
      done();
      return true;
    case 21:
      Table().SelectAll(false);
      done();
      return true;
    case 22:
      Table().SelectAll(true);
      done();
      return true;
    case 31:  // misc: file information
      CloseMenus();
      return Tell(host::HM_CMD_FILE_INFO);
    case 40: {  // list: a new favourite (named like the user's own ones), save, open
      CloseMenus();
      NewFavourite();
      return true;
    }
    case 41:
      CloseMenus();
      // The text carries the dialog's file patterns, and the last argument is 1 for saving and 0
      // for opening.
      return TellPath(host::HM_LIST_DIALOG, pl::kSaveListPatterns, 1);
    case 42:
      CloseMenus();
      return TellPath(host::HM_LIST_DIALOG, pl::kOpenListPatterns, 0);
    default:
      return true;  // items without an action leave the menu open
  }
}

// ---- shade and close ----

void ListForm::ToggleShade() {
  // size_ and tiles_ stay as they are, so opening the window again restores its former size. The
  // flag must change first, because the calls below read it.
  shade_ = !shade_;
  RefreshLabels();
  UpdateElements();
  const pl::Size s = WindowSize();
  SetWindowPos(hwnd(), nullptr, 0, 0, s.width, s.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate();
}

// Goes through the main window, whose playlist_open() decides in ApplySkin whether this window is
// shown again.
void ListForm::CloseWindow() { main_.SetPlaylistOpen(0); }

}  // namespace playlist_ui
