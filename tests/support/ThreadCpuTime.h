#pragma once

/** The processor time the calling thread has used so far, in milliseconds. Unlike the wall clock
    it does not run on while the system gives the processor to other programs, so it measures the
    work alone, also on a busy machine. */
double threadCpuMilliseconds();
