// Calls into plug-ins. Every call looks its export up by name again (a plug-in is never trusted
// to keep a table), a missing export is skipped with the caller's default, and anything the
// plug-in throws - a C++ exception or a hardware fault such as an access violation - ends that
// call quietly. Faults are caught per thread; guards nest.
#pragma once
#include <windows.h>

#include <type_traits>
#include <utility>

namespace plugin {

// Runs body(ctx); false when it threw or faulted. Frames of the plug-in between the fault and
// this guard are abandoned without unwinding: the plug-in is assumed broken from there on.
bool RunGuarded(void (*body)(void*), void* ctx);

template <typename F>
bool Guarded(F&& f) {
  using Fn = std::remove_reference_t<F>;
  return RunGuarded([](void* p) { (*static_cast<Fn*>(p))(); }, &f);
}

// The export `name` of `lib`, or null (also for a null module).
inline FARPROC Find(HMODULE lib, const char* name) {
  return lib ? GetProcAddress(lib, name) : nullptr;
}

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
