#pragma once

#include <functional>

/** The processor time the calling thread has used so far, in milliseconds. Unlike the wall clock
    it does not run on while the system gives the processor to other programs, so it measures the
    work alone, also on a busy machine. */
double threadCpuMilliseconds();

/** The processor time of the fastest of `runs` runs of work on the calling thread, in
    milliseconds: for comparing two pieces of work, where one slow run would decide by chance. */
double fastestThreadCpuMilliseconds (const std::function<void()>& work, int runs = 3);
