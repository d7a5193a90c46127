/*
 * Builds the text of the factory preset files from the rows in the header, and looks a row up by
 * file name. Values are written in the parameters' own units as PARAM lines under one root.
 * Bypass, channel mode and phase flip are always written as 0.
 */
#include "FactoryPresets.h"

namespace
{
    juce::String paramLine (const char* id, float value, int decimals)
    {
        // Each value gets a fixed number of decimals: an hpfHz of 35 with one decimal gives
        // "35.0", and a delay of 0.25 with two gives "0.25".
        return "  <PARAM id=\"" + juce::String (id) + "\" value=\"" + juce::String ((double) value, decimals) + "\"/>\n";
    }
} // namespace

namespace FactoryPresets
{
    juce::String buildPresetXml (const Row& row)
    {
        juce::String text;
        // Changing this line order, or any decimal count, changes the bytes of every factory file.
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             << "\n"
             << "<TRIMBELParamsV1>\n"
             << paramLine ("bypassOn", 0.0f, 1)
             << paramLine ("channelMode", 0.0f, 1)
             << paramLine ("filterButton", row.filterButton, 1)
             << paramLine ("globalMix", row.globalMix, 1)
             << paramLine ("hpfHz", row.hpfHz, 1)
             << paramLine ("inputGain", row.inputGain, 1)
             << paramLine ("limiterButton", row.limiterButton, 1)
             << paramLine ("lpfHz", row.lpfHz, 1)
             << paramLine ("msDelayForPhase", row.msDelayForPhase, 2)
             << paramLine ("outputGain", row.outputGain, 1)
             << paramLine ("divuPedalSensitivity", row.divuPedalSensitivity, 1)
             << paramLine ("divuPedalDivu", row.divuPedalDivu, 1)
             << paramLine ("divuPedalOutput", row.divuPedalOutput, 1)
             << paramLine ("wetPolarity", 0.0f, 1)
             << "</TRIMBELParamsV1>\n";
        return text;
    }

    juce::String factoryPresetXml (const juce::String& fileName)
    {
        // The five rows are searched in order and the first match wins; no match gives an empty
        // String.
        for (const auto& row : rows)
            if (fileName.equalsIgnoreCase (row.fileName))
                return buildPresetXml (row);

        return {};
    }
} // namespace FactoryPresets
