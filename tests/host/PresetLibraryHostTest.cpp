#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
    /** The user's roaming application-data folder, found without the plug-in's own code: Windows
        publishes it as %APPDATA%; on Linux it is ~/.config. */
    juce::File userAppDataFolder()
    {
#if JUCE_WINDOWS
        const juce::File appData (juce::SystemStats::getEnvironmentVariable ("APPDATA", {}));
#else
        const auto appData = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {})).getChildFile (".config");
#endif
        return appData;
    }
} // namespace

TEST (HostedPresetLibrary, AnInstanceKeepsItsLibraryInTheUsersRoamingFolder)
{
    const auto appData = userAppDataFolder();
    ASSERT_NE (appData, juce::File());
    const auto presets = appData.getChildFile ("Zelmor-TRIMBEL").getChildFile ("TRIMBEL").getChildFile ("Presets");

    // Every new instance puts a missing default preset back, so its return proves where this
    // instance writes, whichever instance of the process installed the other files.
    const auto defaultFile = presets.getChildFile ("Factory").getChildFile ("Default.zel");
    defaultFile.deleteFile();

    juce::String error;
    auto plugin = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    EXPECT_TRUE (presets.getChildFile ("User").isDirectory()) << presets.getFullPathName();

    for (const auto* name : { "Default.zel", "Punchy Pancakes.zel", "Glue Factory.zel", "Drumzilla Hug.zel", "Whisper Smasher.zel" })
        EXPECT_TRUE (presets.getChildFile ("Factory").getChildFile (name).existsAsFile()) << name;

    const auto xml = juce::parseXML (defaultFile);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TRIMBELParamsV1"));
    EXPECT_NE (xml->getChildByAttribute ("id", "divuPedalSensitivity"), nullptr);
}
