/*
 * Checks that a scoped variable is seen by both the C runtime and the framework inside its scope.
 * It also checks that both see the earlier state afterwards, whether that was a value or no
 * variable at all.
 */
#include "ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // What the C runtime and the framework (which asks the system directly) each see.
    juce::String seenByRuntime (const char* name)
    {
        const auto* value = std::getenv (name);
        return value != nullptr ? juce::String (value) : juce::String ("<unset>");
    }

    juce::String seenByFramework (const char* name)
    {
        return juce::SystemStats::getEnvironmentVariable (name, "<unset>");
    }
} // namespace

TEST (ScopedEnvironmentVariable, BothViewsSeeTheValueAndThenWhatWasThereBefore)
{
    constexpr const char* name = "TRIMBEL_TEST_VARIABLE";
    // Starts from no variable, so the first case tests that absence is restored.
    ASSERT_TRUE (ScopedEnvironmentVariable::unset (name));

    struct Case
    {
        const char* before; // nullptr: no variable
        const char* inside;
    };

    // Values with a backslash and a space must pass through unchanged.
    for (const auto& c : { Case { nullptr, "C:\\Users\\Some One" }, Case { "/home/old", "/tmp/new home" } })
    {
        if (c.before != nullptr)
        {
            ASSERT_TRUE (ScopedEnvironmentVariable::set (name, c.before));
        }

        // "<unset>" is what both helpers report for a missing variable.
        const juce::String expectedAfter (c.before != nullptr ? c.before : "<unset>");
        {
            const ScopedEnvironmentVariable variable (name, c.inside);
            EXPECT_EQ (seenByRuntime (name), c.inside);
            EXPECT_EQ (seenByFramework (name), c.inside);
        }
        EXPECT_EQ (seenByRuntime (name), expectedAfter);
        EXPECT_EQ (seenByFramework (name), expectedAfter);
    }

    ScopedEnvironmentVariable::unset (name);
}
