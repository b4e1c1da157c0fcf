// The open-URL dialog (Topenform), the folder picker (Tdir_form) and the about box (Tabout).
#include "shell/dialogs/small_dialogs_win.h"

#include <commctrl.h>

#include <stdexcept>

#include "common/ansi_path_win.h"
#include "common/text_codec_win.h"
#include "common/version.h"
#include "shell/core/ansi_text.h"
#include "shell/core/host_window_win.h"
#include "shell/core/profile_ini_win.h"
#include "shell/dialogs/dialog_ids.h"
#include "shell/dialogs/dialog_place_win.h"
#include "shell/dialogs/dialog_rules.h"
#include "shell/dialogs/shell_dialogs_win.h"
#include "shell/dialogs/styled_controls_win.h"

namespace dialogs {
namespace {

namespace id = ids;
using codec::AnsiToWide;
// Turns the UTF-8 literals of this file into UTF-16 for the wide window calls. The result is an
// owned copy, so it may be built from a temporary, as PaintAbout does with the version text.
std::wstring W(const char* utf8) { return codec::Utf8ToWide(utf8); }

// Without WS_VISIBLE a frame starts hidden, so its controls can be built and it can be placed
// before it shows. WS_CLIPCHILDREN keeps the parent's painting off the controls; the about box
// relies on it, since its picture covers the area under its button.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Reads a control's text as ANSI. The buffer has one place more than the text because
// GetWindowTextW also writes a terminating zero; the resize then cuts that off, so a text of 5
// characters uses a buffer of 6 and an empty one a buffer of 1.
std::string TextOf(HWND w) {
  const int n = GetWindowTextLengthW(w);
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(w, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return codec::WideToAnsi(s);
}

// Creates a hidden top-level window at 0,0; the callers move it before showing it. `self` is
// stored for the window procedure to find and may be null, as for the about box.
HWND MakeFrame(const wchar_t* cls, WNDPROC proc, const std::wstring& caption, int w, int h,
               HWND owner, void* self, DWORD ex_style = kExStyle) {
  styled::RegisterClassOnce(cls, proc);
  const SIZE s = styled::FrameSize(kStyle, ex_style, w, h);
  HWND f = CreateWindowExW(ex_style, cls, caption.c_str(), kStyle, 0, 0, s.cx, s.cy, owner,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  // Stored only after CreateWindowExW has returned, so the messages sent during creation reach the
  // procedure with no object. That is why the form procedures pass everything to DefWindowProcW
  // while the pointer is null.
  SetWindowLongPtrW(f, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  return f;
}

// Answer to WM_CTLCOLORSTATIC: sets the colours on the control's DC and returns the brush that
// Windows fills its background with. The brush must outlive the call, because the control uses it
// afterwards.
LRESULT BodyColours(WPARAM wp) {
  SetBkColor(reinterpret_cast<HDC>(wp), styled::kBody);
  SetTextColor(reinterpret_cast<HDC>(wp), styled::kText);
  return reinterpret_cast<LRESULT>(styled::BodyBrush());
}

}  // namespace

// ---------------------------------------------------------------- Topenform

OpenForm::OpenForm(shell::Tquorplayer& host) : host_(host) {
  config::MakeArchiveOnly(host_.ini_path);
  items_ = ReadUrlHistory(config::ProfileIni(host_.ini_path));
  hwnd_ = MakeFrame(L"Topenform", Proc, W("打开网络地址.."), 313, 118, host_.app_hwnd(), this);
  styled::Label(hwnd_, W("请在下面输入因特网文件的网址："), 52, 10, 250, 16);
  styled::Label(hwnd_, W("例如：http://example.com/music/song.mp3"), 52, 30, 255, 16);
  // For a drop-down combo box the height of 300 includes the opened list, not just the edit line.
  // Without CBS_SORT the rows keep the order of items_.
  combo_ = CreateWindowExW(0, WC_COMBOBOXW, L"",
                           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN |
                               CBS_AUTOHSCROLL,
                           10, 54, 293, 300, hwnd_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id::kCombo1)),
                           GetModuleHandleW(nullptr), nullptr);
  SendMessageW(combo_, WM_SETFONT, reinterpret_cast<WPARAM>(styled::Font()), FALSE);
  SendMessageW(combo_, CB_SETMINVISIBLE, 18, 0);
  for (const std::string& item : items_)
    SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AnsiToWide(item).c_str()));
  // The keyboard focus is in the combo box's inner edit control, so Enter arrives there and not at
  // the frame. The edit is subclassed with this object as its data to catch that key.
  if (HWND edit = GetWindow(combo_, GW_CHILD))
    styled::Subclass(edit, EditProc, 1, reinterpret_cast<DWORD_PTR>(this));
  styled::Button(hwnd_, id::kOpenButton, W("打开(&O)"), 139, 84, 80, 26, true);
  styled::Button(hwnd_, id::kCancelButton, W("取消(&C)"), 223, 84, 80, 26);
}

// The window goes first, while the members its procedure may still reach through the stored
// pointer exist.
OpenForm::~OpenForm() {
  if (hwnd_) DestroyWindow(hwnd_);
}

// Places the dialog only when it was hidden, so calling this for an open dialog leaves it where
// the user has moved it. The address line is cleared either way, while the drop-down history
// stays.
void OpenForm::Show() {
  if (!IsWindowVisible(hwnd_)) MoveOverPlayer(hwnd_);
  SetWindowTextW(combo_, L"");
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetFocus(combo_);
}

void OpenForm::Hide() { ShowWindow(hwnd_, SW_HIDE); }

// Shared by the open button and the Enter key. EnterAddress works on the history and yields the
// address to play; an empty result just closes the dialog, with nothing added or played.
void OpenForm::OpenTyped() {
  const size_t before = items_.size();
  const std::string t = EnterAddress(items_, TextOf(combo_));
  if (t.empty()) {
    Hide();
    return;
  }
  // A longer history means a new address, which gets a row at the top of the drop-down list. With
  // an unchanged size no row is added, so a repeated address is not shown twice.
  if (items_.size() != before)
    SendMessageW(combo_, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(AnsiToWide(t).c_str()));
  // The address is added to the player first and played second.
  host_.AddOneFile(t, true);
  host_.PlayAddress(t);
  Hide();
}

std::vector<config::IniWrite> OpenForm::Writes() const { return UrlHistoryWrites(items_); }

LRESULT CALLBACK OpenForm::EditProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                    DWORD_PTR data) {
  auto* self = reinterpret_cast<OpenForm*>(data);
  if (msg == WM_KEYDOWN && wp == VK_RETURN) {
    self->OpenTyped();
    return 0;
  }
  // TranslateMessage also makes a character message of the Enter key. It is swallowed here because
  // a single-line edit control would beep at it.
  if (msg == WM_CHAR && wp == 13) return 0;
  return styled::CallNext(w, msg, wp, lp);
}

LRESULT CALLBACK OpenForm::Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<OpenForm*>(GetWindowLongPtrW(w, GWLP_USERDATA));
  if (!self) return DefWindowProcW(w, msg, wp, lp);
  switch (msg) {
    case WM_COMMAND:
      // The combo box sends its own notifications through WM_COMMAND too; those go on to the
      // default handling and only clicks are looked at.
      if (HIWORD(wp) != BN_CLICKED) break;
      if (LOWORD(wp) == id::kOpenButton) self->OpenTyped();
      if (LOWORD(wp) == id::kCancelButton) self->Hide();
      return 0;
    // Closing hides the window. The default handling would destroy it, and the next Show would
    // have nothing to bring up.
    case WM_CLOSE:
      self->Hide();
      return 0;
    case WM_DRAWITEM:
      return styled::Draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    case WM_CTLCOLORSTATIC:
      return BodyColours(wp);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      // The dialog's picture: the program's icon.
      if (HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON",
                                                     IMAGE_ICON, 32, 32, LR_SHARED)))
        DrawIconEx(dc, 10, 10, icon, 32, 32, 0, nullptr, DI_NORMAL);
      EndPaint(w, &ps);
      return 0;
    }
  }
  return DefWindowProcW(w, msg, wp, lp);
}

// ---------------------------------------------------------------- Tdir_form

DirForm::DirForm(shell::Tquorplayer& host) : host_(host) {
  // Comes before the tree is created, as the tree-view class belongs to the common controls.
  styled::LoadCommonControls();
  hwnd_ = MakeFrame(L"Tdir_form", Proc, W("浏览文件夹"), 316, 284, host_.app_hwnd(), this);
  styled::Label(hwnd_, W("目录:"), 10, 10, 36, 16);
  label2_ = styled::Label(hwnd_, L"", 48, 10, 260, 16, SS_PATHELLIPSIS);
  SetWindowLongPtrW(label2_, GWLP_ID, id::kDirLabel2);
  tree_ = CreateWindowExW(0, WC_TREEVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                              TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                          10, 34, 296, 202, hwnd_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id::kDirTree)),
                          GetModuleHandleW(nullptr), nullptr);
  SendMessageW(tree_, WM_SETFONT, reinterpret_cast<WPARAM>(styled::Font()), FALSE);
  styled::Framed(tree_);
  check1_ = styled::CheckBox(hwnd_, id::kDirCheck1, W("包含子文件夹"), 10, 246, 130, 24);
  styled::Button(hwnd_, IDOK, W("确定"), 150, 246, 76, 28, true);
  styled::Button(hwnd_, IDCANCEL, W("取消"), 230, 246, 76, 28);
  const DWORD drives = GetLogicalDrives();
  // Bit d of the mask stands for the drive letter 'A' + d: bit 2 set gives "C:\". Letters without
  // a usable root are left out; the others become the top nodes, their text including the
  // backslash, which PathOf and SelectPath count on.
  for (int d = 0; d < 26; ++d) {
    if (!(drives & (1u << d))) continue;
    const std::string root = std::string(1, static_cast<char>('A' + d)) + ":\\";
    const UINT type = GetDriveTypeA(root.c_str());
    if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) continue;
    Insert(TVI_ROOT, root);
  }
}

DirForm::~DirForm() {
  if (hwnd_) DestroyWindow(hwnd_);
}

// Adds a folder as the last child of `parent`, so the caller decides the order. The tree copies
// the text, which makes the local string and the const_cast harmless here.
HTREEITEM DirForm::Insert(HTREEITEM parent, const std::string& name) {
  const std::wstring text = AnsiToWide(name);
  TVINSERTSTRUCTW ins{};
  ins.hParent = parent;
  ins.hInsertAfter = TVI_LAST;
  ins.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
  ins.item.pszText = const_cast<wchar_t*>(text.c_str());
  // Claims children without looking at the disk, so the expand button appears at once.
  ins.item.cChildren = 1;  // filled when first opened
  // lParam is the mark that Fill keeps: 0 for a folder not read yet, 1 once it has been.
  ins.item.lParam = 0;
  return reinterpret_cast<HTREEITEM>(
      SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

// Builds the path from the node up to its drive by putting each parent's name in front. For the
// node "Old" under "Music" under "C:\" the path grows from "Old" to "Music\Old" to "C:\Music\Old".
// A null item gives an empty string.
std::string DirForm::PathOf(HTREEITEM item) const {
  std::string path;
  while (item) {
    wchar_t buf[MAX_PATH];
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buf;
    tv.cchTextMax = MAX_PATH;
    SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    const std::string name = codec::WideToAnsi(buf);
    path = path.empty() ? name : text::WithBackslash(name) + path;
    item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
  }
  return path;
}

// Reads the subfolders of a node into the tree, once in the life of the dialog. Both the expanding
// notification and SelectPath call it, and later calls return at the mark, so no child is inserted
// twice; folders created on disk afterwards do not appear.
void DirForm::Fill(HTREEITEM item) {
  TVITEMW tv{};
  tv.mask = TVIF_PARAM;
  tv.hItem = item;
  SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  if (tv.lParam) return;
  // Marked before the folder is read, while the mask still names only lParam, so this write leaves
  // the node's text and button alone.
  tv.lParam = 1;
  SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  const std::string folder = text::WithBackslash(PathOf(item));
  std::vector<std::string> names;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(AnsiToWide(folder + "*").c_str(), &fd);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      // Skips every folder whose name begins with a dot. That takes out "." and "..", and also
      // folders such as ".cache", which therefore cannot be reached in this tree.
      if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && fd.cFileName[0] != L'.')
        names.push_back(paths::AnsiName(fd));
    } while (FindNextFileW(h, &fd));
    FindClose(h);
  }
  // Insert appends, so the names are sorted before they go in. Comparing them in lower case keeps
  // upper-case names from forming a block of their own.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return text::Lower(a) < text::Lower(b); });
  for (const std::string& n : names) Insert(item, n);
  // Takes back the child count claimed by Insert, so the expand button disappears. A folder that
  // could not be listed ends up here as well.
  if (names.empty()) {
    tv.mask = TVIF_CHILDREN;
    tv.cChildren = 0;
    SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  }
}

// Walks down the tree along `path`, one name per round, comparing without regard to case.
// "C:\Music" gives the parts "C:\" and "Music". Returns false at the first part without a node;
// the selection is then unchanged, but parents already opened stay open.
bool DirForm::SelectPath(const std::string& path) {
  const std::string full = text::WithBackslash(path);
  HTREEITEM parent = TVI_ROOT, found = nullptr;
  size_t start = 0;
  while (start < full.size()) {
    size_t end = full.find('\\', start);
    if (end == std::string::npos) end = full.size();
    std::string part = full.substr(start, end - start);
    // Drive nodes carry their backslash, so the first part, cut to "C:", needs it back to match
    // "C:\".
    if (start == 0) part += "\\";
    // A folder's children are nodes only after Fill, so it has to run before they are searched.
    if (parent != TVI_ROOT) Fill(parent);
    HTREEITEM child = reinterpret_cast<HTREEITEM>(SendMessageW(
        tree_, TVM_GETNEXTITEM, parent == TVI_ROOT ? TVGN_ROOT : TVGN_CHILD,
        parent == TVI_ROOT ? 0 : reinterpret_cast<LPARAM>(parent)));
    found = nullptr;
    for (; child; child = reinterpret_cast<HTREEITEM>(SendMessageW(
                      tree_, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
      wchar_t buf[MAX_PATH];
      TVITEMW tv{};
      tv.mask = TVIF_TEXT;
      tv.hItem = child;
      tv.pszText = buf;
      tv.cchTextMax = MAX_PATH;
      SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
      if (text::Lower(codec::WideToAnsi(buf)) == text::Lower(part)) {
        found = child;
        break;
      }
    }
    if (!found) return false;
    // Opened only now that a matching child is known. The tree may answer with an expanding
    // notification; Fill then returns at once, as this folder is already marked.
    if (parent != TVI_ROOT)
      SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
    parent = found;
    // Steps over the backslash: after "C:" ends at 2, the next part starts at 3. When the path
    // ends in a backslash, start then equals its length and the loop stops.
    start = end + 1;
  }
  // Reached with nothing found only when the loop never ran, which is the case of an empty path.
  if (!found) return false;
  SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(found));
  SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(found));
  return true;
}

std::string DirForm::Selected() const {
  auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0));
  return item ? PathOf(item) : std::string();
}

// Prepares the picker from the host's settings and stays in the modal loop until done_ is set. The
// filters are joined into one string, which Confirm uses for matching file names.
void DirForm::Run() {
  MoveOverPlayer(hwnd_);
  std::string patterns;
  for (const std::string& f : host_.input_lib.filters) patterns += f;
  patterns_ = patterns;
  const DWORD a = GetFileAttributesA(host_.user_select_dir.c_str());
  // The last folder is selected only if it still exists and is a folder. Otherwise, or if the tree
  // does not show it, the dialog opens without this selection.
  if (!host_.user_select_dir.empty() && a != INVALID_FILE_ATTRIBUTES &&
      (a & FILE_ATTRIBUTE_DIRECTORY) && SelectPath(host_.user_select_dir))
    SetWindowTextW(label2_, AnsiToWide(Selected()).c_str());
  styled::SetChecked(check1_, host_.z_dir);
  SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));
  RunModal(hwnd_, tree_, host_.modal, done_);
}

// Takes the selected folder and adds its files, with or without subfolders as z_dir says. The
// window is hidden first, so it is out of the way while the adding runs, and done_ is set last, so
// the modal loop does not end before that.
void DirForm::Confirm() {
  const std::string folder = Selected();
  host_.user_select_dir = folder;
  ShowWindow(hwnd_, SW_HIDE);
  const std::string base = text::WithBackslash(folder);
  try {
    // With no node selected the host's folder has already been set to empty; the throw skips the
    // adding, and the dialog ends as usual.
    if (folder.empty()) throw std::runtime_error("no folder");
    if (host_.z_dir) {
      // Lists one folder for WalkFolder. `f` must end in a backslash, since the wildcard is
      // appended directly. Directories are flagged, and entries are passed on unfiltered, "." and
      // ".." included where the system reports them.
      const auto list = [](const std::string& f) {
        std::vector<WalkEntry> entries;
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW(AnsiToWide(f + "*.*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE) {
          // Finding no file counts as an empty folder. Any other failure, such as denied access,
          // is thrown instead of being taken for an empty one.
          if (GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
          throw std::runtime_error("folder cannot be entered");
        }
        do {
          entries.push_back({paths::AnsiName(fd), (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        } while (FindNextFileW(h, &fd));
        FindClose(h);
        return entries;
      };
      // Handles at most one waiting message per call, which keeps the program's windows responding
      // during a long walk. Handlers can therefore run in the middle of the adding.
      const auto pump = [] {
        MSG m;
        if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
          if (m.message == WM_QUIT) {
            // PeekMessageW has removed the quit message, so it is posted again with its exit code;
            // otherwise the outer loops would never see it.
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
          }
          TranslateMessage(&m);
          DispatchMessageW(&m);
        }
      };
      // patterns_ is not handed to the walk: here every path it reports goes to AddOneFile, while
      // the branch below tests names itself.
      WalkFolder(base, list, [&](const std::string& p) { host_.AddOneFile(p, false); }, pump);
    } else {
      const DWORD a = GetFileAttributesA(folder.c_str());
      if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY))
        throw std::runtime_error("not a folder");
      WIN32_FIND_DATAW fd;
      HANDLE h = FindFirstFileW(AnsiToWide(base + "*.*").c_str(), &fd);
      if (h != INVALID_HANDLE_VALUE) {
        do {
          const DWORD at = fd.dwFileAttributes;
          // Only plain visible files count in the single-folder case: one of these three
          // attributes is enough to skip an entry.
          if (at & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            continue;
          const std::string name = paths::AnsiName(fd);
          if (MatchesPatterns(name, patterns_)) host_.AddOneFile(base + name, false);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
      }
    }
  } catch (...) {
    // The adding ends quietly; what was added stays.
  }
  // Also reached after an exception, so a failed adding still closes the dialog.
  done_ = true;
}

LRESULT CALLBACK DirForm::Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<DirForm*>(GetWindowLongPtrW(w, GWLP_USERDATA));
  if (!self) return DefWindowProcW(w, msg, wp, lp);
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) self->Confirm();
      if (LOWORD(wp) == IDCANCEL) self->done_ = true;
      // The choice goes to the host at the click, not at the confirmation, so it remains even if
      // the dialog is then cancelled.
      if (LOWORD(wp) == id::kDirCheck1 && HIWORD(wp) == BN_CLICKED)
        self->host_.z_dir = styled::Checked(self->check1_);
      return 0;
    case WM_CLOSE:
      self->done_ = true;
      return 0;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const NMHDR*>(lp);
      if (n->idFrom != static_cast<UINT_PTR>(id::kDirTree)) break;
      // Sent before the node opens, which is the moment to read its children. It comes on closing
      // too, where Fill finds its mark and does nothing.
      if (n->code == TVN_ITEMEXPANDINGW)
        self->Fill(reinterpret_cast<const NMTREEVIEWW*>(lp)->itemNew.hItem);
      if (n->code == TVN_SELCHANGEDW)
        SetWindowTextW(self->label2_, AnsiToWide(self->Selected()).c_str());
      // Enter in the tree confirms the selected folder just as the OK button does.
      if (n->code == TVN_KEYDOWN && reinterpret_cast<const NMTVKEYDOWN*>(lp)->wVKey == VK_RETURN)
        self->Confirm();
      if (n->code == NM_RCLICK) return TRUE;  // no context menu
      if (n->code == NM_CUSTOMDRAW)
        return styled::TreeCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(lp));
      // Zero lets the tree go on; a nonzero answer to the expanding notification would keep the
      // node shut.
      return 0;
    }
    case WM_DRAWITEM:
      return styled::Draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    case WM_CTLCOLORSTATIC:
      return BodyColours(wp);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      styled::DrawEditFrames(w, dc);
      EndPaint(w, &ps);
      return 0;
    }
  }
  return DefWindowProcW(w, msg, wp, lp);
}

// ---------------------------------------------------------------- Tabout

namespace {

constexpr int kAboutW = 456, kAboutH = 338;

// Windows colour values are red + 256 green + 65536 blue, as COLORREF is.
constexpr COLORREF kBandLeft = 13612943, kBandRight = 13602864;

// Blends channel by channel: num 0 gives `a`, num equal to den gives `b`. Red from 214 to 250 at
// 130 of 259 is 214 + 36 * 130 / 259 = 232, the fraction being dropped. The int parameters allow
// falling channels, and a den of 0 or less is replaced by 1.
COLORREF Mix(COLORREF a, COLORREF b, int num, int den) {
  auto m = [&](int x, int y) { return x + (y - x) * num / (den > 0 ? den : 1); };
  return RGB(m(GetRValue(a), GetRValue(b)), m(GetGValue(a), GetGValue(b)),
             m(GetBValue(a), GetBValue(b)));
}

// The negative height asks for a character height of px pixels rather than a cell height. The
// caller owns the font and must delete it.
HFONT AboutFont(int px, int weight) {
  return CreateFontW(-px, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     L"新宋体");
}

// Paints the whole client area back to front, so the order counts: the sky and rings first, then
// the white strip and the coloured band over their upper parts, then the texts. The band covers
// rows 57 to 88 and so hides the first 8 rows of the sky, which starts at 81.
void PaintAbout(HWND w, HDC dc) {
  // Our own picture: a soft sky with rings of sound spreading from the lower right.
  const RECT pic{0, 81, kAboutW, 81 + 260};
  for (int y = pic.top; y < pic.bottom; ++y) {
    HBRUSH b = CreateSolidBrush(Mix(RGB(214, 230, 250), RGB(250, 252, 255), y - pic.top, 259));
    RECT line{0, y, kAboutW, y + 1};
    FillRect(dc, &line, b);
    DeleteObject(b);
  }
  // Ellipse fills its inside with the current brush; the null brush leaves outlines only, so the
  // sky and the smaller rings stay visible.
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  for (int i = 0; i < 7; ++i) {
    HPEN pen = CreatePen(PS_SOLID, 3, Mix(RGB(120, 160, 220), RGB(235, 242, 252), i, 7));
    HGDIOBJ old = SelectObject(dc, pen);
    // The radii run from 40 to 256 in steps of 36. The largest ring reaches up to row 44, above
    // the sky, and is covered there by the strip and the band painted later.
    const int r = 40 + i * 36;
    Ellipse(dc, 400 - r, 300 - r, 400 + r, 300 + r);
    // The old pen goes back in first, because a pen still selected into a DC must not be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  SelectObject(dc, old_brush);
  RECT white{0, 0, kAboutW, 57};
  FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (int x = 0; x < kAboutW; ++x) {
    HBRUSH b = CreateSolidBrush(Mix(kBandLeft, kBandRight, x, kAboutW - 1));
    RECT col{x, 57, x + 1, 89};
    FillRect(dc, &col, b);
    DeleteObject(b);
  }
  SetBkMode(dc, TRANSPARENT);
  HFONT title = AboutFont(29, FW_BOLD), bold = AboutFont(12, FW_BOLD),
        line = AboutFont(16, FW_BOLD), small = AboutFont(12, FW_NORMAL);
  HGDIOBJ old_font = SelectObject(dc, title);
  SetTextColor(dc, RGB(24, 48, 110));
  const std::wstring name = W("Sonarelle多媒体播放器      ");
  TextOutW(dc, 12, 12, name.c_str(), static_cast<int>(name.size()));
  SelectObject(dc, bold);
  SetTextColor(dc, RGB(255, 255, 255));
  const std::wstring version_text = W(version::AboutText().c_str());
  TextOutW(dc, 10, 57 + 10, version_text.c_str(), static_cast<int>(version_text.size()));
  SIZE vs{};
  // Measured while the bold font is still selected, since the width places the next text right
  // behind the version, whatever its length.
  GetTextExtentPoint32W(dc, version_text.c_str(), static_cast<int>(version_text.size()), &vs);
  SelectObject(dc, small);
  const std::wstring maker = W("  Sonarelle 开发组 出品");
  TextOutW(dc, 10 + vs.cx, 57 + 10, maker.c_str(), static_cast<int>(maker.size()));
  SelectObject(dc, line);
  SetTextColor(dc, RGB(128, 128, 0));
  const std::wstring motto = W("播放音频文件，视频文件的多面手 - Sonarelle");
  TextOutW(dc, 23, 112, motto.c_str(), static_cast<int>(motto.size()));
  SelectObject(dc, small);
  SetTextColor(dc, RGB(60, 70, 90));
  const std::wstring l1 = W("Sonarelle 开发组 制作，保留所有权利。");
  const std::wstring l2 = W("皮肤、解码和工具都来自插件，欢迎编写您自己的插件。");
  TextOutW(dc, 23, 270, l1.c_str(), static_cast<int>(l1.size()));
  TextOutW(dc, 23, 290, l2.c_str(), static_cast<int>(l2.size()));
  // Takes the last of the four fonts out of the DC, so that all of them can be deleted.
  SelectObject(dc, old_font);
  for (HFONT f : {title, bold, line, small}) DeleteObject(f);
  (void)w;
}

// Ends the about box's modal loop. It is a global because that window has no object behind it.
bool g_about_done = false;

LRESULT CALLBACK AboutProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) g_about_done = true;
      return 0;
    case WM_CLOSE:
      g_about_done = true;
      return 0;
    case WM_DRAWITEM:
      return styled::Draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    // Reports the background as erased: PaintAbout covers the whole client area, and erasing first
    // would only make it flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      PaintAbout(w, dc);
      EndPaint(w, &ps);
      return 0;
    }
  }
  return DefWindowProcW(w, msg, wp, lp);
}

}  // namespace

// Builds a new box at each call, runs it modally and destroys it; the call returns after it is
// closed. If the window cannot be created, nothing is shown.
void ShowAbout(shell::Tquorplayer& host) {
  // Still true from the previous showing, which would end the new loop at once.
  g_about_done = false;
  HWND box = MakeFrame(L"Tabout", AboutProc, W("关于本软件"), kAboutW, kAboutH, host.app_hwnd(),
                       nullptr, kExStyle | WS_EX_TOPMOST);
  if (!box) return;
  styled::Button(box, id::kAboutButton, W("确 定"), 369, 60, 73, 25, true);
  // Placing needs the outer size with caption and border, not the client size given to MakeFrame,
  // so it is read back from the window.
  RECT r;
  GetWindowRect(box, &r);
  const POINT at = PlaceOverPlayer(r.right - r.left, r.bottom - r.top);
  SetWindowPos(box, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE);
  RunModal(box, GetDlgItem(box, id::kAboutButton), host.modal, g_about_done);
  DestroyWindow(box);
}

}  // namespace dialogs
