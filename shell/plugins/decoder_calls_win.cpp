/*
 * Reaches a decoder plug-in by export name, with the plug-in's code run under a guard. The simple
 * calls go straight through plugin::Call or plugin::CallOr. get_time and get_dis_name look the
 * export up themselves, because the texts handed back have to be copied before the guard ends;
 * both work on local copies and change the caller's values only after the whole call succeeded.
 */
#include "shell/plugins/decoder_calls_win.h"

#include <cstring>

#include "common/guarded_call_win.h"
#include "common/plugin_abi.h"
#include "shell/plugins/plugin_platform_win.h"

namespace decoder {
namespace {

// Bounds strnlen, so a text without a terminator is cut at 65536 bytes instead of being read on
// without end.
constexpr size_t kMaxOutText = 64 * 1024;

// Copies an out-parameter text inside the guard; keeps `into` for a null pointer.
void CopyOut(const char* t, std::string& into) {
  if (t) into.assign(t, strnlen(t, kMaxOutText));
}

}  // namespace

std::optional<std::string> get_filter(HMODULE lib) {
  return plugins::CallTextExport(lib, "get_filter");
}
std::optional<std::string> get_sm(HMODULE lib) { return plugins::CallTextExport(lib, "get_sm"); }
bool aboutform(HMODULE lib) { return plugin::Call<aboutform_fn>(lib, "aboutform"); }
bool preferences(HMODULE lib) { return plugin::Call<preferences_fn>(lib, "preferences"); }

// The folder text is lent, not given: the pointer is valid only while the caller's string lives
// unchanged.
bool player_create(HMODULE lib, HWND app, const std::string& decoder_dir) {
  return plugin::Call<player_create_fn>(lib, "player_create", static_cast<plugin_hwnd>(app),
                                        decoder_dir.c_str());
}
bool play_file(HMODULE lib, const std::string& path) {
  return plugin::Call<play_file_fn>(lib, "play_file", path.c_str());
}
bool open_URL(HMODULE lib, const std::string& address) {
  return plugin::Call<open_url_fn>(lib, "open_URL", address.c_str());
}
bool set_play(HMODULE lib) { return plugin::Call<void_fn>(lib, "set_play"); }
bool set_pause(HMODULE lib) { return plugin::Call<void_fn>(lib, "set_pause"); }
bool set_stop(HMODULE lib) { return plugin::Call<void_fn>(lib, "set_stop"); }

// Position and length go in with the report's values and stay if the plug-in leaves them alone.
// The texts start out empty instead: an unwritten one comes back as "", and only a null pointer
// keeps the old text.
bool get_time(HMODULE lib, TimeReport& report) {
  auto fn = reinterpret_cast<get_time_fn>(reinterpret_cast<void*>(plugin::Find(lib, "get_time")));
  if (!fn) return false;
  // Works on a copy, so a fault after the position was written leaves the caller's report whole.
  TimeReport r = report;
  const char* a = "";
  const char* b = "";
  const bool ok = plugin::Guarded([&] {
    fn(&a, &b, &r.pos, &r.len);
    CopyOut(a, r.time_text);
    CopyOut(b, r.len_text);
  });
  if (ok) report = r;
  return ok;
}

bool set_position(HMODULE lib, const std::string& a, const std::string& b, int32_t pos,
                  int32_t len) {
  return plugin::Call<dec_set_position_fn>(lib, "set_position", a.c_str(), b.c_str(), pos, len);
}
bool set_vol(HMODULE lib, int32_t volume) {
  return plugin::Call<set_vol_fn>(lib, "set_vol", volume);
}
bool set_bal_left(HMODULE lib) { return plugin::Call<void_fn>(lib, "set_bal_left"); }
bool set_bal_right(HMODULE lib) { return plugin::Call<void_fn>(lib, "set_bal_right"); }
bool set_bal_mid(HMODULE lib) { return plugin::Call<void_fn>(lib, "set_bal_mid"); }
bool fast_n(HMODULE lib, int32_t seconds, bool forward) {
  return plugin::Call<fast_n_fn>(lib, "fast_n", seconds, forward ? 1 : 0);
}

// Unlike in get_time, a null pointer from the plug-in gives an empty text here. Pointers it leaves
// alone still point at the presets, which then come back unchanged.
bool get_dis_name(HMODULE lib, const std::string& path, std::string& name, std::string& other) {
  auto fn =
      reinterpret_cast<get_dis_name_fn>(reinterpret_cast<void*>(plugin::Find(lib, "get_dis_name")));
  if (!fn) return false;
  std::string n = name, o = other;
  const char* pn = n.c_str();
  const char* po = o.c_str();
  const bool ok = plugin::Guarded([&] {
    fn(path.c_str(), &pn, &po);
    // Both texts are copied before n or o changes, because pn and po may still point into them. If
    // the plug-in swapped the two pointers, writing n first would spoil the text that po refers
    // to.
    std::string nn, oo;
    if (pn) nn.assign(pn, strnlen(pn, kMaxOutText));
    if (po) oo.assign(po, strnlen(po, kMaxOutText));
    n.swap(nn);
    o.swap(oo);
  });
  if (ok) {
    name = n;
    other = o;
  }
  return ok;
}

bool set_top(HMODULE lib, bool on_top) {
  return plugin::Call<set_top_fn>(lib, "set_top", static_cast<abi_bool_arg>(on_top ? 1 : 0));
}
uint8_t get_windows_zt(HMODULE lib) {
  return plugin::CallOr<get_windows_zt_fn, uint8_t>(lib, "get_windows_zt", 0);
}
uint8_t get_formvisible(HMODULE lib) {
  return plugin::CallOr<get_formvisible_fn, uint8_t>(lib, "get_formvisible", 0);
}
bool set_windows_size(HMODULE lib, int32_t mode) {
  return plugin::Call<set_windows_size_fn>(lib, "set_windows_size", mode);
}
int32_t is_cur_dis_windows(HMODULE lib) {
  return plugin::CallOr<is_cur_dis_windows_fn, int32_t>(lib, "is_cur_dis_windows", 0);
}
// The pointers are passed on as they are, so the plug-in writes directly into the caller's
// variables and a fault midway can leave just one of them changed.
bool set_disform_wz(HMODULE lib, int32_t* left, int32_t* top, int32_t mode) {
  return plugin::Call<set_disform_wz_fn>(lib, "set_disform_wz", left, top, mode);
}
bool fileinfo(HMODULE lib, const std::string& path) {
  return plugin::Call<fileinfo_fn>(lib, "fileinfo", path.c_str());
}
bool player_free(HMODULE lib) { return plugin::Call<player_free_fn>(lib, "player_free"); }

}  // namespace decoder
