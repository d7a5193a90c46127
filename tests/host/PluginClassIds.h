#pragma once

#include <pluginterfaces/base/funknown.h>

/** The plug-in's VST3 class identifiers, which hosts keep in their projects and preset files:
    four 32-bit words each, the last two the codes 'ZLMR' and 'TRMB'. */
namespace PluginClassIds
{
    inline const Steinberg::FUID component (0xABCDEF01, 0x9182FAEB, 0x5A4C4D52, 0x54524D42);
    inline const Steinberg::FUID controller (0xABCDEF01, 0x1234ABCD, 0x5A4C4D52, 0x54524D42);
} // namespace PluginClassIds
