// gfx_stages.cpp -- the fixed-function texture-stage cascade on the CPU (the reference of the backends)
#include "platform/gfx/gfx_backend.h"

#include <algorithm>
#include <cmath>

namespace {

// Computes the fixed-function colour of one pixel on the CPU. Evaluate_Texture_Stages unpacks the
// input words to floats, then runs the stages in order: each picks its arguments, combines them
// per channel, and leaves its result in the running colour or in a temporary that later stages may
// read. The cascade ends at the first disabled stage or the first whose colour operation needs an
// unbound texture, and the running colour is packed again.
struct Color4 {
    float c[4];   // a, r, g, b
};

// Index 0 is the top byte, so alpha comes first: 0x80FF0000 gives a = 128/255, r = 1, g = b = 0.
Color4 From_Argb(uint32_t argb)
{
    Color4 out;
    for (int i = 0; i < 4; i++)
        out.c[i] = static_cast<float>((argb >> (24 - 8 * i)) & 0xFFu) / 255.0f;
    return out;
}

uint32_t To_Argb(const Color4 &color)
{
    uint32_t out = 0;
    for (int i = 0; i < 4; i++) {
        // Without the clamp, a value above 1 would round past 255 and spill into the next
        // channel's bits.
        const float v = std::clamp(color.c[i], 0.0f, 1.0f);
        out |= static_cast<uint32_t>(std::lround(v * 255.0f)) << (24 - 8 * i);
    }
    return out;
}

struct Stage_Inputs {
    Color4 diffuse, specular, texture, current, factor, temp;
};

Color4 Select_Arg(uint32_t arg, const Stage_Inputs &in)
{
    Color4 v = {};
    // The mask strips the modifier bits: 0x12 selects TEXTURE and then complements it.
    switch (arg & GFX_TA_SELECTMASK) {
    case GFX_TA_DIFFUSE: v = in.diffuse; break;
    case GFX_TA_CURRENT: v = in.current; break;
    case GFX_TA_TEXTURE: v = in.texture; break;
    case GFX_TA_TFACTOR: v = in.factor; break;
    case GFX_TA_SPECULAR: v = in.specular; break;
    case GFX_TA_TEMP: v = in.temp; break;
    default: v = in.current; break;
    }
    if (arg & GFX_TA_COMPLEMENT) {
        for (float &x : v.c)
            x = 1.0f - x;
    }
    if (arg & GFX_TA_ALPHAREPLICATE)
        v.c[1] = v.c[2] = v.c[3] = v.c[0];
    return v;
}

// One channel of one operation; a1, a2 are the arguments, the alphas come
// from the blend operations' sources.
float Combine(uint32_t op, float a1, float a2, const Stage_Inputs &in)
{
    // Results may leave 0..1 (MODULATE2X of 0.75 and 0.75 is 1.125), so the caller clamps them.
    switch (op) {
    case GFX_TOP_SELECTARG1: return a1;
    case GFX_TOP_SELECTARG2: return a2;
    case GFX_TOP_MODULATE: return a1 * a2;
    case GFX_TOP_MODULATE2X: return a1 * a2 * 2.0f;
    case GFX_TOP_MODULATE4X: return a1 * a2 * 4.0f;
    case GFX_TOP_ADD: return a1 + a2;
    case GFX_TOP_ADDSIGNED: return a1 + a2 - 0.5f;
    case GFX_TOP_ADDSIGNED2X: return (a1 + a2 - 0.5f) * 2.0f;
    case GFX_TOP_SUBTRACT: return a1 - a2;
    case GFX_TOP_ADDSMOOTH: return a1 + a2 - a1 * a2;
    case GFX_TOP_BLENDDIFFUSEALPHA: return a1 * in.diffuse.c[0] + a2 * (1.0f - in.diffuse.c[0]);
    case GFX_TOP_BLENDTEXTUREALPHA: return a1 * in.texture.c[0] + a2 * (1.0f - in.texture.c[0]);
    case GFX_TOP_BLENDFACTORALPHA: return a1 * in.factor.c[0] + a2 * (1.0f - in.factor.c[0]);
    case GFX_TOP_BLENDCURRENTALPHA: return a1 * in.current.c[0] + a2 * (1.0f - in.current.c[0]);
    default: return a1 * a2;   // operations the game does not use behave as MODULATE
    }
}

bool Is_Texture_Arg(uint32_t arg)
{
    return (arg & GFX_TA_SELECTMASK) == GFX_TA_TEXTURE;
}

}  // namespace

int Stage_Misses_Its_Texture(const Gfx_Core_State &state, int stage)
{
    // The range test must come first, as it guards the array index.
    if (stage < 0 || stage >= GFX_MAX_TEXTURE_STAGES || state.texture[stage])
        return 0;
    const uint32_t *ts = state.stage[stage];
    const uint32_t op = ts[GFX_TSS_COLOROP];
    // A TEXTURE argument counts only if the operation reads it: SELECTARG2 ignores argument 1,
    // SELECTARG1 ignores argument 2. Alpha arguments are not examined.
    const bool arg1 = Is_Texture_Arg(ts[GFX_TSS_COLORARG1]) && op != GFX_TOP_SELECTARG2;
    const bool arg2 = Is_Texture_Arg(ts[GFX_TSS_COLORARG2]) && op != GFX_TOP_SELECTARG1;
    return op != GFX_TOP_DISABLE && (arg1 || arg2);
}

// With the default stage 0, texel 0xFF808080 and diffuse 0xFFFF0000 give 0xFF800000: red is
// 128/255 * 1, alpha is the texel's.
uint32_t Evaluate_Texture_Stages(const Gfx_Core_State &state, uint32_t diffuse, uint32_t specular,
                                 const uint32_t texels[GFX_MAX_TEXTURE_STAGES])
{
    Stage_Inputs in = {};
    in.diffuse = From_Argb(diffuse);
    in.specular = From_Argb(specular);
    in.factor = From_Argb(state.render[GFX_RS_TEXTUREFACTOR]);
    // If stage 0 already ends the cascade, this diffuse colour is the answer.
    in.current = in.diffuse;
    for (int s = 0; s < GFX_MAX_TEXTURE_STAGES; s++) {
        const uint32_t *stage = state.stage[s];
        const uint32_t color_op = stage[GFX_TSS_COLOROP];
        if (color_op == GFX_TOP_DISABLE || Stage_Misses_Its_Texture(state, s))
            break;
        // A TEXTURE argument with nothing bound reads the diffuse colour.
        in.texture = state.texture[s] ? From_Argb(texels[s]) : in.diffuse;
        const Color4 c1 = Select_Arg(stage[GFX_TSS_COLORARG1], in);
        const Color4 c2 = Select_Arg(stage[GFX_TSS_COLORARG2], in);
        const Color4 x1 = Select_Arg(stage[GFX_TSS_ALPHAARG1], in);
        const Color4 x2 = Select_Arg(stage[GFX_TSS_ALPHAARG2], in);
        // Starting from the running colour supplies the alpha that a disabled alpha operation
        // keeps, even when the result goes to TEMP.
        Color4 result = in.current;
        for (int i = 1; i < 4; i++)
            result.c[i] = std::clamp(Combine(color_op, c1.c[i], c2.c[i], in), 0.0f, 1.0f);
        // A disabled alpha operation after an enabled colour one passes the alpha on.
        const uint32_t alpha_op = stage[GFX_TSS_ALPHAOP];
        if (alpha_op != GFX_TOP_DISABLE)
            result.c[0] = std::clamp(Combine(alpha_op, x1.c[0], x2.c[0], in), 0.0f, 1.0f);
        // Writing to TEMP leaves the running colour alone, so a TEMP result that no later stage
        // reads never reaches the output.
        if (stage[GFX_TSS_RESULTARG] == GFX_TA_TEMP)
            in.temp = result;
        else
            in.current = result;
    }
    return To_Argb(in.current);
}
