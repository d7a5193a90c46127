#pragma once

// Marks a function to be compiled for processors with AVX2, as a second copy next to the generic
// one; callers pick a copy at run time. Not on Windows: there GCC cannot keep the stack aligned
// for spilled AVX registers, so the generic copy serves (the results are the same). Neither copy
// is allowed fused multiply-adds, so both give the same bits.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define TRIMBEL_AVX2_TARGET __attribute__ ((target ("avx2")))
#define TRIMBEL_HAS_AVX2_COPY 1
#else
#define TRIMBEL_AVX2_TARGET
#define TRIMBEL_HAS_AVX2_COPY 0
#endif
