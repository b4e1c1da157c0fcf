#include "common/guarded_call_win.h"

#include <malloc.h>

#include <cstdint>
#include <cstring>

// guarded_call_thunk_win.S
extern "C" int32_t plugin_guard_thunk(void (*body)(void*), void* ctx, uint32_t* code);

// The thunk's scope filter, called by the system's handler while it looks for a handler (on
// top of the faulting stack, which after a stack overflow is nearly used up: keep it small).
// `frame` is the thunk's establisher frame; the thunk keeps the `code` pointer 32 bytes up.
extern "C" LONG plugin_guard_filter(EXCEPTION_POINTERS* ep, void* frame) {
  uint32_t* code = *reinterpret_cast<uint32_t**>(static_cast<char*>(frame) + 32);
  *code = ep->ExceptionRecord->ExceptionCode;
  return EXCEPTION_EXECUTE_HANDLER;
}

namespace plugin {
namespace {

thread_local uint32_t t_last_fault = 0;
thread_local bool t_stack_reserved = false;

// Room the system keeps free below an overflow for handling it. The default (one or two
// pages) is used up before the exception reaches the thunk once a few libraries have handlers
// of their own to be asked first, and the process ends.
constexpr ULONG kStackOverflowRoom = 64 * 1024;

// Once per thread, before its first plug-in call.
void ReserveOverflowRoom() {
  ULONG room = kStackOverflowRoom;
  SetThreadStackGuarantee(&room);
  // Wine commits the first thread's stack to its last page up front, so the guarantee alone
  // never takes effect there; a guard page from here down makes the system track the stack's
  // growth again, and the guarantee then holds.
  _resetstkoflw();
}

struct Body {
  void (*fn)(void*);
  void* ctx;
  bool threw;
};

// Exceptions of our own compiler's runtime are caught by that runtime: its clean-ups on the
// way rely on a handler of its own kind having been found. Every other code passes this
// frame untouched and reaches the thunk's scope.
void CallCatchingOwn(void* p) {
  auto* b = static_cast<Body*>(p);
  try {
    b->fn(b->ctx);
  } catch (...) {
    b->threw = true;
  }
}

// True when every part of the export table that a look-up by name reads lies inside the image.
// The system's look-up holds the loader's lock while it reads the table: a fault there would
// leave the lock held, and every other thread that starts, ends or loads a library would wait
// for good.
bool ExportTableInsideImage(HMODULE lib) {
  const auto* base = reinterpret_cast<const BYTE*>(lib);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0) return false;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return false;
  const uint64_t size = nt->OptionalHeader.SizeOfImage;
  auto inside = [size](uint64_t rva, uint64_t bytes) { return rva <= size && bytes <= size - rva; };
  if (nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT) return true;
  const IMAGE_DATA_DIRECTORY& dd = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (dd.VirtualAddress == 0) return true;  // no exports: nothing to read
  if (!inside(dd.VirtualAddress, sizeof(IMAGE_EXPORT_DIRECTORY))) return false;
  const auto* dir = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dd.VirtualAddress);
  const uint64_t names = dir->NumberOfNames;
  if (!inside(dir->AddressOfNames, names * 4) || !inside(dir->AddressOfNameOrdinals, names * 2) ||
      !inside(dir->AddressOfFunctions, uint64_t{dir->NumberOfFunctions} * 4))
    return false;
  const auto* name_rvas = reinterpret_cast<const DWORD*>(base + dir->AddressOfNames);
  const auto* ordinals = reinterpret_cast<const WORD*>(base + dir->AddressOfNameOrdinals);
  for (uint64_t i = 0; i < names; ++i) {
    if (!inside(name_rvas[i], 1) || ordinals[i] >= dir->NumberOfFunctions) return false;
    // The name ends inside the image.
    const uint64_t room = size - name_rvas[i];
    if (!memchr(base + name_rvas[i], 0, room < 512 ? room : 512)) return false;
  }
  return true;
}

}  // namespace

bool RunGuarded(void (*body)(void*), void* ctx) {
  if (!t_stack_reserved) {
    t_stack_reserved = true;
    ReserveOverflowRoom();
  }
  Body b{body, ctx, false};
  uint32_t code = 0;
  const bool returned = plugin_guard_thunk(&CallCatchingOwn, &b, &code) != 0;
  if (returned && !b.threw) {
    t_last_fault = 0;
    return true;
  }
  if (returned) code = kOwnRuntimeException;
  // The overflow used up the stack's guard page; without it the next overflow would end the
  // process instead of raising.
  if (code == EXCEPTION_STACK_OVERFLOW) _resetstkoflw();
  t_last_fault = code;
  return false;
}

uint32_t LastFaultCode() { return t_last_fault; }

FARPROC Find(HMODULE lib, const char* name) {
  if (!lib || !name) return nullptr;
  // The export table is the plug-in's data: it is checked before the system reads it.
  FARPROC fn = nullptr;
  if (!Guarded([&] { fn = ExportTableInsideImage(lib) ? GetProcAddress(lib, name) : nullptr; }))
    return nullptr;
  return fn;
}

}  // namespace plugin
