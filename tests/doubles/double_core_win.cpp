/*
 * Gives a plug-in double its behaviour at run time. Attach reads the script beside the library
 * into one shared State and edits the export table of the loaded image. Exports then start with
 * Enter, which logs the call and carries out scripted failures, and fetch their answers with Get,
 * GetInt or Next, keeping returned texts alive through Hold. The script's settings are filled in
 * during Attach and only read afterwards, so they need no lock; call counts, turns and held texts
 * change with the calls and are guarded by one.
 */
#include "tests/doubles/double_core_win.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "tests/doubles/call_log.h"
#include "tests/doubles/call_clock_win.h"

namespace dbl {
namespace {

// Room for the longest export list (the skin plug-in's 38) with space to spare.
constexpr size_t kMaxExports = 64;

// A scripted raise: the `call`-th call of `name` in this load raises `kind`.
struct Raise {
  std::string name;
  std::string kind;
  // Counted from 1, so the default hits the first call.
  size_t call = 1;
};

struct State {
  std::string signature;
  std::vector<Raise> raises;
  std::map<std::string, size_t> calls;  // per export, for the raises
  std::string attach_raise, detach_raise;
  std::vector<std::string> catch_own;
  std::vector<std::pair<std::string, std::string>> script;  // in file order
  std::vector<std::string> throws, faults, quiet;
  std::string probe_section, probe_key;
  std::string log_path;
  // For each key, how many answers Next has given so far.
  std::map<std::string, size_t> turns;
  // One text per slot. A map does not move its entries when others are added, so a pointer into
  // one slot survives the first use of another.
  std::map<std::string, std::string> held;
  // Not recursive. Log does not take it, because Enter calls Log while holding it.
  std::mutex lock;
};

State& S() {
  static State* s = new State;  // never destroyed: exports may run during process exit
  return *s;
}

// Kept inside the image so that their RVAs are valid for the loader.
DWORD g_kept_names[kMaxExports];
// Entry i here belongs to entry i of g_kept_names; the two arrays must be filled in step.
WORD g_kept_ordinals[kMaxExports];

std::string Trim(std::string s) {
  const char* ws = " \t\r\n";
  // For a blank text the first erase removes everything; the second search then finds nothing, and
  // npos + 1 wraps to 0, which is a valid position in the empty string.
  s.erase(0, s.find_first_not_of(ws));
  s.erase(s.find_last_not_of(ws) + 1);
  return s;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  // Blank items are dropped: "a, ,b," gives "a" and "b".
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string item = Trim(text.substr(start, comma - start));
    if (!item.empty()) out.push_back(item);
    start = comma + 1;
  }
  return out;
}

bool Contains(const std::vector<std::string>& list, const char* name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::string ModulePath(HMODULE m) {
  char buf[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameA(m, buf, sizeof buf);
  // A path that does not fit makes the call return the full buffer size; the result is then empty
  // rather than a cut-off path.
  return std::string(buf, n < sizeof buf ? n : 0);
}

// "C:\p\x.dll.bak" -> "C:\p\", "x.dll"
std::pair<std::string, std::string> FolderAndStem(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = file.rfind('.');
  // A dot in first place is not taken as the start of an extension, so ".x" stays whole.
  if (dot != std::string::npos && dot > 0) file.resize(dot);
  return {folder, file};
}

std::string ReadWhole(const std::string& path) {
  std::string data;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A missing file reads as an empty one, which is how a double without a script gets its
  // defaults.
  if (h == INVALID_HANDLE_VALUE) return data;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) data.append(buf, got);
  CloseHandle(h);
  return data;
}

void Append(const std::string& path, const std::string& text) {
  // With append access alone, Windows puts each write at the current end of the file, so writers
  // with separate handles do not overwrite each other. Sharing for delete lets a test remove the
  // log while it is open.
  HANDLE h = CreateFileA(path.c_str(), FILE_APPEND_DATA,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD put = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
  CloseHandle(h);
}

// Takes no lock itself: Enter holds it around this call, while Attach and Detach call without it.
void Log(const char* name, std::vector<std::string> args) {
  State& s = S();
  if (!s.probe_section.empty()) {
    char value[2048];
    const std::string ini = [] {
      auto [folder, stem] = FolderAndStem(ModulePath(nullptr));
      return folder + stem + ".ini";
    }();
    const char* none = "\x01";
    GetPrivateProfileStringA(s.probe_section.c_str(), s.probe_key.c_str(), none, value,
                             sizeof value, ini.c_str());
    args.push_back(std::string("ini=") + (std::string(value) == none ? "<none>" : value));
  }
  Append(s.log_path, call_log::Format(PreciseNow(), name, args));
}

// Rewrites this image's export name table in memory so that GetProcAddress no longer finds
// the lacking names. The kept names stay in their sorted order.
void HideExports(HMODULE self, const std::vector<std::string>& lack,
                 std::span<const char* const> exports) {
  // A lack= name that is not in the list is only reported in the log; the hiding goes on.
  for (const std::string& name : lack) {
    if (std::find_if(exports.begin(), exports.end(),
                     [&](const char* e) { return name == e; }) == exports.end())
      Log("script_error", {"lack", name});
  }
  // A module handle is the image's load address, and the table positions in its headers are
  // offsets from it.
  auto* base = reinterpret_cast<BYTE*>(self);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dd = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (dd.VirtualAddress == 0) return;
  auto* dir = reinterpret_cast<IMAGE_EXPORT_DIRECTORY*>(base + dd.VirtualAddress);
  const auto* names = reinterpret_cast<const DWORD*>(base + dir->AddressOfNames);
  const auto* ordinals = reinterpret_cast<const WORD*>(base + dir->AddressOfNameOrdinals);
  DWORD kept = 0;
  // On a second pass the source tables are the kept arrays themselves. Compacting in place works
  // because kept is never ahead of i, so no unread entry is overwritten. With names A, B, C and B
  // lacking, A and C move to places 0 and 1 along with their ordinals. kMaxExports has to cover
  // the image's names, as the loop ends when the arrays are full.
  for (DWORD i = 0; i < dir->NumberOfNames && kept < kMaxExports; ++i) {
    const char* name = reinterpret_cast<const char*>(base + names[i]);
    if (Contains(lack, name)) continue;
    g_kept_names[kept] = names[i];
    g_kept_ordinals[kept] = ordinals[i];
    ++kept;
  }
  DWORD old = 0;
  // The export directory normally lies in read-only memory, where the writes below would fault. If
  // the protection cannot be changed, the table stays as it was and nothing is hidden.
  if (!VirtualProtect(dir, sizeof *dir, PAGE_READWRITE, &old)) return;
  // The table holds 32-bit offsets from the image base, so self must be the module that contains
  // these arrays. The function table is left alone: a hidden export can still be reached by
  // ordinal.
  dir->AddressOfNames = static_cast<DWORD>(reinterpret_cast<BYTE*>(g_kept_names) - base);
  dir->AddressOfNameOrdinals = static_cast<DWORD>(reinterpret_cast<BYTE*>(g_kept_ordinals) - base);
  dir->NumberOfNames = kept;
  VirtualProtect(dir, sizeof *dir, old, &old);
}

// Points the export name table far outside the image, as a damaged file would: a look-up by
// name then reads memory that is not there.
void CorruptExportNames(HMODULE self) {
  auto* base = reinterpret_cast<BYTE*>(self);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(
      base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dd = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (dd.VirtualAddress == 0) return;
  auto* dir = reinterpret_cast<IMAGE_EXPORT_DIRECTORY*>(base + dd.VirtualAddress);
  DWORD old = 0;
  if (!VirtualProtect(dir, sizeof *dir, PAGE_READWRITE, &old)) return;
  // The number of names is left unchanged, so a look-up still goes to the table instead of finding
  // it empty.
  dir->AddressOfNames = 0x7FFF0000;
  VirtualProtect(dir, sizeof *dir, old, &old);
}

// There is no end condition: the recursion runs until the stack is used up. The volatile kilobyte
// in each frame and the addition after the call keep the compiler from turning it into a loop.
__attribute__((noinline)) int Overflow(int depth) {
  volatile char pad[1024];
  pad[0] = static_cast<char>(depth);
  return Overflow(depth + 1) + pad[0];
}

// What a plug-in handles itself: a system function that catches its own fault, and a C++
// exception caught where it was thrown.
void CatchOwn() {
  volatile int n = lstrlenA(reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(1)));
  (void)n;
  try {
    throw std::runtime_error("caught at home");
  } catch (const std::exception&) {
  }
}

}  // namespace

// A kind that matches no branch does nothing and returns, so callers must be able to carry on
// afterwards.
void RaiseKind(const std::string& kind) {
  if (kind == "av") {
    // Both volatiles keep the compiler from seeing a write through a known null pointer and
    // dropping or replacing it.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  } else if (kind == "msvc") {
    // A Visual C++ throw: magic, object, throw information, image base.
    const ULONG_PTR info[4] = {0x19930520, 0, 0, 0};
    RaiseException(0xE06D7363, EXCEPTION_NONCONTINUABLE, 4, info);
  } else if (kind == "delphi") {
    // A Delphi raise: address, object and five more words.
    const ULONG_PTR info[7] = {};
    RaiseException(0x0EEDFADE, EXCEPTION_NONCONTINUABLE, 7, info);
  } else if (kind == "plain") {
    // Without the noncontinuable flag a handler may resume here, and the export then goes on to
    // answer normally.
    RaiseException(kPlainRaiseCode, 0, 0, nullptr);
  } else if (kind == "gcc") {
    throw std::runtime_error("scripted throw");
  } else if (kind == "stack") {
    Overflow(0);
  } else if (kind == "div0") {
    // Volatile operands make the division happen at run time rather than being worked out or
    // removed by the compiler.
    volatile int zero = 0;
    volatile int dividend = 100;
    volatile int quotient = dividend / zero;
    (void)quotient;
  }
}

uint64_t PreciseNow() {
  return call_log::Now();
}

bool Attach(HMODULE self, const char* kind_signature, std::span<const char* const> exports,
            std::span<const char* const> optional) {
  State& s = S();
  const auto [folder, stem] = FolderAndStem(ModulePath(self));
  char env[MAX_PATH * 2] = {};
  const DWORD n = GetEnvironmentVariableA("SONARELLE_DOUBLE_LOG_DIR", env, sizeof env);
  // The length is 0 when the variable is unset and at least the buffer size when it does not fit;
  // both cases fall back to the double's own folder.
  std::string log_folder = (n > 0 && n < sizeof env) ? std::string(env, n) : folder;
  if (!log_folder.empty() && log_folder.back() != '\\' && log_folder.back() != '/')
    log_folder += '\\';
  // Must be set before HideExports and the attach raise below, which both may log.
  s.log_path = log_folder + stem + ".log";

  std::vector<std::string> lack, offered;
  const std::string text = ReadWhole(folder + stem + ".script");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    // The key is trimmed but the value is not: "sm = x" gives key "sm" and value " x". A line
    // without '=' becomes a key as a whole and is then skipped.
    const std::string key = Trim(line.substr(0, eq));
    if (key.empty() || key[0] == '#' || eq == std::string::npos) continue;
    const std::string value = line.substr(eq + 1);
    // List keys are stored here too, but their users read the merged lists filled below.
    s.script.emplace_back(key, value);
    auto add = [&](std::vector<std::string>& list) {
      for (std::string& item : SplitList(value)) list.push_back(std::move(item));
    };
    if (key == "lack") add(lack);
    else if (key == "offer") add(offered);
    else if (key == "throw") add(s.throws);
    else if (key == "fault") add(s.faults);
    else if (key == "raise") {
      // name:kind[:call]
      const std::vector<std::string> f = [&] {
        std::vector<std::string> parts;
        size_t b = 0;
        for (size_t c; (c = value.find(':', b)) != std::string::npos; b = c + 1)
          parts.push_back(Trim(value.substr(b, c - b)));
        parts.push_back(Trim(value.substr(b)));
        return parts;
      }();
      if (f.size() >= 2) {
        // "play_file:av:3" raises at the third call. A missing count, one below 1 or one that is
        // not a number means the first call; an entry without a kind is ignored.
        const long n = f.size() > 2 ? std::strtol(f[2].c_str(), nullptr, 10) : 1;
        s.raises.push_back({f[0], f[1], static_cast<size_t>(n > 0 ? n : 1)});
      }
    }
    else if (key == "catch_own") add(s.catch_own);
    else if (key == "quiet") add(s.quiet);
    else if (key == "probe") {
      // Only the first slash separates, so the key itself may contain more. Without a slash the
      // probe stays off.
      const size_t slash = value.find('/');
      if (slash != std::string::npos) {
        s.probe_section = value.substr(0, slash);
        s.probe_key = value.substr(slash + 1);
      }
    }
  }
  s.signature = Get("signature", kind_signature);
  HideExports(self, lack, exports);
  std::vector<std::string> unoffered;
  for (const char* name : optional)
    if (!Contains(offered, name)) unoffered.push_back(name);
  // This pass starts from the table the first one left, so names hidden by lack= stay hidden.
  HideExports(self, unoffered, optional);
  // Has to come after both HideExports passes, which walk the name table and would themselves read
  // the bad address.
  if (GetInt("corrupt_exports", 0)) CorruptExportNames(self);
  s.detach_raise = Get("detach", "");
  const std::string on_attach = Get("attach", "");
  // The load is refused without a log line; the other attach values are logged before they raise.
  if (on_attach == "fail") return false;
  if (!on_attach.empty()) {
    Log("DllMain", {"attach", on_attach});
    RaiseKind(on_attach);
  }
  return true;
}

void Detach(void* reserved) {
  // Only an unload by FreeLibrary: at process exit the configuration is long written and
  // nothing of the player's runs any more.
  const State& s = S();
  if (reserved || s.detach_raise.empty()) return;
  // Logged first, because RaiseKind may not return.
  Log("DllMain", {"detach", s.detach_raise});
  RaiseKind(s.detach_raise);
}

std::string Get(const char* key, const std::string& fallback) {
  const State& s = S();
  for (auto it = s.script.rbegin(); it != s.script.rend(); ++it)
    if (it->first == key) return it->second;
  return fallback;
}

int32_t GetInt(const char* key, int32_t fallback) {
  const std::string v = Trim(Get(key, ""));
  if (v.empty()) return fallback;
  char* end = nullptr;
  // Base 0 accepts prefixes: "0x10" is 16 and "010" is 8. Text after the number, as in "5 ms",
  // gives the fallback instead of 5.
  const long n = std::strtol(v.c_str(), &end, 0);
  return (end && *end == '\0') ? static_cast<int32_t>(n) : fallback;
}

std::string Next(const char* key, const std::string& fallback) {
  State& s = S();
  // These pointers into the script stay valid because its list no longer changes after Attach.
  std::vector<const std::string*> values;
  for (const auto& [k, v] : s.script)
    if (k == key) values.push_back(&v);
  if (values.empty()) return fallback;
  std::lock_guard<std::mutex> g(s.lock);
  size_t& turn = s.turns[key];
  // The turn keeps counting while the index stops at the last value: with time=a and time=b the
  // answers are a, b, b.
  const std::string& v = *values[std::min(turn, values.size() - 1)];
  ++turn;
  return v;
}

const char* Hold(const char* slot, std::string text) {
  State& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  std::string& held = s.held[slot];
  held = std::move(text);
  return held.c_str();
}

const char* Signature() { return S().signature.c_str(); }

std::string Arg(const char* text) { return text ? std::string(text) : std::string("(null)"); }
std::string Arg(int32_t value) { return std::to_string(value); }
std::string Arg(const void* pointer) {
  char buf[32];
  // A null handle is logged as "0x0", whereas a null text is logged as "(null)".
  std::snprintf(buf, sizeof buf, "0x%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
  return buf;
}
// The upper bytes of the slot may hold leftovers: 0xCCCCCC01 is logged as 1 and 0x100 as 0.
std::string Flag(uint32_t slot) { return std::to_string(slot & 0xFF); }

void Enter(const char* name, const std::vector<std::string>& args) {
  State& s = S();
  // quiet= silences only the log; scripted failures below still happen and calls are still counted
  // for them.
  if (!Contains(s.quiet, name) && !Contains(s.quiet, "*")) {
    std::lock_guard<std::mutex> g(s.lock);
    Log(name, args);
  }
  if (Contains(s.catch_own, name)) CatchOwn();
  if (!s.raises.empty()) {
    std::string kind;
    {
      // The lock covers only the count and the search. Raising inside this block could leave the
      // mutex locked for good, since not every kind of raise is sure to run C++ clean-up. If
      // several entries match the same call, the last one wins.
      std::lock_guard<std::mutex> g(s.lock);
      const size_t n = ++s.calls[name];
      for (const Raise& r : s.raises)
        if (r.name == name && r.call == n) kind = r.kind;
    }
    if (!kind.empty()) RaiseKind(kind);
  }
  // Reached only if no raise above left the function; a name listed under both throw= and fault=
  // throws and does not get to the fault.
  if (Contains(s.throws, name)) throw std::runtime_error(std::string("scripted throw in ") + name);
  if (Contains(s.faults, name)) {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  }
}

}  // namespace dbl
