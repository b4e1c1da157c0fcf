/*
 * Menu entries are turned owner-drawn here and painted so that their separate slices join into one
 * continuous banner. Apply records each entry by menu and position and stores the record's address
 * as the entry's item data; Measure and Draw receive that address back and look it up before using
 * it. Sizes, menu heights and fonts are worked out on first need and then kept. Apply therefore
 * has to run after a menu changes and before it is shown, since it also discards the measurements
 * that the change made stale.
 */
#include "shell/core/menu_style_win.h"

#include "shell/core/menu_layout.h"

#include <algorithm>

namespace shell {
namespace {

constexpr wchar_t kBannerText[] = L"Sonarelle";
constexpr int kBannerWidth = 22;
constexpr int kBannerMargin = 8;  // free pixels below and above the name
constexpr int kCheckColumn = 22;
constexpr int kArrowColumn = 22;
constexpr int kTextRight = 12;
constexpr int kSeparatorHeight = 7;
constexpr int kMinItemHeight = 22;

constexpr COLORREF kBody = RGB(250, 250, 252);
constexpr COLORREF kText = RGB(32, 32, 40);
constexpr COLORREF kGreyText = RGB(150, 150, 160);
constexpr COLORREF kSelected = RGB(49, 106, 197);
constexpr COLORREF kSelectedText = RGB(255, 255, 255);
constexpr COLORREF kRule = RGB(200, 202, 212);
constexpr COLORREF kBannerTop = RGB(24, 48, 110);
constexpr COLORREF kBannerBottom = RGB(70, 130, 220);

// Opaque text output with an empty string paints just the rectangle in the background colour, so
// there is no brush to create or free. The DC's background colour stays changed afterwards.
void Fill(HDC dc, const RECT& r, COLORREF c) {
  SetBkColor(dc, c);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// The banner's colour at row y of a menu `height` rows high.
COLORREF BannerAt(int y, int height) {
  // At least 1, so that a menu of one row or none does not divide by zero.
  const int h = std::max(height - 1, 1);
  // Multiplies before dividing to keep the integer steps fine. For height 101 and y 50, red is 24
  // + 46 * 50 / 100 = 47. The clamp holds rows outside the menu at the end colours.
  auto mix = [&](int a, int b) { return a + (b - a) * std::clamp(y, 0, h) / h; };
  return RGB(mix(GetRValue(kBannerTop), GetRValue(kBannerBottom)),
             mix(GetGValue(kBannerTop), GetGValue(kBannerBottom)),
             mix(GetBValue(kBannerTop), GetBValue(kBannerBottom)));
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF c, int width) {
  HPEN pen = CreatePen(PS_SOLID, width, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  // The old pen goes back first, because a pen must not be deleted while it is selected into a DC.
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

MenuStyle::~MenuStyle() {
  if (font_) DeleteObject(font_);
  if (banner_font_) DeleteObject(banner_font_);
}

void MenuStyle::MakeFonts() {
  if (font_) return;
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  LOGFONTW lf{};
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
    lf = ncm.lfMenuFont;
  } else {
    lf.lfHeight = -12;
    lf.lfCharSet = DEFAULT_CHARSET;
  }
  font_ = CreateFontIndirectW(&lf);
  // Bold white 10-point name, written bottom to top.
  LOGFONTW bl{};
  HDC screen = GetDC(nullptr);
  // Converts points to pixels: at 96 dpi, 10 points become 13. The negative sign asks for
  // character height rather than cell height.
  bl.lfHeight = -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  bl.lfWeight = FW_BOLD;
  // Angles are in tenths of a degree, so 900 turns the text a quarter turn and it runs upwards.
  bl.lfEscapement = bl.lfOrientation = 900;
  bl.lfCharSet = DEFAULT_CHARSET;
  bl.lfQuality = ANTIALIASED_QUALITY;
  wcscpy(bl.lfFaceName, L"Tahoma");
  banner_font_ = CreateFontIndirectW(&bl);
}

// Compares addresses without following `data`, so item data that belongs to none of the records
// gives null instead of a bad read.
MenuStyle::Item* MenuStyle::Of(ULONG_PTR data) const {
  for (const auto& [key, item] : items_)
    if (reinterpret_cast<ULONG_PTR>(&item) == data) return const_cast<Item*>(&item);
  return nullptr;
}

SIZE MenuStyle::ItemSize(Item& item) {
  if (item.measured) return item.size;
  item.measured = true;
  // Separators return before MakeFonts, as their size needs no text.
  if (item.separator) return item.size = {kBannerWidth + kCheckColumn, kSeparatorHeight};
  MakeFonts();
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font_);
  RECT r{};
  DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &r,
            DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // A text 60 wide and 15 high gives 22 + 22 + 60 + 12 + 22 = 138 by max(22, 23) = 23.
  return item.size = {kBannerWidth + kCheckColumn + (r.right - r.left) + kTextRight + kArrowColumn,
                      std::max<LONG>(kMinItemHeight, r.bottom - r.top + 8)};
}

// Counts only the positions the menu has now, so records left over from a longer menu add nothing
// to the sum.
int MenuStyle::MenuHeight(HMENU menu) {
  if (const auto h = heights_.find(menu); h != heights_.end()) return h->second;
  int height = 0;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (const auto it = items_.find({menu, static_cast<UINT>(i)}); it != items_.end())
      height += ItemSize(it->second).cy;
  heights_[menu] = height;
  return height;
}

void MenuStyle::Apply(HMENU menu) {
  if (!menu) return;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_DATA;
    if (!GetMenuItemInfoW(menu, i, TRUE, &info)) continue;
    // Map nodes do not move when others are added, so the address stored in the menu stays good as
    // the map grows.
    Item& item = items_[{menu, static_cast<UINT>(i)}];
    // The record belongs to a position, not to an entry. After an insertion or removal, a shifted
    // entry still carries the address of its old position's record, the comparison fails, and its
    // text is read afresh.
    if (!(info.fType & MFT_OWNERDRAW) || info.dwItemData != reinterpret_cast<ULONG_PTR>(&item)) {
      // A new or changed entry: take its text before it becomes owner-drawn.
      wchar_t text[512] = {};
      GetMenuStringW(menu, i, text, 511, MF_BYPOSITION);
      item.menu = menu;
      item.text = text;
      item.separator = (info.fType & MFT_SEPARATOR) != 0;
      item.submenu = info.hSubMenu != nullptr;
      item.measured = false;
      MENUITEMINFOW set{};
      set.cbSize = sizeof set;
      // Only type and data are set, which leaves the entry's id, check mark, grey state and
      // submenu as they were.
      set.fMask = MIIM_FTYPE | MIIM_DATA;
      set.fType = (info.fType & ~MFT_STRING) | MFT_OWNERDRAW;
      set.dwItemData = reinterpret_cast<ULONG_PTR>(&item);
      SetMenuItemInfoW(menu, i, TRUE, &set);
    }
    item.submenu = info.hSubMenu != nullptr;
    if (info.hSubMenu) Apply(info.hSubMenu);
  }
  // Entries may have come or gone: the banner's height is summed again when next drawn.
  heights_.erase(menu);
}

bool MenuStyle::Measure(MEASUREITEMSTRUCT* m) {
  if (m->CtlType != ODT_MENU) return false;
  Item* item = Of(m->itemData);
  if (!item) return false;
  const SIZE s = ItemSize(*item);
  // The system adds room for a check mark of its own to every menu item.
  m->itemWidth = std::max<LONG>(s.cx - GetSystemMetrics(SM_CXMENUCHECK), 40);
  m->itemHeight = s.cy;
  return true;
}

bool MenuStyle::Draw(const DRAWITEMSTRUCT* d) {
  if (d->CtlType != ODT_MENU) return false;
  const Item* item = Of(d->itemData);
  if (!item) return false;
  MakeFonts();
  HDC dc = d->hDC;
  const RECT r = d->rcItem;
  // Paired with RestoreDC at the end, which undoes the clip, colours and font selections made in
  // between.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);

  // The banner: this item's slice of the band, and the part of the name that falls in it.
  const int menu_height = MenuHeight(item->menu);
  const RECT band = {r.left, r.top, r.left + kBannerWidth, r.bottom};
  for (int y = band.top; y < band.bottom; ++y)
    Fill(dc, {band.left, y, band.right, y + 1}, BannerAt(y, menu_height));
  SelectObject(dc, banner_font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  const int length = static_cast<int>(wcslen(kBannerText));
  SIZE name{};
  // The extent is measured as if the text were horizontal: cx is the name's length up the banner
  // and cy its thickness across it.
  GetTextExtentPoint32W(dc, kBannerText, length, &name);
  // A short menu gets the name in a smaller size, whole, rather than cut at its top.
  LOGFONTW lf{};
  GetObjectW(banner_font_, sizeof lf, &lf);
  const int design_px = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  const int fitted = menus::BannerFontHeight(design_px, name.cx, menu_height, kBannerMargin);
  HFONT smaller = nullptr;
  if (fitted > 0 && fitted != design_px) {
    lf.lfHeight = -fitted;
    smaller = CreateFontIndirectW(&lf);
    if (smaller) {
      SelectObject(dc, smaller);
      GetTextExtentPoint32W(dc, kBannerText, length, &name);
    }
  }
  const int text_x = band.left + (kBannerWidth - name.cy) / 2;
  // Every entry draws the whole name at the same place in the menu, and the clip keeps only the
  // part inside its own rectangle. The turned text starts at its lower left corner and grows
  // upwards, hence the y near the menu's bottom.
  if (fitted > 0) TextOutW(dc, text_x, menu_height - kBannerMargin, kBannerText, length);
  // Takes the smaller font out of the DC so that it can be deleted.
  SelectObject(dc, banner_font_);
  if (smaller) DeleteObject(smaller);

  RECT body = r;
  body.left = band.right;
  const bool selected = (d->itemState & ODS_SELECTED) && !item->separator;
  const bool grey = (d->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  Fill(dc, body, kBody);
  if (item->separator) {
    const int y = (r.top + r.bottom) / 2;
    Line(dc, body.left + 4, y, body.right - 4, y, kRule, 1);
  } else {
    if (selected) {
      RECT bar = body;
      InflateRect(&bar, -2, -1);
      Fill(dc, bar, kSelected);
    }
    // Grey wins over selected, so a disabled entry keeps its grey text even on the blue bar.
    const COLORREF fg = grey ? kGreyText : selected ? kSelectedText : kText;
    if (d->itemState & ODS_CHECKED) {
      // A tick in the check column.
      const int x = body.left + 6, y = (r.top + r.bottom) / 2;
      Line(dc, x, y, x + 3, y + 3, fg, 2);
      Line(dc, x + 3, y + 3, x + 10, y - 4, fg, 2);
    }
    // The banner font is still selected at this point.
    SelectObject(dc, font_);
    SetTextColor(dc, fg);
    RECT text = body;
    text.left += kCheckColumn;
    text.right -= kArrowColumn;
    DrawTextW(dc, item->text.c_str(), static_cast<int>(item->text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  RestoreDC(dc, saved);
  return true;
}

}  // namespace shell
