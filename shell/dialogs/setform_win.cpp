/*
 * Builds and runs the settings window: a frame with a tree and ten child pages, created hidden
 * once, then shown and hidden as needed. Open refreshes the controls from the host through
 * FormShow before the window appears; many edits go straight into host fields, while the file-type
 * ticks wait for Hide. Messages find the object through the pointer in GWLP_USERDATA and go on to
 * Command for buttons and lists, while the hotkey boxes are subclassed and feed CaptureEvent. The
 * host reaches the plug-in lists through host_.plugin_lists, registered by Create and withdrawn by
 * the destructor. filling_ marks a refresh in progress, during which TrayBoxClick does nothing.
 */
#include "shell/dialogs/setform_win.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include "common/ansi_path_win.h"
#include "common/guarded_call_win.h"
#include "common/text_codec_win.h"
#include "shell/core/ansi_text.h"
#include "shell/core/command_ids.h"
#include "shell/core/host_window_win.h"
#include "shell/core/menu_layout.h"
#include "shell/core/skin_names.h"
#include "shell/core/profile_ini_win.h"
#include "shell/desktop/desktop_command_win.h"
#include "shell/dialogs/dialog_ids.h"
#include "shell/dialogs/dialog_place_win.h"
#include "shell/dialogs/dialog_rules.h"
#include "shell/dialogs/shell_dialogs_win.h"
#include "shell/dialogs/styled_controls_win.h"
#include "shell/plugins/decoder_calls_win.h"
#include "shell/plugins/plugin_platform_win.h"
#include "shell/plugins/tool_calls_win.h"

namespace dialogs {
namespace {

namespace id = ids;
using codec::AnsiToWide;
using codec::Utf8ToWide;

// The form and its pages are separate classes with one shared procedure, Proc; the colour panels
// have their own, PanelProc, because they use GWLP_USERDATA for a colour instead of the object
// pointer.
constexpr wchar_t kFormClass[] = L"Tset_form";
constexpr wchar_t kPageClass[] = L"SonarelleSetPage";
constexpr wchar_t kPanelClass[] = L"SonarelleColourPanel";
// A page ends at 134 + 323 = 457 across and 6 + 294 = 300 down, which leaves 6 pixels to the
// client edge on the right and at the bottom.
constexpr int kClientW = 463, kClientH = 306;
constexpr int kPageX = 134, kPageY = 6, kPageW = 323, kPageH = 294;
// Page i has the control ID 1000 + i, and PaintPage subtracts the base to find its index, so the
// page IDs must stay consecutive.
constexpr int kPageIdBase = 1000;
// WS_VISIBLE is left out, so the window exists hidden until Open shows it.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME;

// The captions of the ten pages' header bands, by page ("1" .. "10").
const char* const kPageCaptions[10] = {
    "Sonarelle设置", "文件类型设置", "[ 显示/隐藏 ]任务栏（控制）图标", "全局快捷键",
    "插件目录",      "皮肤插件列表", "解码插件列表", "工具插件列表", "皮肤列表",
    "提示窗口颜色-设置"};

// A tree row. A parent has to stand earlier in the table than its children, because Create looks
// up the parent's handle while it inserts the child.
struct NodeRow {
  const char* caption;
  int parent;  // node index, -1 for a top node
};
// The position here is the node number that PageOfNode maps to a page, so moving a row means
// changing that map too. Row 4, for example, shows page index 9, not 4.
const NodeRow kNodes[kNodeCount] = {
    {"设置", -1},     {"文件类型", 0}, {"任务栏", 0},   {"全局快捷键", 0}, {"提示窗口-配置", 0},
    {"插件", -1},     {"皮肤插件", 5}, {"解码插件", 5}, {"工具插件", 5},   {"皮肤", -1}};

// The labels beside the twelve capture boxes.
const char* const kBoxLabels[12] = {"播 放", "暂 停", "停 止", "上一首", "下一首", "全 屏",
                                     "音量大", "音量小", "打开文件", "添文件", "快 进", "快 退"};

struct Frame {
  RECT rect;
  const char* caption;
};

// The thin frames drawn on each page (page index, rectangle, caption).
struct PageFrame {
  int page;
  Frame frame;
};
// Page numbers here count from 0, so 3 is the hotkey page; rectangles are in the page's client
// coordinates.
const PageFrame kFrames[] = {
    {3, {{8, 34, 315, 82}, "说明"}},
    {4, {{8, 36, 315, 98}, "皮肤插件目录"}},
    {4, {{8, 108, 315, 170}, "解码插件目录"}},
    {4, {{8, 180, 315, 242}, "工具插件目录"}},
    {6, {{8, 176, 315, 288}, "说明"}},
    {7, {{8, 176, 315, 288}, "说明"}},
    {8, {{8, 222, 315, 284}, "皮肤目录"}},
};

// Index i must mean the same button here, in kTrayIds, in the captions of BuildPages and in the
// flags of FormShow, as the loops pair them by position.
constexpr const wchar_t* kIconNames[5] = {L"PLAY_ICON", L"PAUSE_ICON", L"STOP_ICON",
                                          L"PREV_ICON", L"NEXT_ICON"};
constexpr int kTrayIds[5] = {id::kPlayCheck, id::kPauseCheck, id::kStopCheck, id::kPrevCheck,
                             id::kNextCheck};
// Row i starts at 40 + 28 * i, so the fifth is at 152. BuildPages places the check boxes by this
// and PaintPage the icons, which keeps them side by side.
constexpr int kTrayTop = 40, kTrayStep = 28;

// The result is a temporary: a pointer taken with c_str() holds until the end of the full
// expression, long enough for one call but not for storing in a structure.
std::wstring W(const char* utf8) { return Utf8ToWide(utf8); }

// The buffer has room for the terminator that GetWindowTextW writes; the resize afterwards cuts it
// off again, so it does not end up in the converted string.
std::string WindowAnsi(HWND w) {
  const int n = GetWindowTextLengthW(w);
  std::wstring s(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(w, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return codec::WideToAnsi(s);
}

// False for a plain file and for a path that cannot be queried, such as an empty one, since the
// failure value would otherwise look like a set directory bit.
bool DirectoryExists(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// `data` is the lParam of BROWSEINFOW: a wide path, or 0 for no preselection. The selection has to
// wait for BFFM_INITIALIZED, and the TRUE tells the dialog that it gets a path instead of an item
// list.
int CALLBACK BrowseCallback(HWND w, UINT msg, LPARAM, LPARAM data) {
  if (msg != BFFM_INITIALIZED) return 0;
  dialogs::MoveOverPlayer(w);
  if (data) SendMessageW(w, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

// The system's colour dialog, loaded at its first use like the file dialogs.
BOOL ChooseColour(CHOOSECOLORW* cc) {
  using Fn = BOOL(WINAPI*)(CHOOSECOLORW*);
  // The static keeps the module loaded for later calls. If the library or the export is not found,
  // the function returns FALSE, which ColourClick treats like a cancelled dialog.
  static HMODULE lib = LoadLibraryW(L"comdlg32.dll");
  const auto fn = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(lib ? GetProcAddress(lib, "ChooseColorW") : nullptr));
  // Declared before the call so that it stays alive for as long as the colour dialog is open.
  dialogs::CentreNextSystemDialog over_player;
  return fn ? fn(cc) : FALSE;
}

// Keeps the low 24 bits, as a COLORREF's high byte is not part of the colour: -1 becomes 0xFFFFFF,
// white.
COLORREF Colour(int32_t v) { return static_cast<COLORREF>(v) & 0xFFFFFF; }

}  // namespace

// Returns no value when the user cancels or when the chosen item has no file-system path, so
// callers can leave their settings untouched in both cases.
std::optional<std::string> BrowseForFolder(HWND owner, const std::string& preselect) {
  CoInitialize(nullptr);
  LPITEMIDLIST root = nullptr;
  // If this lookup fails, root stays null and the browser starts from the desktop instead of the
  // drives.
  SHGetSpecialFolderLocation(owner, CSIDL_DRIVES, &root);
  const std::wstring start = DirectoryExists(preselect) ? AnsiToWide(preselect) : L"";
  wchar_t display[MAX_PATH] = L"";
  BROWSEINFOW bi{};
  bi.hwndOwner = owner;
  bi.pidlRoot = root;
  bi.pszDisplayName = display;
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  bi.lpfn = BrowseCallback;
  // BrowseCallback reads this pointer while the dialog runs, so `start` must outlive the call to
  // SHBrowseForFolderW.
  bi.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
  LPITEMIDLIST chosen = SHBrowseForFolderW(&bi);
  std::optional<std::string> result;
  if (chosen) {
    wchar_t path[MAX_PATH] = L"";
    if (SHGetPathFromIDListW(chosen, path)) result = paths::AnsiPath(path);
    // The shell allocates the item list and leaves it to the caller to free; the same goes for
    // root below.
    CoTaskMemFree(chosen);
  }
  if (root) CoTaskMemFree(root);
  return result;
}

// The hotkey words are handed to capture_ before Create runs, so the capture logic is ready before
// any box exists that could send it an event.
SetForm::SetForm(shell::Tquorplayer& host)
    : host_(host), capture_(desktop::AnsiHotkeyWords()) {
  Create();
}

// Registration is withdrawn first, so the host cannot reach a half-destroyed object; the
// comparison leaves another registered object in place. DestroyWindow still sends messages to this
// object, which is why it runs here, while the members are alive. The icons go last, after the
// pages that draw them.
SetForm::~SetForm() {
  if (host_.plugin_lists == this) host_.plugin_lists = nullptr;
  if (hwnd_) DestroyWindow(hwnd_);
  for (HICON i : icons_)
    if (i) DestroyIcon(i);
}

void SetForm::Create() {
  // The tree and list view classes come from the common controls library, so it has to be loaded
  // before any of them is created.
  styled::LoadCommonControls();
  styled::RegisterClassOnce(kFormClass, Proc);
  styled::RegisterClassOnce(kPageClass, Proc);
  styled::RegisterClassOnce(kPanelClass, PanelProc);
  // kClientW and kClientH describe the inside of the window, while CreateWindowExW wants the outer
  // size with caption and border.
  const SIZE s = styled::FrameSize(kFormStyle, kFormExStyle, kClientW, kClientH);
  hwnd_ = CreateWindowExW(kFormExStyle, kFormClass, W("Sonarelle参数设置").c_str(), kFormStyle, 0,
                          0, s.cx, s.cy, host_.app_hwnd(), nullptr, GetModuleHandleW(nullptr),
                          nullptr);
  // Messages sent during CreateWindowExW arrive before this pointer is set; Proc finds null for
  // them and falls back to default handling.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  tree_ = CreateWindowExW(0, WC_TREEVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_SHOWSELALWAYS | TVS_HASLINES |
                              TVS_LINESATROOT,
                          8, 8, 118, 256, hwnd_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id::kTree)),
                          GetModuleHandleW(nullptr), nullptr);
  SendMessageW(tree_, WM_SETFONT, reinterpret_cast<WPARAM>(styled::Font()), FALSE);
  styled::Framed(tree_);
  for (int i = 0; i < kNodeCount; ++i) {
    // Held in a local because pszText below points into it until the insert message returns.
    const std::wstring caption = W(kNodes[i].caption);
    TVINSERTSTRUCTW ins{};
    ins.hParent = kNodes[i].parent < 0 ? TVI_ROOT : nodes_[kNodes[i].parent];
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = const_cast<wchar_t*>(caption.c_str());
    // The node number travels with the item and comes back in TVN_SELCHANGEDW, where OnMessage
    // turns it into a page.
    ins.item.lParam = i;
    nodes_[i] = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  }
  styled::Button(hwnd_, id::kClose, W("关闭(&C)"), 8, 272, 118, 26, true);
  BuildPages();
  // Registered last, once BuildPages has created the three lists, so that Clear and Add have
  // windows to write to.
  host_.plugin_lists = this;
}

// All ten pages lie on the same rectangle and start hidden; ShowPage decides which one is seen.
// The controls keep the page as parent, so their notifications arrive at the page and not at the
// form.
void SetForm::BuildPages() {
  const HINSTANCE inst = GetModuleHandleW(nullptr);
  for (int i = 0; i < 10; ++i) {
    // WS_EX_CONTROLPARENT lets the Tab key move into the controls of a page instead of stopping at
    // the page itself.
    pages_[i] = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, std::to_wstring(i + 1).c_str(),
                                WS_CHILD | WS_CLIPCHILDREN, kPageX, kPageY, kPageW, kPageH, hwnd_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPageIdBase + i)),
                                inst, nullptr);
    // Pages carry the same object pointer as the form, which is how a button on a page reaches
    // OnMessage and then Command.
    SetWindowLongPtrW(pages_[i], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  using styled::Button;
  using styled::CheckBox;
  using styled::Label;
  // "1" general
  HWND p = Page(0);
  Button(p, id::kButton2, W("添加到开始菜单"), 16, 44, 150, 26);
  Button(p, id::kButton3, W("添加桌面图标"), 16, 78, 150, 26);
  CheckBox(p, id::kAutoPlay, W("播放器起动时，自动播放"), 16, 122, 290, 22);
  CheckBox(p, id::kPlayerMin, W("播放器起动后，最小化"), 16, 148, 290, 22);

  // "2" file types
  p = Page(1);
  HWND lv = CreateWindowExW(0, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER |
                                LVS_SHOWSELALWAYS | LVS_SINGLESEL,
                            12, 38, 236, 216, p,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id::kListView1)), inst,
                            nullptr);
  SendMessageW(lv, WM_SETFONT, reinterpret_cast<WPARAM>(styled::Font()), FALSE);
  // The check boxes are an extended style, which is set by message and not at creation. The first
  // argument is a mask, so other extended bits stay as they are.
  SendMessageW(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
               LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  // Report view needs a column to show rows in, even though its header is switched off.
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH;
  col.cx = 230;
  SendMessageW(lv, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
  styled::Framed(lv);
  Button(p, id::kButton4, W("全选"), 256, 38, 58, 26);
  Button(p, id::kButton5, W("不选"), 256, 70, 58, 26);
  CheckBox(p, id::kAutoExc, W("启加时自动关联"), 12, 262, 236, 22);

  // "3" tray icons
  p = Page(2);
  const char* const tray_captions[5] = {"播 放", "暂 停", "停 止", "上一首", "下一首"};
  for (int i = 0; i < 5; ++i) {
    // Loaded without LR_SHARED, so each icon belongs to this object and the destructor has to
    // destroy it. A failed load leaves null, which both the destructor and PaintPage skip.
    icons_[i] = static_cast<HICON>(LoadImageW(inst, kIconNames[i], IMAGE_ICON, 16, 16, 0));
    CheckBox(p, kTrayIds[i], W(tray_captions[i]), 44, kTrayTop + i * kTrayStep, 150, 22);
  }
  CheckBox(p, id::kKzCheck, W("起动-任务栏（控制）图标"), 16, 190, 290, 22);
  CheckBox(p, id::kCheck1, W("起动-任务栏图标"), 16, 218, 290, 22);

  // "4" hotkeys
  p = Page(3);
  Label(p, W("当播放器在后台运行时，可以用快捷键进行控制。"), 18, 54, 290, 18);
  // SelectTab stores the chosen tab on this window and redraws it, so tabs_ must be set before the
  // SelectTab call further down.
  tabs_ = p;
  styled::TabButton(p, id::kTab0, W("快捷键设置"), 8, 90, 110, 24);
  styled::TabButton(p, id::kTab1, W("( 快进/快退 )快捷键-设置"), 118, 90, 197, 24);
  for (int i = 0; i < 10; ++i) {
    // Two columns of five: i = 7 gives row 2, so y = 124 + 54 = 178, in the right-hand column. The
    // last two bindings are on the second tab.
    const int row = i % 5, y = 124 + row * 27;
    const int label_x = i < 5 ? 16 : 168, box_x = i < 5 ? 54 : 218, box_w = i < 5 ? 108 : 92;
    tab_controls_[0].push_back(Label(p, W(kBoxLabels[i]), label_x, y + 3, i < 5 ? 38 : 50, 18));
    // The twelve boxes take consecutive IDs from kEdit1; Command, OnMessage and the host's message
    // filter recognise them by that range.
    boxes_[i] = styled::Edit(p, id::kEdit1 + i, box_x, y + 2, box_w, 18, ES_READONLY);
    tab_controls_[0].push_back(boxes_[i]);
  }
  tab_controls_[0].push_back(Button(p, id::kButton6, W("默认值"), 235, 260, 80, 26));
  tab_controls_[1].push_back(Label(p, W("每次( 快进/快退 )"), 16, 134, 110, 18));
  HWND combo = CreateWindowExW(0, WC_COMBOBOXW, L"",
                               WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 128, 130,
                               60, 300, p,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id::kFastCombo)),
                               inst, nullptr);
  SendMessageW(combo, WM_SETFONT, reinterpret_cast<WPARAM>(styled::Font()), FALSE);
  // Entry 0 reads "1", so a step is its entry index plus one. FormShow and Command convert in
  // opposite directions and rely on this.
  for (int i = 1; i <= kFastEntries; ++i)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(i).c_str()));
  tab_controls_[1].push_back(combo);
  tab_controls_[1].push_back(Label(p, W("秒"), 194, 134, 30, 18));
  tab_controls_[1].push_back(Label(p, W("快捷键"), 16, 172, 100, 18));
  for (int i = 10; i < 12; ++i) {
    const int y = 196 + (i - 10) * 30;
    tab_controls_[1].push_back(Label(p, W(kBoxLabels[i]), 16, y + 4, 50, 18));
    boxes_[i] = styled::Edit(p, id::kEdit1 + i, 68, y + 2, 120, 18, ES_READONLY);
    tab_controls_[1].push_back(boxes_[i]);
  }
  tab_controls_[1].push_back(Button(p, id::kButton7, W("默认值"), 235, 262, 80, 26));
  for (int i = 0; i < 12; ++i) {
    // The binding number is the box's hint text, as registration reads it.
    SendMessageW(boxes_[i], EM_SETCUEBANNER, FALSE,
                 reinterpret_cast<LPARAM>(std::to_wstring(i + 1).c_str()));
    // The subclass ID is the one-based binding number and arrives in CaptureProc as `n`; the
    // reference data carries the object, so no lookup is needed there.
    styled::Subclass(boxes_[i], CaptureProc, static_cast<UINT_PTR>(i + 1),
                      reinterpret_cast<DWORD_PTR>(this));
  }
  // Both tabs' controls share this page and overlap; this call hides the second set.
  SelectTab(0);

  // "5" plug-in folders
  p = Page(4);
  // The captions stay empty until FormShow writes the folder paths into them. PluginFolderClick
  // later reads a caption back as the folder to preselect.
  Button(p, id::kSkinsDirButton, L"", 18, 60, 287, 26);
  Button(p, id::kDecodeDirButton, L"", 18, 132, 287, 26);
  Button(p, id::kToolDirButton, L"", 18, 204, 287, 26);

  // LBS_NOTIFY makes a list report selection changes, which Command waits for. LBS_SORT is left
  // out on purpose of order: rows must stay as added, because the handlers use a row number as
  // index into the host's arrays.
  auto list = [&](HWND page, int list_id, int x, int y, int w, int h) {
    HWND l = CreateWindowExW(0, WC_LISTBOXW, L"",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY |
                                 LBS_NOINTEGRALHEIGHT,
                             x, y, w, h, page,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(list_id)), inst,
                             nullptr);
    SendMessageW(l, WM_SETFONT, reinterpret_cast<WPARAM>(styled::Font()), FALSE);
    styled::Framed(l);
    return l;
  };
  // "6" skin plug-ins
  p = Page(5);
  list(p, id::kSkinsDllsList, 12, 38, 196, 246);
  Button(p, id::kButton8, W("切换皮肤插件"), 216, 38, 99, 26);
  Button(p, id::kButton9, W("关 于"), 216, 70, 99, 26);
  // "7" decoders
  p = Page(6);
  list(p, id::kDecodeDllsList, 12, 38, 196, 130);
  Button(p, id::kButton10, W("配 置"), 216, 38, 99, 26);
  Button(p, id::kButton11, W("关 于"), 216, 70, 99, 26);
  styled::Edit(p, id::kMemo1, 18, 198, 291, 82,
               ES_MULTILINE | ES_READONLY | WS_VSCROLL | ES_AUTOVSCROLL);
  // "8" tools
  p = Page(7);
  list(p, id::kToolDllsList, 12, 38, 196, 108);
  Label(p, W("播放器起动时会自动加载列表中所有的插件"), 12, 152, 303, 18);
  Button(p, id::kButton12, W("配 置"), 216, 38, 99, 26);
  Button(p, id::kButton13, W("关 于"), 216, 70, 99, 26);
  styled::Edit(p, id::kMemo2, 18, 198, 291, 82,
               ES_MULTILINE | ES_READONLY | WS_VSCROLL | ES_AUTOVSCROLL);
  // "9" skins
  p = Page(8);
  list(p, id::kSkinsList, 12, 38, 303, 176);
  Button(p, id::kButton14, W("皮肤目录.."), 18, 246, 291, 26);
  // "10" hint colours
  p = Page(9);
  Label(p, W("窗口背景颜色"), 18, 52, 100, 18);
  Label(p, W("文字的颜色"), 18, 92, 100, 18);
  for (int i = 0; i < 2; ++i) {
    // Panel 0 is the background colour and panel 1 the text colour. Neither gets the object
    // pointer; FormShow stores the colour itself in the panel's GWLP_USERDATA.
    CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE, 122, 46 + i * 40, 120, 26, p,
                    reinterpret_cast<HMENU>(
                        static_cast<INT_PTR>(i ? id::kColorPanel2 : id::kColorPanel)),
                    inst, nullptr);
    Button(p, i ? id::kXPButton2 : id::kXPButton1, L"...", 250, 46 + i * 40, 40, 26);
  }
}

// ---- plug-in lists ----

HWND SetForm::List(plugins::Kind kind) const {
  // The page indexes must match where BuildPages put each list, since GetDlgItem searches just the
  // direct children of the window it is given.
  switch (kind) {
    case plugins::Kind::skin: return GetDlgItem(pages_[5], id::kSkinsDllsList);
    case plugins::Kind::decoder: return GetDlgItem(pages_[6], id::kDecodeDllsList);
    case plugins::Kind::tool: return GetDlgItem(pages_[7], id::kToolDllsList);
  }
  return nullptr;
}

// Emptying the list also drops its selection, so the plug-in buttons find no row and do nothing
// until the user picks one again or SelectSkinRow sets one.
void SetForm::Clear(plugins::Kind kind) { SendMessageW(List(kind), LB_RESETCONTENT, 0, 0); }

// Appends at the end, so rows must be added in the order of the host's paths and handles for a row
// number to find the right plug-in.
void SetForm::Add(plugins::Kind kind, const std::string& file_name) {
  SendMessageW(List(kind), LB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(AnsiToWide(file_name).c_str()));
}

// A row of -1 clears the selection.
void SetForm::SelectSkinRow(int row) {
  SendMessageW(List(plugins::Kind::skin), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void SetForm::FillSkinsList() {
  HWND l = GetDlgItem(pages_[8], id::kSkinsList);
  SendMessageW(l, LB_RESETCONTENT, 0, 0);
  // Row 0 is the built-in skin, then the skins in skin_paths' order.
  SendMessageW(l, LB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(codec::Utf8ToWide(shell::skins::kDefaultSkinCaption).c_str()));
  // Collected without the built-in skin, so names[i] belongs to list row i + 1.
  std::vector<std::string> names;
  for (const std::string& path : host_.skin_paths) {
    names.push_back(text::FileNameOf(path));
    SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AnsiToWide(names.back()).c_str()));
  }
  const int current = shell::skins::CurrentEntry(names, host_.cur_skins_name);
  // Setting the selection by message sends no LBN_SELCHANGE, so refilling the list does not switch
  // the skin.
  SendMessageW(l, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

// ---- showing and hiding ----

void SetForm::Open(int node, int page) {
  // The refresh is limited to a hidden window. Calling Open on a visible one just changes node and
  // tab, which keeps file-type ticks that have not yet been handed over.
  const bool shown = IsWindowVisible(hwnd_) != FALSE;
  if (!shown) FormShow();
  // The node and tab are chosen before the window appears, so it never shows the wrong page.
  SelectNode(node);
  // `page` is a tab of the hotkey page, not one of the ten pages; a negative value keeps the
  // present tab, which is the first after a refresh.
  if (page >= 0) SelectTab(page);
  if (!shown) ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
}

// Brings the controls in line with the host before the window is shown. It also reloads the
// plug-in folders and rebuilds the skins menu, so opening the dialog does real work on the host
// and is more than a repaint.
void SetForm::FormShow() {
  filling_ = true;
  RECT r;
  GetWindowRect(hwnd_, &r);
  const POINT at = dialogs::PlaceOverPlayer(r.right - r.left, r.bottom - r.top);
  SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Nodes 0 and 5 are the rows of kNodes that have children.
  SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(nodes_[0]));
  SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(nodes_[5]));
  SelectTab(0);
  // A step of 5 selects entry 4. A step outside 1 to 80 gives -1, which leaves the combo box
  // without a selection and the host's value unchanged.
  SendDlgItemMessageW(pages_[3], id::kFastCombo, CB_SETCURSEL,
                      static_cast<WPARAM>(FastEntryOfStep(host_.fast_nx)), 0);

  // Kept in a member because Hide writes the ticks back into the same rows by index; list row i
  // and rows_[i] must stay paired while the window is open.
  rows_ = desktop::FileTypeRows(host_);
  HWND lv = GetDlgItem(pages_[1], id::kListView1);
  SendMessageW(lv, LVM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const std::wstring caption = AnsiToWide(rows_[i].caption);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<wchar_t*>(caption.c_str());
    SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    ListView_SetCheckState(lv, static_cast<int>(i), rows_[i].checked);
  }
  styled::SetChecked(GetDlgItem(pages_[1], id::kAutoExc), host_.auto_exc);

  HWND tray = pages_[2];
  const bool flags[5] = {host_.play_check, host_.pause_check, host_.stop_check,
                         host_.prev_check, host_.next_check};
  for (int i = 0; i < 5; ++i) styled::SetChecked(GetDlgItem(tray, kTrayIds[i]), flags[i]);
  for (auto [box_id, on] : {std::pair{id::kCheck1, host_.qd_icon_check},
                            std::pair{id::kKzCheck, host_.qd_control_icon_check}}) {
    HWND box = GetDlgItem(tray, box_id);
    // TrayBoxClick ignores these two boxes while they are disabled, so setting them here cannot
    // run the host command behind them. SyncTrayBoxes uses the same guard.
    EnableWindow(box, FALSE);
    styled::SetChecked(box, on);
    EnableWindow(box, TRUE);
  }

  // Called before the boxes are filled, so they show the hotkey texts as this call leaves them.
  desktop::SettingsDialogShown(host_);
  ShowHotkeyBoxes();
  SetDlgItemTextW(pages_[6], id::kMemo1, L"");
  SetDlgItemTextW(pages_[7], id::kMemo2, L"");

  // One row per plug-in kind. The pointers refer to the host's own fields, so the loop works on
  // live values, and the member pointer lets one loop call three different loaders.
  struct FolderRow {
    int button;
    shell::FolderWatcher* watcher;
    std::string* dir;
    void (shell::Tquorplayer::*load)(const std::string&);
  };
  const FolderRow folders[3] = {
      {id::kSkinsDirButton, &host_.DirChange3, &host_.skins_lib.dir,
       &shell::Tquorplayer::LoadSkinPlugins},
      {id::kDecodeDirButton, &host_.DirChange, &host_.input_lib.dir,
       &shell::Tquorplayer::LoadInputPlugins},
      {id::kToolDirButton, &host_.DirChange4, &host_.tool_lib.dir,
       &shell::Tquorplayer::LoadToolPlugins}};
  for (const FolderRow& f : folders) {
    SetDlgItemTextW(pages_[4], f.button, AnsiToWide(*f.dir).c_str());
    // The watcher is off during the load and starts again afterwards on the same folder;
    // PluginFolderClick keeps this order too.
    f.watcher->Deactivate();
    (host_.*f.load)(*f.dir);
    f.watcher->Activate(*f.dir);
  }

  // The skins folder follows the same pattern: watcher off, rebuild, watcher on.
  host_.DirChange2.Deactivate();
  host_.BuildSkinsMenu();
  SetDlgItemTextW(pages_[8], id::kButton14, AnsiToWide(host_.skins_dir).c_str());
  host_.DirChange2.Activate(host_.skins_dir);

  SetWindowLongPtrW(GetDlgItem(pages_[9], id::kColorPanel), GWLP_USERDATA,
                    static_cast<LONG_PTR>(Colour(host_.hint_back_color)));
  SetWindowLongPtrW(GetDlgItem(pages_[9], id::kColorPanel2), GWLP_USERDATA,
                    static_cast<LONG_PTR>(Colour(host_.hint_font_color)));
  InvalidateRect(pages_[9], nullptr, TRUE);
  // From here on, tray box clicks are acted upon again.
  filling_ = false;
}

void SetForm::Hide() {
  // A second call on a hidden window returns here, so the ticks are handed over once for each time
  // the dialog was shown.
  if (!IsWindowVisible(hwnd_)) return;
  ShowWindow(hwnd_, SW_HIDE);
  HWND lv = GetDlgItem(pages_[1], id::kListView1);
  // File-type ticks are collected here and not at each click, which is why the select-all and
  // select-none buttons can change the list without touching the host.
  for (size_t i = 0; i < rows_.size(); ++i)
    rows_[i].checked = ListView_GetCheckState(lv, static_cast<int>(i)) != 0;
  desktop::SettingsDialogHidden(host_, rows_,
                                styled::Checked(GetDlgItem(pages_[1], id::kAutoExc)));
  // Refreshes the boxes after the call above, in case it changed the hotkey texts.
  ShowHotkeyBoxes();
}

void SetForm::SelectNode(int node) {
  if (node < 0 || node >= kNodeCount) return;
  // The tree reports a selection change when the caret moves, but not when the node already has
  // it, so the page is also shown directly below.
  SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(nodes_[node]));
  ShowPage(PageOfNode(node));
}

void SetForm::ShowPage(int index) {
  // PageOfNode gives -1 for an unknown node; returning here then leaves the present page up
  // instead of hiding all ten.
  if (index < 0 || index >= 10) return;
  for (int i = 0; i < 10; ++i) ShowWindow(pages_[i], i == index ? SW_SHOW : SW_HIDE);
}

void SetForm::SelectTab(int tab) {
  if (tab < 0 || tab > 1) return;
  // The number is stored as a handle value for WM_DRAWITEM to read. Tab 0 is stored as null, the
  // same as a missing property, so the first tab is also the default.
  SetPropW(tabs_, L"Sonarelle.Tab", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(tab)));
  for (int t = 0; t < 2; ++t)
    for (HWND c : tab_controls_[t]) ShowWindow(c, t == tab ? SW_SHOW : SW_HIDE);
  // The tab buttons are children: they drew themselves at the click, before the tab changed.
  RedrawWindow(tabs_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void SetForm::ShowHotkeyBoxes() {
  for (int i = 0; i < 12; ++i) {
    const std::wstring t = AnsiToWide(host_.set_form.hotkey_texts[i]);
    wchar_t now[128] = L"";
    GetWindowTextW(boxes_[i], now, 128);
    // The text is written only when it differs, but the box is repainted either way: its red state
    // can change while the text stays the same.
    if (t != now) SetWindowTextW(boxes_[i], t.c_str());
    InvalidateRect(boxes_[i], nullptr, TRUE);
  }
}

// ---- hotkey capture boxes ----

LRESULT CALLBACK SetForm::CaptureProc(HWND w, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR n,
                                      DWORD_PTR data) {
  auto* self = reinterpret_cast<SetForm*>(data);
  switch (msg) {
    // Asks the dialog keyboard handling to leave Tab, Enter, Esc and the arrow keys to the box, so
    // they can be captured like other keys.
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // Returning 0 keeps the key from the edit control and from default system-key handling, so
      // Alt combinations do not open a menu or close the window while being captured.
      self->CaptureEvent(static_cast<int>(n), msg, wp, lp);
      return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_DEADCHAR:
    case WM_SYSDEADCHAR:
      // Characters made from the same key presses are dropped too, as capture_ decides the text of
      // the box.
      return 0;
    case WM_SETFOCUS: {
      // The edit control handles the focus first, then the capture starts; on losing focus the
      // order is reversed.
      const LRESULT r = styled::CallNext(w, msg, wp, lp);
      self->CaptureEvent(static_cast<int>(n), msg, wp, lp);
      return r;
    }
    case WM_KILLFOCUS:
      self->CaptureEvent(static_cast<int>(n), msg, wp, lp);
      break;
    case WM_NCDESTROY:
      break;
  }
  return styled::CallNext(w, msg, wp, lp);
}

void SetForm::CaptureEvent(int n, UINT msg, WPARAM wp, LPARAM lp) {
  if (n < 1 || n > 12) return;
  // A working copy: capture_ changes the text and red flag in it, and both are written back to the
  // host below. `n` counts from 1 and the arrays from 0, so box 12 uses index 11.
  desktop::HotkeyBox box{host_.set_form.hotkey_texts[n - 1], host_.desktop.box_red[n - 1]};
  switch (msg) {
    case WM_SETFOCUS: capture_.Enter(box); break;
    case WM_KILLFOCUS: capture_.Leave(box); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Only the first key down of a held key: the repeats would re-read the modifiers.
      if (lp & (1 << 30)) return;
      capture_.KeyDown(box, static_cast<int>(wp));
      break;
    // Both key-up messages end here.
    default: capture_.KeyUp(box); break;
  }
  host_.set_form.hotkey_texts[n - 1] = box.text;
  host_.desktop.box_red[n - 1] = box.red;
  ShowHotkeyBoxes();
}

// ---- actions ----

void SetForm::Command(int cid, int code, HWND control) {
  // The capture boxes' own notifications are ignored, as their input comes in through CaptureProc.
  if (cid >= id::kEdit1 && cid < id::kEdit1 + 12) return;
  if (cid == id::kFastCombo) {
    if (code == CBN_SELCHANGE) {
      const LRESULT sel = SendMessageW(control, CB_GETCURSEL, 0, 0);
      // Entry 0 is step 1. With no selection the result is negative and the host keeps its step.
      if (sel >= 0) host_.fast_nx = static_cast<int32_t>(sel) + 1;
    }
    return;
  }
  if (cid == id::kSkinsList || cid == id::kDecodeDllsList || cid == id::kToolDllsList) {
    // Focus and double-click notifications of these lists are dropped, so a plug-in is asked for
    // its text once per selection change.
    if (code != LBN_SELCHANGE) return;
    if (cid == id::kSkinsList) SkinsListClick();
    if (cid == id::kDecodeDllsList) PluginEntryClick(plugins::Kind::decoder);
    if (cid == id::kToolDllsList) PluginEntryClick(plugins::Kind::tool);
    return;
  }
  // Selecting a skin plug-in does nothing by itself; the switch and about buttons read the row
  // when pressed.
  if (cid == id::kSkinsDllsList) return;
  if (code != BN_CLICKED && cid != id::kColorPanel && cid != id::kColorPanel2) return;
  const auto boxes_changed = [&] { ShowHotkeyBoxes(); };
  switch (cid) {
    // IsDialogMessageW delivers Esc as IDCANCEL and can deliver Enter as IDOK, so both keys close
    // the dialog the same way as its button.
    case IDOK:
    case IDCANCEL:
    case id::kClose: Hide(); break;
    case id::kButton2: desktop::AddStartMenuShortcut(host_.exe_path); break;
    case id::kButton3: desktop::AddDesktopShortcut(host_.exe_path); break;
    case id::kAutoPlay: host_.set_form.auto_play = styled::Checked(control); break;
    case id::kPlayerMin: host_.set_form.player_min = styled::Checked(control); break;
    case id::kButton4:
    // Ticks or clears the rows on screen; the host learns of it when Hide reads them.
    case id::kButton5: {
      HWND lv = GetDlgItem(pages_[1], id::kListView1);
      const int n = static_cast<int>(SendMessageW(lv, LVM_GETITEMCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) ListView_SetCheckState(lv, i, cid == id::kButton4);
      break;
    }
    case id::kTab0: SelectTab(0); break;
    case id::kTab1: SelectTab(1); break;
    case id::kButton6:
      desktop::PressHotkeyDefaultButton(host_, false);
      boxes_changed();
      break;
    case id::kButton7:
      desktop::PressHotkeyDefaultButton(host_, true);
      boxes_changed();
      break;
    case id::kSkinsDirButton: PluginFolderClick(0); break;
    case id::kDecodeDirButton: PluginFolderClick(1); break;
    case id::kToolDirButton: PluginFolderClick(2); break;
    case id::kButton8: SwitchSkinPlugin(); break;
    case id::kButton9: {
      const LRESULT sel = SendMessageW(List(plugins::Kind::skin), LB_GETCURSEL, 0, 0);
      // No selection gives a negative row. The bound also covers a row beyond the loaded plug-ins,
      // since the row indexes `handles` next.
      if (sel < 0 || sel >= static_cast<LRESULT>(host_.skins_lib.paths.size())) break;
      HMODULE lib = plugins::AsModule(host_.skins_lib.handles[static_cast<size_t>(sel)]);
      if (plugin::Has(lib, "aboutform")) plugin::Call<void (*)()>(lib, "aboutform");
      break;
    }
    case id::kButton10: PluginButton(plugins::Kind::decoder, "preferences"); break;
    case id::kButton11: PluginButton(plugins::Kind::decoder, "aboutform"); break;
    case id::kButton12: PluginButton(plugins::Kind::tool, "preferences"); break;
    case id::kButton13: PluginButton(plugins::Kind::tool, "aboutform"); break;
    case id::kButton14: SkinsFolderClick(); break;
    case id::kXPButton1:
    case id::kColorPanel: ColourClick(false); break;
    case id::kXPButton2:
    case id::kColorPanel2: ColourClick(true); break;
    default:
      for (int i = 0; i < 5; ++i)
        if (cid == kTrayIds[i]) TrayBoxClick(cid);
      if (cid == id::kCheck1 || cid == id::kKzCheck) TrayBoxClick(cid);
      break;
  }
}

void SetForm::SyncTrayBoxes() {
  if (!hwnd_) return;
  HWND tray = pages_[2];
  for (auto [box_id, on] : {std::pair{id::kCheck1, host_.qd_icon_check},
                            std::pair{id::kKzCheck, host_.qd_control_icon_check}}) {
    HWND box = GetDlgItem(tray, box_id);
    // A box that already agrees is skipped, so a click handled by TrayBoxClick is not repeated
    // here.
    if (styled::Checked(box) == on) continue;
    EnableWindow(box, FALSE);
    styled::SetChecked(box, on);
    EnableWindow(box, TRUE);
  }
}

void SetForm::TrayBoxClick(int cid) {
  if (filling_) return;
  HWND box = GetDlgItem(pages_[2], cid);
  if (cid == id::kCheck1 || cid == id::kKzCheck) {
    if (!IsWindowEnabled(box)) return;
    if (cid == id::kCheck1) {
      // The command does the switching; the box is then set from the host's flag, so it shows the
      // actual outcome even if the command left the flag as it was.
      host_.RunCommand(shell::cmd::kTrayIcon);
      styled::SetChecked(box, host_.qd_icon_check);
    } else {
      host_.RunCommand(shell::cmd::kTrayControlIcons);
      styled::SetChecked(box, host_.qd_control_icon_check);
    }
    return;
  }
  // Whether the control icons show now: the menus and the tray may have changed it since the
  // dialog filled its boxes.
  const bool around = host_.desktop.control_icons_checked;
  // Visible icons are closed before a flag changes and opened again afterwards, so the new choice
  // takes effect at once. The state was copied beforehand because closing may change it. If no
  // icons show, just the flag is stored.
  if (around) host_.CloseControlIconsItemClick();
  const bool on = styled::Checked(box);
  switch (cid) {
    case id::kPlayCheck: host_.play_check = on; break;
    case id::kPauseCheck: host_.pause_check = on; break;
    case id::kStopCheck: host_.stop_check = on; break;
    case id::kPrevCheck: host_.prev_check = on; break;
    case id::kNextCheck: host_.next_check = on; break;
  }
  if (around) host_.ControlIconsItemClick();
}

void SetForm::PluginFolderClick(int kind) {
  // `kind` is 0 for skins, 1 for decoders and 2 for tools; this array, the watchers below and the
  // calls in Command must agree on that order.
  static constexpr int kButtons[3] = {id::kSkinsDirButton, id::kDecodeDirButton,
                                      id::kToolDirButton};
  HWND button = GetDlgItem(pages_[4], kButtons[kind]);
  std::optional<std::string> chosen;
  {
    // The scope ends with this block, so the modal state is released before plug-ins load. If it
    // is refused, no browser opens and `chosen` stays empty, the same as a cancel.
    shell::ModalScope modal(host_.modal);
    if (!modal.refused()) chosen = BrowseForFolder(hwnd_, WindowAnsi(button));
  }
  if (!chosen) return;
  const std::string folder = text::WithBackslash(*chosen);
  shell::FolderWatcher* watchers[3] = {&host_.DirChange3, &host_.DirChange, &host_.DirChange4};
  watchers[kind]->Deactivate();
  if (kind == 0) {
    host_.skins_lib.dir = folder;
    host_.LoadSkinPlugins(folder);
  } else if (kind == 1) {
    host_.input_lib.dir = folder;
    host_.LoadInputPlugins(folder);
  } else {
    host_.tool_lib.dir = folder;
    host_.LoadToolPlugins(folder);
  }
  SetWindowTextW(button, AnsiToWide(folder).c_str());
  watchers[kind]->Activate(folder);
  // The decoder folder is the one written to the profile here; for the other two kinds this method
  // changes just the host's field.
  if (kind == 1) {
    config::MakeArchiveOnly(host_.ini_path);
    config::WriteProfile(host_.ini_path, {{"PLAYER", "input_plugins_dir", folder}});
  }
}

void SetForm::SkinsFolderClick() {
  std::optional<std::string> chosen;
  {
    shell::ModalScope modal(host_.modal);
    if (!modal.refused()) chosen = BrowseForFolder(hwnd_, host_.skins_dir);
  }
  if (!chosen) return;
  host_.DirChange2.Deactivate();
  // Set before BuildSkinsMenu, which gets no folder argument, and in the form with a trailing
  // backslash that the button caption and the watcher then share.
  host_.skins_dir = text::WithBackslash(*chosen);
  SetDlgItemTextW(pages_[8], id::kButton14, AnsiToWide(host_.skins_dir).c_str());
  host_.BuildSkinsMenu();
  host_.DirChange2.Activate(host_.skins_dir);
}

void SetForm::SkinsListClick() {
  HWND l = GetDlgItem(pages_[8], id::kSkinsList);
  const LRESULT sel = SendMessageW(l, LB_GETCURSEL, 0, 0);
  // Row 0 is the built-in skin; the menu's click does the rest, so both go the same way.
  if (sel < 0 || sel > static_cast<LRESULT>(host_.skin_paths.size())) return;
  // The list has one row more than skin_paths, so with 4 skins row 4 is still valid. Row 0 passes
  // -1 for the built-in skin and row 3 passes 2.
  host_.SkinMenuItemClick(static_cast<int>(sel) - 1);
}

void SetForm::ColourClick(bool text_colour) {
  HWND panel = GetDlgItem(pages_[9], text_colour ? id::kColorPanel2 : id::kColorPanel);
  // Static, so the custom colours a user mixes are offered again at the next opening, for the
  // background and the text alike, until the program ends.
  static COLORREF custom[16] = {};
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = hwnd_;
  cc.rgbResult = static_cast<COLORREF>(GetWindowLongPtrW(panel, GWLP_USERDATA));
  cc.lpCustColors = custom;
  // Without CC_RGBINIT the dialog would ignore rgbResult and not start at the panel's present
  // colour.
  cc.Flags = CC_RGBINIT;
  if (!ChooseColour(&cc)) return;
  SetWindowLongPtrW(panel, GWLP_USERDATA, static_cast<LONG_PTR>(cc.rgbResult));
  InvalidateRect(panel, nullptr, TRUE);
  const auto value = static_cast<int32_t>(cc.rgbResult & 0xFFFFFF);
  if (text_colour) host_.hint_font_color = value;
  else host_.hint_back_color = value;
  // Both colours are passed each time, the changed one and the one left as it was.
  host_.ColourHintWindow(host_.hint_back_color, host_.hint_font_color);
}

void SetForm::PluginEntryClick(plugins::Kind kind) {
  const LRESULT sel = SendMessageW(List(kind), LB_GETCURSEL, 0, 0);
  const bool decoder = kind == plugins::Kind::decoder;
  const size_t count = decoder ? host_.input_lib.paths.size() : host_.tool_lib.paths.size();
  // The row indexes the handle array, so it is checked against the number of loaded plug-ins and
  // not against the list's own row count.
  if (sel < 0 || static_cast<size_t>(sel) >= count) return;
  HMODULE lib = plugins::AsModule(decoder ? host_.input_lib.handles[static_cast<size_t>(sel)]
                                          : host_.tool_lib.handles[static_cast<size_t>(sel)]);
  HWND memo = GetDlgItem(pages_[decoder ? 6 : 7], decoder ? id::kMemo1 : id::kMemo2);
  if (!plugin::Has(lib, "get_sm")) {
    SetWindowTextW(memo, W("无").c_str());
    return;
  }
  const auto text = decoder ? decoder::get_sm(lib) : tool::get_sm(lib);
  // When the call yields no text, the memo keeps what it showed for the earlier selection.
  if (text) SetWindowTextW(memo, AnsiToWide(*text).c_str());
}

void SetForm::PluginButton(plugins::Kind kind, const char* export_name) {
  const LRESULT sel = SendMessageW(List(kind), LB_GETCURSEL, 0, 0);
  const bool decoder = kind == plugins::Kind::decoder;
  const size_t count = decoder ? host_.input_lib.paths.size() : host_.tool_lib.paths.size();
  if (sel < 0 || static_cast<size_t>(sel) >= count) return;
  HMODULE lib = plugins::AsModule(decoder ? host_.input_lib.handles[static_cast<size_t>(sel)]
                                          : host_.tool_lib.handles[static_cast<size_t>(sel)]);
  const bool preferences = std::string(export_name) == "preferences";
  if (!plugin::Has(lib, export_name)) {
    // A missing "preferences" export is reported to the user, while a missing "aboutform" passes
    // in silence.
    if (preferences)
      MessageBoxW(hwnd_, W("该插件无配置属性！").c_str(), W("提示信息").c_str(),
                  MB_OK | MB_ICONWARNING);
    return;
  }
  // These exports are called as __stdcall, unlike the skin plug-ins' "aboutform" in Command, which
  // uses the default convention.
  plugin::Call<void(__stdcall*)()>(lib, export_name);
}

void SetForm::SwitchSkinPlugin() {
  HWND l = List(plugins::Kind::skin);
  const LRESULT sel = SendMessageW(l, LB_GETCURSEL, 0, 0);
  if (sel < 0) return;
  const int n = static_cast<int>(SendMessageW(l, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0));
  // LB_GETTEXTLEN does not count the terminator that LB_GETTEXT writes, hence the extra character
  // and the later resize.
  std::wstring name(static_cast<size_t>(n) + 1, L'\0');
  SendMessageW(l, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(name.data()));
  name.resize(static_cast<size_t>(n));
  // The choice has to be in the host before kExit runs below, because the switch takes effect at
  // the next start. The message box offers just OK, so there is no way back from here.
  host_.skins_lib.cur_skins_plugins_name = codec::WideToAnsi(name);
  const std::wstring message = W("切换皮肤插件[ ") + name +
                               W(" ]需要重新起动播放器，按（确定）键后，程序会马上关闭播放器，"
                                 "请用户手动起动一次播放器，切换皮肤插件才会生效 ！");
  MessageBoxW(hwnd_, message.c_str(), W("提示信息").c_str(), MB_OK | MB_ICONWARNING);
  host_.RunCommand(shell::cmd::kExit);
}

// ---- window procedures ----

LRESULT CALLBACK SetForm::PanelProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  // A panel is a plain window that acts as a button: it paints the colour kept in its
  // GWLP_USERDATA and reports a click to its page.
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      RECT r;
      GetClientRect(w, &r);
      HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrW(w, GWLP_USERDATA)));
      FillRect(dc, &r, b);
      DeleteObject(b);
      HBRUSH f = CreateSolidBrush(styled::kFrame);
      FrameRect(dc, &r, f);
      DeleteObject(f);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // Sent in the form of a button click, so the page passes it to Command, where the panel and
      // the "..." button beside it share one action.
      SendMessageW(GetParent(w), WM_COMMAND,
                   MAKEWPARAM(GetDlgCtrlID(w), BN_CLICKED), reinterpret_cast<LPARAM>(w));
      return 0;
  }
  return DefWindowProcW(w, msg, wp, lp);
}

void SetForm::PaintPage(HWND page, HDC dc) {
  // Turns the control ID back into the page index: 1003 gives 3, the hotkey page.
  const int index = GetDlgCtrlID(page) - kPageIdBase;
  RECT band{0, 0, kPageW, 26};
  styled::DrawBand(dc, band, W(kPageCaptions[index]));
  for (const PageFrame& f : kFrames)
    if (f.page == index) styled::DrawFrame(dc, f.frame.rect, W(f.frame.caption));
  if (index == 2) {
    // The 16-pixel icon sits 3 pixels below the row's top, which centres it beside the 22-pixel
    // check box: (22 - 16) / 2 = 3.
    for (int i = 0; i < 5; ++i)
      if (icons_[i])
        DrawIconEx(dc, 20, kTrayTop + i * kTrayStep + 3, icons_[i], 16, 16, 0, nullptr,
                   DI_NORMAL);
  }
  if (index == 3) {
    // The body under the selected tab.
    RECT body{8, 113, 315, 292};
    HBRUSH f = CreateSolidBrush(styled::kRule);
    FrameRect(dc, &body, f);
    DeleteObject(f);
  }
  styled::DrawEditFrames(page, dc);
}

LRESULT CALLBACK SetForm::Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  auto* self = reinterpret_cast<SetForm*>(GetWindowLongPtrW(w, GWLP_USERDATA));
  // Null while a window is still being created, before its maker has stored the pointer.
  if (!self) return DefWindowProcW(w, msg, wp, lp);
  return self->OnMessage(w, msg, wp, lp);
}

// Serves the form and all ten pages; `w` tells which of them got the message, which matters for
// painting.
LRESULT SetForm::OnMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      // Closing just hides the window. The controls live on until the destructor, so the next Open
      // can refill them.
      Hide();
      return 0;
    case WM_COMMAND:
      Command(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
      return 0;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const NMHDR*>(lp);
      if (n->idFrom == static_cast<UINT_PTR>(id::kTree) && n->code == TVN_SELCHANGEDW) {
        const auto* tv = reinterpret_cast<const NMTREEVIEWW*>(lp);
        // lParam is the node number set in Create, so clicks and keyboard moves in the tree show
        // the page through the same map as SelectNode.
        ShowPage(PageOfNode(static_cast<int>(tv->itemNew.lParam)));
      }
      if (n->idFrom == static_cast<UINT_PTR>(id::kTree) && n->code == NM_CUSTOMDRAW)
        return styled::TreeCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW*>(lp));
      if (n->idFrom == static_cast<UINT_PTR>(id::kTree) && n->code == TVN_ITEMEXPANDINGW) {
        // No expand buttons: the tree stays open.
        const auto* tv = reinterpret_cast<const NMTREEVIEWW*>(lp);
        // TRUE refuses the collapse.
        return tv->action == TVE_COLLAPSE ? TRUE : FALSE;
      }
      return 0;
    }
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (d->CtlID == static_cast<UINT>(id::kTab0) || d->CtlID == static_cast<UINT>(id::kTab1)) {
        const int tab = static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(tabs_, L"Sonarelle.Tab")));
        // True for the button of the selected tab: with tab 0 stored, kTab0 compares false with
        // false and counts as selected, while kTab1 compares true with false.
        styled::DrawTab(d, (d->CtlID == static_cast<UINT>(id::kTab1)) == (tab == 1));
        return TRUE;
      }
      return styled::Draw(d) ? TRUE : FALSE;
    }
    case WM_CTLCOLORSTATIC:
    // Read-only edit controls ask for colours through the static message, so both messages are
    // handled together and the ID tells edits from labels.
    case WM_CTLCOLOREDIT: {
      HDC dc = reinterpret_cast<HDC>(wp);
      HWND c = reinterpret_cast<HWND>(lp);
      const int cid = GetDlgCtrlID(c);
      const bool edit = (cid >= id::kEdit1 && cid < id::kEdit1 + 12) || cid == id::kMemo1 ||
                        cid == id::kMemo2;
      if (!edit) {
        SetBkColor(dc, styled::kBody);
        SetTextColor(dc, styled::kText);
        return reinterpret_cast<LRESULT>(styled::BodyBrush());
      }
      // This is where the red flag set by CaptureEvent becomes visible; the range test comes
      // first, because the memos have no entry in box_red.
      const bool red = cid >= id::kEdit1 && cid < id::kEdit1 + 12 &&
                       host_.desktop.box_red[static_cast<size_t>(cid - id::kEdit1)];
      SetBkColor(dc, RGB(255, 255, 255));
      SetTextColor(dc, red ? RGB(255, 0, 0) : styled::kText);
      // The system does not free a returned brush, so a stock brush fits here: there is nothing to
      // create or delete at each repaint.
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_PAINT:
      if (w != hwnd_) {
        PAINTSTRUCT ps;
        // BeginPaint marks the area as painted; without it WM_PAINT would keep coming back.
        HDC dc = BeginPaint(w, &ps);
        PaintPage(w, dc);
        EndPaint(w, &ps);
        return 0;
      } else {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        styled::DrawEditFrames(w, dc);
        EndPaint(w, &ps);
        return 0;
      }
  }
  return DefWindowProcW(w, msg, wp, lp);
}

}  // namespace dialogs
