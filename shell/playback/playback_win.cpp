// The playback controller: starting a file or an address through its decoder, the transport
// and volume requests that reach the decoder, and the once-a-second poll (Timer2) that feeds
// the skin plug-in and the tool plug-ins.
#include "common/guarded_call_win.h"
#include "common/host_protocol.h"
#include "shell/core/host_window_win.h"
#include "shell/core/single_instance_win.h"
#include "shell/plugins/decoder_calls_win.h"
#include "shell/plugins/find_decoder.h"
#include "shell/plugins/plugin_platform_win.h"
#include "shell/plugins/skin_calls_win.h"
#include "shell/playback/equaliser_win.h"
#include "shell/playback/track_end_win.h"

namespace shell {

// Null unless the current slot is in range and marked as created, so stop, play, pause and volume
// requests don't go to a decoder that is merely loaded.
HMODULE Tquorplayer::CreatedDecoder() const {
  const int32_t i = input_lib.cur_index;
  if (i < 0 || i >= static_cast<int32_t>(input_lib.paths.size()) || !input_lib.created[i])
    return nullptr;
  return CurrentDecoder();
}

// timer2_on holds the wish, timer2_running_ what the system granted. Without a window, or when
// SetTimer fails, the wish stays and a later call tries again.
void Tquorplayer::SetTimer2(bool on) {
  timer2_on = on;
  const bool want = on && hwnd_ && !form_closed_;
  if (want && !timer2_running_) {
    timer2_running_ = SetTimer(hwnd_, kTimer2Id, kTimer2IntervalMs, nullptr) != 0;
  } else if (!want && timer2_running_) {
    KillTimer(hwnd_, kTimer2Id);
    timer2_running_ = false;
  }
  UpdateTimer1();
}

// Whatever is not an existing file goes down the address route, so the path of a deleted file is
// not rejected here.
void Tquorplayer::PlayPath(const std::string& path) {
  if (!IsExistingFile(path)) {
    PlayAddress(path);
    return;
  }
  StartPlayback(path, false);
}

void Tquorplayer::PlayAddress(const std::string& address) { StartPlayback(address, true); }

// Stops the old decoder, picks a slot, creates that decoder on first use, hands over the equaliser
// and only then opens the text. When no slot matches, cur_index keeps its old value and nothing is
// opened.
void Tquorplayer::StartPlayback(const std::string& text, bool address) {
  cur_path = text;
  // Has to come before cur_index changes, because DecoderStop finds the old decoder through that
  // index.
  DecoderStop();
  int slot = plugins::FindDecoder(text, input_lib.filters);
  if (slot < 0 && address) {
    // Needed only when no filter matched: one flag per slot, in the same order as the filters.
    std::vector<bool> opens;
    for (const auto& handle : input_lib.handles)
      opens.push_back(plugin::Has(plugins::AsModule(handle), "open_URL"));
    slot = plugins::FindAddressDecoder(text, input_lib.filters, opens);
  }
  if (slot >= 0) input_lib.cur_index = slot;
  HMODULE dec = slot >= 0 ? plugins::AsModule(input_lib.handles[slot]) : nullptr;
  if (dec) {
    // Each start tries again until player_create returns normally; from then on the flag keeps it
    // from running twice.
    if (!input_lib.created[slot] && plugin::Has(dec, "player_create")) {
      if (decoder::player_create(dec, app_, input_lib.dir)) input_lib.created[slot] = true;
    }
    // Before the first samples: the sound starts shaped, also in a decoder just switched to.
    HandEqualiserOver(CurrentSkin(), CreatedDecoder());
    if (plugin::Has(dec, address ? "open_URL" : "play_file")) {
      decoder::set_top(dec, dis_is_top);
      timer1_enabled = true;
      UpdateTimer1();
      if (address) {
        decoder::open_URL(dec, text);
      } else {
        decoder::play_file(dec, text);
      }
      display_zt = decoder::get_windows_zt(dec);
      SetTimer2(true);
      // The names: an exception in the decoder's call ends this step (and skips the hint).
      std::string name, other;
      // A missing get_dis_name counts as named with an empty text, so cur_dis_name is cleared
      // instead of staying on the previous track; one that raises leaves it alone.
      const bool named = !plugin::Has(dec, "get_dis_name") ||
                         decoder::get_dis_name(dec, text, name, other);
      if (named) {
        cur_dis_name = name;
        HMODULE skin = CurrentSkin();
        if (skin::get_dis_name(skin, text, name, other) && !address && tray_icon_checked)
          ShowSongHint(text, name);
      }
    }
  }
  play_pos = 0;
  SetTimer2(true);
}

// Everything after the check depends on set_stop being found; otherwise the timers, the tray text
// and the tools stay as they are.
void Tquorplayer::DecoderStop() {
  HMODULE dec = CreatedDecoder();
  if (!plugin::Has(dec, "set_stop")) return;
  decoder::set_stop(dec);
  ShowSongInTray(std::string());
  vis_feed_.Stop(hwnd_, CurrentSkin());
  NotifyTools("", "", false, player_state, 50, false);
  // Cleared before SetTimer2, which ends by calling UpdateTimer1.
  timer1_enabled = false;
  SetTimer2(false);
}

void Tquorplayer::DecoderPlay() { decoder::set_play(CreatedDecoder()); }
void Tquorplayer::DecoderPause() { decoder::set_pause(CreatedDecoder()); }

void Tquorplayer::SetDecoderVolume(int32_t volume) {
  decoder::set_vol(CreatedDecoder(), volume);
}

// One poll: the decoder's time goes to the skin, then the play state read from the skin steers the
// samples, the tray text and the tools. A decoder without get_time, or one that raises in it, ends
// the poll before anything is updated.
void Tquorplayer::Timer2Timer() {
  if (form_closed_) return;
  HMODULE dec = CurrentDecoder();
  if (!plugin::Has(dec, "get_time")) return;
  decoder::TimeReport r;
  // Preset with the last values, so a decoder that leaves position or length unwritten does not
  // reset them.
  r.pos = play_pos;
  r.len = play_len;
  if (!decoder::get_time(dec, r)) return;
  play_pos = r.pos;
  play_len = r.len;
  if (SongHintVisible()) SetSongHintTime(r.len_text);
  HMODULE skin = CurrentSkin();
  skin::set_position(skin, r.time_text, r.len_text, play_pos, play_len);
  // set_position may have started the next track (0x081B) from inside the skin plug-in: what
  // follows reads whatever is current now.
  skin = CurrentSkin();
  dec = CurrentDecoder();
  FollowStreamName(dec);
  skin::read_player_zt(skin, player_state);
  vis_feed_.Poll(hwnd_, dec, skin, player_state == 1);
  // Fetched again because Poll has called into both plug-ins in between.
  skin = CurrentSkin();
  dec = CurrentDecoder();
  ShowSongInTray(player_state == 3 ? std::string() : cur_dis_name);
  const bool full_screen = decoder::get_windows_zt(dec) != 0;
  const int32_t volume = skin::get_vol(skin);
  const bool visible = decoder::get_formvisible(dec) != 0;
  NotifyTools(r.time_text, r.len_text, full_screen, player_state, volume, visible);
}

// Picks up a name that changes while a stream plays. An empty or unchanged name is dropped, so the
// skin hears of a change once and not at every poll.
void Tquorplayer::FollowStreamName(HMODULE dec) {
  if (cur_path.find("://") == std::string::npos || !plugin::Has(dec, "get_dis_name")) return;
  std::string name, other;
  if (!decoder::get_dis_name(dec, cur_path, name, other) || name.empty() || name == cur_dis_name)
    return;
  cur_dis_name = name;
  skin::get_dis_name(CurrentSkin(), cur_path, name, other);
}

UINT TrackEndedMessage() {
  static const UINT message = RegisterWindowMessageA(host::kTrackEndedMessageName);
  return message;
}

// The message is posted, so it can arrive after playback was stopped; timer2_on is then false and
// it is dropped.
void Tquorplayer::OnTrackEnded() {
  if (form_closed_ || !timer2_on) return;
  Timer2Timer();
  // Setting a timer whose id is still pending restarts it, so ends in quick succession share one
  // recheck.
  SetTimer(hwnd_, kEndRecheckTimerId, kEndRecheckMs, nullptr);
}

void Tquorplayer::EndRecheckTimer() {
  // Window timers repeat until they are killed, and this one is to fire once.
  KillTimer(hwnd_, kEndRecheckTimerId);
  if (timer2_on) Timer2Timer();
}

void Tquorplayer::VisFrame() {
  if (form_closed_) {
    vis_feed_.Stop(hwnd_, nullptr);
    return;
  }
  vis_feed_.Frame(hwnd_, CurrentDecoder(), CurrentSkin(), player_state == 1);
}

// Skipped while Timer2 is on, since the poll then calls NotifyTools itself.
void Tquorplayer::FeedToolsIfIdle() {
  if (form_closed_ || timer2_on || !timer1_enabled || tool_lib.paths.empty()) return;
  Timer1Timer();
}

}  // namespace shell
