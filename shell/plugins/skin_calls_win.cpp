/*
 * Forwards the shell's calls to a skin plug-in: each wrapper finds its export by name, casts the
 * arguments to the plug-in ABI's types and makes the call under a guard. Texts the plug-in returns
 * come back as strings of the shell's own. read_player_zt and get_dis_name work on local copies,
 * so the caller's values change only after a call that went through. Nothing is remembered between
 * calls, so the order of calls is up to the caller.
 */
#include "shell/plugins/skin_calls_win.h"

#include <cstring>

#include "common/guarded_call_win.h"
#include "common/plugin_abi.h"
#include "shell/plugins/plugin_platform_win.h"

namespace skin {

bool skins_create(HMODULE lib, HWND app) {
  return plugin::Call<skins_create_fn>(lib, "skins_create", static_cast<plugin_hwnd>(app));
}
bool skins_free(HMODULE lib) { return plugin::Call<skins_free_fn>(lib, "skins_free"); }
// The plug-in gets a pointer into the caller's string, which is good only while that string lives
// unchanged; a plug-in that keeps the text has to copy it.
bool change_cur_skins(HMODULE lib, const std::string& path) {
  return plugin::Call<change_cur_skins_fn>(lib, "change_cur_skins", path.c_str());
}
bool set_top(HMODULE lib, bool on_top) {
  return plugin::Call<set_top_fn>(lib, "set_top", static_cast<abi_bool_arg>(on_top ? 1 : 0));
}
std::optional<std::string> get_list_filter(HMODULE lib) {
  return plugins::CallTextExport(lib, "get_list_filter");
}
bool min_run(HMODULE lib) { return plugin::Call<void_fn>(lib, "min_run"); }
bool play(HMODULE lib) { return plugin::Call<void_fn>(lib, "play"); }

bool read_player_zt(HMODULE lib, int32_t& state) {
  // The plug-in writes to a copy, so a raise after the write still leaves the caller's value as it
  // was. Starting from that value means an export that writes nothing changes nothing.
  int32_t s = state;
  if (!plugin::Call<read_player_zt_fn>(lib, "read_player_zt", &s)) return false;
  state = s;
  return true;
}

int32_t get_vol(HMODULE lib) { return plugin::CallOr<get_vol_fn, int32_t>(lib, "get_vol", 50); }

bool set_position(HMODULE lib, const std::string& time_text, const std::string& len_text,
                  int32_t pos, int32_t len) {
  return plugin::Call<skin_set_position_fn>(lib, "set_position", time_text.c_str(),
                                            len_text.c_str(), pos, len);
}

bool get_dis_name(HMODULE lib, const std::string& path, std::string& name, std::string& other) {
  auto fn =
      reinterpret_cast<get_dis_name_fn>(reinterpret_cast<void*>(plugin::Find(lib, "get_dis_name")));
  if (!fn) return false;
  // Limit in bytes for each returned text, so a missing terminator cannot make the copy run on: a
  // 70000-byte name comes back as its first 65536 bytes.
  constexpr size_t kMaxOut = 64 * 1024;
  // These copies hold the texts that pn and po point to during the call. A pointer left alone
  // yields the same text again, and one set to null keeps the old text.
  std::string n = name, o = other;
  const char* pn = n.c_str();
  const char* po = o.c_str();
  // The returned pointers are read inside the guard too, since a bad one can fault during the
  // copy. Both texts are copied before either swap, because po may have been set to point into n.
  const bool ok = plugin::Guarded([&] {
    fn(path.c_str(), &pn, &po);
    std::string nn = pn ? std::string(pn, strnlen(pn, kMaxOut)) : n;
    std::string oo = po ? std::string(po, strnlen(po, kMaxOut)) : o;
    n.swap(nn);
    o.swap(oo);
  });
  if (ok) {
    name = n;
    other = o;
  }
  return ok;
}

bool set_vol(HMODULE lib, int32_t volume) { return plugin::Call<set_vol_fn>(lib, "set_vol", volume); }
bool set_skins_bal(HMODULE lib, int32_t balance) {
  return plugin::Call<set_skins_bal_fn>(lib, "set_skins_bal", balance);
}
bool pause(HMODULE lib) { return plugin::Call<void_fn>(lib, "pause"); }
bool stop(HMODULE lib) { return plugin::Call<void_fn>(lib, "stop"); }
bool prev_file(HMODULE lib) { return plugin::Call<void_fn>(lib, "prev_file"); }
bool next_file(HMODULE lib) { return plugin::Call<void_fn>(lib, "next_file"); }

namespace {
// Keeps "no answer" apart from "off": nullopt for a missing export or a raised call, false for an
// answer other than 1.
std::optional<bool> Query(HMODULE lib, const char* name) {
  auto fn = reinterpret_cast<bool_query_fn>(reinterpret_cast<void*>(plugin::Find(lib, name)));
  if (!fn) return std::nullopt;
  abi_bool r = 0;
  if (!plugin::Guarded([&] { r = fn(); })) return std::nullopt;
  return r == 1;
}
}  // namespace

std::optional<bool> is_loop(HMODULE lib) { return Query(lib, "is_loop"); }
std::optional<bool> is_shuffle(HMODULE lib) { return Query(lib, "is_shuffle"); }
std::optional<bool> is_open_list(HMODULE lib) { return Query(lib, "is_open_list"); }
// Unlike the bool arguments elsewhere, `on` is passed as given and not reduced to 0 or 1.
bool open_and_close_loop(HMODULE lib, int32_t on) {
  return plugin::Call<int_setter_fn>(lib, "open_and_close_loop", on);
}
bool open_and_close_shuffle(HMODULE lib, int32_t on) {
  return plugin::Call<int_setter_fn>(lib, "open_and_close_shuffle", on);
}
bool open_and_close_list(HMODULE lib, int32_t on) {
  return plugin::Call<int_setter_fn>(lib, "open_and_close_list", on);
}
bool add_file(HMODULE lib, const std::string& path, const std::string& name, bool replace) {
  return plugin::Call<add_file_fn>(lib, "add_file", path.c_str(), name.c_str(),
                                   static_cast<abi_bool_arg>(replace ? 1 : 0));
}
bool insert_file(HMODULE lib, const std::string& path, const std::string& name, bool clear,
                 int32_t row) {
  return plugin::Call<insert_file_fn>(lib, "insert_file", path.c_str(), name.c_str(),
                                      static_cast<abi_bool_arg>(clear ? 1 : 0), row);
}
bool delete_sx_file(HMODULE lib) { return plugin::Call<void_fn>(lib, "delete_sx_file"); }
bool delete_all_file(HMODULE lib) { return plugin::Call<void_fn>(lib, "delete_all_file"); }
std::optional<std::string> get_cur_select_filepath(HMODULE lib) {
  return plugins::CallTextExport(lib, "get_cur_select_filepath");
}
bool create_new_scj(HMODULE lib, const std::string& name) {
  return plugin::Call<text_arg_fn>(lib, "create_new_scj", name.c_str());
}
bool open_scj(HMODULE lib) { return plugin::Call<void_fn>(lib, "open_scj"); }
bool close_scj(HMODULE lib) { return plugin::Call<void_fn>(lib, "close_scj"); }
bool open_list_file(HMODULE lib, const std::string& path) {
  return plugin::Call<text_arg_fn>(lib, "open_list_file", path.c_str());
}
bool add_list_file(HMODULE lib, const std::string& path) {
  return plugin::Call<text_arg_fn>(lib, "add_list_file", path.c_str());
}
bool save_list_file(HMODULE lib, const std::string& path) {
  return plugin::Call<text_arg_fn>(lib, "save_list_file", path.c_str());
}
bool open_list_dlg(HMODULE lib, int32_t mode) {
  return plugin::Call<int_setter_fn>(lib, "open_list_dlg", mode);
}
bool is_true_skins(HMODULE lib, const std::string& path) {
  // The fallback 0 fails the comparison with 1, which turns a missing or raising export into
  // false.
  return plugin::CallOr<is_true_skins_fn, abi_bool>(lib, "is_true_skins", 0, path.c_str()) == 1;
}

}  // namespace skin
