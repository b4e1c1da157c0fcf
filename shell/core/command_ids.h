// Command ids of the shell's pop-up menus, one per menu item (the designer's component name in
// the comment). A command has one implementation: RunCommand(id) (commands_win.h) enables the
// item and runs its handler, whether the user chose it, a message or a hotkey asked for it, or
// another menu's item runs it. Ids are WM_COMMAND ids of the host window.
#pragma once
#include <cstdint>

namespace shell::cmd {

enum CommandId : uint16_t {
  // ---- mainMenu1 ----
  kAbout = 1001,            // N1 "关于本软件"
  kOpenFiles = 1004,        // N4 "文件" > "打开文件"
  kAddFiles = 1005,         // N5 "文件" > "添加文件"
  kAddFolder = 1006,        // N6 "文件" > "添加目录"
  kLoadList = 1021,         // N21 "清单" > "载入文件清单"
  kSaveList = 1022,         // N22 "清单" > "保存文件清单"
  kNewFavourite = 1043,     // N43 "收藏夹" > "添加一个新的收藏夹"
  kOpenFavourite = 1010,    // N10 "收藏夹" > "打开-收藏夹"
  kCloseFavourite = 1011,   // N11 "收藏夹" > "关闭-收藏夹"
  kPlay = 1101,             // "播放控制" > "播放"
  kPause = 1102,            // "暂停"
  kStop = 1103,             // "停止"
  kPrev = 1104,             // "上一首 -"
  kNext = 1105,             // "下一首 +"
  kFastForward = 1106,      // "快进"
  kFastBack = 1107,         // "快退"
  kFastSettings = 1082,     // N82 "( 快进/快退 )设置.."
  kVolumeUp = 1111,         // "音量" > "增大音量 +"
  kVolumeDown = 1112,       // "减少音量 -"
  kMute = 1113,             // "静音"
  kStereo = 1121,           // "声道" > "立体声"
  kLeftChannel = 1122,      // "左声道"
  kRightChannel = 1123,     // "右声道"
  kPlaylist = 1054,         // N54 "播放列表"
  kBrowseSkins = 1057,      // N57 "皮肤" > "浏览外观 ..."
  kAlwaysOnTop = 1070,      // N70 "总在最前面"
  kLoop = 1064,             // N64 "循环播放"
  kShuffle = 1065,          // N65 "随机播放"
  kOpenUrl = 1042,          // N42 "打开网络地址.."
  kFileInfo = 1068,         // N68 "查看文件信息"
  kTrayIcon = 1131,         // "任务栏" > "起动任务栏图标"
  kTrayControlIcons = 1132, // "任务栏（控制）图标"
  kTraySettings = 1076,     // N76 "设置.."
  kPluginExtra = 1141,      // the empty entry under kz_item "其它功能（插件扩展）"
  kOptions = 1061,          // N61 "选项..."
  kHotkeys = 1062,          // N62 "自定义快捷键..."
  kExit = 1067,             // N67 "退出"

  // ---- listMenu1 ----
  kListPlay = 2023,           // N23 "播放"
  kListOpenFiles = 2025,      // N25 "打开文件"
  kListAddFiles = 2026,       // N26 "添加文件"
  kListAddFolder = 2027,      // N27 "添加目录"
  kListDeleteSelected = 2029, // N29 "删除所选文件"
  kListDeleteAll = 2030,      // N30 "全部删除"
  kListNewFavourite = 2041,   // N41 "添加一个新的收藏夹"
  kListOpenFavourite = 2034,  // N34 "打开-收藏夹"
  kListCloseFavourite = 2035, // N35 "关闭-收藏夹"
  kListLoadList = 2039,       // N39 "载入文件清单"
  kListSaveList = 2040,       // N40 "保存为文件清单"
  kListFileInfo = 2038,       // N38 "查看文件信息"

  // ---- disMenu1 (the decoder's display window) ----
  kDisAbout = 3001,        // MenuItem1 "关于本软件...."
  kDisOnTop = 3003,        // MenuItem3 "总在最上层"
  kDisRestore = 3005,      // MenuItem5 "恢复视窗"
  kDisFullScreen = 3006,   // MenuItem6 "全屏显示"
  kDisActualSize = 3008,   // MenuItem8 "原始大小"
  kDisDoubleSize = 3009,   // MenuItem9 "两倍大小"
  kDisPlay = 3011,         // MenuItem11 "播放"
  kDisPause = 3012,        // "暂停"
  kDisStop = 3013,         // "停止"
  kDisPrev = 3015,         // "上一个 "
  kDisNext = 3016,         // MenuItem16 "下一个 "
  kDisFastForward = 3018,  // MenuItem18 "快进"
  kDisFastBack = 3019,     // MenuItem19 "快退"
  kDisOpenFiles = 3021,    // MenuItem21 "打开文件"
  kDisStereo = 3031,       // "声 道" > "立体声"
  kDisLeftChannel = 3032,  // "左声道"
  kDisRightChannel = 3033, // "右声道"
  kDisVolumeUp = 3041,     // "音 量" > "增大音量 +"
  kDisVolumeDown = 3042,   // "减少音量 -"
  kDisMute = 3043,         // "静音"
  kDisFileInfo = 3034,     // MenuItem34 "文件属性"

  // ---- rwl_menu (the main tray icon) ----
  kTrayAbout = 4079,          // N79 "关于本软件...."
  kTrayPlay = 4036,           // MenuItem36 "播放"
  kTrayPause = 4037,          // MenuItem37 "暂停"
  kTrayStop = 4038,           // MenuItem38 "停止"
  kTrayPrev = 4046,           // objectN46TMenuItem1 "上一个 -"
  kTrayNext = 4039,           // MenuItem39 "下一个 +"
  kTrayIconOff = 4045,        // MenuItem45 "关闭任务栏图标"
  kTrayHintSettings = 4088,   // N88 "提示窗口-配置.."
  kTrayIconSettings = 4086,   // N86 "任务栏图标-设置.."
  kTrayExit = 4047,           // MenuItem47 "退出"

  // ---- rwl_menu2 (the control tray icons) ----
  kControlIconsOff = 4083,    // N83 "关闭 - 任务栏（控制）图标"
  kControlIconsSettings = 4084,  // N84 "设置.."
};

// Entries under "皮肤" from the third on: the built-in skin, then kSkinItemFirst + their index
// in skin_paths.
inline constexpr uint16_t kDefaultSkinItem = 4999;
inline constexpr uint16_t kSkinItemFirst = 5000;
inline constexpr uint16_t kSkinItemLast = 5999;

}  // namespace shell::cmd
