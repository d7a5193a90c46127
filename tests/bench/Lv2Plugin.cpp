/*
 * Hosts one LV2 plug-in through lilv. The constructor finds the plug-in by URI and instantiates it
 * with only the URID map feature. It then connects every control port to its default, gives each
 * atom port a buffer and activates the instance. process() reconnects the four audio ports to the
 * caller's arrays and runs one block. Control and atom buffers are sized once before any port is
 * connected, so the pointers handed to the plug-in stay valid while it lives.
 */
#include "Lv2Plugin.h"

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstring>

struct Lv2Plugin::Features
{
    std::vector<std::string> uris;
    LV2_URID_Map map { this, &Features::mapUri };
    LV2_Feature mapFeature { LV2_URID__map, &map };
    const LV2_Feature* list[2] { &mapFeature, nullptr };

    // Called while the plug-in is instantiated, never while it runs.
    static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& self = *static_cast<Features*> (handle);
        // Linear search: a URI mapped before gets its earlier id, so ids stay stable across calls.
        for (size_t i = 0; i < self.uris.size(); ++i)
            if (self.uris[i] == uri)
                return (LV2_URID) i + 1;

        self.uris.emplace_back (uri);
        return (LV2_URID) self.uris.size();
    }
};

namespace
{
    constexpr size_t atomCapacity = 8192;
}

Lv2Plugin::Lv2Plugin (const std::string& uri, double sampleRate)
    : world (lilv_world_new())
    , features (std::make_unique<Features>())
{
    lilv_world_load_all (world);

    auto* uriNode = lilv_new_uri (world, uri.c_str());
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uriNode);
    lilv_node_free (uriNode);
    if (plugin == nullptr)
        return;

    // Mapped before instantiation, on an empty list, so these two get ids 1 and 2.
    atomSequenceUrid = Features::mapUri (features.get(), LV2_ATOM__Sequence);
    atomChunkUrid = Features::mapUri (features.get(), LV2_ATOM__Chunk);

    instance = lilv_plugin_instantiate (plugin, sampleRate, features->list);
    if (instance == nullptr)
        return;

    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    std::vector<float> defaults (numPorts);
    // Ports without a default come back as NaN and are set to 0 below.
    lilv_plugin_get_port_ranges_float (plugin, nullptr, nullptr, defaults.data());

    auto* inputClass = lilv_new_uri (world, LILV_URI_INPUT_PORT);
    auto* audioClass = lilv_new_uri (world, LILV_URI_AUDIO_PORT);
    auto* controlClass = lilv_new_uri (world, LILV_URI_CONTROL_PORT);
    auto* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);

    // Sized before the loop and never resized afterwards, since connected ports keep pointers into
    // these vectors.
    controls.assign (numPorts, 0.0f);
    atomBuffers.resize (numPorts);
    auto audioInputs = 0, audioOutputs = 0;

    for (uint32_t index = 0; index < numPorts; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        const auto isInput = lilv_port_is_a (plugin, port, inputClass);

        if (lilv_port_is_a (plugin, port, audioClass))
        {
            // Audio ports fill left, then right, in index order, separately for inputs and
            // outputs.
            auto& slot = isInput ? audioIn[audioInputs++ % 2] : audioOut[audioOutputs++ % 2];
            slot = (int) index;
        }
        else if (lilv_port_is_a (plugin, port, controlClass))
        {
            controls[index] = std::isnan (defaults[index]) ? 0.0f : defaults[index];
            lilv_instance_connect_port (instance, index, &controls[index]);
        }
        else if (lilv_port_is_a (plugin, port, atomClass))
        {
            auto& buffer = atomBuffers[index];
            buffer.assign (atomCapacity, 0);
            auto* sequence = reinterpret_cast<LV2_Atom_Sequence*> (buffer.data());
            // An empty sequence: the atom's size covers only the sequence body header, with no
            // events.
            sequence->atom.size = sizeof (LV2_Atom_Sequence_Body);
            sequence->atom.type = atomSequenceUrid;
            if (!isInput)
                outputAtomPorts.push_back (index);
            lilv_instance_connect_port (instance, index, buffer.data());
        }
        else
        {
            // Ports of any other class are connected to no buffer.
            lilv_instance_connect_port (instance, index, nullptr);
        }
    }

    for (auto* node : { inputClass, audioClass, controlClass, atomClass })
        lilv_node_free (node);

    lilv_instance_activate (instance);
}

Lv2Plugin::~Lv2Plugin()
{
    if (instance != nullptr)
    {
        // The instance is deactivated before it is freed, and freed before the world that loaded
        // it.
        lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }

    lilv_world_free (world);
}

void Lv2Plugin::process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) noexcept
{
    // An output sequence offers its whole capacity again before every run, as hosts do.
    for (auto index : outputAtomPorts)
    {
        auto* atom = reinterpret_cast<LV2_Atom*> (atomBuffers[index].data());
        atom->size = (uint32_t) (atomCapacity - sizeof (LV2_Atom));
        atom->type = atomChunkUrid;
    }

    // Audio ports are reconnected on every call, since the caller may pass different arrays each
    // time. The input is const_cast only because the connect call takes a non-const pointer.
    lilv_instance_connect_port (instance, (uint32_t) audioIn[0], const_cast<float*> (inLeft));
    lilv_instance_connect_port (instance, (uint32_t) audioIn[1], const_cast<float*> (inRight));
    lilv_instance_connect_port (instance, (uint32_t) audioOut[0], outLeft);
    lilv_instance_connect_port (instance, (uint32_t) audioOut[1], outRight);
    lilv_instance_run (instance, (uint32_t) numSamples);
}
