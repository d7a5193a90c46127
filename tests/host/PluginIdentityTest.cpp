/*
 * Checks what hosts see of the plug-in, both before and after loading it. The tests cover the
 * description that a scan of the bundle reports, and the vendor and class entries of the module's
 * VST3 factory. They also cover a hosted instance's name, tail, latency, MIDI flags, programs,
 * editor and accepted bus layouts. Each test gets what it needs from the included host helpers and
 * builds its own instance or probe.
 */
#include "HostedPlugin.h"
#include "ModuleFactory.h"
#include "PluginClassIds.h"

#include <gtest/gtest.h>

namespace
{
    // TUID is a byte array, so the arguments arrive as pointers: sizeof is taken of the type, and
    // all its bytes are compared rather than the addresses.
    bool sameId (const Steinberg::TUID a, const Steinberg::TUID b)
    {
        return std::memcmp (a, b, sizeof (Steinberg::TUID)) == 0;
    }
} // namespace

TEST (PluginIdentity, ScanReportsNameVendorVersionAndCategory)
{
    auto found = scanBundle();
    // An assertion, so found[0] is only read when exactly one description came back.
    ASSERT_EQ (found.size(), 1);

    const auto& description = *found[0];
    EXPECT_EQ (description.name, "TRIMBEL");
    EXPECT_EQ (description.manufacturerName, "Zelmor");
    EXPECT_EQ (description.version, "1.3.1");
    EXPECT_EQ (description.category, "Fx|Dynamics");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (PluginIdentity, ModuleFactoryRegistersComponentAndControllerClasses)
{
    ModuleFactory probe;
    // The failure message names the module binary's path, so a missing or misplaced build shows in
    // the output.
    ASSERT_TRUE (probe.isLoaded()) << moduleBinary().getFullPathName();
    ASSERT_NE (probe.factory, nullptr);

    Steinberg::PFactoryInfo factoryInfo;
    ASSERT_EQ (probe.factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "Zelmor");

    bool sawComponent = false, sawController = false;
    // Every class the factory lists must carry the plug-in's name. The category decides which
    // expected ID the class ID is compared against, and other categories are only name-checked. A
    // later entry of the same category overwrites the earlier result.
    for (Steinberg::int32 i = 0; i < probe.factory->countClasses(); ++i)
    {
        Steinberg::PClassInfo info;
        ASSERT_EQ (probe.factory->getClassInfo (i, &info), Steinberg::kResultOk);
        EXPECT_STREQ (info.name, "TRIMBEL");

        if (std::string (info.category) == "Audio Module Class")
            sawComponent = sameId (info.cid, PluginClassIds::component);
        else if (std::string (info.category) == "Component Controller Class")
            sawController = sameId (info.cid, PluginClassIds::controller);
    }

    EXPECT_TRUE (sawComponent);
    EXPECT_TRUE (sawController);
}

TEST (PluginIdentity, InstanceReportsNoTailNoLatencyAndNoMidi)
{
    juce::String error;
    auto plugin = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    EXPECT_EQ (plugin->getName(), "TRIMBEL");
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    // A single program is not published as a VST3 program list.
    EXPECT_EQ (plugin->getNumPrograms(), 0);
    EXPECT_TRUE (plugin->hasEditor());
}

TEST (PluginIdentity, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    juce::String error;
    auto plugin = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    using Set = juce::AudioChannelSet;
    // One input bus and one output bus, and whether the plug-in must accept that pair.
    struct LayoutCase
    {
        Set input, output;
        bool accepted;
    };

    // Only equal mono or equal stereo pairs pass; mismatched channel counts and 5.1 must be
    // refused.
    const LayoutCase cases[] {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        // Each case builds a fresh layout with exactly one bus per direction, so buses from
        // earlier cases never pile up.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);

        // The streamed pair names the failing case in the output.
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}
