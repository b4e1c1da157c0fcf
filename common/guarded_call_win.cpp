#include "common/guarded_call_win.h"

namespace plugin {
namespace {

// GCC has no __try: a vectored handler sends a faulting thread to JumpBack, which returns to
// the innermost guard with __builtin_longjmp.
struct GuardFrame {
  void* jmp[5];
  GuardFrame* prev;
};

thread_local GuardFrame* t_top = nullptr;

[[noreturn]] __attribute__((noinline)) void JumpBack() {
  GuardFrame* f = t_top;
  __builtin_longjmp(f->jmp, 1);
}

bool IsHardwareFault(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
      return true;
    default:  // C++ exceptions go to catch(...); a stack overflow cannot be resumed here
      return false;
  }
}

LONG CALLBACK OnFault(EXCEPTION_POINTERS* ep) {
  if (!t_top || !IsHardwareFault(ep->ExceptionRecord->ExceptionCode))
    return EXCEPTION_CONTINUE_SEARCH;
  CONTEXT* c = ep->ContextRecord;
  // Resume in JumpBack as if it had been called: aligned stack, room below the faulting frame.
  c->Rsp = ((c->Rsp - 512) & ~DWORD64{15}) - 8;
  c->Rip = reinterpret_cast<DWORD64>(&JumpBack);
  return EXCEPTION_CONTINUE_EXECUTION;
}

void EnsureHandler() {
  static const PVOID handler = AddVectoredExceptionHandler(1, OnFault);
  (void)handler;
}

}  // namespace

__attribute__((noinline)) bool RunGuarded(void (*body)(void*), void* ctx) {
  EnsureHandler();
  GuardFrame frame{};
  frame.prev = t_top;
  t_top = &frame;
  volatile bool ok = false;
  if (__builtin_setjmp(frame.jmp) == 0) {
    try {
      body(ctx);
      ok = true;
    } catch (...) {
    }
  }
  t_top = frame.prev;
  return ok;
}

}  // namespace plugin
