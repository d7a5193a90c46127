#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

/** The console report, followed by the cost of our plug-in relative to the plug-ins users would
    compare it with. Each benchmark's figure is its fastest repetition (the least disturbed by
    other work on the machine), from plain runs or from the "min" statistic when only aggregates
    are reported; a ratio is ours / (first anchor + second anchor). */
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    std::map<std::string, double> fastest; // run name -> seconds per iteration
};
