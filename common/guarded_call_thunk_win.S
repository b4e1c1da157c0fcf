// The one frame through which every call into plug-in code passes.
//
//   int32_t plugin_guard_thunk(void (*body)(void*), void* ctx, uint32_t* code)
//
// Calls body(ctx) and returns 1. The frame's unwind data names the system's
// __C_specific_handler with one scope over the call: its filter (plugin_guard_filter) writes
// the exception code through `code` and accepts, and the system then unwinds every frame
// between (running their own handlers, such as the loader's) and resumes at the target, which
// returns 0. Handlers inside the plug-in, or inside the system's loader, see the exception
// first: what they handle never reaches this frame.
//
// Frame: 56 bytes below the return address: 32 bytes of home space for the callee, the
// `code` pointer at +32 (the filter finds it there from the establisher frame, which is the
// stack pointer after the prologue), padding to keep the call 16-byte aligned.

        .text
        .p2align 4
        .globl  plugin_guard_thunk
        .def    plugin_guard_thunk; .scl 2; .type 32; .endef
        .seh_proc plugin_guard_thunk
plugin_guard_thunk:
        subq    $56, %rsp
        .seh_stackalloc 56
        .seh_endprologue
        movq    %r8, 32(%rsp)
        movq    %rcx, %rax
        movq    %rdx, %rcx
.Lguard_begin:
        call    *%rax
        nop                             // the return address stays inside the scope
.Lguard_end:
        movl    $1, %eax
        addq    $56, %rsp
        ret
.Lguard_target:
        xorl    %eax, %eax
        addq    $56, %rsp
        ret
        .seh_handler __C_specific_handler, @except
        .seh_handlerdata
        .long   1                       // one scope entry
        .rva    .Lguard_begin
        .rva    .Lguard_end
        .rva    plugin_guard_filter
        .rva    .Lguard_target
        .text
        .seh_endproc
