// Mouse messages in the decoder's display window. The decoder answers is_cur_dis_windows with
// 4 when the message belongs to its window, or 5 when it does and every user action arrives as
// two messages; for 5 the shell acts on every second message, counting in click_count, which a
// double-click and a right press share.
#pragma once
#include <cstdint>
#include <functional>

namespace playback {

enum class DisplayAction { none, toggle_full_screen, show_menu };

// `ask` asks the decoder's is_cur_dis_windows once per call.
DisplayAction DisplayDoubleClick(const std::function<int32_t()>& ask, int32_t& click_count);
DisplayAction DisplayRightPress(const std::function<int32_t()>& ask, int32_t& click_count);

}  // namespace playback
