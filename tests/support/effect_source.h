// effect_source.h -- one of the game's effect files, read from the source tree and made on a device
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/gfx/effect.h"

// The effect named (effects/NAME of the source tree) made on the device;
// null, with the compiler's errors as a test failure, when it cannot be made.
inline Gfx_Effect *Load_Source_Effect(Gfx_Device *device, const char *name)
{
    std::string path = SOURCE_ROOT "/effects/";
    path += name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string data = text.str();
    Gfx_Effect *effect = nullptr;
    std::string errors;
    EXPECT_EQ(Create_Effect(device, data.data(), static_cast<uint32_t>(data.size()), 0, &effect, &errors), GFX_OK)
        << name << ": " << errors;
    return effect;
}
