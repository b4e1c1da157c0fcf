/*
 * Creates the dialogs' flat child controls and paints them when the parent hands over its draw
 * messages. Each control's kind, check state and hover state live in window properties, so there
 * is no separate object to own or look up. Messages enter through Trampoline, pass through the
 * layers added by Subclass, where ControlProc updates those properties, and end at the window's
 * original procedure. The drawing functions later read the same properties. Edit frames are
 * painted on the parent's surface, outside the control, so the parent must draw them itself.
 */
#include "shell/dialogs/styled_controls_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

namespace styled {
namespace {

constexpr wchar_t kCheckProp[] = L"Sonarelle.Checked";
constexpr wchar_t kHoverProp[] = L"Sonarelle.Hover";
constexpr wchar_t kKindProp[] = L"Sonarelle.Kind";  // 1 button, 2 check box, 3 edit
constexpr int kBox = 13;                              // the check box's square

// A window without the property gives 0, which matches none of the kinds and so leaves foreign
// controls alone.
int Kind(HWND w) { return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(w, kKindProp))); }

// An opaque text call with no text fills the rectangle without creating a brush. It leaves the
// DC's background colour changed.
void Fill(HDC dc, const RECT& r, COLORREF c) {
  SetBkColor(dc, c);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void Outline(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

// Steps num/den of the way from a to b, per channel in whole numbers. Mix(kBlue, kBannerTop, 1, 3)
// takes red from 49 to 49 - 25/3 = 41, and gives RGB(41, 87, 168). A den of 0, from a face one
// pixel high, counts as 1.
COLORREF Mix(COLORREF a, COLORREF b, int num, int den) {
  auto m = [&](int x, int y) { return x + (y - x) * num / std::max(den, 1); };
  return RGB(m(GetRValue(a), GetRValue(b)), m(GetGValue(a), GetGValue(b)),
             m(GetBValue(a), GetBValue(b)));
}

// Hover tracking and the check box's own state; everything else is the button's.
LRESULT CALLBACK ControlProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR) {
  switch (msg) {
    case WM_MOUSEMOVE:
      // Leave tracking ends once WM_MOUSELEAVE has been sent, so it is requested on the first move
      // after each entry. The property keeps further moves from asking again and repainting.
      if (!GetPropW(w, kHoverProp)) {
        SetPropW(w, kHoverProp, reinterpret_cast<HANDLE>(1));
        TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, w, 0};
        TrackMouseEvent(&t);
        InvalidateRect(w, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      RemovePropW(w, kHoverProp);
      InvalidateRect(w, nullptr, FALSE);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The frame lies on the parent, up to 2 pixels outside the control, so repainting the
      // control would leave the old colour there. The parent's strip is invalidated instead.
      if (Kind(w) == 3 && GetParent(w)) {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
        InflateRect(&r, 2, 2);
        InvalidateRect(GetParent(w), &r, TRUE);
      }
      break;
    case BM_GETCHECK:
      // An owner-drawn button keeps no check state of its own, so the property answers for it.
      if (Kind(w) == 2) return GetPropW(w, kCheckProp) ? BST_CHECKED : BST_UNCHECKED;
      break;
    case BM_SETCHECK:
      if (Kind(w) == 2) {
        // Only BST_CHECKED sets the mark; every other value, the indeterminate one included,
        // clears it.
        if (wp == BST_CHECKED) SetPropW(w, kCheckProp, reinterpret_cast<HANDLE>(1));
        else RemovePropW(w, kCheckProp);
        InvalidateRect(w, nullptr, FALSE);
        return 0;
      }
      break;
    case WM_LBUTTONUP:
    case WM_KEYUP:
      // The button sends its click on this message when it was pressed: the box turns first.
      if (Kind(w) == 2 && (msg == WM_LBUTTONUP || wp == VK_SPACE) &&
          (SendMessageW(w, BM_GETSTATE, 0, 0) & BST_PUSHED)) {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        RECT r;
        GetClientRect(w, &r);
        // A release outside the box cancels the click, so the mark stays as it was. For the space
        // key lp holds no coordinates, and the point is not tested. The flip comes before CallNext
        // so that the parent's click handler already reads the new state through Checked.
        if (msg == WM_KEYUP || PtInRect(&r, p)) {
          if (GetPropW(w, kCheckProp)) RemovePropW(w, kCheckProp);
          else SetPropW(w, kCheckProp, reinterpret_cast<HANDLE>(1));
        }
      }
      break;
    case WM_NCDESTROY:
      // Properties have to be removed before the window is gone; the message then goes on, so the
      // remaining layers and Trampoline can finish too.
      RemovePropW(w, kHoverProp);
      RemovePropW(w, kCheckProp);
      RemovePropW(w, kKindProp);
      break;
  }
  return styled::CallNext(w, msg, wp, lp);
}

// Common path for all controls here. A kind of 0 gets the font but no property and no subclass;
// others get the kind first, so that ControlProc can read it from its first message. Returns null
// if the window can't be created.
HWND Make(const wchar_t* cls, DWORD style, HWND parent, int id, const std::wstring& text, int x,
          int y, int w, int h, int kind) {
  HWND c = CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
  if (!c) return nullptr;
  SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  if (kind) {
    SetPropW(c, kKindProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(kind)));
    styled::Subclass(c, ControlProc, 0, 0);
  }
  return c;
}

HFONT MakeFont(int weight) {
  // The negative height asks for 12-pixel characters rather than a 12-pixel line cell.
  return CreateFontW(-12, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"新宋体");
}

}  // namespace

// Made on the first call and then shared by every control and drawing routine, so callers must not
// delete it.
HFONT Font() {
  static HFONT f = MakeFont(FW_NORMAL);
  return f;
}

HFONT BoldFont() {
  static HFONT f = MakeFont(FW_BOLD);
  return f;
}

HBRUSH BodyBrush() {
  static HBRUSH b = CreateSolidBrush(kBody);
  return b;
}

void RegisterClassOnce(const wchar_t* name, WNDPROC proc) {
  const HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  // Repeated calls for a name do nothing, so the procedure given first stays in force.
  if (GetClassInfoW(inst, name, &wc)) return;
  wc.lpfnWndProc = proc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  wc.hbrBackground = BodyBrush();
  wc.hIcon = LoadIconW(inst, L"MAINICON");
  wc.lpszClassName = name;
  RegisterClassW(&wc);
}

HWND Button(HWND parent, int id, const std::wstring& text, int x, int y, int w, int h,
            bool default_button) {
  HWND b = Make(L"BUTTON", BS_OWNERDRAW | WS_TABSTOP, parent, id, text, x, y, w, h, 1);
  // This mark only turns the outline blue in Draw.
  if (b && default_button) SetPropW(b, L"Sonarelle.Default", reinterpret_cast<HANDLE>(1));
  return b;
}

// Same class and styles as Button; only the kind makes ControlProc keep a check mark and Draw
// paint a box.
HWND CheckBox(HWND parent, int id, const std::wstring& text, int x, int y, int w, int h) {
  return Make(L"BUTTON", BS_OWNERDRAW | WS_TABSTOP, parent, id, text, x, y, w, h, 2);
}

HWND Edit(HWND parent, int id, int x, int y, int w, int h, DWORD extra_style) {
  return Make(L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP | extra_style, parent, id, L"", x, y, w, h, 3);
}

// Without a kind the label has no hover or frame handling. SS_NOPREFIX shows an ampersand as it
// is.
HWND Label(HWND parent, const std::wstring& text, int x, int y, int w, int h, DWORD extra_style) {
  return Make(L"STATIC", SS_LEFT | SS_NOPREFIX | extra_style, parent, -1, text, x, y, w, h, 0);
}

void SetChecked(HWND box, bool checked) {
  SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Checked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }

bool Draw(const DRAWITEMSTRUCT* d) {
  if (d->CtlType != ODT_BUTTON) return false;
  const int kind = Kind(d->hwndItem);
  // Tabs have kind 5 and are refused here, leaving them to the owner and DrawTab.
  if (kind != 1 && kind != 2) return false;
  HDC dc = d->hDC;
  RECT r = d->rcItem;
  const bool hover = GetPropW(d->hwndItem, kHoverProp) != nullptr;
  const bool pressed = (d->itemState & ODS_SELECTED) != 0;
  const bool disabled = (d->itemState & ODS_DISABLED) != 0;
  const bool focus = (d->itemState & ODS_FOCUS) != 0;
  wchar_t text[512];
  GetWindowTextW(d->hwndItem, text, 512);
  HGDIOBJ old_font = SelectObject(dc, Font());
  SetBkMode(dc, TRANSPARENT);

  if (kind == 1) {
    // A flat face: a soft top-to-bottom shade, the menus' blue when pressed.
    const COLORREF top = pressed ? kBlue : hover ? RGB(236, 243, 254) : RGB(255, 255, 255);
    const COLORREF bottom = pressed ? Mix(kBlue, kBannerTop, 1, 3)
                            : hover ? kHover
                                    : RGB(232, 234, 242);
    const int h = r.bottom - r.top;
    // One fill per pixel row: with h = 24, row 0 is exactly top and row 23 exactly bottom.
    for (int y = 0; y < h; ++y) {
      RECT line{r.left, r.top + y, r.right, r.top + y + 1};
      Fill(dc, line, Mix(top, bottom, y, h - 1));
    }
    const bool is_default = GetPropW(d->hwndItem, L"Sonarelle.Default") != nullptr;
    // Disabled outranks the rest, so a greyed default button gets no blue outline.
    Outline(dc, r, disabled ? kRule : (hover || focus || is_default) ? kBlue : kFrame);
    SetTextColor(dc, disabled ? kGreyText : pressed ? RGB(255, 255, 255) : kText);
    RECT t = r;
    InflateRect(&t, -4, 0);
    if (pressed) OffsetRect(&t, 1, 1);
    DrawTextW(dc, text, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  } else {
    Fill(dc, r, hover && !disabled ? kHover : kBody);
    const bool on = GetPropW(d->hwndItem, kCheckProp) != nullptr;
    // Centres the square: in a row 21 pixels high it starts (21 - 13) / 2 = 4 pixels down.
    const int top = r.top + (r.bottom - r.top - kBox) / 2;
    RECT box{r.left + 2, top, r.left + 2 + kBox, top + kBox};
    Fill(dc, box, pressed ? kHover : RGB(255, 255, 255));
    Outline(dc, box, disabled ? kRule : (hover || focus) ? kBlue : kFrame);
    if (on) {
      HPEN pen = CreatePen(PS_SOLID, 2, disabled ? kGreyText : kBlue);
      HGDIOBJ old = SelectObject(dc, pen);
      MoveToEx(dc, box.left + 3, box.top + 6, nullptr);
      LineTo(dc, box.left + 5, box.top + 9);
      LineTo(dc, box.left + 10, box.top + 3);
      // The pen must be out of the DC before it can be deleted.
      SelectObject(dc, old);
      DeleteObject(pen);
    }
    SetTextColor(dc, disabled ? kGreyText : kText);
    RECT t{box.right + 6, r.top, r.right, r.bottom};
    DrawTextW(dc, text, -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  SelectObject(dc, old_font);
  return true;
}

// Draws two rings around each visible control of kind 3, including those marked by Framed. For a
// control spanning 10 to 110, the coloured ring spans 8 to 112 and the white one 9 to 111, so
// layouts need 2 free pixels on each side.
void DrawEditFrames(HWND parent, HDC dc) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (Kind(c) != 3 || !IsWindowVisible(c)) continue;
    RECT r;
    GetWindowRect(c, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    InflateRect(&r, 2, 2);
    const bool focus = GetFocus() == c;
    Outline(dc, r, focus ? kBlue : kFrame);
    InflateRect(&r, -1, -1);
    Outline(dc, r, RGB(255, 255, 255));
  }
}

void DrawBand(HDC dc, const RECT& r, const std::wstring& caption) {
  const int w = r.right - r.left;
  // The shade runs left to right, one column at a time, and reaches kBannerBottom in the last
  // column.
  for (int x = 0; x < w; ++x) {
    RECT col{r.left + x, r.top, r.left + x + 1, r.bottom};
    Fill(dc, col, Mix(kBannerTop, kBannerBottom, x, w - 1));
  }
  HGDIOBJ old = SelectObject(dc, BoldFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT t = r;
  t.left += 8;
  DrawTextW(dc, caption.c_str(), -1, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

void DrawFrame(HDC dc, const RECT& r, const std::wstring& caption) {
  RECT box = r;
  // The top line is lowered so that the caption, which starts at r.top, sits across it.
  box.top += 6;
  Outline(dc, box, kRule);
  if (caption.empty()) return;
  HGDIOBJ old = SelectObject(dc, Font());
  SIZE s{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &s);
  // The filled gap hides the line behind the caption with 4 pixels to spare at each end: a text 40
  // wide gets a gap from 8 to 56 and starts at 12.
  RECT t{r.left + 8, r.top, r.left + 8 + s.cx + 8, r.top + s.cy};
  Fill(dc, t, kBody);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kBlue);
  TextOutW(dc, t.left + 4, t.top, caption.c_str(), static_cast<int>(caption.size()));
  SelectObject(dc, old);
}

SIZE FrameSize(DWORD style, DWORD ex_style, int w, int h) {
  RECT r{0, 0, w, h};
  AdjustWindowRectEx(&r, style, FALSE, ex_style);
  // The adjusted rectangle can start at negative coordinates, so the size is taken from the
  // differences.
  return {r.right - r.left, r.bottom - r.top};
}

}  // namespace styled

namespace styled {

void Framed(HWND control) {
  if (!control) return;
  // Taking the edit kind makes DrawEditFrames include the control and makes focus changes repaint
  // its frame.
  SetPropW(control, kKindProp, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(3)));
  styled::Subclass(control, ControlProc, 0, 0);
}

void DrawTab(const DRAWITEMSTRUCT* d, bool selected) {
  RECT r = d->rcItem;
  wchar_t text[256];
  GetWindowTextW(d->hwndItem, text, 256);
  if (selected) {
    // The band gets no caption because it would align it left; the tab's text is centred below.
    DrawBand(d->hDC, r, L"");
  } else {
    const bool hover = GetPropW(d->hwndItem, kHoverProp) != nullptr;
    Fill(d->hDC, r, hover ? kHover : RGB(236, 238, 244));
    Outline(d->hDC, r, kRule);
  }
  HGDIOBJ old = SelectObject(d->hDC, selected ? BoldFont() : Font());
  SetBkMode(d->hDC, TRANSPARENT);
  SetTextColor(d->hDC, selected ? RGB(255, 255, 255) : kText);
  DrawTextW(d->hDC, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(d->hDC, old);
}

}  // namespace styled

namespace styled {
// Kind 5 still brings ControlProc's hover tracking, which DrawTab reads.
HWND TabButton(HWND parent, int id, const std::wstring& text, int x, int y, int w, int h) {
  return Make(L"BUTTON", BS_OWNERDRAW | WS_TABSTOP, parent, id, text, x, y, w, h, 5);
}
}  // namespace styled

namespace styled {
LRESULT TreeCustomDraw(NMTVCUSTOMDRAW* cd) {
  // Without this answer the tree would not send the per-item stage handled below.
  if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (cd->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  // The tree is asked for its selected item, which it reports whether or not it has the focus.
  const auto caret = static_cast<DWORD_PTR>(
      SendMessageW(cd->nmcd.hdr.hwndFrom, TVM_GETNEXTITEM, TVGN_CARET, 0));
  if (cd->nmcd.dwItemSpec == caret) {
    cd->clrText = RGB(255, 255, 255);
    cd->clrTextBk = kBlue;
  }
  return CDRF_DODEFAULT;
}
}  // namespace styled

namespace styled {
namespace {

constexpr wchar_t kChainProp[] = L"Sonarelle.Subclass";

// One per subclassed window, held by its property: Subclass creates it and Trampoline deletes it.
struct Chain {
  WNDPROC original = nullptr;
  struct Layer {
    SubProc proc;
    UINT_PTR id;
    DWORD_PTR data;
  };
  std::vector<Layer> layers;
  size_t depth = 0;  // layers still to run for the message in hand
};

LRESULT CALLBACK Trampoline(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  auto* chain = static_cast<Chain*>(GetPropW(w, kChainProp));
  if (!chain) return DefWindowProcW(w, msg, wp, lp);
  // A layer may send its window another message, as ControlProc does with BM_GETSTATE. That one
  // must start at the top layer again, and the outer message must then resume where it was. With
  // one layer, depth goes from 0 to 1 and back to 0, so the outer CallNext still reaches the
  // original procedure.
  const size_t saved = chain->depth;
  chain->depth = chain->layers.size();
  const LRESULT r = CallNext(w, msg, wp, lp);
  chain->depth = saved;
  // Last message of the window, so the chain is freed only after all layers have used it.
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->original));
    RemovePropW(w, kChainProp);
    delete chain;
  }
  return r;
}

}  // namespace

bool LoadCommonControls() {
  // Runs once and keeps the result, so a failed load is not tried again. The library is not
  // released, since its window classes are needed later.
  static const bool loaded = [] {
    HMODULE lib = LoadLibraryW(L"comctl32.dll");
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = reinterpret_cast<InitFn>(
        reinterpret_cast<void*>(lib ? GetProcAddress(lib, "InitCommonControlsEx") : nullptr));
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    return init && init(&icc);
  }();
  return loaded;
}

void Subclass(HWND w, SubProc proc, UINT_PTR id, DWORD_PTR data) {
  if (!w) return;
  auto* chain = static_cast<Chain*>(GetPropW(w, kChainProp));
  if (!chain) {
    chain = new Chain;
    chain->original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w, GWLP_WNDPROC));
    // The property comes before the procedure switch, so Trampoline finds the chain from its first
    // message. Later calls only add a layer, and adding the same procedure twice runs it twice.
    SetPropW(w, kChainProp, chain);
    SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Trampoline));
  }
  chain->layers.push_back({proc, id, data});
}

// Runs the next lower layer, or the original procedure when none is left: with two layers,
// layers[1], then layers[0], then the original. Meant to be called from within a layer, where
// depth belongs to the message in hand.
LRESULT CallNext(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  auto* chain = static_cast<Chain*>(GetPropW(w, kChainProp));
  if (!chain) return DefWindowProcW(w, msg, wp, lp);
  const size_t d = chain->depth;
  if (d == 0) return CallWindowProcW(chain->original, w, msg, wp, lp);
  // Copied because the layer may call Subclass, and a growing vector would move its elements.
  const Chain::Layer layer = chain->layers[d - 1];
  chain->depth = d - 1;
  const LRESULT r = layer.proc(w, msg, wp, lp, layer.id, layer.data);
  chain->depth = d;
  return r;
}

}  // namespace styled
