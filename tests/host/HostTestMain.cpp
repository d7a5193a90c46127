#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The hosted plug-in expects a running JUCE message manager, as it has inside a real host.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
