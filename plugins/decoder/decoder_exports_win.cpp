// The decoder plug-in's exports. The shell calls them all on its GUI thread; the playback
// itself runs on the Player's thread. Texts handed out live in this file's Decoder object until
// the next call of the same export.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

#include "common/host_protocol.h"
#include "common/plugin_abi.h"
#include "common/text_codec_win.h"
#include "plugins/decoder/decoder_dialogs_win.h"
#include "plugins/decoder/decoder_texts.h"
#include "plugins/decoder/net/radio_win.h"
#include "plugins/decoder/mf/media_formats.h"
#include "plugins/decoder/mf/platform_source_win.h"
#include "plugins/decoder/player_win.h"
#include "plugins/decoder/sources_win.h"

namespace {

using quor::ChannelChoice;
using quor::PlayState;

HINSTANCE g_module = nullptr;

constexpr const char kNoDevice[] = "no audio device";

bool TellAside(const wchar_t* text);
// The station's one message goes the way of every notice: at most one on screen.
void TellFromRadio(const wchar_t* text) { TellAside(text); }

struct Decoder {
  quor::Player player;
  quor::net::Radio radio{TellFromRadio};
  std::string path;
  std::string failed_path;  // the last file handed over that could not play
  quor::MediaFacts facts;
  int volume = 100;
  ChannelChoice choice = ChannelChoice::Both;
  bool told_no_device = false;
  // Texts handed out, one per export.
  std::string time_text = "000:00", len_text = "000:00";
  std::string dis_name, dis_other;
  std::string filter;  // made at the first get_filter: the shell asks before player_create
};

// Never destroyed: at process exit the playback thread is already gone and must not be joined.
Decoder& D() {
  static Decoder* d = new Decoder;
  return *d;
}

// The long form of a path handed over in its short (8.3) form, for showing.
std::wstring LongForm(const std::wstring& path) {
  const DWORD n = GetLongPathNameW(path.c_str(), nullptr, 0);
  if (n == 0) return path;
  std::wstring out(n, L'\0');
  const DWORD got = GetLongPathNameW(path.c_str(), out.data(), n);
  if (got == 0 || got >= n) return path;
  out.resize(got);
  return out;
}

// The file name shown for a path: its long name as far as the code page holds it, taken in
// UTF-8 so that a double-byte character whose second byte is a backslash cannot split it.
std::string AnsiBaseName(const char* path) {
  std::string utf8 = codec::WideToUtf8(LongForm(codec::AnsiToWide(path)));
  return codec::Utf8ToAnsi(quor::BaseName(utf8));
}

std::atomic<bool> g_notice_shown{false};

DWORD WINAPI NoticeThread(void* param) {
  std::unique_ptr<std::wstring> text(static_cast<std::wstring*>(param));
  MessageBoxW(nullptr, text->c_str(), quor::kDecoderTitle, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
  text.reset();
  g_notice_shown = false;
  // The thread holds its own reference to this library: the shell may free the plug-in while
  // the box is up, and the box's code must still be there when it is dismissed.
  FreeLibraryAndExitThread(g_module, 0);
}

// On a thread of its own: a message box on the shell's thread would stop its timers. One at a
// time: while a notice is up, later ones are dropped rather than piled up. True when shown.
bool TellAside(const wchar_t* text) {
  if (g_notice_shown.exchange(true)) return false;
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                          reinterpret_cast<LPCWSTR>(&NoticeThread), &self)) {
    g_notice_shown = false;
    return false;
  }
  auto* copy = new std::wstring(text);
  HANDLE thread = CreateThread(nullptr, 0, NoticeThread, copy, 0, nullptr);
  if (!thread) {
    delete copy;
    FreeLibrary(self);
    g_notice_shown = false;
    return false;
  }
  CloseHandle(thread);
  return true;
}

void TellMissing(const std::string& path) {
  const std::wstring text = L"找不到文件：" + LongForm(codec::AnsiToWide(path)) +
                            L"\nThe file cannot be found.";
  TellAside(text.c_str());
}

bool FileIsThere(const std::string& path) {
  return GetFileAttributesW(codec::AnsiToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Addresses and station files: the network thread connects and buffers; the next poll starts
// the device once the stream is ready.
void OpenAddress(const char* address) {
  Decoder& d = D();
  // The station first: a playback thread waiting on its buffer is woken by it.
  d.radio.Stop();
  d.player.Stop();
  d.path = address ? address : "";
  d.facts = quor::MediaFacts{};
  d.radio.Open(d.path, &d.facts.error);
}

void TellNoDeviceOnce();
void TellShellTrackEnded();

void StartStreamWhenReady() {
  Decoder& d = D();
  // A song that just ended leaves the player Ended (its device kept for a moment): a station
  // opened then starts as from Idle.
  const PlayState state = d.player.State();
  if (!d.radio.Active() || (state != PlayState::Idle && state != PlayState::Ended)) return;
  std::unique_ptr<quor::PcmSource> src = d.radio.TakeSource(&d.facts);
  if (!src) return;
  d.player.SetEndCallback(TellShellTrackEnded);
  d.player.Start(std::move(src), quor::BufferMs(g_module), quor::BufferCount(g_module), d.volume,
                 d.choice, quor::OutputChoice(g_module));
  if (d.player.State() == PlayState::NoDevice) TellNoDeviceOnce();
}

void TellNoDeviceOnce() {
  Decoder& d = D();
  if (d.told_no_device) return;
  // Told once; a notice dropped because another was up is tried again at the next start.
  d.told_no_device = TellAside(L"找不到音频输出设备，无法播放。\nNo audio output device: nothing can be played.");
}

// On the playback thread, once a track has played out: the shell hears of it now, not at its
// next once-a-second poll, so the next entry follows without a gap.
void TellShellTrackEnded() {
  static const UINT message = RegisterWindowMessageA(host::kTrackEndedMessageName);
  if (HWND host = FindWindowA(host::kHostClassName, nullptr); host && message)
    PostMessageA(host, message, 0, 0);
}

}  // namespace

extern "C" {

const char* __stdcall get_bsf() { return "QUOR INPUT LIB"; }

const char* __stdcall get_filter() {
  Decoder& d = D();
  if (d.filter.empty()) d.filter = quor::mf::FilterText(quor::mf::PlatformExtensions());
  return d.filter.c_str();
}

const char* __stdcall get_sm() {
  return "Sonarelle audio: WAV (PCM 8/16/24/32-bit), MP3 through the system codec, and what the "
         "system's media decoders play (FLAC, AAC, Ogg, WMA...)";
}

void __stdcall aboutform() { quor::ShowDecoderAbout(); }

void __stdcall preferences() { quor::ShowDecoderPreferences(g_module); }

void __stdcall player_create(plugin_hwnd app, const char* decoder_dir) {
  // The media thread (COM and Media Foundation) starts with the first file that needs it: a
  // start of the player loads neither.
  get_filter();
}

void __stdcall set_stop() {
  Decoder& d = D();
  d.radio.Stop();
  d.player.Stop();
}

void __stdcall play_file(const char* path) {
  Decoder& d = D();
  if (path && quor::net::IsStationFileName(path)) return OpenAddress(path);
  d.radio.Stop();
  d.player.Stop();
  d.path = path ? path : "";
  d.failed_path.clear();
  std::unique_ptr<quor::PcmSource> src = quor::OpenSource(d.path, &d.facts);
  if (!src) {
    // A damaged file reports no length and nothing playing, and get_dis_name says it cannot
    // play, so the list moves past it at once; only a file that is not there at all is worth
    // telling.
    d.failed_path = d.path;
    if (!FileIsThere(d.path)) TellMissing(d.path);
    TellShellTrackEnded();
    return;
  }
  d.player.SetEndCallback(TellShellTrackEnded);
  d.player.Start(std::move(src), quor::BufferMs(g_module), quor::BufferCount(g_module), d.volume,
                 d.choice, quor::OutputChoice(g_module));
  if (d.player.State() == PlayState::NoDevice) TellNoDeviceOnce();
}

void __stdcall open_URL(const char* address) {
  // The shell hands a local file it cannot find here as well: that is a missing file.
  if (address && quor::IsLocalPath(address)) {
    play_file(address);
    return;
  }
  OpenAddress(address);
}

void __stdcall set_play() {
  Decoder& d = D();
  if (d.player.State() == PlayState::Paused) d.player.Resume();
}

void __stdcall set_pause() { D().player.Pause(); }

void __stdcall get_time(const char** time_text, const char** len_text, int32_t* pos,
                        int32_t* len) {
  Decoder& d = D();
  StartStreamWhenReady();
  const PlayState s = d.player.State();
  const bool loaded = d.facts.ok && s != PlayState::NoDevice;
  const uint32_t length = loaded ? d.facts.length_ms : 0;
  const uint32_t at = loaded ? d.player.PositionMs() : 0;
  d.time_text = quor::TimeText(at);
  d.len_text = quor::TimeText(length);
  if (time_text) *time_text = d.time_text.c_str();
  if (len_text) *len_text = d.len_text.c_str();
  if (pos) *pos = static_cast<int32_t>(at);
  if (len) *len = static_cast<int32_t>(length);
}

void __stdcall set_position(const char* a, const char* b, int32_t pos, int32_t len) {
  D().player.Seek(pos < 0 ? 0 : static_cast<uint32_t>(pos));
}

void __stdcall set_vol(int32_t vol) {
  Decoder& d = D();
  d.volume = vol;
  d.player.SetVolume(vol);
}

void __stdcall set_bal_left() {
  D().choice = ChannelChoice::Left;
  D().player.SetChannels(ChannelChoice::Left);
}
void __stdcall set_bal_right() {
  D().choice = ChannelChoice::Right;
  D().player.SetChannels(ChannelChoice::Right);
}
void __stdcall set_bal_mid() {
  D().choice = ChannelChoice::Both;
  D().player.SetChannels(ChannelChoice::Both);
}

void __stdcall fast_n(int32_t seconds, int32_t forward) {
  Decoder& d = D();
  const PlayState s = d.player.State();
  if (!d.facts.ok || (s != PlayState::Playing && s != PlayState::Paused)) return;
  const int64_t now = d.player.PositionMs();
  int64_t to = now + (forward ? 1 : -1) * static_cast<int64_t>(seconds) * 1000;
  if (to < 0) to = 0;
  if (to > d.facts.length_ms) to = d.facts.length_ms;
  d.player.Seek(static_cast<uint32_t>(to));
}

void __stdcall get_dis_name(const char* path, const char** name, const char** other) {
  Decoder& d = D();
  if (!path) return;
  if (d.radio.Owns(path) && !d.radio.Name().empty()) {
    d.dis_name = d.radio.Name();
    d.dis_other = d.radio.Failure();
    if (name) *name = d.dis_name.c_str();
    if (other) *other = d.dis_other.c_str();
    return;
  }
  quor::MediaFacts f = quor::ProbeFile(path);
  std::string tagged = quor::TagDisplayName(f.title_ansi, f.artist_ansi);
  d.dis_name = tagged.empty() ? AnsiBaseName(path) : tagged;
  d.dis_other = d.player.State() == PlayState::NoDevice ? kNoDevice
                : !d.failed_path.empty() && d.failed_path == path ? host::kCannotPlayText
                                                                  : "";
  if (name) *name = d.dis_name.c_str();
  if (other) *other = d.dis_other.c_str();
}

void __stdcall set_top(abi_bool_arg on_top) {}
abi_bool __stdcall get_windows_zt() { return 0; }
abi_bool __stdcall get_formvisible() { return 0; }
void __stdcall set_windows_size(int32_t mode) {}
int32_t __stdcall is_cur_dis_windows() { return 0; }
void __stdcall set_disform_wz(int32_t* left, int32_t* top, int32_t mode) {}

void __stdcall fileinfo(const char* path) {
  Decoder& d = D();
  if (!path) return;
  quor::MediaFacts f = quor::ProbeFile(path);
  quor::ShowFileInfo(path, f, d.player.State() == PlayState::NoDevice);
}

void __stdcall player_free() {
  D().radio.Stop();
  D().player.Close();
  quor::mf::EndMediaThread();
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = module;
    DisableThreadLibraryCalls(module);
  }
  return TRUE;
}

// ---- optional: stream read-outs and visualisation ----

extern "C" {

abi_bool __stdcall get_stream_info(int32_t* kbps, int32_t* rate_hz, int32_t* channels) {
  Decoder& d = D();
  const PlayState s = d.player.State();
  if (!d.facts.ok || (s != PlayState::Playing && s != PlayState::Paused)) return 0;
  // At a constant bit rate the frames' own rate is exact; the average over the file's bytes
  // counts tags and padding too.
  const bool cbr = d.facts.kind == "MP3" && !d.facts.vbr && d.facts.frame_kbps > 0;
  if (kbps) *kbps = cbr ? d.facts.frame_kbps : d.facts.kbps;
  if (rate_hz) *rate_hz = d.facts.rate;
  if (channels) *channels = d.facts.channels;
  return 1;
}

int32_t __stdcall get_vis_samples(int16_t* out, int32_t count) {
  if (!out || count <= 0) return 0;
  return D().player.VisSamples(out, std::min<int32_t>(count, 576));
}

}  // extern "C"
