// The pop-up menus' captions and the file dialogs' texts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/core/command_ids.h"
#include "shell/core/dialog_texts.h"
#include "shell/core/menu_layout.h"

namespace {

using namespace shell;

// "caption" for items, "[caption" / "]" for submenus, "-" for separators left out: the design
// names items and submenus, separators are ours.
std::vector<std::string> Captions(std::span<const menus::MenuRow> rows) {
  // The rows are flattened into one list, so a submenu's entries stand between its "[caption" and
  // the "]" of its end row. A misplaced end_submenu therefore shows up as a difference in the
  // captions.
  std::vector<std::string> out;
  for (const menus::MenuRow& r : rows) {
    if (r.kind == menus::Row::item) out.push_back(r.caption);
    if (r.kind == menus::Row::submenu) out.push_back(std::string("[") + r.caption);
    if (r.kind == menus::Row::end_submenu) out.push_back("]");
  }
  return out;
}

TEST(Menus, MainMenuCaptionsAsDesigned) {
  const std::vector<std::string> expected = {
      "关于本软件",
      "[文件", "打开文件", "添加文件", "添加目录", "]",
      "[清单", "载入文件清单", "保存文件清单", "]",
      "[收藏夹", "添加一个新的收藏夹", "打开-收藏夹", "关闭-收藏夹", "]",
      "[播放控制", "播放", "暂停", "停止", "上一首 -", "下一首 +", "快进", "快退",
      "( 快进/快退 )设置..", "]",
      "[音量", "增大音量 +", "减少音量 -", "静音", "]",
      "[声道", "立体声", "左声道", "右声道", "]",
      "播放列表",
      "[皮肤", "浏览外观 ...", "]",
      "总在最前面", "循环播放", "随机播放", "打开网络地址..", "查看文件信息",
      "[任务栏", "起动任务栏图标", "任务栏（控制）图标", "设置..", "]",
      "[其它功能（插件扩展）", "", "]",
      "选项...", "自定义快捷键...", "退出"};
  // The comparison covers order and nesting as well as wording. The empty caption inside the
  // plug-in submenu is an item of its own and has to stay in the expected list.
  EXPECT_EQ(Captions(menus::MainMenu1()), expected);
}

TEST(Menus, ListAndDisplayMenuCaptionsAsDesigned) {
  EXPECT_EQ(Captions(menus::ListMenu1()),
            (std::vector<std::string>{"播放", "打开文件", "添加文件", "添加目录", "删除所选文件",
                                      "全部删除", "添加一个新的收藏夹", "打开-收藏夹",
                                      "关闭-收藏夹", "载入文件清单", "保存为文件清单",
                                      "查看文件信息"}));
  EXPECT_EQ(Captions(menus::DisMenu1()),
            (std::vector<std::string>{"关于本软件....", "总在最上层", "恢复视窗", "全屏显示",
                                      "原始大小", "两倍大小", "播放", "暂停", "停止", "上一个 ",
                                      "下一个 ", "快进", "快退", "打开文件", "[声 道", "立体声",
                                      "左声道", "右声道", "]", "[音 量", "增大音量 +",
                                      "减少音量 -", "静音", "]", "文件属性"}));
}

TEST(Menus, TrayMenuCaptionsAsDesigned) {
  EXPECT_EQ(Captions(menus::RwlMenu()),
            (std::vector<std::string>{"关于本软件....", "播放", "暂停", "停止", "上一个 -",
                                      "下一个 +", "关闭任务栏图标", "提示窗口-配置..",
                                      "任务栏图标-设置..", "退出"}));
  EXPECT_EQ(Captions(menus::RwlMenu2()),
            (std::vector<std::string>{"关闭 - 任务栏（控制）图标", "设置.."}));
}

TEST(Menus, SkinsFollowTheFirstTwoEntriesOfTheSkinsSubmenuAndIdsAreUnique) {
  // "皮肤" holds "浏览外观 ..." and a separator; the skins are its entries from the third on.
  const auto rows = menus::MainMenu1();
  size_t i = 0;
  // The size check comes first, so rows[i] is never read past the end when the submenu is not
  // found.
  while (i < rows.size() && !(rows[i].kind == menus::Row::submenu &&
                              std::string(rows[i].caption) == "皮肤"))
    ++i;
  // The three rows after the submenu's own row are read below, so the test stops here if they do
  // not exist.
  ASSERT_LT(i + 3, rows.size());
  EXPECT_EQ(rows[i + 1].id, cmd::kBrowseSkins);
  EXPECT_EQ(rows[i + 2].kind, menus::Row::separator);
  EXPECT_EQ(rows[i + 3].kind, menus::Row::end_submenu);
  // The entry position counts from 0 within the submenu: browse is 0, the separator 1, so the
  // first skin goes in at 2.
  EXPECT_EQ(menus::kFirstSkinEntry, 2);

  // The ids are gathered over all five menus together. The same caption in two menus, such as
  // "播放", still needs an id of its own in each.
  std::set<uint16_t> ids;
  size_t items = 0;
  for (auto list : {menus::MainMenu1(), menus::ListMenu1(), menus::DisMenu1(),
                    menus::RwlMenu(), menus::RwlMenu2()})
    for (const menus::MenuRow& r : list)
      if (r.kind == menus::Row::item) {
        ++items;
        ids.insert(r.id);
        // The range from kSkinItemFirst to kSkinItemLast is kept free of fixed commands, since an
        // id inside it could not be told from a skin's entry.
        EXPECT_TRUE(r.id < cmd::kSkinItemFirst || r.id > cmd::kSkinItemLast) << r.caption;
      }
  // A set drops repeats, so its size equals the number of items only when no id occurs twice.
  EXPECT_EQ(ids.size(), items) << "a command id is used twice";
}

// The decoders' texts are joined with nothing between them, so each has to bring its own closing
// ";". An empty text adds nothing, and without any decoder the label and the "|" still remain.
TEST(DialogTexts, FiltersJoinTheDecodersTextsInSlotOrder) {
  struct Case {
    std::vector<std::string> filters;
    std::string media;
  };
  const Case cases[] = {
      {{"*.mp3;*.wav;", "*.ogg;"}, "ALL|*.mp3;*.wav;*.ogg;"},
      {{}, "ALL|"},
      {{"", "*.mid;"}, "ALL|*.mid;"},  // a decoder whose get_filter raised keeps its slot empty
  };
  for (const Case& c : cases) EXPECT_EQ(dialogs::MediaFilter("ALL", c.filters), c.media);
  EXPECT_EQ(dialogs::ListFilter("LIST", "*.scj"), "LIST|*.scj");
}

TEST(DialogTexts, OpenDialogsOfferListFilesBesideMedia) {
  // The skin's pattern comes first and gets a ";" after it; an empty one is left out together with
  // its ";", so no stray separator starts the list.
  EXPECT_EQ(dialogs::ListPatterns("*.scj"), "*.scj;*.m3u;*.m3u8;*.pls;");
  EXPECT_EQ(dialogs::ListPatterns(""), "*.m3u;*.m3u8;*.pls;");
  // The first entry shows media and list files together, and the second shows list files alone
  // under its own label.
  EXPECT_EQ(dialogs::MediaAndListFilter("ALL", {"*.mp3;"}, "LIST", "*.scj;*.m3u;"),
            "ALL|*.mp3;*.scj;*.m3u;|LIST|*.scj;*.m3u;");
  struct Case {
    const char* name;
    const char* skin_filter;
    bool list;
  };
  const Case cases[] = {
      {"C:\a\b.M3U8", "*.scj", true}, {"x.pls", "", true},       {"x.m3u", "*.scj", true},
      {"C:\y.SCJ", "*.scj", true},     {"C:\y.scj", "", false},  {"a.mp3", "*.scj", false},
      {".scj", "*.scj", false},         {"list.scjx", "*.scj", false},
  };
  // The playlist types m3u, m3u8 and pls count whatever the skin's filter says. The skin's own
  // type has to match the whole extension: "list.scjx" is not taken by "*.scj".
  for (const Case& c : cases)
    EXPECT_EQ(dialogs::IsListFileName(c.name, c.skin_filter), c.list) << c.name;
}

TEST(DialogTexts, SystemFilterAndChosenFiles) {
  using namespace std::string_literals;
  // The s suffix keeps the zero characters in the expected text; a plain literal converted to a
  // string would end at the first one. Each "|" becomes a zero, and two zeros close the list.
  EXPECT_EQ(dialogs::SystemFilter(L"All|*.mp3;*.ogg;"), L"All\0*.mp3;*.ogg;\0\0"s);
  // An empty pattern still gets its own terminator, which makes three zeros in a row.
  EXPECT_EQ(dialogs::SystemFilter(L"All|"), L"All\0\0\0"s);
  EXPECT_EQ(dialogs::SystemFilter(L"A|*.a|B|*.b"), L"A\0*.a\0B\0*.b\0\0"s);

  struct Case {
    std::wstring answer;
    std::vector<std::wstring> files;
  };
  // A single part in the answer is a full path. With several, the first is the folder and each
  // later part is a name joined to it, in the order given, with a "\" added only where the folder
  // does not already end in one.
  const Case cases[] = {
      {L"C:\\music\\one.mp3\0\0"s, {L"C:\\music\\one.mp3"}},
      {L"C:\\music\0b.mp3\0a.ogg\0\0"s, {L"C:\\music\\b.mp3", L"C:\\music\\a.ogg"}},
      {L"C:\\\0x.mp3\0y.mp3\0\0"s, {L"C:\\x.mp3", L"C:\\y.mp3"}},  // a drive root ends in "\"
      {L"\0\0"s, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(dialogs::ChosenFiles(c.answer), c.files);
}

}  // namespace

namespace {

// The side banner's name in a 13-pixel font is 60 pixels long; 8 pixels stay free at each end.
TEST(MenuBanner, TheNameIsScaledDownToFitAShortMenuNeverCut) {
  // The room is the menu's height less 16. A result of 6 is still used, while 5 gives 0, which
  // stands for no text.
  struct Case {
    int height, font;
  } const cases[] = {
      {200, 13},  // a long menu: the design size
      {76, 13},   // exactly the room: still the design size
      {75, 12},   // one pixel short: 13 * 59 / 60
      {46, 6},    // two rows of 23: 13 * 30 / 60 = 6.5, rounded down
      {40, 0},    // 24 pixels of room would need a 5-pixel font: the band alone
      {16, 0},    // no room at all
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::menus::BannerFontHeight(13, 60, c.height, 8), c.font) << c.height;
}

}  // namespace
