/*
 * Constructs fresh processors and checks the parameter layout they expose. This covers the default
 * text of each parameter, the three groups and the order the host sees the parameters in, and the
 * program and tail answers.
 */
#include "engine/TrimbelAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ParameterLayout, FreshInstanceShowsTheDefaults)
{
    TrimbelAudioProcessor processor;

    struct DefaultCase
    {
        const char* id;
        const char* text;
    };

    const DefaultCase cases[] {
        { "hpfHz", "OFF" },
        { "lpfHz", "OFF" },
        { "globalMix", "100.00" },
        { "divuPedalSensitivity", "5.00" },
        { "divuPedalDivu", "50.00" },
        { "limiterButton", "Off" },
        { "channelMode", "Stereo" },
        { "filterButton", "Pre Pedal" },
        { "bypassOn", "Off" },
        { "wetPolarity", "Off" },
        { "msDelayForPhase", "0.00" },
    };

    for (const auto& c : cases)
    {
        auto* parameter = processor.apvts.getParameter (c.id);
        ASSERT_NE (parameter, nullptr) << c.id;
        EXPECT_EQ (parameter->getCurrentValueAsText(), c.text) << c.id;
    }

    // Each id in ParameterIds::raw must have a cached pointer at the same index of rawParameters.
    for (size_t i = 0; i < ParameterIds::raw.size(); ++i)
        EXPECT_NE (processor.rawParameters[i], nullptr) << ParameterIds::raw[i];
}

TEST (ParameterLayout, GroupsHoldTheParametersInHostOrder)
{
    TrimbelAudioProcessor processor;

    const auto groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ (groups.size(), 3);

    const juce::StringArray expectedGroups { "general", "pedal", "advanced" };
    const juce::StringArray expectedOrder { "bypassOn", "inputGain", "outputGain", "divuPedalSensitivity",
        "divuPedalDivu", "divuPedalOutput", "limiterButton", "channelMode",
        "hpfHz", "lpfHz", "filterButton", "wetPolarity", "msDelayForPhase",
        "globalMix" };

    for (int i = 0; i < groups.size(); ++i)
        EXPECT_EQ (groups[i]->getID(), expectedGroups[i]);

    juce::StringArray order;
    // getParameters gives host order. The cast keeps only ranged parameters, whose ids must run
    // through general, pedal and advanced in that order.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            order.add (ranged->getParameterID());

    EXPECT_EQ (order, expectedOrder);
}

TEST (ProcessorIdentity, FreshInstanceHasOneUnnamedProgramAndNoTail)
{
    TrimbelAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "TRIMBEL");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
}
