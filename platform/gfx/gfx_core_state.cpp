// gfx_core_state.cpp -- the device core: transforms, viewport, lights, states, textures and shader parameters
#include "platform/gfx/gfx_local.h"

#include <cstdio>
#include <cstring>

namespace {

// The state's matrix, or null for a number that names no transform.
Gfx_Matrix *Find_Transform(Gfx_Core_State &state, uint32_t number)
{
    if (number == GFX_TS_VIEW)
        return &state.view;
    if (number == GFX_TS_PROJECTION)
        return &state.projection;
    // The texture transforms take a run of consecutive numbers, so subtracting the first gives the
    // slot: GFX_TS_TEXTURE0 + 2 finds texture_transform[2]. Both ends are tested before the
    // subtraction, which keeps the index inside the array.
    if (number >= GFX_TS_TEXTURE0 && number < GFX_TS_TEXTURE0 + GFX_MAX_TEXTURE_STAGES)
        return &state.texture_transform[number - GFX_TS_TEXTURE0];
    // GFX_TS_WORLD itself is world[0], the plain world matrix, and the numbers after it are the
    // further world matrices.
    if (number >= GFX_TS_WORLD && number < GFX_TS_WORLD + GFX_MAX_WORLD_MATRICES)
        return &state.world[number - GFX_TS_WORLD];
    // SetTransform and GetTransform both turn this null into a refused call.
    return nullptr;
}

// SetLight refuses a type outside POINT to DIRECTIONAL before it logs, so the "?" is just a
// fallback that keeps the %s argument a real string.
const char *Light_Type_Name(Gfx_Light_Type type)
{
    switch (type) {
    case GFX_LIGHT_POINT: return "POINT";
    case GFX_LIGHT_SPOT: return "SPOT";
    case GFX_LIGHT_DIRECTIONAL: return "DIRECTIONAL";
    default: return "?";
    }
}

}  // namespace

// The result is either a literal or the caller's buffer. Use the returned pointer, since the
// buffer stays unwritten for VIEW and PROJECTION, and keep the buffer alive as long as the name is
// used.
const char *Gfx_Transform_Log_Name(uint32_t state, char *buffer, size_t size)
{
    if (state == GFX_TS_VIEW)
        return "VIEW";
    if (state == GFX_TS_PROJECTION)
        return "PROJECTION";
    // Whatever is not a texture number is printed as a world matrix without a range check, so the
    // number must be a valid one. SetTransform calls this after Find_Transform has accepted it.
    if (state >= GFX_TS_TEXTURE0 && state < GFX_TS_TEXTURE0 + GFX_MAX_TEXTURE_STAGES)
        std::snprintf(buffer, size, "TEXTURE%u", state - GFX_TS_TEXTURE0);
    else
        std::snprintf(buffer, size, "WORLDMATRIX(%u)", state - GFX_TS_WORLD);
    return buffer;
}

// ---------------------------------------------------------------------------
// Transforms, viewport, material, lights

Gfx_Result Gfx_Core_Device::SetTransform(Gfx_Transform_State number, const Gfx_Matrix *matrix)
{
    // The pointer leads straight into the device's state, so the assignment through it is the
    // whole update.
    Gfx_Matrix *target = Find_Transform(state, number);
    if (!target || !matrix)
        return Refuse("SetTransform");
    *target = *matrix;
    // The name is built only while logging. The longest possible text, WORLDMATRIX( ) around a
    // ten-digit number, takes 23 characters and a terminator, so 32 bytes are enough.
    if (log_on) {
        char name[32];
        Log_Call("SetTransform %s", Gfx_Transform_Log_Name(number, name, sizeof name));
    }
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetTransform(Gfx_Transform_State number, Gfx_Matrix *matrix)
{
    // The caller receives a copy. Changing it has no effect on the device until it goes back
    // through SetTransform.
    Gfx_Matrix *source = Find_Transform(state, number);
    if (!source || !matrix)
        return Refuse("GetTransform");
    *matrix = *source;
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetViewport(const Gfx_Viewport *viewport)
{
    // The viewport is measured against render target 0, so without one no viewport can be set.
    const Gfx_Core_Surface *target = state.render_target[0];
    // The sums are made in 64 bits: X 4294967295 with Width 2 would wrap to 1 in 32 bits and pass.
    // A sum equal to the target's size is allowed, as X 320 and Width 320 on a 640 wide target.
    // The depth tests are written as negated ranges so that a NaN, which fails every comparison,
    // is refused too. MinZ and MaxZ are not compared with each other.
    if (!viewport || !target ||
        static_cast<uint64_t>(viewport->X) + viewport->Width > target->desc.Width ||
        static_cast<uint64_t>(viewport->Y) + viewport->Height > target->desc.Height ||
        !(viewport->MinZ >= 0.0f && viewport->MinZ <= 1.0f) || !(viewport->MaxZ >= 0.0f && viewport->MaxZ <= 1.0f))
        return Refuse("SetViewport");
    state.viewport = *viewport;
    if (log_on)
        Log_Call("SetViewport %u %u %u %u %g %g", viewport->X, viewport->Y, viewport->Width, viewport->Height,
                 static_cast<double>(viewport->MinZ), static_cast<double>(viewport->MaxZ));
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetViewport(Gfx_Viewport *viewport)
{
    if (!viewport)
        return Refuse("GetViewport");
    *viewport = state.viewport;
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetMaterial(const Gfx_Material *material)
{
    if (!material)
        return Refuse("SetMaterial");
    state.material = *material;
    if (log_on)
        Log_Call("SetMaterial");
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetMaterial(Gfx_Material *material)
{
    if (!material)
        return Refuse("GetMaterial");
    *material = state.material;
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetLight(uint32_t index, const Gfx_Light *light)
{
    // The limit is inclusive: GFX_MAX_LIGHT_INDEX itself is a valid light. It also bounds how far
    // the resize below can grow the arrays.
    if (index > GFX_MAX_LIGHT_INDEX || !light || light->Type < GFX_LIGHT_POINT || light->Type > GFX_LIGHT_DIRECTIONAL)
        return Refuse("SetLight");
    // The three arrays are indexed together and must keep the same length, because the other light
    // methods test only the size of lights. Setting light 5 first makes six entries, of which 0 to
    // 4 have light_set 0 and still count as undefined.
    if (index >= state.lights.size()) {
        state.lights.resize(index + 1, Gfx_Light{});
        state.light_set.resize(index + 1, 0);
        state.light_enabled.resize(index + 1, 0);
    }
    // light_enabled is left alone, so redefining a light that is on keeps it on, and a new one
    // starts off.
    state.lights[index] = *light;
    state.light_set[index] = 1;
    if (log_on)
        Log_Call("SetLight %u %s", index, Light_Type_Name(light->Type));
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetLight(uint32_t index, Gfx_Light *light)
{
    // The size test has to come before light_set is indexed. An index inside the arrays may still
    // be a gap left by a higher light, which light_set tells apart.
    if (!light || index >= state.lights.size() || !state.light_set[index])
        return Refuse("GetLight");
    *light = state.lights[index];
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::LightEnable(uint32_t index, int enable)
{
    if (index > GFX_MAX_LIGHT_INDEX)
        return Refuse("LightEnable");
    // Switching an undefined light, on or off, first defines it as a white directional light along
    // +Z. SetLight cannot refuse it, since the index passed the same limit and the type is valid,
    // and it grows the arrays that are indexed below. With logging on, a SetLight line therefore
    // appears before the LightEnable one.
    if (index >= state.lights.size() || !state.light_set[index]) {
        Gfx_Light light = {};
        light.Type = GFX_LIGHT_DIRECTIONAL;
        light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
        light.Direction = {0.0f, 0.0f, 1.0f};
        SetLight(index, &light);
    }
    // Any nonzero value is stored as 1, so GetLightEnable gives back 0 or 1 and not the number
    // passed in.
    state.light_enabled[index] = enable ? 1 : 0;
    if (log_on)
        Log_Call("LightEnable %u %d", index, enable ? 1 : 0);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetLightEnable(uint32_t index, int *enable)
{
    // A light that was neither set nor switched is refused here, not reported as off.
    if (!enable || index >= state.lights.size() || !state.light_set[index])
        return Refuse("GetLightEnable");
    *enable = state.light_enabled[index];
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// Render, sampler and stage states

Gfx_Result Gfx_Core_Device::SetRenderState(Gfx_Render_State number, uint32_t value)
{
    // The name lookup is also the validity check, so it runs with logging off as well. A number
    // that gets a name must have its slot in state.render, as nothing else guards the index.
    const char *name = Gfx_Render_State_Name(number);
    if (!name)
        return Refuse("SetRenderState");
    state.render[number] = value;
    // Accepted calls are counted even when the value does not change.
    stats.render_state_sets++;
    if (log_on)
        Log_Call("SetRenderState %s %u", name, value);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetRenderState(Gfx_Render_State number, uint32_t *value)
{
    if (!value || !Gfx_Render_State_Name(number))
        return Refuse("GetRenderState");
    *value = state.render[number];
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetSamplerState(uint32_t sampler, Gfx_Sampler_State type, uint32_t value)
{
    const char *name = Gfx_Sampler_State_Name(type);
    // Both indices of the table are checked before use, the sampler by its limit and the type by
    // having a name.
    if (sampler >= GFX_MAX_SAMPLERS || !name)
        return Refuse("SetSamplerState");
    state.sampler[sampler][type] = value;
    stats.sampler_state_sets++;
    if (log_on)
        Log_Call("SetSamplerState %u %s %u", sampler, name, value);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetSamplerState(uint32_t sampler, Gfx_Sampler_State type, uint32_t *value)
{
    if (!value || sampler >= GFX_MAX_SAMPLERS || !Gfx_Sampler_State_Name(type))
        return Refuse("GetSamplerState");
    *value = state.sampler[sampler][type];
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetTextureStageState(uint32_t stage, Gfx_Texture_Stage_State type, uint32_t value)
{
    const char *name = Gfx_Stage_State_Name(type);
    // The stage limit is GFX_MAX_TEXTURE_STAGES, separate from the sampler limit used by
    // SetSamplerState and SetTexture.
    if (stage >= GFX_MAX_TEXTURE_STAGES || !name)
        return Refuse("SetTextureStageState");
    state.stage[stage][type] = value;
    stats.stage_state_sets++;
    if (log_on)
        Log_Call("SetTextureStageState %u %s %u", stage, name, value);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetTextureStageState(uint32_t stage, Gfx_Texture_Stage_State type, uint32_t *value)
{
    if (!value || stage >= GFX_MAX_TEXTURE_STAGES || !Gfx_Stage_State_Name(type))
        return Refuse("GetTextureStageState");
    *value = state.stage[stage][type];
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// Textures

Gfx_Core_Texture *Gfx_Core_Device::Own_Texture(Gfx_Base_Texture *texture)
{
    // The result is null for an object of another class as well as for one that Owns does not
    // accept, so callers need a single test.
    auto *t = dynamic_cast<Gfx_Core_Texture *>(texture);
    return Owns(t) ? t : nullptr;
}

Gfx_Core_Cube_Texture *Gfx_Core_Device::Own_Cube_Texture(Gfx_Base_Texture *texture)
{
    auto *t = dynamic_cast<Gfx_Core_Cube_Texture *>(texture);
    return Owns(t) ? t : nullptr;
}

Gfx_Result Gfx_Core_Device::SetTexture(uint32_t sampler, Gfx_Base_Texture *texture)
{
    if (sampler >= GFX_MAX_SAMPLERS)
        return Refuse("SetTexture");
    // The texture bound already passed the checks below (a bound object stays
    // its device's and keeps its pool): effects bind theirs again every pass.
    if (texture && texture != state.texture[sampler]) {
        // Cast only to the kind the texture says it is: a cast that fails
        // compares type names, at every bind of a frame.
        const Gfx_Resource_Type type = texture->GetType();
        // At most one of t and c is set. A texture of any other type leaves both null and is
        // refused below.
        Gfx_Core_Texture *t = type == GFX_RTYPE_TEXTURE ? Own_Texture(texture) : nullptr;
        Gfx_Core_Cube_Texture *c = type == GFX_RTYPE_CUBETEXTURE ? Own_Cube_Texture(texture) : nullptr;
        // System-memory textures are never drawn from.
        if ((!t && !c) || (t && t->pool == GFX_POOL_SYSTEMMEM) || (c && c->pool == GFX_POOL_SYSTEMMEM))
            return Refuse("SetTexture");
    }
    // A null texture skips the checks and arrives here to clear the sampler.
    Gfx_Bind(state.texture[sampler], texture);
    stats.texture_sets++;
    // The name is a temporary string that lives until the log call returns, which keeps its c_str
    // valid for the call.
    if (log_on)
        Log_Call("SetTexture %u %s", sampler, Gfx_Texture_Log_Name(texture).c_str());
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetTexture(uint32_t sampler, Gfx_Base_Texture **texture)
{
    if (!texture || sampler >= GFX_MAX_SAMPLERS)
        return Refuse("GetTexture");
    *texture = state.texture[sampler];
    // The caller gets its own reference and must release it. An empty sampler gives null and still
    // succeeds, so test the pointer and not the result.
    if (*texture)
        (*texture)->AddRef();
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// Shaders and their parameters

Gfx_Result Gfx_Core_Device::SetVertexShader(Gfx_Vertex_Shader *shader)
{
    // The shader bound already is the device's: no cast for it.
    auto *s = shader == state.vertex_shader ? state.vertex_shader : dynamic_cast<Gfx_Core_Vertex_Shader *>(shader);
    // The test is on shader and not on s: a null shader passes and unbinds, while an object whose
    // cast failed has a null s but a non-null shader.
    if (shader && !Owns(s))
        return Refuse("SetVertexShader");
    Gfx_Bind(state.vertex_shader, s);
    if (log_on) {
        if (s)
            Log_Call("SetVertexShader vs#%u", s->id);
        else
            Log_Call("SetVertexShader null");
    }
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetVertexShader(Gfx_Vertex_Shader **shader)
{
    if (!shader)
        return Refuse("GetVertexShader");
    *shader = state.vertex_shader;
    // The reference handed out is the caller's to release; null means that no vertex shader is
    // bound.
    if (*shader)
        (*shader)->AddRef();
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetPixelShader(Gfx_Pixel_Shader *shader)
{
    // The same shortcut as for vertex shaders: binding the current pixel shader again costs no
    // cast.
    auto *s = shader == state.pixel_shader ? state.pixel_shader : dynamic_cast<Gfx_Core_Pixel_Shader *>(shader);
    if (shader && !Owns(s))
        return Refuse("SetPixelShader");
    Gfx_Bind(state.pixel_shader, s);
    if (log_on) {
        if (s)
            Log_Call("SetPixelShader ps#%u", s->id);
        else
            Log_Call("SetPixelShader null");
    }
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetPixelShader(Gfx_Pixel_Shader **shader)
{
    if (!shader)
        return Refuse("GetPixelShader");
    *shader = state.pixel_shader;
    if (*shader)
        (*shader)->AddRef();
    return GFX_OK;
}

// Finds the constant of that name or registers a new one, so asking for an unknown name changes
// the state. A null or empty name gives the index -1.
Gfx_Constant_Handle Gfx_Core_Device::GetShaderConstantByName(const char *name)
{
    if (!name || !*name)
        return {-1};
    // A constant's number is its position in shader_constants. With three constants there, a new
    // name gets 3 and is pushed to index 3, while a known name keeps its number. The map and the
    // vector must grow together and entries must stay in place, or handles already given out would
    // point at other constants.
    const auto [it, added] = state.constant_numbers.try_emplace(name, static_cast<int32_t>(state.shader_constants.size()));
    // Revision 0 marks a constant that is registered but has no value yet.
    if (added)
        state.shader_constants.push_back({it->first, 0, {}, {}, 0});
    return {it->second};
}

Gfx_Result Gfx_Core_Device::SetShaderConstantF(Gfx_Constant_Handle constant, const float *values, uint32_t count)
{
    if (!Shader_Constant(constant) || !values || count == 0)
        return Refuse("SetShaderConstantF");
    Gfx_Shader_Constant &c = state.shader_constants[static_cast<size_t>(constant.index)];
    // A value set again unchanged keeps its revision: backends upload only what changed.
    const bool same = !c.is_int && c.revision && c.floats.size() == count &&
                      std::memcmp(c.floats.data(), values, count * sizeof(float)) == 0;
    // The comparison is by bytes, so 0.0 and -0.0 count as different. A new length or a change
    // from integers to floats is a change as well.
    if (!same) {
        c.is_int = 0;
        // A constant holds one kind of value at a time, and is_int says which vector is in use.
        c.ints.clear();
        c.floats.assign(values, values + count);
        // One counter serves all constants, so a higher revision means a later change.
        // Incrementing first makes the first one 1 and keeps 0 for "never set".
        c.revision = ++state.constants_revision;
    }
    if (log_on)
        Log_Call("SetShaderConstantF %s %u", c.name.c_str(), count);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetShaderConstantI(Gfx_Constant_Handle constant, const int32_t *values, uint32_t count)
{
    if (!Shader_Constant(constant) || !values || count == 0)
        return Refuse("SetShaderConstantI");
    Gfx_Shader_Constant &c = state.shader_constants[static_cast<size_t>(constant.index)];
    // The same rule as for floats: only a different kind, length or content earns a new revision.
    const bool same = c.is_int && c.revision && c.ints.size() == count &&
                      std::memcmp(c.ints.data(), values, count * sizeof(int32_t)) == 0;
    if (!same) {
        c.is_int = 1;
        c.floats.clear();
        c.ints.assign(values, values + count);
        c.revision = ++state.constants_revision;
    }
    if (log_on)
        Log_Call("SetShaderConstantI %s %u", c.name.c_str(), count);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetShaderConstantF(const char *name, const float *values, uint32_t count)
{
    // The arguments are checked before the lookup, because GetShaderConstantByName would register
    // the name even for a call that is then refused.
    if (!name || !*name || !values || count == 0)
        return Refuse("SetShaderConstantF");
    return SetShaderConstantF(GetShaderConstantByName(name), values, count);
}

Gfx_Result Gfx_Core_Device::SetShaderConstantI(const char *name, const int32_t *values, uint32_t count)
{
    // Checked before the lookup for the same reason as in the float version.
    if (!name || !*name || !values || count == 0)
        return Refuse("SetShaderConstantI");
    return SetShaderConstantI(GetShaderConstantByName(name), values, count);
}

Gfx_Result Gfx_Core_Device::GetShaderConstantF(const char *name, float *values, uint32_t count)
{
    if (!name || !values)
        return Refuse("GetShaderConstantF");
    // A plain find, so that reading an unknown name does not register it.
    const auto it = state.constant_numbers.find(name);
    const Gfx_Shader_Constant *c = it == state.constant_numbers.end() ? nullptr : Shader_Constant({it->second});
    // A constant without a value, or one last set as integers, is reported as not found and is not
    // converted.
    if (!c || !c->revision || c->is_int)
        return GFX_ERR_NOT_FOUND;
    // The smaller count wins and the call still succeeds: asking for 16 floats of a constant that
    // holds 4 writes 4 and leaves the other 12 as they were.
    const size_t n = std::min<size_t>(count, c->floats.size());
    std::memcpy(values, c->floats.data(), n * sizeof(float));
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetShaderConstantI(const char *name, int32_t *values, uint32_t count)
{
    if (!name || !values)
        return Refuse("GetShaderConstantI");
    const auto it = state.constant_numbers.find(name);
    const Gfx_Shader_Constant *c = it == state.constant_numbers.end() ? nullptr : Shader_Constant({it->second});
    // The mirror of the float version: a constant last set as floats is not found here.
    if (!c || !c->revision || !c->is_int)
        return GFX_ERR_NOT_FOUND;
    const size_t n = std::min<size_t>(count, c->ints.size());
    std::memcpy(values, c->ints.data(), n * sizeof(int32_t));
    return GFX_OK;
}
