#pragma once

#include <string>

/** Our plug-in side by side with the plug-ins users would pick instead: every case is fed the
    same stereo pink noise at -12 dBFS RMS per channel, at 48 kHz, in 64- and 512-sample blocks. */
namespace AnchorCases
{
    inline constexpr int blockSizes[] { 64, 512 };

    inline constexpr const char* hostedWorking = "ours_hosted_working_chain";
    inline constexpr const char* hostedDefaults = "ours_hosted_defaults";
    inline constexpr const char* directWorking = "ours_processBlock_working_chain";
    inline constexpr const char* ours[] { hostedWorking, directWorking, hostedDefaults };

    inline constexpr const char* firstAnchor = "x42_darc";
    inline constexpr const char* secondAnchor = "x42_dpl";

    /** The statistic every case reports besides the defaults: its fastest repetition. */
    inline constexpr const char* fastestStatistic = "min";

    inline std::string name (const char* caseName, int blockSize)
    {
        return std::string ("anchor/") + caseName + "/" + std::to_string (blockSize);
    }

    /** Registers every case with Google Benchmark. */
    void registerAll();
} // namespace AnchorCases
