#include "engine/TrimbelAudioProcessor.h"
#include "tests/engine/state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

// The host's audio thread automates and processes while the message thread restores, captures,
// switches and copies slots and loads presets, as in a session where the user works during
// playback. Under ThreadSanitizer this is the run that shows a data race between the two.
TEST (ProcessorConcurrency, AudioWithAutomationKeepsRunningWhileTheMessageThreadChangesState)
{
    constexpr int blockSize = 128;
    TrimbelAudioProcessor processor;
    processor.initialiseEmptySlots();
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    auto& presets = *processor.presetManager;
    const auto keys = presets.listPresetKeys();
    ASSERT_FALSE (keys.isEmpty());

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> allFinite { true };

    std::thread audio ([&]
        {
            std::mt19937 random (3);
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            const auto& parameters = processor.getParameters();
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;

            while (running.load())
            {
                // Automation arrives with every block, before it is processed.
                auto* parameter = parameters[(int) (random() % (unsigned) parameters.size())];
                parameter->setValueNotifyingHost (unit (random));

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, unit (random) * 2.0f - 1.0f);

                processor.processBlock (buffer, midi);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        if (!std::isfinite (buffer.getSample (ch, i)))
                            allFinite.store (false);

                blocks.fetch_add (1);
            } });

    // Enough rounds, and enough audio blocks during them, that the two threads really overlap.
    for (int round = 0; round < 240 || blocks.load() < 200; ++round)
    {
        switch (round % 6)
        {
            case 0:
                processor.getStateInformation (chunk);
                break;
            case 1:
                processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
                break;
            case 2:
                processor.switchToStateB();
                break;
            case 3:
                processor.copySlot (1, 0);
                break;
            case 4:
                processor.switchToStateA();
                break;
            default:
                presets.loadPresetFile (presets.resolvePresetFile (keys[round % keys.size()]));
                break;
        }

        // The processor's timer and change messages run on the message thread meanwhile.
        StateTest::pumpFor (1);

        if (round > 20000)
            break;
    }

    running.store (false);
    audio.join();

    EXPECT_GE (blocks.load(), 200);
    EXPECT_TRUE (allFinite.load());
    processor.releaseResources();
}
