#pragma once

#include <lilv/lilv.h>

#include <memory>
#include <string>
#include <vector>

/** A stereo LV2 effect hosted through lilv at its default settings, for comparing costs. */
class Lv2Plugin
{
public:
    /** Instantiates and activates the plug-in; check isLoaded() before processing. */
    Lv2Plugin (const std::string& uri, double sampleRate);
    ~Lv2Plugin();

    Lv2Plugin (const Lv2Plugin&) = delete;
    Lv2Plugin& operator= (const Lv2Plugin&) = delete;

    bool isLoaded() const noexcept { return instance != nullptr; }

    /** Runs one block from the inputs to the outputs (which may be the inputs). */
    void process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) noexcept;

private:
    struct Features;

    LilvWorld* world = nullptr;
    LilvInstance* instance = nullptr;
    std::unique_ptr<Features> features;
    std::vector<float> controls;
    std::vector<std::vector<unsigned char>> atomBuffers;
    std::vector<size_t> outputAtomPorts;
    unsigned atomSequenceUrid = 0, atomChunkUrid = 0;
    int audioIn[2] { -1, -1 }, audioOut[2] { -1, -1 };
};
