// render_effect_run.cpp -- the effect of a slot and one run of its passes
#include "render/render_local.h"

Gfx_Effect *Get_Effect(int slot)
{
    if (slot < 0 || slot >= EFFECT_SLOT_MAX)
        return nullptr;
    return g_Effect[static_cast<size_t>(slot)];
}

/*
Run_Effect_Passes

An empty slot is an option that is off (or an effect file that could not be
read): its passes draw nothing rather than stop the frame.
*/
int Run_Effect_Passes(int slot, uint32_t flags, const std::function<void(uint32_t pass)> &draw)
{
    Gfx_Effect *effect = Get_Effect(slot);
    if (!effect)
        return 0;
    uint32_t passes = 0;
    if (Gfx_Failed(effect->Begin(&passes, flags)))
        return 0;
    uint32_t run = 0;
    for (uint32_t p = 0; p < passes; p++) {
        if (Gfx_Failed(effect->BeginPass(p)))
            continue;
        effect->CommitChanges();
        draw(p);
        effect->EndPass();
        run++;
    }
    effect->End();
    return static_cast<int>(run);
}
