// What the three test-double plug-ins (skin, decoder, tool) share: a script that tells a double
// how to answer, a call log, and the removal of exports the script says it lacks.
//
// A double loaded from <folder>\<name>.<ext> reads <folder>\<name>.script once per load: plain
// key=value lines, '#' starts a comment. Keys every double knows:
//   signature=TEXT       what get_bsf returns (default: the kind's own signature)
//   lack=a,b             exports this library must not have: GetProcAddress fails for them
//   throw=a,b            these exports throw a C++ exception (after logging the call)
//   fault=a,b            these exports write through a null pointer (after logging the call)
//   offer=a,b            optional exports of this double that this library has
//   quiet=a,b            calls of these exports are not logged; quiet=* logs nothing
//                        (for benchmarks)
//   raise=name:kind[:n]  the n-th call (default the first) of export `name` in this load
//                        raises, after logging: kind av (write through null), msvc
//                        (RaiseException 0xE06D7363, as a Visual C++ throw), delphi
//                        (0x0EEDFADE), plain (kPlainRaiseCode), gcc (a C++ throw of our
//                        compiler), stack (a stack overflow), div0 (integer division by zero)
//   attach=kind|fail     DllMain raises that kind (after reading the script and logging
//                        "DllMain attach") or returns FALSE when a library is loaded
//   detach=kind          DllMain raises that kind when FreeLibrary unloads the library
//   corrupt_exports=1    the export name table points outside the image from DllMain on
//   catch_own=a,b        these exports fault in a system call that catches its own fault
//                        (lstrlenA on a bad pointer) and catch a C++ throw of their own,
//                        then answer normally
//   probe=SECTION/key    every logged call also records the value of that key in the host
//                        program's INI file (folder of the .exe, its name with ".ini") as a
//                        last argument "ini=<value>" or "ini=<none>"
// A key used several times adds to a list (lack, throw, fault, quiet, raise, catch_own) or, for answers given in
// turn (such as time=), gives successive answers, the last one repeating. Kind-specific answer
// keys are listed in each double's source. No script: every default, nothing lacking.
//
// The log: every call appends one line (call_log.h) to <log folder>\<name>.log, opening and
// closing the file each time so that the log is complete even when the process is killed.
// The log folder is the environment variable SONARELLE_DOUBLE_LOG_DIR when set, else the
// double's own folder (a log inside a watched plug-in folder would wake the player's folder
// watchers at every call, so the tests keep logs elsewhere).
//
// Threads: exports run on the caller's thread; the log and the turn counters are guarded.
#pragma once
#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dbl {

// The code of a "plain" raise.
inline constexpr DWORD kPlainRaiseCode = 0xE0C0FFEE;

// From DllMain(DLL_PROCESS_ATTACH): reads the script and hides the lacking exports; DllMain
// returns what this returns (or raises, as the script says).
// `optional` exports are hidden unless the script asks for them with offer=a,b: the shell calls
// them whenever they exist, which would change what every other test logs.
bool Attach(HMODULE self, const char* kind_signature, std::span<const char* const> exports,
            std::span<const char* const> optional = {});
// From DllMain(DLL_PROCESS_DETACH), with DllMain's third argument.
void Detach(void* reserved);

// Raises one of the kinds of the script's raise= key.
void RaiseKind(const std::string& kind);

// Script values. Get: the last value of the key, or `fallback`.
std::string Get(const char* key, const std::string& fallback);
int32_t GetInt(const char* key, int32_t fallback);
// Answers given in turn: the next value of the key (the last one repeats), or `fallback`.
std::string Next(const char* key, const std::string& fallback);

// Keeps a returned text alive until the next call that returns into the same slot.
const char* Hold(const char* slot, std::string text);

// What get_bsf answers.
const char* Signature();

// Arguments as logged.
std::string Arg(const char* text);
std::string Arg(int32_t value);
std::string Arg(const void* pointer);
// A Boolean argument slot: only its low byte counts.
std::string Flag(uint32_t slot);

// The start of every export: logs the call, then throws or faults when the script says so.
void Enter(const char* name, const std::vector<std::string>& args = {});

// 100 ns units of the precise system clock.
uint64_t PreciseNow();

}  // namespace dbl
