/*
 * Returns fixed message lines as string literals, so callers never free them.
 */
#include "skinplugin/skin/skin_report.h"

namespace skin {

const char* PieceProblemText(PieceProblem p) {
  switch (p) {
    case PieceProblem::kSheetTooLarge: return "图片尺寸过大，已使用默认图片";
    case PieceProblem::kMainTooNarrow: return "主窗口图片宽度不足 275，已使用默认图片";
    case PieceProblem::kCursorRefused: return "光标文件无效，已使用默认光标";
  }
  // A value outside the enumerators yields empty text, not null.
  return "";
}

const char* LoadFailedText() { return "装入皮肤时出错，其余部分使用默认皮肤"; }

}  // namespace skin
