// The 38 exports of Vexillo. Each one is a boundary the shell calls across: nothing thrown
// inside may leave it, and each checks that the windows exist before touching them.
//
// Without windows an export answers nothing, 0, false or "" (the constants and
// is_true_skins answer at any time).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/host_protocol.h"
#include "common/plugin_abi.h"
#include "common/text_codec_win.h"
#include "skinplugin/frame/about_form_win.h"
#include "skinplugin/frame/library_win.h"
#include "skinplugin/skin/skin_files_win.h"
#include "skinplugin/skin/skin_source_rules.h"

namespace {

// Runs `body` when the windows exist; `none` when they do not or anything goes wrong.
template <typename R, typename F>
R WithWindows(R none, F&& body) noexcept {
  // noexcept would end the process if anything escaped, so the check and the body both run inside
  // the try. Changes the body made before a throw are kept.
  try {
    if (!frame::WindowsExist()) return none;
    return body();
  } catch (...) {
    return none;
  }
}

// The form for exports that return nothing, chosen by its single argument. Without windows the
// call has no effect, and the shell is not told.
template <typename F>
void WithWindows(F&& body) noexcept {
  try {
    if (frame::WindowsExist()) body();
  } catch (...) {
  }
}

// Path widens the text, Text keeps the ANSI bytes; both copy, and both turn null into an empty
// string.
std::wstring Path(const char* ansi) { return codec::AnsiToWide(ansi ? ansi : ""); }
std::string Text(const char* ansi) { return ansi ? ansi : ""; }
// Main and List dereference without a test, so they may be used only inside a WithWindows body.
// There is no such helper for eq, which is tested where it is used.
main_ui::MainForm& Main() { return *frame::TheLibrary().main; }
playlist_ui::ListForm& List() { return *frame::TheLibrary().list; }

// Static storage, because the shell receives the bare pointer and it must outlast the call.
constexpr char kListFilter[] = "*.scj";
constexpr char kEmpty[] = "";

}  // namespace

extern "C" {

// ---- identity and lifecycle ----

const char* __stdcall get_bsf() { return host::kSkinSignature; }

// WithWindows would do nothing before the windows exist, so this export has a try of its own.
void __stdcall skins_create(plugin_hwnd /*app: the windows own themselves*/) {
  try {
    frame::SkinsCreate();
  } catch (...) {
  }
}

void __stdcall skins_free() {
  try {
    frame::SkinsFree();
  } catch (...) {
  }
}

void __stdcall aboutform() {
  // Returns to the shell only once the user has closed the box, since it is modal.
  WithWindows([] {
    frame::ShowAboutBox(frame::ThisModule(), frame::TheLibrary().main->hwnd());
  });
}

// ---- skin sources ----

void __stdcall change_cur_skins(const char* path) {
  // The path is converted inside the body so that a failed allocation is caught as well.
  WithWindows([&] { frame::LoadSkinSource(Path(path)); });
}

// A question about a path, not about the windows: answered before skins_create too.
abi_bool __stdcall is_true_skins(const char* path) {
  try {
    const std::wstring wide = Path(path);
    return skin::IsTrueSkins(path ? path : "", skin::IsExistingFolder(wide)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

void __stdcall change_skins(const char* folder) {
  WithWindows([&] { frame::ChangeSkins(Path(folder)); });
}

// ---- display (main window read-outs) ----

void __stdcall set_position(const char* time_text, const char* length_text, int32_t position,
                            int32_t length) {
  WithWindows([&] {
    frame::Library& lib = frame::TheLibrary();
    lib.main->SetPosition(Text(time_text), Text(length_text), position, length, lib.counters);
  });
}

// The outputs are left as the caller preset them. For a network address the name the caller
// preset (the decoder's) is shown: a station's title changes while its entry stays the same.
void __stdcall get_dis_name(const char* path, const char** name, const char** other) {
  WithWindows([&] {
    // True only if the caller preset other to the cannot-play text, compared by content; null
    // counts as false. NewTrack comes before ShowLiveTitle, so the live title is set for the new
    // track.
    Main().NewTrack(other && *other && std::strcmp(*other, host::kCannotPlayText) == 0);
    if (frame::TheLibrary().eq && path) frame::TheLibrary().eq->TrackStarted(path);
    // An address is recognised by "://" anywhere in the path, so D:\song.mp3 is left out. *name is
    // tested for null and **name for an empty title.
    if (path && std::strstr(path, "://") && name && *name && **name) Main().ShowLiveTitle(*name);
  });
}

void __stdcall read_player_zt(int32_t* state) {
  WithWindows([&] {
    if (state) *state = Main().PlayerState();
  });
}

int32_t __stdcall get_vol() { return WithWindows<int32_t>(0, [] { return Main().Volume(); }); }

void __stdcall set_vol(int32_t volume) { WithWindows([&] { Main().SetVolume(volume); }); }

void __stdcall set_skins_bal(int32_t balance) { WithWindows([&] { Main().SetBalance(balance); }); }

// ---- controls ----

void __stdcall set_top(abi_bool_arg on_top) {
  // Only the low byte carries the flag: 0x100 counts as false and 0x101 as true. The same mask is
  // applied to clear in add_file and insert_file.
  WithWindows([&] { Main().SetTopmost((on_top & 0xFF) != 0); });
}
void __stdcall min_run() { WithWindows([] { Main().Minimise(); }); }
// play, pause, stop, prev_file and next_file differ only in the Button they pass to Click, so a
// change in what they do belongs there.
void __stdcall play() { WithWindows([] { Main().Click(main_logic::Button::Play); }); }
void __stdcall pause() { WithWindows([] { Main().Click(main_logic::Button::Pause); }); }
void __stdcall stop() { WithWindows([] { Main().Click(main_logic::Button::Stop); }); }
void __stdcall prev_file() { WithWindows([] { Main().Click(main_logic::Button::Prev); }); }
void __stdcall next_file() { WithWindows([] { Main().Click(main_logic::Button::Next); }); }
// The template argument is written out because a plain 0 would make R an int.
abi_bool __stdcall is_loop() {
  return WithWindows<abi_bool>(0, [] { return abi_bool{Main().loop() ? uint8_t{1} : uint8_t{0}}; });
}
// The number goes on as it came: its meaning is settled in SetLoop, and likewise in SetShuffle and
// SetPlaylistOpen.
void __stdcall open_and_close_loop(int32_t v) { WithWindows([&] { Main().SetLoop(v); }); }
abi_bool __stdcall is_shuffle() {
  return WithWindows<abi_bool>(0,
                               [] { return abi_bool{Main().shuffle() ? uint8_t{1} : uint8_t{0}}; });
}
void __stdcall open_and_close_shuffle(int32_t v) { WithWindows([&] { Main().SetShuffle(v); }); }
abi_bool __stdcall is_open_list() {
  return WithWindows<abi_bool>(
      0, [] { return abi_bool{Main().PlaylistVisible() ? uint8_t{1} : uint8_t{0}}; });
}
void __stdcall open_and_close_list(int32_t v) { WithWindows([&] { Main().SetPlaylistOpen(v); }); }

// ---- playlist ----

void __stdcall add_file(const char* path, const char* name, abi_bool_arg clear) {
  WithWindows([&] {
    // The result of AddEntry decides whether the length text is forgotten, but Changed is called
    // in either case.
    if (List().table().AddEntry(Text(path), Text(name), (clear & 0xFF) != 0))
      Main().ForgetLengthText();
    List().Changed();
  });
}
void __stdcall insert_file(const char* path, const char* name, abi_bool_arg clear, int32_t index) {
  WithWindows([&] {
    if (List().table().InsertEntry(Text(path), Text(name), (clear & 0xFF) != 0, index))
      Main().ForgetLengthText();
    List().Changed();
  });
}
void __stdcall delete_sx_file() {
  WithWindows([] {
    // The table is edited first and the form is told through Changed afterwards. A new export that
    // edits the table needs the same pair.
    List().table().DeleteSelected();
    List().Changed();
  });
}
void __stdcall delete_all_file() {
  WithWindows([] {
    List().table().DeleteAll();
    List().Changed();
  });
}
// Valid until the list changes, as the shell expects.
const char* __stdcall get_cur_select_filepath() {
  // The pointer leads into the string SelectedPath returns, so that has to be a reference to
  // stored text; a temporary would be gone on return. kEmpty keeps the answer non-null without
  // windows.
  return WithWindows<const char*>(kEmpty, [] { return List().table().SelectedPath().c_str(); });
}

// ---- favourites ----

void __stdcall create_new_scj(const char* name) {
  WithWindows([&] { List().CreateNewScj(Text(name)); });
}
void __stdcall open_scj() { WithWindows([] { List().OpenScj(); }); }
void __stdcall close_scj() { WithWindows([] { List().CloseScj(); }); }

// ---- list files ----

void __stdcall open_list_file(const char* path) {
  // Paths are widened here, unlike the name in create_new_scj, which goes on as ANSI.
  WithWindows([&] { List().OpenListFile(Path(path)); });
}
void __stdcall add_list_file(const char* path) {
  WithWindows([&] { List().AddListFile(Path(path)); });
}
void __stdcall save_list_file(const char* path) {
  WithWindows([&] { List().SaveListFile(Path(path)); });
}
void __stdcall open_list_dlg(int32_t mode) { WithWindows([&] { List().OpenListDialog(mode); }); }
// A constant: the shell asks for it to register the list-file type, windows or not.
const char* __stdcall get_list_filter() { return kListFilter; }

// ---- optional: stream read-outs and the visualisation ----

int32_t __stdcall get_vis_interval() {
  return WithWindows<int32_t>(0, [] { return Main().VisInterval(); });
}

void __stdcall set_stream_info(int32_t kbps, int32_t rate_hz, int32_t channels) {
  WithWindows([&] { Main().SetStreamInfo(kbps, rate_hz, channels); });
}

void __stdcall set_vis_samples(const int16_t* samples, int32_t count) {
  WithWindows([&] { Main().SetVisSamples(samples, count); });
}

// ---- equaliser ----

abi_bool __stdcall get_eq(int32_t* gains) {
  // Does not use WithWindows because the answer without windows has to zero gains as well as
  // return 0. A null gains asks for the on flag alone.
  try {
    const frame::Library& lib = frame::TheLibrary();
    if (!frame::WindowsExist() || !lib.eq) {
      if (gains) std::fill_n(gains, kEqGainCount, 0);
      return 0;
    }
    // The gains are given even when the equaliser is off; the return value alone says whether it
    // is on.
    const equaliser::EqState& s = lib.eq->state();
    if (gains) std::copy(s.gains.begin(), s.gains.end(), gains);
    return s.on ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // extern "C"

// The signatures above must stay those of the ABI header.
static_assert(std::is_same_v<decltype(&get_bsf), get_bsf_fn>);
// Each comparison covers the parameters and, where it is part of the type, the calling convention,
// so a mismatch stops the build instead of upsetting a call at run time.
static_assert(std::is_same_v<decltype(&skins_create), skins_create_fn>);
static_assert(std::is_same_v<decltype(&skins_free), skins_free_fn>);
static_assert(std::is_same_v<decltype(&aboutform), aboutform_fn>);
static_assert(std::is_same_v<decltype(&change_cur_skins), change_cur_skins_fn>);
static_assert(std::is_same_v<decltype(&is_true_skins), is_true_skins_fn>);
static_assert(std::is_same_v<decltype(&change_skins), change_skins_fn>);
static_assert(std::is_same_v<decltype(&set_position), skin_set_position_fn>);
static_assert(std::is_same_v<decltype(&get_dis_name), get_dis_name_fn>);
static_assert(std::is_same_v<decltype(&get_eq), get_eq_fn>);
// get_eq copies kGainCount values into an array the shell sizes by kEqGainCount, so the two must
// be equal; the limits must match for both sides to use the same range.
static_assert(equaliser::kGainCount == kEqGainCount && equaliser::kGainLimit == kEqGainLimit);
static_assert(std::is_same_v<decltype(&read_player_zt), read_player_zt_fn>);
static_assert(std::is_same_v<decltype(&get_vol), get_vol_fn>);
static_assert(std::is_same_v<decltype(&set_vol), set_vol_fn>);
static_assert(std::is_same_v<decltype(&set_skins_bal), set_skins_bal_fn>);
static_assert(std::is_same_v<decltype(&set_top), set_top_fn>);
static_assert(std::is_same_v<decltype(&min_run), void_fn>);
static_assert(std::is_same_v<decltype(&is_loop), bool_query_fn>);
static_assert(std::is_same_v<decltype(&open_and_close_loop), int_setter_fn>);
static_assert(std::is_same_v<decltype(&add_file), add_file_fn>);
static_assert(std::is_same_v<decltype(&insert_file), insert_file_fn>);
static_assert(std::is_same_v<decltype(&get_cur_select_filepath), text_query_fn>);
static_assert(std::is_same_v<decltype(&get_list_filter), text_query_fn>);
static_assert(std::is_same_v<decltype(&create_new_scj), text_arg_fn>);
static_assert(std::is_same_v<decltype(&add_list_file), text_arg_fn>);
static_assert(std::is_same_v<decltype(&open_list_dlg), int_setter_fn>);
static_assert(std::is_same_v<decltype(&get_vis_interval), get_vis_interval_fn>);
static_assert(std::is_same_v<decltype(&set_stream_info), set_stream_info_fn>);
static_assert(std::is_same_v<decltype(&set_vis_samples), set_vis_samples_fn>);
