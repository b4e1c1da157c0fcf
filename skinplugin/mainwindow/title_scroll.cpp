/*
 * Moves two copies of a title through a panel and maps their positions onto a prepared strip.
 * ScrollStart gives the positions, ScrollStep advances them tick by tick, and StripOffset finds
 * the matching strip column. ScrollStep and StripFor share the same 10-pixel spacing and must
 * change together.
 */
#include "skinplugin/mainwindow/title_scroll.h"

namespace main_logic {

std::optional<std::wstring> TitleWithLength(std::wstring_view title,
                                            std::wstring_view length_text) {
  if (length_text.empty() || length_text.front() < L'0' || length_text.front() > L'9') {
    return std::nullopt;
  }
  if (length_text.front() == L'0') length_text.remove_prefix(1);
  std::wstring text(title);
  text += L"（";
  text += length_text;
  text += L"）";
  return text;
}

// The first copy starts at x = 1, so a text of panel_width - 1 already touches the right edge.
bool NeedsScrollGap(int text_width, int panel_width) { return text_width >= panel_width - 1; }

TitleScroll ScrollStart(int panel_width) { return {1, panel_width + 1}; }

ScrollTick ScrollStep(TitleScroll now, int text_width, int panel_width) {
  --now.first;
  // A wide title: the copy waits until the end of the text is 10 pixels inside the panel.
  if (text_width <= panel_width || now.first <= -(text_width - panel_width + 10)) --now.second;
  if (now.second <= 1) return {ScrollStart(panel_width), true};
  return {now, false};
}

TitleStrip StripFor(int text_width, int panel_width) {
  // A narrow title's copy runs one panel behind; a wide one's follows 10 pixels after its end.
  const int distance = text_width <= panel_width ? panel_width : text_width + 10;
  return {distance + panel_width, 1 + distance};
}

std::optional<int> StripOffset(TitleScroll now, int text_width, int panel_width) {
  const TitleStrip strip = StripFor(text_width, panel_width);
  const int offset = 1 - now.first;
  if (offset < 0 || offset + panel_width > strip.width) return std::nullopt;
  // The strip's second copy, seen from the panel.
  const int copy = strip.second - offset;
  const auto shows = [&](int left) { return left < panel_width && left + text_width > 0; };
  // While a wide title's second copy waits, its position differs from the strip's, which does no
  // harm as long as both lie outside the panel.
  if (now.second == copy || (!shows(now.second) && !shows(copy))) return offset;
  return std::nullopt;
}

bool ScrollLabelsVisible(std::wstring_view title, bool status_line_visible) {
  if (status_line_visible) return false;
  for (wchar_t c : title) {
    if (c > L' ') return true;
  }
  return false;
}

std::wstring PlaylistTitleLabel(int index, std::wstring_view name) {
  std::wstring label = std::to_wstring(index + 1);
  label += L". ";
  label += name;
  return label;
}

std::wstring PlaylistTimeLabel(std::wstring_view length_text) {
  std::wstring label(length_text);
  // Replaced rather than removed, so the label keeps its character count.
  if (!label.empty() && label.front() == L'0') label.front() = L' ';
  return label;
}

}  // namespace main_logic
