// What the three test-double plug-ins (skin, decoder, tool) share: a script that tells a double
// how to answer, a call log, and the removal of exports the script says it lacks.
//
// A double loaded from <folder>\<name>.<ext> reads <folder>\<name>.script once per load: plain
// key=value lines, '#' starts a comment. Keys every double knows:
//   signature=TEXT       what get_bsf returns (default: the kind's own signature)
//   lack=a,b             exports this library must not have: GetProcAddress fails for them
//   throw=a,b            these exports throw a C++ exception (after logging the call)
//   fault=a,b            these exports write through a null pointer (after logging the call)
//   quiet=a,b            calls of these exports are not logged; quiet=* logs nothing
//                        (for benchmarks)
//   probe=SECTION/key    every logged call also records the value of that key in the host
//                        program's INI file (folder of the .exe, its name with ".ini") as a
//                        last argument "ini=<value>" or "ini=<none>"
// A key used several times adds to a list (lack, throw, fault, quiet) or, for answers given in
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

// From DllMain(DLL_PROCESS_ATTACH): reads the script and hides the lacking exports.
void Attach(HMODULE self, const char* kind_signature, std::span<const char* const> exports);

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
