/*
 * Keeps JUCE initialised for the whole run and registers the anchor cases before Google Benchmark
 * reads its flags. Results go through RatioReporter, and unrecognised flags exit with 1.
 */
#include "AnchorCases.h"
#include "RatioReporter.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    AnchorCases::registerAll();

    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
