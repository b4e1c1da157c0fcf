// The main window's read-outs: what set_position, get_dis_name and the volume and balance
// exports change, the time digits, the pause blink and the scrolling title.
#include "common/host_protocol.h"
#include "common/text_codec_win.h"
#include "skinplugin/base/plugin_config.h"
#include "skinplugin/mainwindow/main_form_win.h"
#include "skinplugin/mainwindow/time_mode.h"
#include "skinplugin/mainwindow/window_caption.h"

namespace main_ui {
namespace {

namespace layout = skin::layout;
namespace lm = skin::layout::mainwin;
using main_logic::Button;

// Works only while the digit elements follow left_time_img1 without a gap in MainElement. The
// index is not checked, so callers stay below lm::kTimeDigits.
MainElement Digit(int i) { return static_cast<MainElement>(left_time_img1 + i); }

}  // namespace

// Both widths are read from the elements as they are placed now, so the result follows a new
// layout. Volume and balance take only the bar from its element and use a constant knob width.
main_logic::SliderGeometry MainForm::PositionGeometry() const {
  return {El(pro).place.Width(), El(pro_button).place.Width()};
}

main_logic::SliderGeometry MainForm::VolumeGeometry() const {
  return {El(vol_pro).place.Width(), lm::kSliderKnob.width};
}

main_logic::SliderGeometry MainForm::BalanceGeometry() const {
  return {El(bal_pro).place.Width(), lm::kSliderKnob.width};
}

// ---- set_position ----

void MainForm::SetPosition(std::string_view time_text, std::string_view length_text,
                           int32_t position, int32_t length,
                           main_logic::SetPositionCounters& counters) {
  // Only the latest call is kept. The two texts are copied, but the counters are held by address,
  // so they must stay alive until LoadSkin replays the update.
  if (!skin_) {
    // No bars yet to measure the volume, balance or knob on: the update waits for the skin.
    pending_position_ = PendingPosition{std::string(time_text), std::string(length_text),
                                        position, length, &counters};
    return;
  }
  // Tell sends to the host, which may destroy this form before the call returns. False means the
  // form is gone, so the function leaves without touching a member. The same holds for the later
  // reports.
  if (!ReportVolume()) return;
  const main_logic::SliderGeometry bar = PositionGeometry();
  main_logic::PositionUpdate update;
  update.time_text = time_text;
  update.length_text = length_text;
  update.position = position;
  update.length = length;
  update.track_loaded = TrackLoaded();
  update.paused = paused_;
  update.dragging = pos_drag_.active;
  update.repeat = loop_;
  update.shade = shade_;
  update.bar_width = bar.bar_width;
  update.knob_width = bar.knob_width;
  // The step decides and returns its decisions as flags; the rest of this function carries them
  // out. The end of a track comes first and returns, so nothing below can show the bar again in
  // that update.
  const main_logic::PositionActions act = main_logic::SetPositionStep(display_, counters, update);

  if (act.write_length_to_playlist && link_) link_->StoreLength(display_.length_text);
  if (act.refresh_title) RefreshTitle();
  if (act.end_track) {
    DrawStateImage(layout::playpaus::STOP);
    DrawStereoLamp(false);
    HideDigits();
    SetShown(pro_button, false);
    SetShown(pro, false);
    UpdateCaption();
    // A false result from the action ends the update at once, before another member is used.
    if (act.advance_next) {
      if (!RunAction(Button::Next)) return;
      // The knob was already hidden above, and SetShown does nothing for an unchanged state, so
      // this counts only if the action showed it again.
      SetShown(pro_button, false);
    }
    return;
  }
  if (act.restart) {
    SetShown(pro_button, false);
    StopBlink();
  }
  if (act.draw_play_image) DrawStateImage(layout::playpaus::PLAY);
  // A starting track sends the volume a second time in this call, then the balance. The balance
  // row is not redrawn, because the knob has not moved.
  if (act.track_starting) {
    DrawStereoLamp(true);
    if (!ReportVolume()) return;
    if (!ReportBalance(true, false)) return;
  }
  // PlaceKnob has to come before DrawKnob: in shade mode the knob's picture is chosen from the
  // offset that PlaceKnob stores. In the normal window the picture does not depend on the offset,
  // so moving the knob is enough.
  if (act.show_position) {
    SetShown(pro_button, true);
    SetShown(pro, true);
    DrawDigits(true);
    PlaceKnob(act.knob_offset);
    if (shade_) DrawKnob(false);
  }
  UpdateCaption();
}

void MainForm::NewTrack(bool cannot_play) {
  // Both flags are set before the link is checked, so the next SetPosition passes them to its step
  // even when no playing entry is found here.
  display_.cannot_play = cannot_play;
  display_.new_track = true;
  if (!link_) return;
  const std::optional<std::string> name = link_->PlayingName();
  if (!name) return;  // no list holds the playing entry
  title_ = codec::AnsiToWide(*name);
  RefreshTitle();
  StopBlink();
  DrawStateImage(layout::playpaus::PLAY);
  PlaceKnob(0);
  if (shade_) DrawKnob(false);
  UpdateCaption();
}

// Replaces only the title text. The state image, the knob and the blink stay as they are, and the
// window caption takes the new title at the next UpdateCaption.
void MainForm::ShowLiveTitle(const std::string& ansi_name) {
  if (!link_ || !link_->PlayingName()) return;  // as NewTrack: only for an entry that plays
  title_ = codec::AnsiToWide(ansi_name);
  RefreshTitle();
}

int32_t MainForm::PlayerState() const { return main_logic::PlayerState(TrackLoaded(), paused_); }

// ---- pieces ----

void MainForm::DrawStateImage(layout::playpaus::Id state) {
  // LayOut gives zt_img the height of the playpaus sheet, so the piece cut here is as tall as the
  // skin's own sheet.
  SetLook(zt_img, layout::SHEET_PLAYPAUS,
          layout::playpaus::RectOf(state, El(zt_img).place.Height()));
}

void MainForm::DrawStereoLamp(bool lit) {
  namespace ms = layout::monoster;
  SetLook(mono_right_img, layout::SHEET_MONOSTER,
          ms::RectOf(lit ? ms::STEREO_LIT : ms::STEREO_DARK));
}

// LayOut passes false to cut the digits from new sheets without showing hidden ones or telling the
// linked window. Passing true also shows them and forwards the digits.
void MainForm::DrawDigits(bool set_visibility) {
  const std::string shown =
      remaining_ ? main_logic::RemainingTimeFromTexts(display_.time_text, display_.length_text)
                 : display_.time_text;
  const main_logic::TimeDigits digits = main_logic::ReadTimeDigits(shown);
  // In the normal window numbers.bmp's minus is smaller than a digit: the first digit's place
  // follows what it shows.
  if (!shade_) {
    const main_logic::MinusLook minus = main_logic::NormalMinus(numbers_width_, digit_);
    SetPlace(left_time_img1, remaining_ ? minus.place : lm::TimeDigit(0, digit_).AsRect());
  }
  for (int i = 0; i < digits.count; ++i) {
    const int n = digits.value[i];
    // With remaining time the first slot holds the minus sign, so the value read for it is not
    // used and the later digit code is skipped.
    if (i == 0 && remaining_) {
      const main_logic::MinusLook minus =
          shade_ ? main_logic::ShadeMinus(El(left_time_img1).place)
                 : main_logic::NormalMinus(numbers_width_, digit_);
      SetLook(left_time_img1, shade_ ? layout::SHEET_TEXT : layout::SHEET_NUMBERS, minus.source);
      if (set_visibility) SetShown(left_time_img1, true);
      continue;
    }
    if (shade_) {
      SetLook(Digit(i), layout::SHEET_TEXT, main_logic::SmallDigitSource(n));
    } else {
      SetLook(Digit(i), layout::SHEET_NUMBERS,
              main_logic::BigDigitSource(i, n, digit_.width, digit_.height));
    }
    // Reached for slot 0 only with elapsed time, where the digits themselves decide whether a
    // leading one is shown. The other slots are shown whatever their value.
    if (set_visibility) SetShown(Digit(i), i == 0 ? digits.FirstShown() : true);
  }
  if (set_visibility && link_) link_->ShowTimeDigits(digits);
}

void MainForm::UpdateCaption() {
  std::wstring caption = main_logic::WindowCaption(title_, TrackLoaded());
  // SetPosition ends most updates here, so comparing with the last caption avoids setting the same
  // window text again and again.
  if (caption == caption_) return;
  caption_ = std::move(caption);
  SetWindowTextW(hwnd(), caption_.c_str());
}

void MainForm::ToggleTimeMode() {
  remaining_ = !remaining_;
  DrawDigits(true);
}

void MainForm::HideDigits() {
  for (int i = 0; i < lm::kTimeDigits; ++i) SetShown(Digit(i), false);
  if (link_) link_->HideTimeDigits();
}

void MainForm::PlaceKnob(int offset) {
  // The offset counts pixels from the bar's left edge, so 0 puts the knob flush left. It is stored
  // because LayOut uses it to keep the knob's position under a new skin.
  pos_offset_ = offset;
  const main_logic::Rect& bar = El(pro).place;
  const main_logic::Rect& knob = El(pro_button).place;
  SetPlace(pro_button, main_logic::RectAt(bar.left + offset, bar.top, knob.Width(), knob.Height()));
}

// The pressed look exists only in the normal window. In shade mode the argument is ignored and the
// picture depends on where the knob stands on the bar.
void MainForm::DrawKnob(bool pressed) {
  if (!shade_) {
    namespace pb = layout::posbar;
    SetLook(pro_button, layout::SHEET_POSBAR,
            pb::RectOf(pressed ? pb::KNOB_PRESSED : pb::KNOB_NORMAL));
    return;
  }
  namespace tb = layout::titlebar;
  const main_logic::SliderGeometry bar = PositionGeometry();
  switch (main_logic::ShadeKnobImage(pos_offset_, bar.bar_width, bar.knob_width)) {
    case main_logic::ShadeKnob::Left:
      SetLook(pro_button, layout::SHEET_TITLEBAR, tb::RectOf(tb::SHADED_KNOB_LEFT));
      break;
    case main_logic::ShadeKnob::Middle:
      SetLook(pro_button, layout::SHEET_TITLEBAR, tb::RectOf(tb::SHADED_KNOB_MIDDLE));
      break;
    case main_logic::ShadeKnob::Right:
      SetLook(pro_button, layout::SHEET_TITLEBAR, tb::RectOf(tb::SHADED_KNOB_RIGHT));
      break;
    // The knob keeps the picture it already has.
    case main_logic::ShadeKnob::Keep:
      break;
  }
}

// ---- pause blink (Timer2) ----

void MainForm::StartBlink() {
  if (paused_) return;
  // paused_ is both the pause state and the record that the timer runs. If SetTimer fails it stays
  // false, and PlayerState and SetPosition then see a player that is not paused.
  paused_ = SetTimer(hwnd(), kBlinkTimer, kBlinkMs, nullptr) != 0;
}

// Digits hidden by the last blink step stay hidden until DrawDigits(true) shows them again.
void MainForm::StopBlink() {
  if (!paused_) return;
  KillTimer(hwnd(), kBlinkTimer);
  paused_ = false;
}

void MainForm::OnBlinkTimer() {
  // KillTimer does not remove a WM_TIMER that is already queued, so a late tick can arrive after
  // StopBlink and must not hide digits.
  if (!paused_) return;
  const main_logic::BlinkStep step = main_logic::PauseBlink(blink_phase_, display_.time_text);
  blink_phase_ = step.phase;
  // With remaining time the first slot is the minus sign and blinks with the rest. Otherwise it
  // follows its own flag, so that a leading digit which should stay hidden is not lit by the
  // blink.
  SetShown(left_time_img1, remaining_ ? step.others_visible : step.first_visible);
  for (int i = 1; i < lm::kTimeDigits; ++i) SetShown(Digit(i), step.others_visible);
  if (link_) link_->BlinkTimeDigits(step);
}

// ---- the scrolling title (Timer3) ----

void MainForm::RefreshTitle() {
  const int panel = El(textpanel).place.Width();
  // Each refresh puts the title back at its starting position, even when the text has not changed.
  scroll_ = main_logic::ScrollStart(panel);
  const std::optional<std::wstring> text =
      main_logic::TitleWithLength(title_, codec::AnsiToWide(display_.length_text));
  bool changed = false;
  if (text) {
    std::wstring next = *text;
    int width = TextWidth(next);
    // The gap is added only when the text needs to scroll, and the width is then measured again
    // because the gap is part of the band that moves.
    if (main_logic::NeedsScrollGap(width, panel)) {
      next += main_logic::kScrollGap;
      width = TextWidth(next);
    }
    // The width is compared too: TextWidth gives 0 when it gets no device context, and a later
    // good measurement of the same text must replace that.
    changed = next != move_text_ || width != move_width_;
    if (changed) {
      move_text_ = std::move(next);
      move_width_ = width;
      // Nothing is drawn here; PaintLabels renders the strip again the next time it draws the
      // labels.
      strip_stale_ = true;
    }
    if (link_) link_->RefreshLabels();
  }
  // The same text back at its start (a lap of the band): one step, not a repaint.
  if (!changed && scroll_running_) {
    DrawScrollStep();
  } else {
    InvalidatePanel();
  }
  UpdateScrollTimer();
}

void MainForm::OnScrollTimer() {
  const main_logic::ScrollTick tick =
      main_logic::ScrollStep(scroll_, move_width_, El(textpanel).place.Width());
  // RefreshTitle sets the starting position itself, so tick.next is not used on this path.
  if (tick.refresh) {
    RefreshTitle();
    return;
  }
  scroll_ = tick.next;
  DrawScrollStep();
}

void MainForm::DrawScrollStep() {
  const main_logic::Rect& panel = El(textpanel).place;
  const std::optional<int> offset =
      main_logic::StripOffset(scroll_, move_width_, panel.Width());
  // Straight onto the screen, past the back buffer: the next paint of the panel's area
  // paints that area of the buffer afresh.
  if (offset && strip_dc_ && !strip_stale_ && LabelsVisible() && !PanelCovered()) {
    // strip_shown_ holds the offset last copied to the screen. PaintLabels and ReleaseStrip set it
    // to -1, which forces a fresh copy.
    if (*offset == strip_shown_) return;
    if (HDC dc = GetDC(hwnd())) {
      BitBlt(dc, panel.left, panel.top, panel.Width(), panel.Height(), strip_dc_, *offset, 0,
             SRCCOPY);
      ReleaseDC(hwnd(), dc);
      strip_shown_ = *offset;
      return;
    }
  }
  // The fallback when the strip is stale or absent, has no offset for this position, or something
  // lies over the panel. The normal paint path renders a stale strip first, so later ticks can use
  // the quick copy.
  PaintNow({panel.left, panel.top, panel.right, panel.bottom});
}

bool MainForm::LabelsVisible() const {
  return main_logic::ScrollLabelsVisible(title_, status_visible_);
}

void MainForm::UpdateScrollTimer() {
  // Nothing to move on screen: in shade mode the panel lies outside the strip, and a hidden
  // or minimised window shows nothing.
  const bool wanted = LabelsVisible() && !shade_ && IsWindowVisible(hwnd()) && !IsIconic(hwnd());
  if (wanted == scroll_running_) return;
  if (wanted) {
    // The flag takes the result of SetTimer, so after a failure the next call tries again.
    scroll_running_ = SetTimer(hwnd(), kScrollTimer, kScrollMs, nullptr) != 0;
  } else {
    KillTimer(hwnd(), kScrollTimer);
    scroll_running_ = false;
  }
}

int MainForm::TextWidth(const std::wstring& text) const {
  HDC dc = GetDC(hwnd());
  if (!dc) return 0;
  // Measures with the font RenderStrip draws with; another font here would make the band too
  // narrow or too wide for its text.
  const HGDIOBJ old = SelectObject(dc, font_);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd(), dc);
  return size.cx;
}

void MainForm::SetStatus(const std::string& utf8) {
  std::wstring text = codec::Utf8ToWide(utf8);
  // ReportVolume sets this text on each position update, so the comparison saves a repaint each
  // time. The text is stored even while the status is hidden, ready for ShowStatus.
  if (text == status_text_) return;
  status_text_ = std::move(text);
  if (status_visible_) InvalidatePanel();
}

void MainForm::ShowStatus(bool show) {
  if (show == status_visible_) return;
  status_visible_ = show;
  InvalidatePanel();
  // Whether the labels are visible depends on the status, so the scroll timer may have to start or
  // stop.
  UpdateScrollTimer();
}

// ---- volume and balance ----

int32_t MainForm::Volume() const {
  // The pending value is stored as it was given and limited only on reading: 140 reads as 100, and
  // -5 as 0.
  if (!skin_) return pending_volume_ ? std::clamp(*pending_volume_, 0, 100) : 0;
  return main_logic::VolumePercent(vol_offset_, VolumeGeometry());
}

void MainForm::SetVolume(int32_t volume) {
  if (!skin_) {
    pending_volume_ = volume;  // placed, and echoed, once the skin gives the bar its width
    return;
  }
  // The offset must be set first: the knob, the row and the reported percentage are all derived
  // from it.
  vol_offset_ = main_logic::VolumeOffset(volume, VolumeGeometry());
  PlaceVolumeKnob();
  DrawVolumeRow();
  // The result can be ignored because nothing after it touches the form. LoadSkin, which goes on
  // after calling this, checks for itself that the form is alive.
  ReportVolume();
}

void MainForm::DrawVolumeRow() {
  const main_logic::SliderGeometry geometry = VolumeGeometry();
  const int row = main_logic::VolumeRow(vol_offset_, geometry);
  SetLook(vol_pro, layout::SHEET_VOLUME, layout::slider::VolumeRow(row, geometry.bar_width));
}

void MainForm::PlaceVolumeKnob() {
  const main_logic::Rect& bar = El(vol_pro).place;
  SetPlace(vol_pro_button, main_logic::RectAt(bar.left + vol_offset_, bar.top + lm::kSliderKnobDrop,
                                             lm::kSliderKnob.width, lm::kSliderKnob.height));
}

bool MainForm::ReportVolume() {
  if (!skin_) return true;  // no volume bar yet: nothing the user chose to report
  const int percent = Volume();
  // The status is set before the host is told, since the form may be gone once Tell returns.
  SetStatus(main_logic::VolumeStatusText(percent));
  return Tell(host::HM_VOLUME, 0, percent);
}

bool MainForm::ReportBalance(bool send, bool draw_row, main_logic::BalanceClass* cls) {
  if (!skin_) return true;
  const main_logic::BalanceReading reading =
      main_logic::ClassifyBalance(bal_offset_, BalanceGeometry());
  // The class is handed out before anything is drawn or sent, so a caller gets it even with both
  // switches off. A reading whose message is 0 sends nothing and counts as success.
  if (cls) *cls = reading.cls;
  if (draw_row) SetLook(bal_pro, BalanceSheet(), layout::slider::BalanceRow(reading.row));
  if (!send || reading.message == 0) return true;
  return Tell(reading.message, 0, reading.lparam);
}

void MainForm::SetBalance(int32_t balance) {
  if (!skin_) {
    // Before a skin is loaded only -1, 0 and 1 are kept. A value such as 5 is dropped and leaves
    // an earlier pending one in place.
    if (balance >= -1 && balance <= 1) pending_balance_ = balance;  // applied by the skin load
    return;
  }
  const std::optional<main_logic::BalanceSet> set =
      main_logic::SetBalance(balance, BalanceGeometry());
  // Without a result the knob stays where it is and the host hears nothing.
  if (!set) return;
  bal_offset_ = set->offset;
  const main_logic::Rect& bar = El(bal_pro).place;
  SetPlace(bal_pro_button, main_logic::RectAt(bar.left + bal_offset_, bar.top + lm::kSliderKnobDrop,
                                             lm::kSliderKnob.width, lm::kSliderKnob.height));
  SetLook(bal_pro, BalanceSheet(), layout::slider::BalanceRow(set->row));
  Tell(set->message, 0, set->lparam);
}

}  // namespace main_ui

// ---- stream read-outs and the visualisation ----

namespace main_ui {

namespace {
RECT AsRect(const skin::layout::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
}  // namespace

void MainForm::SetStreamInfo(int32_t kbps, int32_t rate_hz, int32_t channels) {
  if (!vis_.SetStreamInfo(kbps, rate_hz, channels)) return;
  for (const skin::layout::Rect& r : {vis::kKbpsField, vis::kKhzField}) {
    const RECT rect = AsRect(r);
    InvalidateRect(hwnd(), &rect, FALSE);
  }
  // Both values must be 0: a rate of 44100 with 0 kbps repaints the two fields but leaves the
  // visualisation alone.
  if (kbps == 0 && rate_hz == 0) {
    // Nothing plays: the area shows the skin's own picture again.
    vis_.Clear();
    const RECT area = AsRect(vis::kVisArea);
    InvalidateRect(hwnd(), &area, FALSE);
  }
}

void MainForm::SetVisSamples(const int16_t* samples, int32_t count) {
  if (!samples || count <= 0 || vis_.mode() == vis::Mode::Off) return;
  // Samples beyond vis::kSamples are ignored. In shade mode the data is still fed, but no frame is
  // painted.
  vis_.Feed(std::span<const int16_t>(samples, static_cast<size_t>(std::min(count, vis::kSamples))));
  if (shade_) return;
  if (HDC dc = GetDC(hwnd())) {
    vis_.PaintFrame(dc);
    ReleaseDC(hwnd(), dc);
  }
}

// Gives 0 when no frame could be seen: visualisation off, shade mode, or a hidden or minimised
// window.
int32_t MainForm::VisInterval() const {
  const bool shows = vis_.mode() != vis::Mode::Off && !shade_ && IsWindowVisible(hwnd()) &&
                     !IsIconic(hwnd());
  return shows ? vis::kFrameMs : 0;
}

void MainForm::CycleVis() {
  vis_.SetMode(vis::NextMode(vis_.mode()));
  // The mode is written at once, not only by WriteKeys when the form is destroyed.
  ini_.WriteInt(base::kMainSection, "vis_mode", vis::ModeValue(vis_.mode()));
  const RECT area = AsRect(vis::kVisArea);
  InvalidateRect(hwnd(), &area, FALSE);
}

}  // namespace main_ui
