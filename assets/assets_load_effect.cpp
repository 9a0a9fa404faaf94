// assets_load_effect.cpp -- effect files from the scrambled effect family into the effect slots
#include "assets/assets.h"

#include "platform/gfx/effect.h"
#include "platform/msgbox.h"
#include "assets/assets_device.h"
#include "core/core.h"

#include <cstdio>
#include <string>
#include <vector>

void Load_Effect(const char *name, int slot)
{
    const std::string stored = Make_Stored_Name(name, ".dat");
    uint8_t keys[SCRAMBLE_PASSES];
    Get_Effect_Keys(keys);
    std::vector<uint8_t> work;
    const int read = Read_Data_File(stored.c_str(), keys, work);
    if (read == 0) {
        Write_Debug_Log("LoadErr\n");
        return;
    }
    if (slot < 0 || slot >= EFFECT_SLOT_MAX)
        return;
    Gfx_Effect *effect = nullptr;
    std::string errors;
    Gfx_Result r = GFX_ERR_INVALID_DATA;
    if (read == 1)
        r = Create_Effect(g_Device, work.data(), static_cast<uint32_t>(work.size()), 0, &effect, &errors);
    if (Gfx_Failed(r)) {
        // The box names the file; the reason goes to the console for whoever wrote it.
        if (!errors.empty())
            std::fprintf(stderr, "%s: %s\n", name, errors.c_str());
        Message_Box(g_Main_Window, name, "", MB_OK);
        return;
    }
    if (g_Effect[static_cast<size_t>(slot)])
        g_Effect[static_cast<size_t>(slot)]->Release();
    g_Effect[static_cast<size_t>(slot)] = effect;
    Find_Effect_Handles(slot);
}
