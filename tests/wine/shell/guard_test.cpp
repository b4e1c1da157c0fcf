// The plug-in call guard against libraries that misbehave the way real third-party ones do:
// exceptions raised through the system (other compilers' C++ throws, Delphi raises, plain
// RaiseException, hardware faults, a stack overflow), faults inside DllMain and a corrupt
// export table. Each call that raised ends alone, reports its exception code, and the next
// call of the same export works; what a plug-in handles itself is none of the guard's business.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "common/guarded_call_win.h"
#include "common/plugin_abi.h"
#include "tests/wine/shell/build_paths_win.h"
#include "tests/wine/support/wine_support_win.h"

namespace {

using build_paths::Double;

// Exception codes as the system defines them.
constexpr uint32_t kAccessViolation = 0xC0000005;
constexpr uint32_t kStackOverflow = 0xC00000FD;
constexpr uint32_t kIntDivideByZero = 0xC0000094;
constexpr uint32_t kVisualCppThrow = 0xE06D7363;
constexpr uint32_t kDelphiRaise = 0x0EEDFADE;
constexpr uint32_t kPlainRaise = 0xE0C0FFEE;  // the doubles' plain RaiseException
constexpr uint32_t kGccThrow = 0x20474343;    // "GCC" with the customer bit

struct RaiseKind {
  const char* kind;  // the doubles' raise= kind
  uint32_t code;
};
constexpr RaiseKind kRaiseKinds[] = {
    {"av", kAccessViolation}, {"msvc", kVisualCppThrow}, {"delphi", kDelphiRaise},
    {"plain", kPlainRaise},   {"gcc", kGccThrow},        {"stack", kStackOverflow},
    {"div0", kIntDivideByZero},
};

// One export per kind of plug-in, called as the shell calls it.
struct ExportCase {
  const wchar_t* built;
  const char* export_name;
  bool (*call)(HMODULE);
};

bool CallSetTop(HMODULE lib) { return plugin::Call<set_top_fn>(lib, "set_top", 1u); }
bool CallGetVol(HMODULE lib) {
  // The fallback is one no double answers with.
  return plugin::CallOr<get_vol_fn, int32_t>(lib, "get_vol", -7) == 50;
}
bool CallGetTime(HMODULE lib) {
  const char* a = "";
  const char* b = "";
  int32_t pos = 0, len = 0;
  return plugin::Call<get_time_fn>(lib, "get_time", &a, &b, &pos, &len);
}
bool CallGetFilter(HMODULE lib) {
  return std::string(plugin::CallOr<get_filter_fn>(lib, "get_filter", "")) == "*.mp3;*.wav;";
}
bool CallExecuteTool(HMODULE lib) { return plugin::Call<execute_tool_fn>(lib, "Execute_Tool"); }
bool CallGetBsf(HMODULE lib) {
  return std::string(plugin::CallOr<get_bsf_fn>(lib, "get_bsf", "")) == "QUOR TOOL LIB";
}

constexpr ExportCase kExports[] = {
    {L"skin_double.dll", "set_top", CallSetTop},
    {L"skin_double.dll", "get_vol", CallGetVol},
    {L"decoder_double.dll", "get_time", CallGetTime},
    {L"decoder_double.dll", "get_filter", CallGetFilter},
    {L"tool_double.dll", "Execute_Tool", CallExecuteTool},
    {L"tool_double.dll", "get_bsf", CallGetBsf},
};

class Guard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.MakeDir(L"logs"));
    SetEnvironmentVariableW(L"SONARELLE_DOUBLE_LOG_DIR", folder_.Path(L"logs").c_str());
  }
  void TearDown() override { SetEnvironmentVariableW(L"SONARELLE_DOUBLE_LOG_DIR", nullptr); }

  // Copies a double as `name` with `script` beside it and loads it through the guard.
  HMODULE Load(const wchar_t* built, const std::wstring& name, const std::string& script) {
    if (!folder_.Copy(Double(built), name)) return nullptr;
    if (!folder_.Write(name.substr(0, name.rfind(L'.')) + L".script", script)) return nullptr;
    HMODULE h = nullptr;
    const std::wstring path = folder_.Path(name);
    plugin::Guarded([&] { h = LoadLibraryW(path.c_str()); });
    return h;
  }

  // The system's loader still serves other threads (a fault that left its lock held would
  // block this for good).
  bool LoaderServesAnotherThread() {
    const std::wstring path = folder_.Path(L"probe.dll");
    if (!wt::FileExists(path) && !folder_.Copy(Double(L"tool_double.dll"), L"probe.dll"))
      return false;
    struct Probe {
      std::wstring path;
      bool loaded = false;
    } probe{path};
    HANDLE t = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
          auto* pr = static_cast<Probe*>(p);
          HMODULE h = LoadLibraryW(pr->path.c_str());
          pr->loaded = h != nullptr;
          if (h) FreeLibrary(h);
          return 0;
        },
        &probe, 0, nullptr);
    if (!t) return false;
    const bool ended = WaitForSingleObject(t, 10000) == WAIT_OBJECT_0;
    CloseHandle(t);
    return ended && probe.loaded;
  }

  wt::TempFolder folder_{L"guard"};
  int copies_ = 0;
};

TEST_F(Guard, EveryExceptionKindEndsOnlyThatCallAndTheNextCallWorks) {
  for (const ExportCase& e : kExports) {
    for (const RaiseKind& r : kRaiseKinds) {
      const std::string what = std::string(e.export_name) + " raising " + r.kind;
      SCOPED_TRACE(what);
      // The stack overflow twice: the first must leave the guard page restored.
      const bool twice = std::string(r.kind) == "stack";
      std::string script = std::string("raise=") + e.export_name + ":" + r.kind + "\r\n";
      if (twice) script += std::string("raise=") + e.export_name + ":" + r.kind + ":2\r\n";
      HMODULE lib = Load(e.built, L"lib" + std::to_wstring(++copies_) + L".dll", script);
      ASSERT_NE(lib, nullptr);
      for (int round = 0; round < (twice ? 2 : 1); ++round) {
        EXPECT_FALSE(e.call(lib)) << "round " << round;
        EXPECT_EQ(plugin::LastFaultCode(), r.code) << std::hex << plugin::LastFaultCode();
      }
      EXPECT_TRUE(e.call(lib)) << "the next call of the same export";
      EXPECT_EQ(plugin::LastFaultCode(), 0u);
    }
  }
}

TEST_F(Guard, FaultsThePluginHandlesItselfNeverReachTheGuard) {
  // get_bsf calls lstrlenA on a bad pointer (the system catches its own fault) and catches a
  // C++ throw of its own, then answers.
  HMODULE lib = Load(L"tool_double.dll", L"careful.dll", "catch_own=get_bsf\r\n");
  ASSERT_NE(lib, nullptr);
  EXPECT_STREQ(plugin::CallOr<get_bsf_fn>(lib, "get_bsf", "(raised)"), "QUOR TOOL LIB");
  EXPECT_EQ(plugin::LastFaultCode(), 0u);
}

TEST_F(Guard, CorruptExportTableReadsAsMissingExports) {
  HMODULE lib = Load(L"decoder_double.dll", L"corrupt.dll", "corrupt_exports=1\r\n");
  ASSERT_NE(lib, nullptr);
  EXPECT_FALSE(plugin::Has(lib, "get_bsf"));
  EXPECT_STREQ(plugin::CallOr<get_bsf_fn>(lib, "get_bsf", "(missing)"), "(missing)");
  EXPECT_TRUE(LoaderServesAnotherThread());
}

struct DllMainCase {
  const char* script;
  bool loads;  // LoadLibrary succeeds
};

TEST_F(Guard, DllMainThatFailsOrFaultsLeavesTheLoaderUsable) {
  const DllMainCase cases[] = {
      {"attach=fail\r\n", false},   {"attach=av\r\n", false},    {"attach=msvc\r\n", false},
      {"attach=delphi\r\n", false}, {"attach=plain\r\n", false}, {"attach=div0\r\n", false},
      {"detach=av\r\n", true},      {"detach=msvc\r\n", true},   {"detach=delphi\r\n", true},
      {"detach=plain\r\n", true},   {"detach=div0\r\n", true},   {"attach=stack\r\n", false},
  };
  for (const DllMainCase& c : cases) {
    SCOPED_TRACE(c.script);
    HMODULE lib = Load(L"decoder_double.dll", L"main" + std::to_wstring(++copies_) + L".dll",
                       c.script);
    EXPECT_EQ(lib != nullptr, c.loads);
    if (lib) plugin::Guarded([&] { FreeLibrary(lib); });
    EXPECT_TRUE(LoaderServesAnotherThread());
    // And this thread too.
    HMODULE good = Load(L"tool_double.dll", L"good" + std::to_wstring(copies_) + L".dll", "");
    EXPECT_NE(good, nullptr);
    EXPECT_STREQ(plugin::CallOr<get_bsf_fn>(good, "get_bsf", ""), "QUOR TOOL LIB");
  }
}

}  // namespace
