// The clock of call-log stamps: the doubles stamp each call and the tests stamp their own steps
// with it, so both must read the very same clock.
#pragma once
#include <windows.h>

#include <cstdint>

namespace call_log {

// The precise system wall clock in 100 ns units (the coarse one where the system lacks it).
inline uint64_t Now() {
  using Fn = void(WINAPI*)(FILETIME*);
  static const Fn precise = reinterpret_cast<Fn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetSystemTimePreciseAsFileTime")));
  FILETIME ft{};
  if (precise) precise(&ft);
  else GetSystemTimeAsFileTime(&ft);
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

}  // namespace call_log
