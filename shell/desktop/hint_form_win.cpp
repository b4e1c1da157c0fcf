/*
 * Draws, places and fades the song balloon. ShowSongHint tests its conditions and creates the
 * window on first use; ShowSongHintIn then fills the texts, finds the taskbar edge, moves the
 * window, shapes it and shows it. That order matters: the position depends on the width set by the
 * texts, and the shape on the window's final place. Show, Close and OnTimer share the fade flags
 * and two timers, which lead from fade-in through the stay to fade-out and hiding.
 */
#include "shell/desktop/hint_form_win.h"

#include "common/guarded_call_win.h"
#include "common/text_codec_win.h"
#include "shell/core/ansi_text.h"
#include "shell/core/host_window_win.h"
#include "shell/desktop/desktop_command_win.h"

namespace desktop {
namespace {

constexpr wchar_t kClass[] = L"Thint_form";
constexpr UINT_PTR kStayTimer = 1;  // Timer1
constexpr UINT_PTR kFadeTimer = 2;
constexpr UINT kStayMs = 1000;
constexpr UINT kFadeStepMs = 15;
constexpr DWORD kFadeMs = 300;
// Ticks that are only counted; the one after them closes, so the stay lasts about three seconds.
constexpr int kStayCount = 2;
constexpr int kImageLeft = 8, kImageWidth = 33, kImageHeight = 34;
constexpr int kLabel1Left = 48, kCaptionLeft = 33;

// Drops the top byte and keeps red lowest: 0xFF8000 is blue 255, green 128, red 0.
COLORREF Colour(int32_t v) { return static_cast<COLORREF>(v) & 0xFFFFFF; }  // already RGB order

HFONT MakeFont(int weight) {
  return CreateFontW(-12, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"新宋体");
}

}  // namespace

HintForm::HintForm(HWND owner)
    : back_(Colour(0xFF8000)), text_(Colour(0xFFFFFF)) {
  const HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  // The window class outlives the form, so a second HintForm in the same process finds it
  // registered and skips this.
  if (!GetClassInfoW(inst, kClass, &wc)) {
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.lpszClassName = kClass;
    RegisterClassW(&wc);
  }
  font_ = MakeFont(FW_NORMAL);
  bold_ = MakeFont(FW_BOLD);
  // Loaded without LR_SHARED, so the form owns the icon and the destructor destroys it. If loading
  // fails, OnPaint leaves the picture out.
  emblem_ = static_cast<HICON>(LoadImageW(inst, L"MAINICON", IMAGE_ICON, 32, 32, 0));
  // `this` travels as the creation parameter, which Proc picks up in WM_NCCREATE. The window
  // starts hidden, and WS_EX_NOACTIVATE keeps it from taking the focus.
  hwnd_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED | WS_EX_NOACTIVATE,
                          kClass, L"Sonarelle", WS_POPUP, 0, 0, kHintDesignWidth, kHintHeight,
                          owner, nullptr, inst, this);
}

// hwnd_ is already null if the window was destroyed earlier, for example together with its owner;
// the fonts and icon still need freeing then.
HintForm::~HintForm() {
  if (hwnd_) DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
  if (bold_) DeleteObject(bold_);
  if (emblem_) DestroyIcon(emblem_);
}

LRESULT CALLBACK HintForm::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<HintForm*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // Set here because OnMessage uses hwnd_ for messages that arrive before CreateWindowExW
    // returns.
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<HintForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages sent before WM_NCCREATE or after WM_NCDESTROY find no form and get the default
  // handling.
  if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
  return self->OnMessage(message, wparam, lparam);
}

LRESULT HintForm::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased, since OnPaint fills the whole client area itself; erasing
      // first would flicker.
      return 1;
    case WM_TIMER:
      OnTimer(wparam);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // Any button released over the window closes it; the close button is one such place.
      Close();
      return 0;
    case WM_MOUSEACTIVATE:
      // The click does not activate the window, but its button messages still arrive, so releasing
      // the button can close it.
      return MA_NOACTIVATE;
    case WM_SIZE:
      // The close button and the bevel are placed from the width, so a resize needs a full
      // repaint.
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_NCDESTROY:
      // Cuts the link both ways: Proc no longer reaches the form, and the destructor does not
      // destroy the window twice.
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

int HintForm::TextWidth(const std::wstring& text) const {
  HDC dc = GetDC(hwnd_);
  // Must be the font OnPaint uses for the values, or the computed width would not fit the drawn
  // text.
  HGDIOBJ old = SelectObject(dc, font_);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  return size.cx;
}

void HintForm::Fill(const std::string& dis_name, const std::string& file_name) {
  name_ = codec::AnsiToWide(dis_name);
  // The previous song's time would be wrong for the new one; SetTime supplies the next text.
  time_.clear();
  file_ = codec::AnsiToWide(file_name);
  SetWidth(HintWidth(TextWidth(name_), TextWidth(file_)));
}

void HintForm::SetTime(const std::string& len_text) {
  time_ = codec::AnsiToWide(len_text);
  if (IsWindowVisible(hwnd_)) InvalidateRect(hwnd_, nullptr, FALSE);
}

void HintForm::SetColours(int32_t back, int32_t font) {
  back_ = Colour(back);
  text_ = Colour(font);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void HintForm::SetWidth(int width) {
  width_ = width;
  SetWindowPos(hwnd_, nullptr, 0, 0, width_, kHintHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring HintForm::LabelText(int control) const {
  switch (control) {
    case kLabel5: return name_;
    case kLabel6: return time_;
    case kLabel7: return file_;
  }
  return {};
}

void HintForm::Shape(int edge, int pointer_x) {
  RECT wr{};
  // Reads the real screen position, so the window must have been moved before this call: the
  // pointer's tip is converted from screen to window coordinates.
  GetWindowRect(hwnd_, &wr);
  const auto shape = ShapeOfHint(edge, width_, kHintHeight, pointer_x, wr.left);
  // An unknown edge leaves the previous region and label positions in place.
  if (!shape) return;
  tops_ = shape->tops;
  const Rect& r = shape->rounded;
  HRGN region = CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, kHintCorner, kHintCorner);
  POINT tri[3];
  for (int i = 0; i < 3; ++i) tri[i] = {shape->triangle[i].x, shape->triangle[i].y};
  HRGN pointer = CreatePolygonRgn(tri, 3, ALTERNATE);
  CombineRgn(region, region, pointer, RGN_OR);
  // CombineRgn has copied the triangle into `region`, so this handle is finished with.
  DeleteObject(pointer);
  SetWindowRgn(hwnd_, region, TRUE);  // the window owns the region from here
}

void HintForm::Show() {
  KillTimer(hwnd_, kStayTimer);
  ticks_ = 0;
  // Also taken during a fade-in, which then runs on; its end resets the ticks and the stay timer
  // again. A window that is fading out goes on below and fades in anew.
  if (IsWindowVisible(hwnd_) && !fading_out_) {
    InvalidateRect(hwnd_, nullptr, FALSE);
    SetTimer(hwnd_, kStayTimer, kStayMs, nullptr);
    return;
  }
  controls_hidden_ = true;
  // Comes before the window is shown, so it appears at alpha 0 instead of flashing up opaque.
  StartFade(true);
  SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void HintForm::Close() {
  KillTimer(hwnd_, kStayTimer);
  // Without the fading_out_ test, a second click during the fade-out would start it again from
  // full opacity.
  if (!IsWindowVisible(hwnd_) || fading_out_) return;
  StartFade(false);
}

void HintForm::StartFade(bool in) {
  fading_in_ = in;
  fading_out_ = !in;
  fade_start_ = GetTickCount();
  SetLayeredWindowAttributes(hwnd_, 0, in ? 0 : 255, LWA_ALPHA);
  // Setting a timer with the same id replaces the running one, so a change of direction leaves a
  // single fade timer.
  SetTimer(hwnd_, kFadeTimer, kFadeStepMs, nullptr);
}

void HintForm::OnTimer(UINT_PTR id) {
  if (id == kStayTimer) {
    // ticks_ goes 0 to 1, then 1 to 2, and the third tick closes.
    if (ticks_ < kStayCount) {
      ++ticks_;
    } else {
      Close();
    }
    return;
  }
  if (id != kFadeTimer) return;
  // Progress comes from the clock and not from counted steps, so late timer messages do not
  // stretch the fade. The unsigned difference stays right when GetTickCount wraps.
  const DWORD elapsed = GetTickCount() - fade_start_;
  // After 150 ms this gives 150 * 255 / 300 = 127; fading out then uses 255 - 127 = 128.
  const int alpha = elapsed >= kFadeMs ? 255 : static_cast<int>(elapsed * 255 / kFadeMs);
  SetLayeredWindowAttributes(hwnd_, 0, static_cast<BYTE>(fading_in_ ? alpha : 255 - alpha),
                             LWA_ALPHA);
  if (elapsed < kFadeMs) return;
  KillTimer(hwnd_, kFadeTimer);
  if (fading_in_) {
    fading_in_ = false;
    // The fade-in shows only the background; the repaint below brings in the texts, and the stay
    // is counted from here.
    controls_hidden_ = false;
    InvalidateRect(hwnd_, nullptr, FALSE);
    ticks_ = 0;
    SetTimer(hwnd_, kStayTimer, kStayMs, nullptr);
  } else {
    fading_out_ = false;
    ShowWindow(hwnd_, SW_HIDE);
  }
}

void HintForm::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client{};
  GetClientRect(hwnd_, &client);
  HBRUSH back = CreateSolidBrush(back_);
  FillRect(dc, &client, back);
  DeleteObject(back);
  if (!controls_hidden_) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text_);
    if (emblem_)
      DrawIconEx(dc, kImageLeft + (kImageWidth - 32) / 2, tops_[kImage1] + (kImageHeight - 32) / 2,
                 emblem_, 32, 32, 0, nullptr, DI_NORMAL);
    auto text = [&](int left, int top, const std::wstring& s) {
      TextOutW(dc, left, top, s.c_str(), static_cast<int>(s.size()));
    };
    // The previous font is kept and selected again at the end, because the form's fonts must not
    // stay selected in a released DC.
    HGDIOBJ old = SelectObject(dc, bold_);
    text(kLabel1Left, tops_[kLabel1], codec::Utf8ToWide("Sonarelle多媒体播放器"));
    SelectObject(dc, font_);
    text(kCaptionLeft, tops_[kLabel2], codec::Utf8ToWide("歌 曲 名："));
    text(kCaptionLeft, tops_[kLabel3], codec::Utf8ToWide("歌曲时间："));
    text(kCaptionLeft, tops_[kLabel4], codec::Utf8ToWide("文 件 名："));
    text(kHintValueLeft, tops_[kLabel5], name_);
    text(kHintValueLeft, tops_[kLabel6], time_);
    text(kHintValueLeft, tops_[kLabel7], file_);
    SelectObject(dc, old);

    // Bevel1: a lowered line 3 pixels high.
    RECT bevel{kBevelLeft, tops_[kBevel1], kBevelLeft + BevelWidth(width_), tops_[kBevel1] + 3};
    DrawEdge(dc, &bevel, EDGE_ETCHED, BF_TOP);

    // close_button: a flat square with a cross in the text colour.
    const int cl = CloseButtonLeft(width_);
    const int ct = tops_[kCloseButton];
    HPEN pen = CreatePen(PS_SOLID, 2, text_);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    // The cross reaches 5 pixels from the button's centre along both diagonals.
    const int cx = cl + kCloseButtonWidth / 2, cy = ct + kCloseButtonHeight / 2;
    MoveToEx(dc, cx - 5, cy - 5, nullptr);
    LineTo(dc, cx + 5, cy + 5);
    MoveToEx(dc, cx + 5, cy - 5, nullptr);
    LineTo(dc, cx - 5, cy + 5);
    // A pen still selected into a DC cannot be deleted, hence the order.
    SelectObject(dc, old_pen);
    DeleteObject(pen);
  }
  EndPaint(hwnd_, &ps);
}

void ShowSongHintIn(DesktopState& state, const std::string& path, const std::string& dis_name) {
  if (!state.hint) return;
  HintForm& form = *state.hint;
  form.Fill(dis_name, text::FileNameOf(path));
  HWND area = FindNotifyArea();
  // With no notification area the texts are updated, but the window is neither moved nor shown.
  if (!area) return;
  RECT nr{};
  GetWindowRect(area, &nr);
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  // TaskbarEdge: the taskbar that holds this notification area.
  if (HWND bar = GetAncestor(area, GA_PARENT)) {
    RECT tr{};
    if (GetWindowRect(bar, &tr))
      state.edge = TaskbarEdgeOf({tr.left, tr.top, tr.right, tr.bottom}, sw, state.edge);
  }
  // May also update state.widths, and returns the old pointer_x for an unknown edge, so call it
  // once for each hint shown.
  state.pointer_x = HintPointerX(state.edge, nr.right - nr.left, sw, state.widths, state.pointer_x);
  const Point at = HintPosition(state.edge, state.pointer_x, form.width(), kHintHeight,
                                {nr.left, nr.top, nr.right, nr.bottom}, sh);
  SetWindowPos(form.hwnd(), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  form.Shape(state.edge, state.pointer_x);
  form.Show();
}

// Defined here, where HintForm is complete: the unique_ptr member cannot delete the
// forward-declared type the header knows.
DesktopState::DesktopState() = default;
DesktopState::~DesktopState() = default;

void ShowSongHint(shell::Tquorplayer& host, const std::string& path, const std::string& dis_name) {
  if (!host.tray_icon_checked || !plugin::Has(host.CurrentSkin(), "get_dis_name")) return;
  host.CreateHintForm();
  ShowSongHintIn(host.desktop, path, dis_name);
}

void SetSongHintTime(shell::Tquorplayer& host, const std::string& len_text) {
  // The time is dropped while the hint is hidden, and Fill clears it for the next song.
  if (host.desktop.hint && IsWindowVisible(host.desktop.hint->hwnd()))
    host.desktop.hint->SetTime(len_text);
}

}  // namespace desktop

namespace shell {

void Tquorplayer::CreateHintForm() {
  if (desktop.hint) return;
  desktop.hint = std::make_unique<desktop::HintForm>(app_);
  // Applies colours that ColourHintWindow received before the window existed.
  if (const auto& c = desktop.hint_colours) desktop.hint->SetColours(c->first, c->second);
}

void Tquorplayer::ShowSongHint(const std::string& path, const std::string& name) {
  desktop::ShowSongHint(*this, path, name);
}

bool Tquorplayer::SongHintVisible() {
  return desktop.hint && IsWindowVisible(desktop.hint->hwnd());
}

void Tquorplayer::SetSongHintTime(const std::string& text) { desktop::SetSongHintTime(*this, text); }

void Tquorplayer::ColourHintWindow(int32_t back_color, int32_t font_color) {
  if (desktop.hint) desktop.hint->SetColours(back_color, font_color);
  else desktop.hint_colours = {back_color, font_color};
}

}  // namespace shell
