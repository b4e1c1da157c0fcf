// The scrolling song title of the main window (two label copies running as an endless band)
// and the playlist window's two labels fed from the same data. Texts are wide strings: the
// caller widens the ANSI display names and length texts once at the edge and measures label
// widths with the window font itself. Plain functions, UI thread only.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace main_logic {

// Appended to a title too wide for the panel, so the end of one copy and the start of the next
// stay apart.
inline constexpr std::wstring_view kScrollGap = L"  *** ";

// title + "（" + length + "）", the length without a leading "0" (003:45 gives （03:45）).
// No text when the length text does not start with a digit (the refresh ends there).
std::optional<std::wstring> TitleWithLength(std::wstring_view title,
                                            std::wstring_view length_text);

// Whether a title of this pixel width gets kScrollGap appended.
bool NeedsScrollGap(int text_width, int panel_width);

// Lefts of the two label copies inside the title panel (both at top 1).
struct TitleScroll {
  int first = 1;
  int second = 1;
  friend bool operator==(const TitleScroll&, const TitleScroll&) = default;
};
TitleScroll ScrollStart(int panel_width);

struct ScrollTick {
  TitleScroll next;
  bool refresh = false;  // the band came round: refresh the title (labels back to ScrollStart)
};
// One 50 ms tick for a title of text_width pixels.
ScrollTick ScrollStep(TitleScroll now, int text_width, int panel_width);

// The title drawn once as a strip: the first copy at x = 1 and the second where it runs behind
// the first, so that every step shows one window of the strip, panel_width wide.
struct TitleStrip {
  int width = 0;   // pixels
  int second = 0;  // left of the second copy (the first is at 1)
};
TitleStrip StripFor(int text_width, int panel_width);
// The strip's column at the panel's left edge for these labels, or none when they do not show
// as one window of the strip (then both copies are drawn apart).
std::optional<int> StripOffset(TitleScroll now, int text_width, int panel_width);

// The scrolling labels show while the title has something besides blanks and the volume or
// balance status line is hidden.
bool ScrollLabelsVisible(std::wstring_view title, bool status_line_visible);

// Playlist window labels: "<index + 1>. <name>" and the entry's length with a leading "0"
// turned into a space.
std::wstring PlaylistTitleLabel(int index, std::wstring_view name);
std::wstring PlaylistTimeLabel(std::wstring_view length_text);

}  // namespace main_logic
