/*
 * Five pop-up menus are held here as flat constant tables, beside the arithmetic that fits the
 * banner's name to a menu's height. Nesting is expressed by order alone: the rows between a Sub
 * row and its End row belong to that submenu, and the menu builder follows them with a stack. The
 * spans handed out point at static tables, so they stay valid for the whole run.
 */
#include "shell/core/menu_layout.h"

#include "shell/core/command_ids.h"

namespace shell::menus {
namespace {

using namespace cmd;

// Only items carry an id, and separators and End rows have a null caption, so a reader must look
// at the kind before it touches the caption.
constexpr MenuRow Item(uint16_t id, const char* caption) { return {Row::item, id, caption}; }
constexpr MenuRow Sub(const char* caption) { return {Row::submenu, 0, caption}; }
constexpr MenuRow End() { return {Row::end_submenu, 0, nullptr}; }
constexpr MenuRow Sep() { return {Row::separator, 0, nullptr}; }

// Each Sub needs exactly one End. Without it the rows that follow would land in the submenu still
// open, and one too many would pop the root menu off the builder's stack. The skins submenu holds
// two fixed rows, the browse item and a separator, which kFirstSkinEntry counts; change both
// together.
constexpr MenuRow kMain[] = {
    Item(kAbout, "关于本软件"),
    Sep(),
    Sub("文件"),
    Item(kOpenFiles, "打开文件"),
    Item(kAddFiles, "添加文件"),
    Item(kAddFolder, "添加目录"),
    End(),
    Sub("清单"),
    Item(kLoadList, "载入文件清单"),
    Item(kSaveList, "保存文件清单"),
    End(),
    Sub("收藏夹"),
    Item(kNewFavourite, "添加一个新的收藏夹"),
    Item(kOpenFavourite, "打开-收藏夹"),
    Item(kCloseFavourite, "关闭-收藏夹"),
    End(),
    Sub("播放控制"),
    Item(kPlay, "播放"),
    Item(kPause, "暂停"),
    Item(kStop, "停止"),
    Item(kPrev, "上一首 -"),
    Item(kNext, "下一首 +"),
    Sep(),
    Item(kFastForward, "快进"),
    Item(kFastBack, "快退"),
    Sep(),
    Item(kFastSettings, "( 快进/快退 )设置.."),
    End(),
    Sub("音量"),
    Item(kVolumeUp, "增大音量 +"),
    Item(kVolumeDown, "减少音量 -"),
    Item(kMute, "静音"),
    End(),
    Sub("声道"),
    Item(kStereo, "立体声"),
    Item(kLeftChannel, "左声道"),
    Item(kRightChannel, "右声道"),
    End(),
    Sep(),
    Item(kPlaylist, "播放列表"),
    Sub(kSkinsSubmenu),
    Item(kBrowseSkins, "浏览外观 ..."),
    Sep(),
    End(),
    Item(kAlwaysOnTop, "总在最前面"),
    Item(kLoop, "循环播放"),
    Item(kShuffle, "随机播放"),
    Sep(),
    Item(kOpenUrl, "打开网络地址.."),
    Item(kFileInfo, "查看文件信息"),
    Sep(),
    Sub("任务栏"),
    Item(kTrayIcon, "起动任务栏图标"),
    Item(kTrayControlIcons, "任务栏（控制）图标"),
    Sep(),
    Item(kTraySettings, "设置.."),
    End(),
    Sub("其它功能（插件扩展）"),
    Item(kPluginExtra, ""),
    End(),
    Item(kOptions, "选项..."),
    Item(kHotkeys, "自定义快捷键..."),
    Sep(),
    Item(kExit, "退出"),
};

constexpr MenuRow kList[] = {
    Item(kListPlay, "播放"),
    Sep(),
    Item(kListOpenFiles, "打开文件"),
    Item(kListAddFiles, "添加文件"),
    Item(kListAddFolder, "添加目录"),
    Sep(),
    Item(kListDeleteSelected, "删除所选文件"),
    Item(kListDeleteAll, "全部删除"),
    Sep(),
    Item(kListNewFavourite, "添加一个新的收藏夹"),
    Item(kListOpenFavourite, "打开-收藏夹"),
    Item(kListCloseFavourite, "关闭-收藏夹"),
    Sep(),
    Item(kListLoadList, "载入文件清单"),
    Item(kListSaveList, "保存为文件清单"),
    Sep(),
    Item(kListFileInfo, "查看文件信息"),
};

// ShowDisOnTop removes and reinserts the on-top item and the separator below it at the fixed
// positions 2 and 3. A row added or removed above them must be matched there, as must a new
// caption, which that method repeats.
constexpr MenuRow kDis[] = {
    Item(kDisAbout, "关于本软件...."),
    Sep(),
    Item(kDisOnTop, "总在最上层"),
    Sep(),  // hidden with the item above while the decoder shows full screen
    Item(kDisRestore, "恢复视窗"),
    Item(kDisFullScreen, "全屏显示"),
    Sep(),
    Item(kDisActualSize, "原始大小"),
    Item(kDisDoubleSize, "两倍大小"),
    Sep(),
    Item(kDisPlay, "播放"),
    Item(kDisPause, "暂停"),
    Item(kDisStop, "停止"),
    Item(kDisPrev, "上一个 "),
    Item(kDisNext, "下一个 "),
    Sep(),
    Item(kDisFastForward, "快进"),
    Item(kDisFastBack, "快退"),
    Sep(),
    Item(kDisOpenFiles, "打开文件"),
    Sep(),
    Sub("声 道"),
    Item(kDisStereo, "立体声"),
    Item(kDisLeftChannel, "左声道"),
    Item(kDisRightChannel, "右声道"),
    End(),
    Sub("音 量"),
    Item(kDisVolumeUp, "增大音量 +"),
    Item(kDisVolumeDown, "减少音量 -"),
    Item(kDisMute, "静音"),
    End(),
    Sep(),
    Item(kDisFileInfo, "文件属性"),
};

constexpr MenuRow kRwl[] = {
    Item(kTrayAbout, "关于本软件...."),
    Sep(),
    Item(kTrayPlay, "播放"),
    Item(kTrayPause, "暂停"),
    Item(kTrayStop, "停止"),
    Sep(),
    Item(kTrayPrev, "上一个 -"),
    Item(kTrayNext, "下一个 +"),
    Sep(),
    Item(kTrayIconOff, "关闭任务栏图标"),
    Sep(),
    Item(kTrayHintSettings, "提示窗口-配置.."),
    Item(kTrayIconSettings, "任务栏图标-设置.."),
    Sep(),
    Item(kTrayExit, "退出"),
};

constexpr MenuRow kRwl2[] = {
    Item(kControlIconsOff, "关闭 - 任务栏（控制）图标"),
    Item(kControlIconsSettings, "设置.."),
};

}  // namespace

std::span<const MenuRow> RwlMenu() { return kRwl; }
std::span<const MenuRow> RwlMenu2() { return kRwl2; }

std::span<const MenuRow> MainMenu1() { return kMain; }
std::span<const MenuRow> ListMenu1() { return kList; }
std::span<const MenuRow> DisMenu1() { return kDis; }

int BannerFontHeight(int font_px, int length, int height, int margin) {
  const int room = height - 2 * margin;
  // A length of zero or less leaves here too, which keeps the division below away from zero.
  if (length <= room || length <= 0) return font_px;
  if (room <= 0) return 0;
  // The product is formed in 64 bits before dividing, so it neither overflows nor loses precision.
  // With font 13, length 60, height 54 and margin 8, room is 38 and the result is 494 / 60 = 8. At
  // height 40, room is 24 and 312 / 60 gives 5, below the limit of 6, so the name is dropped.
  const int scaled = static_cast<int>(static_cast<long long>(font_px) * room / length);
  return scaled >= 6 ? scaled : 0;
}

}  // namespace shell::menus
