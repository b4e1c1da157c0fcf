/*
 * Shows a modal box with a picture, two texts and an OK button. ShowAboutBox decodes the main
 * sheet from the module's resources, writes the layout into a DialogTemplate and passes the bitmap
 * handle through the dialog's parameter to AboutProc, which gives it to the picture control. The
 * items must be added before the template is handed to Windows, and their number must equal the
 * count given to the constructor.
 */
#include "skinplugin/frame/about_form_win.h"

#include <string>
#include <vector>

#include "common/text_codec_win.h"
#include "common/version.h"
#include "skinplugin/skin/skin_bitmap_win.h"
#include "skinplugin/skin/skin_files_win.h"
#include "skinplugin/skin/skin_layout.h"

namespace frame {
namespace {

constexpr WORD kTextId = 100;
constexpr WORD kTitleId = 101;
constexpr WORD kPictureId = 102;

// A dialog template built in memory (no resource script needed for three lines and a button).
class DialogTemplate {
 public:
  // The order is fixed: header, menu, class, caption, then the font size and face that DS_SETFONT
  // announces.
  DialogTemplate(const std::wstring& caption, short width, short height, int items) {
    Align(4);
    DLGTEMPLATE t{};
    t.style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cdit = static_cast<WORD>(items);
    t.cx = width;
    t.cy = height;
    Raw(&t, sizeof t);
    Word(0);  // no menu
    Word(0);  // standard class
    Text(caption);
    Word(9);
    Text(L"MS Shell Dlg");
  }

  void Item(WORD id, WORD class_atom, DWORD style, short x, short y, short cx, short cy,
            const std::wstring& text) {
    // Each item has to begin on a DWORD boundary, and the texts before it can end on an odd WORD.
    Align(4);
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    Raw(&item, sizeof item);
    Word(0xFFFF);
    Word(class_atom);
    Text(text);
    Word(0);  // no creation data
  }

  // Points into words_, so a later Item call can move the storage and leave the pointer dangling.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Align(size_t bytes) {
    while ((words_.size() * sizeof(WORD)) % bytes) words_.push_back(0);
  }
  void Word(WORD w) { words_.push_back(w); }
  void Raw(const void* data, size_t bytes) {
    const WORD* w = static_cast<const WORD*>(data);
    // Copies whole WORDs only. Both template structures are 18 bytes, 9 WORDs, so nothing is lost.
    words_.insert(words_.end(), w, w + bytes / sizeof(WORD));
  }
  void Text(const std::wstring& s) {
    for (wchar_t c : s) words_.push_back(static_cast<WORD>(c));
    words_.push_back(0);
  }

  std::vector<WORD> words_;
};

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      // The picture: the built-in skin's main window face.
      if (lparam) SendDlgItemMessageW(dialog, kPictureId, STM_SETIMAGE, IMAGE_BITMAP, lparam);
      return TRUE;
    case WM_COMMAND:
      // Esc and the caption's close button arrive as IDCANCEL, though the box has no Cancel
      // button.
      if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wparam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowAboutBox(HINSTANCE instance, HWND owner) {
    const std::wstring lines = codec::Utf8ToWide(
      "Vexillo skin plug-in for Sonarelle\r\n"
      "Version " + version::Full() + "\r\n"
      "© 2026 the Sonarelle developers");
  // Has to outlive the dialog, which is given only the handle. The dialog call returns after the
  // box is closed, so a local is enough.
  const skin::SkinBitmap picture = skin::SkinBitmap::Decode(skin::SkinResource(
      instance, skin::layout::SheetOf(skin::layout::SHEET_MAIN).resource));
  DialogTemplate t(codec::Utf8ToWide("关于"), 220, 166, 4);
  t.Item(kPictureId, 0x0082 /* static */, SS_BITMAP | SS_CENTERIMAGE, 18, 8, 184, 74, L"");
  t.Item(kTitleId, 0x0082, SS_CENTER, 10, 88, 200, 10,
         codec::Utf8ToWide("Sonarelle （WINAMP皮肤调用）插件  V1.0"));
  t.Item(kTextId, 0x0082, SS_CENTER, 10, 102, 200, 34, lines);
  t.Item(IDOK, 0x0080 /* button */, BS_DEFPUSHBUTTON | WS_TABSTOP, 85, 144, 50, 14,
         codec::Utf8ToWide("确 定"));
  DialogBoxIndirectParamW(instance, t.get(), owner, &AboutProc,
                          reinterpret_cast<LPARAM>(picture.handle()));
}

}  // namespace frame
