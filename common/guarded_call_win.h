// Calls into plug-ins. Every call looks its export up by name again (a plug-in is never trusted
// to keep a table), a missing export is skipped with the caller's default, and any exception
// the plug-in leaves unhandled ends that call quietly, whatever raised it: a C++ exception of
// any compiler's runtime (Visual C++ 0xE06D7363, Delphi 0x0EEDFADE, ours), a plain
// RaiseException, an access violation, a stack overflow.
//
// The guard is a frame with a handler in the unwind tables (guarded_call_thunk_win.S), not a
// first-chance hook: handlers of the plug-in and of the system's loader run first, and what
// they leave unhandled unwinds properly through their frames (the loader releases its lock
// after a fault in DllMain). Guards nest; each thread has its own.
#pragma once
#include <windows.h>

#include <cstdint>
#include <type_traits>
#include <utility>

namespace plugin {

// What LastFaultCode reports for an exception of our own compiler's runtime (the system's
// code for it, 0x20474343, never reaches the thunk's filter).
inline constexpr uint32_t kOwnRuntimeException = 0x20474343;

// Runs body(ctx); false when an exception left it. After a stack overflow the stack's guard
// page is restored before this returns.
bool RunGuarded(void (*body)(void*), void* ctx);

// The exception code that ended this thread's last guarded call, 0 when it returned.
uint32_t LastFaultCode();

template <typename F>
bool Guarded(F&& f) {
  using Fn = std::remove_reference_t<F>;
  return RunGuarded([](void* p) { (*static_cast<Fn*>(p))(); }, &f);
}

// The export `name` of `lib`, or null (also for a null module, and for an export table that
// points outside the library's image: the system's look-up would fault holding the loader's
// lock).
FARPROC Find(HMODULE lib, const char* name);

inline bool Has(HMODULE lib, const char* name) { return Find(lib, name) != nullptr; }

// Calls a void export. True when the export was found and returned normally.
template <typename Fn, typename... Args>
bool Call(HMODULE lib, const char* name, Args... args) {
  auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(Find(lib, name)));
  if (!fn) return false;
  return Guarded([&] { fn(args...); });
}

// Calls an export with a result; `fallback` when it is missing, throws or faults.
template <typename Fn, typename R, typename... Args>
R CallOr(HMODULE lib, const char* name, R fallback, Args... args) {
  auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(Find(lib, name)));
  if (!fn) return fallback;
  R result = fallback;
  if (!Guarded([&] { result = static_cast<R>(fn(args...)); })) return fallback;
  return result;
}

}  // namespace plugin
