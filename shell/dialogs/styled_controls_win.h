// The shell dialogs' own look, matching the menus: flat push buttons and check boxes drawn on a
// light body with a blue frame, a lighter face under the mouse and a blue face while pressed;
// flat edit boxes with a thin frame that turns blue with the focus; page headers on the menus'
// blue gradient. Controls made here keep the system's messages (BM_GETCHECK, BM_SETCHECK,
// BM_CLICK, WM_SETTEXT), so dialogs and tests drive them like ordinary ones.
#pragma once
#include <windows.h>

#include <string>

namespace styled {

inline constexpr COLORREF kBody = RGB(250, 250, 252);
inline constexpr COLORREF kText = RGB(32, 32, 40);
inline constexpr COLORREF kGreyText = RGB(150, 150, 160);
inline constexpr COLORREF kBlue = RGB(49, 106, 197);
inline constexpr COLORREF kHover = RGB(226, 236, 252);
inline constexpr COLORREF kFrame = RGB(128, 150, 196);
inline constexpr COLORREF kRule = RGB(200, 202, 212);
inline constexpr COLORREF kBannerTop = RGB(24, 48, 110);
inline constexpr COLORREF kBannerBottom = RGB(70, 130, 220);

// The dialogs' text font (12-pixel, GB2312) and its bold form; owned here for the run.
HFONT Font();
HFONT BoldFont();
HBRUSH BodyBrush();

// A window class registered once (a dialog frame or page) with the body colour.
void RegisterClassOnce(const wchar_t* name, WNDPROC proc);

HWND Button(HWND parent, int id, const std::wstring& text, int x, int y, int w, int h,
            bool default_button = false);
HWND CheckBox(HWND parent, int id, const std::wstring& text, int x, int y, int w, int h);
// An edit box without the system's sunken border; the parent's WM_PAINT draws its frame.
HWND Edit(HWND parent, int id, int x, int y, int w, int h, DWORD extra_style = 0);
HWND Label(HWND parent, const std::wstring& text, int x, int y, int w, int h,
           DWORD extra_style = 0);
void SetChecked(HWND box, bool checked);
bool Checked(HWND box);

// WM_DRAWITEM for our buttons and check boxes; false when the item is not one of ours.
bool Draw(const DRAWITEMSTRUCT* d);
// Frames of the flat edit boxes of `parent` (call from its WM_PAINT).
void DrawEditFrames(HWND parent, HDC dc);
// The blue gradient band with a white bold caption (page headers).
void DrawBand(HDC dc, const RECT& r, const std::wstring& caption);
// A thin frame with its caption cut into the top line.
void DrawFrame(HDC dc, const RECT& r, const std::wstring& caption);
// Window size for a client area of `w` by `h` with `style`.
SIZE FrameSize(DWORD style, DWORD ex_style, int w, int h);

}  // namespace styled

namespace styled {
// Gives a list, tree or list view the flat frame of the edit boxes (drawn by DrawEditFrames).
void Framed(HWND control);
// One tab of a tab strip (an owner-drawn button): the selected one on the blue gradient.
void DrawTab(const DRAWITEMSTRUCT* d, bool selected);
}  // namespace styled

namespace styled {
// A tab of a tab strip: an owner-drawn button the owner draws with DrawTab.
HWND TabButton(HWND parent, int id, const std::wstring& text, int x, int y, int w, int h);
}  // namespace styled

#include <commctrl.h>
namespace styled {
// NM_CUSTOMDRAW of a tree: the selected item on the menus' blue, focused or not.
LRESULT TreeCustomDraw(NMTVCUSTOMDRAW* cd);
}  // namespace styled

namespace styled {
// The common controls library is loaded with the first dialog that needs it (trees, list
// views), not at start-up; true when its classes are registered.
bool LoadCommonControls();
// Window subclassing without the common controls library: `proc` sees every message first and
// passes it on with CallNext; layers added later run first. Undone when the window is destroyed.
using SubProc = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
void Subclass(HWND w, SubProc proc, UINT_PTR id, DWORD_PTR data);
LRESULT CallNext(HWND w, UINT msg, WPARAM wp, LPARAM lp);
}  // namespace styled
