/*
 * Loads ZettaroFpuControlWord into the x87 control register; on other processors the call does
 * nothing.
 */
#include "base/uFpu.h"

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

void SetFpuControlWord()
{
#if defined(__i386__) || defined(__x86_64__)
    fpu_control_t word = ZettaroFpuControlWord;
    _FPU_SETCW(word);
#endif
}
