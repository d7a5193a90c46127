/*
 * Reads, writes and cycles the limiter mode as an index 0..2. A choice parameter is read by its
 * index and any other parameter by denormalising its value. cycleLimiterMode chains the read and
 * the write.
 */
#include "editor/LimiterMode.h"

int readLimiterModeIndex (const juce::RangedAudioParameter* parameter)
{
    if (parameter == nullptr)
        return 0;

    int index = 0;

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (parameter))
        index = choice->getIndex();
    else
        index = juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue()));

    // Clamping keeps a parameter with a wider range inside the three modes.
    return juce::jlimit (0, 2, index);
}

void writeLimiterModeIndex (juce::RangedAudioParameter* parameter, int index)
{
    if (parameter == nullptr)
        return;

    const auto normalised = parameter->convertTo0to1 ((float) juce::jlimit (0, 2, index));
    // The begin and end gesture around the single write lets the host record the click as one
    // change.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}

int cycleLimiterMode (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    auto* parameter = tree.getParameter (parameterId);
    // Example: AGGRO (2) gives (2 + 1) % 3 = 0, OFF. A missing parameter reads as 0, its write is
    // skipped, and 1 is still returned.
    const int next = (readLimiterModeIndex (parameter) + 1) % 3;
    writeLimiterModeIndex (parameter, next);
    return next;
}
