#pragma once

// The per-sample pieces of the signal chain are small functions and lambdas called from loops;
// left to its own judgement the compiler stops inlining them in the larger block functions, and
// a call per sample costs more than the work. These force it.
#define TRIMBEL_ALWAYS_INLINE [[gnu::always_inline]] inline
#define TRIMBEL_INLINE_LAMBDA __attribute__ ((always_inline))
