/*
 * On x86 builds, checks that SetFpuControlWord sets ZettaroFpuControlWord when starting from the
 * standard word, then restores the caller's word.
 */
#include "base/uFpu.h"

#include <gtest/gtest.h>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>

TEST(Fpu, SetsTheExtendedPrecisionControlWord)
{
    fpu_control_t before = 0;
    _FPU_GETCW(before);
    fpu_control_t standard = _FPU_DEFAULT;
    _FPU_SETCW(standard);

    SetFpuControlWord();
    fpu_control_t word = 0;
    _FPU_GETCW(word);
    // The reserved bits may read back differently; the meaningful ones must match.
    const fpu_control_t meaningful = 0x0F3F;
    EXPECT_EQ(word & meaningful, fpu_control_t(ZettaroFpuControlWord) & meaningful);
    EXPECT_EQ(word & _FPU_EXTENDED, fpu_control_t(_FPU_EXTENDED));
    // Bits 0x0C00 are the x87 rounding field, and _FPU_EXTENDED covers the precision-control bits.
    EXPECT_EQ(word & 0x0C00, fpu_control_t(_FPU_RC_NEAREST));

    _FPU_SETCW(before);
}
#endif
