/*
 * Keeps the fastest CPU seconds per iteration seen for each benchmark name, then prints each of
 * our benchmarks' time as a ratio after the normal console report. The ratio divides by the sum of
 * the two anchor benchmarks at the same block size. ReportRuns fills the map as runs arrive, and
 * Finalize reads it only after the console report has finished. A block size with no anchor
 * recorded is skipped, and so is any of our benchmarks that was never measured.
 */
#include "RatioReporter.h"

#include "AnchorCases.h"

#include <algorithm>
#include <cstdio>

void RatioReporter::ReportRuns (const std::vector<Run>& reports)
{
    for (const auto& run : reports)
    {
        // Of the aggregates, only the one named by fastestStatistic is taken, and plain iterations
        // are always taken. Zero iterations are skipped so that the division below cannot divide
        // by zero.
        const auto usable = run.run_type == Run::RT_Iteration || run.aggregate_name == AnchorCases::fastestStatistic;
        if (!usable || run.error_occurred || run.iterations == 0)
            continue;

        // The thread's CPU time: on a shared machine the wall-clock time also counts the time
        // the benchmark spent waiting for a core, which says nothing about the plug-ins.
        const auto seconds = run.cpu_accumulated_time / (double) run.iterations;
        const auto name = run.run_name.str();
        const auto found = fastest.find (name);
        // Repetitions share a name, so the smallest value wins: runs of 2.1 and 1.9 µs leave 1.9.
        fastest[name] = found == fastest.end() ? seconds : std::min (found->second, seconds);
    }

    ConsoleReporter::ReportRuns (reports);
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();

    // A name that was never recorded reads as 0.0, which the callers below treat as not measured.
    const auto find = [this] (const std::string& name) -> double
    {
        const auto found = fastest.find (name);
        return found == fastest.end() ? 0.0 : found->second;
    };

    auto printedHeader = false;

    for (auto blockSize : AnchorCases::blockSizes)
    {
        const auto anchors = find (AnchorCases::name (AnchorCases::firstAnchor, blockSize))
                             + find (AnchorCases::name (AnchorCases::secondAnchor, blockSize));
        // The sum is zero only when neither anchor was recorded; if just one is present, the sum
        // is that one alone.
        if (anchors <= 0.0)
            continue;

        if (!printedHeader)
        {
            std::printf ("\nCost relative to %s + %s (fastest repetitions; below 1 is cheaper):\n",
                AnchorCases::firstAnchor, AnchorCases::secondAnchor);
            printedHeader = true;
        }

        for (const auto* ours : AnchorCases::ours)
            if (const auto seconds = find (AnchorCases::name (ours, blockSize)); seconds > 0.0)
                std::printf ("  %-32s %4d-sample blocks: %.3f\n", ours, blockSize, seconds / anchors);
    }

    std::fflush (stdout);
}
