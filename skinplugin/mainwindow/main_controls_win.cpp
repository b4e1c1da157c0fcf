// The main window's controls: the fourteen buttons and their actions, the three sliders, the
// right-click menu request, the wheel and dropped files. The mouse is captured from a press to
// its release, and the release goes to the element that took the press.
#include <utility>

#include "common/ansi_path_win.h"
#include "common/host_protocol.h"
#include "common/text_codec_win.h"
#include "skinplugin/mainwindow/button_looks.h"
#include "skinplugin/mainwindow/main_form_win.h"

namespace main_ui {
namespace {

namespace layout = skin::layout;
namespace lm = skin::layout::mainwin;
using main_logic::Button;
using main_logic::ButtonEffect;
using main_logic::SliderPart;

// Indexes by the enum value without a check, so `b` must be a real button and not COUNT.
constexpr MainElement ElementOf(Button b) { return kButtonElements[static_cast<size_t>(b)]; }
static_assert(ElementOf(Button::Prev) == prev_button && ElementOf(Button::Open) == open_button &&
                  ElementOf(Button::Eq) == eq_button && ElementOf(Button::Shuffle) == sj_button &&
                  ElementOf(Button::Menu) == caption_button1 &&
                  ElementOf(Button::Close) == caption_button4,
              "kButtonElements follows the Button enum");

// The reverse lookup. Sliders, digits, panels and the background give nullopt, which is how the
// mouse handlers tell a button from everything else.
std::optional<Button> ButtonOf(int element) {
  for (size_t i = 0; i < kButtonElements.size(); ++i) {
    if (kButtonElements[i] == element) return static_cast<Button>(i);
  }
  return std::nullopt;
}

// The release message that ends a press of `down`.
UINT ReleaseOf(UINT down) {
  switch (down) {
    case WM_RBUTTONDOWN:
      return WM_RBUTTONUP;
    case WM_MBUTTONDOWN:
      return WM_MBUTTONUP;
    default:
      return WM_LBUTTONUP;
  }
}

// The pointer's x inside an element.
int Inside(const base::QzImage& e, int x) { return x - e.place.left; }

}  // namespace

// ---- buttons ----

bool MainForm::ToggleState(Button button) const {
  // The equaliser's state is asked of its window each time, while the other three toggles are kept
  // in the form. Buttons without a state count as off.
  switch (button) {
    case Button::Eq:
      return eq_ && eq_->EqualiserShown();
    case Button::Playlist:
      return playlist_open_;
    case Button::Repeat:
      return loop_;
    case Button::Shuffle:
      return shuffle_;
    default:
      return false;
  }
}

// Reads the toggle state at the moment of drawing, so a caller that changes a state must do so
// before calling this.
void MainForm::DrawButton(Button button, bool pressed) {
  const main_logic::ButtonLook look = main_logic::LookOf(button, ToggleState(button), pressed);
  SetLook(kButtonElements[static_cast<size_t>(button)], look.sheet, look.piece);
}

void MainForm::Click(Button button) { RunAction(button); }

// Carries out a button's action in a fixed order: volume report, host request, playlist step,
// display effect, volume report. Each message to the host can end with the form destroyed; false
// means just that, and the caller must then return without touching a member. True also covers an
// action that did nothing, such as Pause with no track loaded.
bool MainForm::RunAction(Button button) {
  const main_logic::ButtonAction a = main_logic::ButtonClick(button, TrackLoaded());
  if (a.effect == ButtonEffect::PlayDisplay) SetShown(pro_button, false);
  if (a.report_volume_before && !ReportVolume()) return false;
  const bool resets =
      a.effect == ButtonEffect::ResetPosition || a.effect == ButtonEffect::PlayDisplay;
  // Zeroed here and again after the playlist step, because the host may report a position while it
  // handles the messages in between, and that old value must not survive.
  if (resets) display_.last_position = 0;
  if (a.request.delivery != main_logic::Delivery::None &&
      !Tell(a.request.message, a.request.wparam, a.request.lparam))
    return false;
  if (a.playlist != main_logic::PlaylistStep::None && link_) {
    std::optional<main_logic::PlayRequest> request;
    switch (a.playlist) {
      case main_logic::PlaylistStep::PlayCommand:
        request = link_->PlayCommand(paused_);
        break;
      case main_logic::PlaylistStep::NextEntry:
      case main_logic::PlaylistStep::PrevEntry: {
        const std::optional<std::string> path = a.playlist == main_logic::PlaylistStep::NextEntry
                                                    ? link_->NextEntry(shuffle_)
                                                    : link_->PrevEntry(shuffle_);
        // Without a path, as from an empty list, no request is made, yet the display effect and
        // the second volume report still follow.
        if (path) request = main_logic::PlayRequest{host::HM_PLAY_PATH, *path};
        break;
      }
      case main_logic::PlaylistStep::None:
        break;
    }
    if (request) {
      // The playlist answers a play command either with a path to play or with a bare message, as
      // when playback is paused; only HM_PLAY_PATH carries the path along.
      const bool alive = request->message == host::HM_PLAY_PATH
                             ? TellPath(request->message, request->path)
                             : Tell(request->message);
      if (!alive) return false;
    }
  }
  if (resets) display_.last_position = 0;

  switch (a.effect) {
    case ButtonEffect::PlayDisplay:
      // The shell may have reported the position while it handled the request.
      if (TrackLoaded()) {
        DrawStateImage(layout::playpaus::PLAY);
        // The first digit is hidden only when remaining_ is off and the text starts with '0':
        // "03:25" hides it, while "13:25" or an empty text shows it.
        SetShown(left_time_img1, remaining_ || display_.time_text.empty() ||
                                     display_.time_text[0] != '0');
        for (MainElement d : {left_time_img2, left_time_img3, right_time_img1, right_time_img2}) {
          SetShown(d, true);
        }
      }
      break;
    case ButtonEffect::PauseDisplay:
      DrawStateImage(layout::playpaus::PAUSE);
      StartBlink();
      break;
    case ButtonEffect::StopDisplay:
      // The blinking is stopped first, so that no later blink step works on the digits that are
      // hidden below.
      StopBlink();
      DrawStateImage(layout::playpaus::STOP);
      DrawStereoLamp(false);
      SetShown(pro_button, false);
      SetShown(pro, false);
      HideDigits();
      UpdateCaption();
      break;
    case ButtonEffect::ToggleEq:
    case ButtonEffect::TogglePlaylist:
    case ButtonEffect::ToggleRepeat:
    case ButtonEffect::ToggleShuffle:
      Toggle(a.effect);
      break;
    case ButtonEffect::Minimise:
      Minimise();
      break;
    case ButtonEffect::ToggleShade:
      ToggleShade(true);
      break;
    case ButtonEffect::None:
    case ButtonEffect::ResetPosition:
      break;
  }
  // A false result leaves before the StopBlink below, which would touch a form that no longer
  // exists.
  if (a.report_volume_after && !ReportVolume()) return false;
  if (a.effect == ButtonEffect::PlayDisplay) StopBlink();
  return true;
}

// Flips the state first and redraws the button afterwards, since DrawButton reads the new state
// through ToggleState. The button is drawn in its released look. An effect that is not a toggle
// changes nothing and gives false.
bool MainForm::Toggle(ButtonEffect effect) {
  switch (effect) {
    case ButtonEffect::ToggleEq:
      if (eq_) eq_->ShowEqualiser(!eq_->EqualiserShown());
      DrawButton(Button::Eq, false);
      break;
    case ButtonEffect::TogglePlaylist:
      playlist_open_ = !playlist_open_;
      DrawButton(Button::Playlist, false);
      ShowPlaylistWindow(playlist_open_);
      break;
    case ButtonEffect::ToggleRepeat:
      loop_ = !loop_;
      DrawButton(Button::Repeat, false);
      break;
    case ButtonEffect::ToggleShuffle:
      shuffle_ = !shuffle_;
      DrawButton(Button::Shuffle, false);
      break;
    default:
      return false;
  }
  return true;
}

// Plain G toggles the equaliser just as its button does. True means the key was used; with Ctrl
// held, or with no equaliser linked, it is left to the caller.
bool MainForm::EqualiserKey(WPARAM key) {
  if (key != 'G' || GetKeyState(VK_CONTROL) < 0 || !eq_) return false;
  eq_->ShowEqualiser(!eq_->EqualiserShown());
  DrawButton(Button::Eq, false);
  return true;
}

// Without a playlist window only this step is skipped: the callers have already stored the state
// and redrawn the button.
void MainForm::ShowPlaylistWindow(bool show) {
  if (!playlist_) return;
  // The main window keeps the activation: its title stays active.
  ShowWindow(playlist_, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// Takes the state as a number from outside: 0 is off, 1 is on, and anything else leaves both state
// and button as they are. SetShuffle and SetPlaylistOpen follow the same rule.
void MainForm::SetLoop(int32_t v) {
  if (v != 0 && v != 1) return;
  loop_ = v == 1;
  DrawButton(Button::Repeat, false);
}

void MainForm::SetShuffle(int32_t v) {
  if (v != 0 && v != 1) return;
  shuffle_ = v == 1;
  DrawButton(Button::Shuffle, false);
}

void MainForm::SetPlaylistOpen(int32_t v) {
  if (v != 0 && v != 1) return;
  playlist_open_ = v == 1;
  DrawButton(Button::Playlist, false);
  ShowPlaylistWindow(playlist_open_);
}

bool MainForm::PlaylistVisible() const { return playlist_ && IsWindowVisible(playlist_); }

// The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the place in
// the window order changes, and the window is not activated.
void MainForm::SetTopmost(bool on) {
  SetWindowPos(hwnd(), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void MainForm::Minimise() { ShowWindow(hwnd(), SW_MINIMIZE); }

// ---- the keyboard ----

bool MainForm::RunClassicKey(main_logic::KeyAction action) {
  using main_logic::KeyAction;
  // The transport keys run the same actions as the buttons, without the pressed look. The result
  // means what it does for RunAction: false once the form is gone, true also for a key that had
  // nothing to do.
  switch (action) {
    case KeyAction::Previous: return RunAction(Button::Prev);
    case KeyAction::Play: return RunAction(Button::Play);
    case KeyAction::Pause: return RunAction(Button::Pause);
    case KeyAction::Stop: return RunAction(Button::Stop);
    case KeyAction::Next: return RunAction(Button::Next);
    case KeyAction::SeekBack:
    case KeyAction::SeekForward: {
      // A seek key is ignored while the position slider is being dragged, so the two cannot move
      // the knob against each other.
      if (!TrackLoaded() || pos_drag_.active) return true;
      const int32_t seconds = action == KeyAction::SeekBack ? -main_logic::kSeekStepSeconds
                                                            : main_logic::kSeekStepSeconds;
      // If the length text cannot be read, value_or(0) makes SeekStepUnits use the plain seconds:
      // a step of 5 or -5 units.
      const int32_t step = main_logic::SeekStepUnits(
          display_.last_length, main_logic::TextSeconds(display_.length_text).value_or(0),
          seconds);
      const int32_t target =
          main_logic::SeekTarget(display_.last_position, display_.last_length, step);
      // The display is switched to the target before the host is told, because after the message
      // the form may not exist any more. The knob is placed only once Tell has returned true.
      main_logic::StartSeek(display_, target);
      DrawDigits(!paused_);
      if (!Tell(host::HM_SEEK, 0, target)) return false;
      const main_logic::SliderGeometry bar = PositionGeometry();
      PlaceKnob(main_logic::PositionKnobOffset(target, display_.last_length, bar.bar_width,
                                               bar.knob_width));
      if (shade_) DrawKnob(false);
      return true;
    }
    case KeyAction::VolumeUp: return Tell(host::HM_CMD_VOL_UP);
    case KeyAction::VolumeDown: return Tell(host::HM_CMD_VOL_DOWN);
    case KeyAction::None: return true;
  }
  return true;
}

// ---- the mouse ----

void MainForm::OnButtonDown(UINT which, int x, int y, bool double_click) {
  // One press at a time: other buttons are ignored until its own release ends it.
  if (!skin_ || press_.element >= 0) return;
  const int hit = base::HitTest(elements(), x, y);
  if (hit < 0) return;
  // Remembers both the element and the mouse button, so that the release goes to this element
  // wherever the pointer is by then. The capture keeps moves and the release coming when the
  // pointer leaves the window.
  press_ = {hit, which};
  SetCapture(hwnd());
  const bool left = which == WM_LBUTTONDOWN;
  if (const std::optional<Button> b = ButtonOf(hit)) {
    if (left) {
      // Lets OnCaptureLost know that a button is drawn pressed and has to be redrawn if the
      // release never arrives.
      pressed_ = true;
      DrawButton(*b, true);
    }
    return;
  }
  switch (hit) {
    case pro_button:
      // Right and middle presses are passed on too, but only a left one starts a drag; without it
      // the moves and the release do nothing.
      PositionPress(SliderPart::Knob, x, left);
      break;
    case pro:
      PositionPress(SliderPart::Bar, x, left);
      break;
    case vol_pro_button:
    case vol_pro:
      if (left) VolumePress(hit == vol_pro ? SliderPart::Bar : SliderPart::Knob, x);
      break;
    case bal_pro_button:
    case bal_pro:
      if (left) BalancePress(hit == bal_pro ? SliderPart::Bar : SliderPart::Knob, x);
      break;
    case left_time_img1:
    case left_time_img2:
    case left_time_img3:
    case right_time_img1:
    case right_time_img2:
      if (left) ToggleTimeMode();
      break;
    case main_img:
    case skins_caption_img: {
      // A click on the visualisation area (a press and release with no drag between) cycles
      // its mode; a press there still drags the window.
      vis_click_ = left && !shade_ && hit == main_img && vis::kVisArea.Contains({x, y});
      // A double-click on the title folds or unfolds the window; that press runs no hit
      // area of the strip it lands on.
      const bool toggled = double_click && hit == skins_caption_img;
      if (toggled) ToggleShade(false);
      if (left) {
        moving_ = true;
        grab_ = {x, y};
      }
      if (shade_ && !toggled) {
        // The result can be dropped because nothing after this call touches the form.
        if (const std::optional<Button> b = main_logic::ShadeHitArea({x, y})) RunAction(*b);
      }
      break;
    }
    default:
      break;
  }
}

void MainForm::OnDragMove(int x, int y) {
  // Moves count only between a press and its release, and only while this window still holds the
  // capture.
  if (press_.element < 0 || GetCapture() != hwnd()) return;
  switch (press_.element) {
    case pro_button:
    case pro:
      PositionMove(x);
      break;
    case vol_pro_button:
    case vol_pro:
      VolumeMove(x);
      break;
    case bal_pro_button:
    case bal_pro:
      BalanceMove(x);
      break;
    case main_img:
    case skins_caption_img:
      // Windows can send a mouse move although the pointer has not moved, so only a point that
      // differs from the press cancels the click.
      if (x != grab_.x || y != grab_.y) vis_click_ = false;
      if (moving_) DragWindow({x, y});
      break;
    default:
      break;
  }
}

void MainForm::OnButtonUp(UINT which, int x, int y) {
  // While one button holds the press, another button's release is not its end: holding Play
  // and right-clicking keeps the Play click, and a volume or window drag goes on.
  if (press_.element >= 0 && which != ReleaseOf(press_.button)) return;
  // The press is copied and cleared before any action runs: an action sends messages to the host,
  // and the form may be gone when it returns, so the rest works from the local copy.
  const Press press = press_;
  press_ = {};
  const bool left = which == WM_LBUTTONUP;
  const bool right = which == WM_RBUTTONUP;
  if (press.element >= 0) {
    if (const std::optional<Button> b = ButtonOf(press.element)) {
      // A click is a left press and release on the same button; it runs before the release
      // redraws, so a toggle shows its new state.
      const bool click = left && press.button == WM_LBUTTONDOWN &&
                         El(static_cast<MainElement>(press.element)).place.Contains({x, y});
      // On false the form no longer exists, so not even the redraw or the release of the capture
      // below may run.
      if (click && !RunAction(*b)) return;
      pressed_ = false;
      // Also a button the pointer moved onto while this one was held.
      for (size_t i = 0; i < kButtonElements.size(); ++i) DrawButton(static_cast<Button>(i), false);
      // Reached only if the right button also made the press, since another button's release was
      // turned away at the top.
      if (right && *b == Button::Menu && !Tell(host::HM_POPUP_MENU)) return;
    } else {
      switch (press.element) {
        case pro_button:
        case pro:
          // The seek message is sent in there; false means the form went with it.
          if (!PositionRelease()) return;
          break;
        case vol_pro_button:
        case vol_pro:
          VolumeRelease();
          break;
        case bal_pro_button:
        case bal_pro:
          BalanceRelease();
          break;
        case main_img:
        case skins_caption_img:
          if (left) {
            moving_ = false;
            dock_ = main_logic::EndDrag(dock_);
            // The flag is cleared as it is read, so one click cycles the mode once.
            if (std::exchange(vis_click_, false)) CycleVis();
            // On an inactive window the caption buttons are hidden: the release on the title
            // stands for their click.
            if (!El(caption_button1).visible) {
              if (const std::optional<Button> b = main_logic::CaptionButtonAt({x, y})) {
                if (!RunAction(*b)) return;
              }
            }
          }
          if (right) {
            const main_logic::HostRequest menu = main_logic::RightReleaseRequest();
            // The menu request goes through the host like any other message, so the form may be
            // gone afterwards.
            if (!Tell(menu.message, menu.wparam, menu.lparam)) return;
          }
          break;
        case textpanel:
          if (right && !Tell(host::HM_POPUP_MENU)) return;
          break;
        default:
          break;
      }
    }
  }
  // ReleaseCapture makes Windows send WM_CAPTURECHANGED at once. It comes last, when the press and
  // the drag have already ended and there is nothing left to cancel.
  if (GetCapture() == hwnd()) ReleaseCapture();
}

void MainForm::OnCaptureLost() {
  // Another window took the mouse mid-press: end every drag where it is, send nothing.
  press_ = {};
  if (pressed_) {
    pressed_ = false;
    for (size_t i = 0; i < kButtonElements.size(); ++i) DrawButton(static_cast<Button>(i), false);
  }
  if (pos_drag_.active) {
    pos_drag_.active = false;
    if (!shade_) DrawKnob(false);
  }
  // Both releases return at once when their slider is not being dragged, and neither sends a
  // message, so they can be called here without asking which one was active.
  VolumeRelease();
  BalanceRelease();
  moving_ = false;
}

// ---- position slider ----

void MainForm::PositionPress(SliderPart part, int x, bool left) {
  // Keeps the offset from before the press, since a bar press moves the knob straight away;
  // PositionRelease hands it over together with the final offset to work out the target.
  pos_drag_.start = pos_offset_;
  pos_drag_.part = part;
  if (part == SliderPart::Knob) {
    if (!left) return;
    pos_drag_.active = true;
    pos_drag_.grab_x = Inside(El(pro_button), x);
    if (!shade_) DrawKnob(true);
    return;
  }
  if (!left || !TrackLoaded()) return;
  pos_drag_.active = true;
  pos_drag_.grab_x = Inside(El(pro), x);
  const main_logic::SliderGeometry bar = PositionGeometry();
  // A bar press centres the knob under the pointer at once: at x 100 with a knob 20 wide the
  // offset becomes 90, or the nearest end of the travel. The grab point plays no part in this
  // case.
  PlaceKnob(main_logic::DragKnobOffset(SliderPart::Bar, pos_offset_, pos_drag_.grab_x,
                                      pos_drag_.grab_x, bar.knob_width, bar.Travel()));
  DrawKnob(true);
}

void MainForm::PositionMove(int x) {
  if (!pos_drag_.active || !TrackLoaded()) return;
  const main_logic::SliderGeometry bar = PositionGeometry();
  // The pointer is measured from whichever part was pressed, as DragKnobOffset expects: from the
  // knob for a relative move, from the bar for centring.
  const int inside = Inside(El(pos_drag_.part == SliderPart::Knob ? pro_button : pro), x);
  PlaceKnob(main_logic::DragKnobOffset(pos_drag_.part, pos_offset_, inside, pos_drag_.grab_x,
                                      bar.knob_width, bar.Travel()));
  if (shade_) DrawKnob(false);
}

bool MainForm::PositionRelease() {
  const bool dragging = pos_drag_.active;
  pos_drag_.active = false;  // also when the track went meanwhile: the display must go on
  if (!dragging || !TrackLoaded()) return true;
  if (!shade_) DrawKnob(false);
  const main_logic::SliderGeometry bar = PositionGeometry();
  const int32_t target =
      main_logic::SeekPositionOnRelease(display_.last_position, display_.last_length, pos_offset_,
                                       pos_drag_.start, bar.bar_width, bar.knob_width);
  // The display takes the target before the message goes out, because Tell comes last and its
  // result decides whether OnButtonUp may go on using the form.
  main_logic::StartSeek(display_, target);
  DrawDigits(!paused_);
  return Tell(host::HM_SEEK, 0, target);
}

// ---- volume slider ----

void MainForm::VolumePress(SliderPart part, int x) {
  vol_drag_ = {true, part, Inside(El(part == SliderPart::Knob ? vol_pro_button : vol_pro), x), 0};
  // Only a press on the bar moves the knob at once; a press on the knob leaves the volume as it is
  // until the pointer moves.
  if (part == SliderPart::Bar) {
    const main_logic::SliderGeometry g = VolumeGeometry();
    vol_offset_ = main_logic::DragKnobOffset(SliderPart::Bar, vol_offset_, vol_drag_.grab_x,
                                            vol_drag_.grab_x, g.knob_width, g.Travel());
    PlaceVolumeKnob();
    DrawVolumeRow();
  }
  SetLook(vol_pro_button, layout::SHEET_VOLUME,
          layout::slider::kKnob[layout::slider::KNOB_PRESSED].rect);
  SetStatus(main_logic::VolumeStatusText(Volume()));
  ShowStatus(true);
  // Sent last, here and in VolumeMove: the host may end the form while handling it, and as nothing
  // follows, the result can be ignored.
  ReportVolume();
}

void MainForm::VolumeMove(int x) {
  if (!vol_drag_.active) return;
  const main_logic::SliderGeometry g = VolumeGeometry();
  const int inside = Inside(El(vol_drag_.part == SliderPart::Knob ? vol_pro_button : vol_pro), x);
  vol_offset_ = main_logic::DragKnobOffset(vol_drag_.part, vol_offset_, inside, vol_drag_.grab_x,
                                          g.knob_width, g.Travel());
  PlaceVolumeKnob();
  DrawVolumeRow();
  ReportVolume();
}

void MainForm::VolumeRelease() {
  if (!vol_drag_.active) return;
  vol_drag_.active = false;
  ShowStatus(false);
  SetLook(vol_pro_button, layout::SHEET_VOLUME,
          layout::slider::kKnob[layout::slider::KNOB_NORMAL].rect);
}

// ---- balance slider ----

bool MainForm::BalanceReadout() {
  main_logic::BalanceClass cls = main_logic::BalanceClass::None;
  const std::shared_ptr<bool> alive = alive_;
  const bool kept = ReportBalance(true, true, &cls);
  // The form is gone, so the status text must not be set.
  if (!kept) return false;
  // The class starts as None, and if it is still None after the report, the status line keeps its
  // previous text.
  if (cls != main_logic::BalanceClass::None) SetStatus(main_logic::BalanceStatusText(cls));
  return true;
}

void MainForm::BalancePress(SliderPart part, int x) {
  bal_drag_ = {true, part, Inside(El(part == SliderPart::Knob ? bal_pro_button : bal_pro), x), 0};
  SetLook(bal_pro_button, BalanceSheet(),
          layout::slider::kKnob[layout::slider::KNOB_PRESSED].rect);
  if (part == SliderPart::Knob) {
    // Pressing the knob only names the class; nothing is sent until it moves.
    main_logic::BalanceClass cls = main_logic::BalanceClass::None;
    ReportBalance(false, false, &cls);
    if (cls != main_logic::BalanceClass::None) SetStatus(main_logic::BalanceStatusText(cls));
    ShowStatus(true);
    return;
  }
  const main_logic::SliderGeometry g = BalanceGeometry();
  bal_offset_ = main_logic::DragKnobOffset(SliderPart::Bar, bal_offset_, bal_drag_.grab_x,
                                          bal_drag_.grab_x, g.knob_width, g.Travel());
  const main_logic::Rect& bar = El(bal_pro).place;
  SetPlace(bal_pro_button, main_logic::RectAt(bar.left + bal_offset_, bar.top + lm::kSliderKnobDrop,
                                             lm::kSliderKnob.width, lm::kSliderKnob.height));
  // The status line is shown before the readout, because the readout sends messages and may end
  // the form.
  ShowStatus(true);
  BalanceReadout();
}

void MainForm::BalanceMove(int x) {
  if (!bal_drag_.active) return;
  const main_logic::SliderGeometry g = BalanceGeometry();
  const int inside = Inside(El(bal_drag_.part == SliderPart::Knob ? bal_pro_button : bal_pro), x);
  // The knob's place follows the offset, so each move adds only the new difference. With the bar
  // at 100, offset 20 and a grab at 4, a pointer at 130 is 10 inside the knob: the offset becomes
  // 26, the knob moves to 126, and the pointer is at 4 again.
  bal_offset_ = main_logic::DragKnobOffset(bal_drag_.part, bal_offset_, inside, bal_drag_.grab_x,
                                          g.knob_width, g.Travel());
  const main_logic::Rect& bar = El(bal_pro).place;
  SetPlace(bal_pro_button, main_logic::RectAt(bar.left + bal_offset_, bar.top + lm::kSliderKnobDrop,
                                             lm::kSliderKnob.width, lm::kSliderKnob.height));
  // A message on every move, also when the class stays the same.
  BalanceReadout();
}

void MainForm::BalanceRelease() {
  if (!bal_drag_.active) return;
  bal_drag_.active = false;
  ShowStatus(false);
  SetLook(bal_pro_button, BalanceSheet(),
          layout::slider::kKnob[layout::slider::KNOB_NORMAL].rect);
}

// ---- wheel and dropped files ----

void MainForm::OnWheel(int delta) {
  const main_logic::HostRequest r = main_logic::WheelRequest(delta);
  // A zero delta gives a request with Delivery::None, and nothing is sent.
  if (r.delivery != main_logic::Delivery::None) Tell(r.message, r.wparam, r.lparam);
}

void MainForm::OnDropFiles(HDROP drop) {
  std::vector<std::string> paths;
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length, L'\0');
    // The length from the first call leaves out the terminating null, while the buffer size must
    // include it; the extra character falls on the string's own terminator.
    DragQueryFileW(drop, i, path.data(), length + 1);
    paths.push_back(paths::AnsiPath(path));
  }
  // The shell inserts each file while it handles 2091, and may free the plug-in meanwhile:
  // every step looks at `alive` first.
  const std::shared_ptr<bool> alive = alive_;
  // Copied from the member because the hooks may run after the form is destroyed, when link_ can
  // no longer be read. The shared flag above stays readable for the same reason.
  main_logic::PlaylistLink* const link = link_;
  main_logic::DropHooks hooks;
  hooks.clear_list = [&] {
    if (*alive && link) link->ClearShown();
  };
  // Gives 0 once the form is gone, which also keeps DropFiles from starting playback.
  hooks.list_count = [&]() -> int32_t { return *alive && link ? link->ShownCount() : 0; };
  hooks.send_path = [&](uint32_t message, const std::string& path, int32_t lparam) {
    if (*alive) TellPath(message, path, lparam);
  };
  hooks.make_first_current = [&] {
    if (*alive && link) link->MakeFirstCurrent();
  };
  // The hooks refer to locals of this function, which holds because DropFiles calls them before it
  // returns and does not keep them.
  main_logic::DropFiles(paths, hooks);
  // Frees the drop handle. It uses only the parameter, so it runs even if the form was destroyed
  // during the inserts.
  DragFinish(drop);
}

}  // namespace main_ui
