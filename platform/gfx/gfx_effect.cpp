// gfx_effect.cpp -- the effect object: techniques, parameters by name and runs of passes on the device
#include "platform/gfx/effect.h"
#include "platform/gfx/gfx_local.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// A parameter's value and whether the device has seen it.
struct Param_Value {
    // Elements lie one after another, 16 floats for a matrix and 4 for a vector. A float or int
    // parameter uses floats[0].
    std::vector<float> floats;
    // Kept beside floats[0] because a float cannot hold every integer: 16777217 would come back as
    // 16777216.
    int32_t int_value = 0;
    Gfx_Base_Texture *texture = nullptr;   // a reference of the effect
    uint32_t elements_set = 0;             // array elements the program set (0: upload all)
    // Set by the setters and cleared by Upload. A parameter that the current pass does not list
    // stays dirty until a pass that lists it sends it.
    int dirty = 1;
};

// The two integer constants a sampler needs in the shader, stored at the same index as the sampler
// in file.samplers.
struct Sampler_Constants {
    Gfx_Constant_Handle unit;    // the sampler uniform: its unit
    Gfx_Constant_Handle bound;   // fx_Bound_<sampler>
};

// What Begin records and End puts back. It holds references but has no destructor of its own, so
// it must be emptied through Forget_Saved before it is overwritten or dropped.
struct Saved_State {
    std::vector<Gfx_Fx_State_Def> render;
    std::vector<std::pair<uint32_t, Gfx_Base_Texture *>> textures;   // unit, texture (a reference)
    Gfx_Vertex_Shader *vertex_shader = nullptr;
    Gfx_Pixel_Shader *pixel_shader = nullptr;
};

// The setters only store values and mark them dirty; the device sees them when BeginPass or
// CommitChanges runs. A run goes Begin, then BeginPass, any number of CommitChanges and EndPass
// for each pass, then End. Create_Effect fills the public members before it hands the object out,
// and the methods rely on their matching indices.
class Core_Effect final : public Gfx_Counted<Gfx_Effect> {
public:
    ~Core_Effect() override
    {
        // This also runs for an effect that Create_Effect gave up halfway, so the vectors may be
        // empty or hold nulls. The device goes last, so that it is still held while the textures
        // and shaders are released.
        Forget_Saved();
        for (Param_Value &v : values)
            Release_Object(v.texture);
        for (Gfx_Vertex_Shader *&s : vertex_shaders)
            Release_Object(s);
        for (Gfx_Pixel_Shader *&s : pixel_shaders)
            Release_Object(s);
        Release_Object(device);
    }

    Gfx_Result GetDevice(Gfx_Device **out) override { return Get_Owner_Device(device, out); }

    uint32_t GetTechniqueCount() override { return static_cast<uint32_t>(file.techniques.size()); }

    Gfx_Fx_Handle GetTechnique(uint32_t index) override
    {
        return {index < file.techniques.size() ? static_cast<int32_t>(index) : -1};
    }

    Gfx_Fx_Handle GetTechniqueByName(const char *name) override
    {
        // A null name ends the loop at once and gives -1. If two techniques share a name, the
        // first is found.
        for (size_t i = 0; name && i < file.techniques.size(); i++) {
            if (file.techniques[i].name == name)
                return {static_cast<int32_t>(i)};
        }
        return {-1};
    }

    const char *GetTechniqueName(Gfx_Fx_Handle t) override
    {
        // The string belongs to the effect and must not be used after the effect is released.
        return Valid_Technique(t) ? file.techniques[static_cast<size_t>(t.index)].name.c_str() : nullptr;
    }

    Gfx_Result SetTechnique(Gfx_Fx_Handle t) override
    {
        // The technique cannot change between Begin and End.
        if (!Valid_Technique(t) || in_run)
            return GFX_ERR_INVALID_CALL;
        technique = t.index;
        return GFX_OK;
    }

    Gfx_Fx_Handle GetCurrentTechnique() override { return {technique}; }

    uint32_t GetPassCount(Gfx_Fx_Handle t) override
    {
        return Valid_Technique(t) ? static_cast<uint32_t>(file.techniques[static_cast<size_t>(t.index)].passes.size())
                                  : 0;
    }

    uint32_t GetParameterCount() override { return static_cast<uint32_t>(file.params.size()); }

    Gfx_Fx_Handle GetParameter(uint32_t index) override
    {
        return {index < file.params.size() ? static_cast<int32_t>(index) : -1};
    }

    Gfx_Fx_Handle GetParameterByName(const char *name) override
    {
        for (size_t i = 0; name && i < file.params.size(); i++) {
            if (file.params[i].name == name)
                return {static_cast<int32_t>(i)};
        }
        return {-1};
    }

    Gfx_Result GetParameterDesc(Gfx_Fx_Handle p, Gfx_Fx_Param_Desc *desc) override
    {
        if (!Valid_Param(p) || !desc)
            return GFX_ERR_INVALID_CALL;
        // The description's name points into the effect's own data, so it lasts only as long as
        // the effect.
        const Gfx_Fx_Param_Def &d = file.params[static_cast<size_t>(p.index)];
        *desc = {d.name.c_str(), static_cast<Gfx_Fx_Param_Type>(d.type), d.elements};
        return GFX_OK;
    }

    // Both forms of the number are passed on, and Set_Number keeps the one that suits the
    // parameter's type.
    Gfx_Result SetFloat(Gfx_Fx_Handle p, float value) override { return Set_Number(p, value, Gfx_Float_To_Int(value)); }
    Gfx_Result SetInt(Gfx_Fx_Handle p, int32_t value) override { return Set_Number(p, static_cast<float>(value), value); }

    Gfx_Result SetVector(Gfx_Fx_Handle p, const Gfx_Vector4 *value) override
    {
        if (!value || !Is_Type(p, GFX_FXP_VECTOR))
            return GFX_ERR_INVALID_CALL;
        // On an array parameter this replaces element 0 and leaves the rest.
        return Set_Floats(p, &value->x, 4, 1);
    }

    Gfx_Result SetMatrix(Gfx_Fx_Handle p, const Gfx_Matrix *value) override
    {
        if (!value || !Is_Type(p, GFX_FXP_MATRIX))
            return GFX_ERR_INVALID_CALL;
        return Set_Floats(p, &value->m[0][0], 16, 1);
    }

    Gfx_Result SetMatrixArray(Gfx_Fx_Handle p, const Gfx_Matrix *values_in, uint32_t count) override
    {
        if (!values_in || count == 0 || !Is_Type(p, GFX_FXP_MATRIX))
            return GFX_ERR_INVALID_CALL;
        // The matrices are read as one run of floats, 16 for each, starting at the first cell of
        // the first matrix.
        return Set_Floats(p, &values_in->m[0][0], 16, count);
    }

    Gfx_Result SetVectorArray(Gfx_Fx_Handle p, const Gfx_Vector4 *values_in, uint32_t count) override
    {
        if (!values_in || count == 0 || !Is_Type(p, GFX_FXP_VECTOR))
            return GFX_ERR_INVALID_CALL;
        return Set_Floats(p, &values_in->x, 4, count);
    }

    Gfx_Result SetTexture(Gfx_Fx_Handle p, Gfx_Base_Texture *texture) override
    {
        if (!Is_Type(p, GFX_FXP_TEXTURE))
            return GFX_ERR_INVALID_CALL;
        Param_Value &v = values[static_cast<size_t>(p.index)];
        // Null is accepted and clears the parameter. The device's own binding changes at the next
        // BeginPass or CommitChanges of a pass that samples it.
        Gfx_Bind(v.texture, texture);
        v.dirty = 1;
        return GFX_OK;
    }

    Gfx_Result GetFloat(Gfx_Fx_Handle p, float *out) override
    {
        if (!out || !(Is_Type(p, GFX_FXP_FLOAT) || Is_Type(p, GFX_FXP_INT)))
            return GFX_ERR_INVALID_CALL;
        *out = values[static_cast<size_t>(p.index)].floats[0];
        return GFX_OK;
    }

    Gfx_Result GetInt(Gfx_Fx_Handle p, int32_t *out) override
    {
        if (!out || !(Is_Type(p, GFX_FXP_FLOAT) || Is_Type(p, GFX_FXP_INT)))
            return GFX_ERR_INVALID_CALL;
        *out = values[static_cast<size_t>(p.index)].int_value;
        return GFX_OK;
    }

    Gfx_Result GetVector(Gfx_Fx_Handle p, Gfx_Vector4 *out) override
    {
        if (!out || !Is_Type(p, GFX_FXP_VECTOR))
            return GFX_ERR_INVALID_CALL;
        // For an array this reads element 0.
        std::memcpy(out, values[static_cast<size_t>(p.index)].floats.data(), sizeof(*out));
        return GFX_OK;
    }

    Gfx_Result GetMatrix(Gfx_Fx_Handle p, Gfx_Matrix *out) override { return GetMatrixArray(p, out, 1); }

    Gfx_Result GetMatrixArray(Gfx_Fx_Handle p, Gfx_Matrix *out, uint32_t count) override
    {
        if (!out || !Is_Type(p, GFX_FXP_MATRIX))
            return GFX_ERR_INVALID_CALL;
        const std::vector<float> &f = values[static_cast<size_t>(p.index)].floats;
        // Copies what there is and then reports whether it was enough: asking for 4 matrices when
        // 32 floats are stored copies 2 and returns an error.
        const size_t n = std::min<size_t>(count, f.size() / 16);
        std::memcpy(out, f.data(), n * sizeof(Gfx_Matrix));
        return n == count ? GFX_OK : GFX_ERR_INVALID_CALL;
    }

    Gfx_Result GetTexture(Gfx_Fx_Handle p, Gfx_Base_Texture **out) override
    {
        if (!out || !Is_Type(p, GFX_FXP_TEXTURE))
            return GFX_ERR_INVALID_CALL;
        *out = values[static_cast<size_t>(p.index)].texture;
        // The caller must release the texture it receives; null is a valid answer.
        if (*out)
            (*out)->AddRef();
        return GFX_OK;
    }

    Gfx_Result Begin(uint32_t *passes, uint32_t flags) override;
    Gfx_Result BeginPass(uint32_t pass) override;
    Gfx_Result CommitChanges() override;
    Gfx_Result EndPass() override;
    Gfx_Result End() override;
    Gfx_Result OnLostDevice() override { return GFX_OK; }
    Gfx_Result OnResetDevice() override { return GFX_OK; }
    Gfx_Fx_Stats GetStats() override { return stats; }

    // A counted reference, taken in Create_Effect and dropped by the destructor.
    Gfx_Device *device = nullptr;
    Gfx_Fx_File file;
    // One entry for each parameter, in the order of file.params, so a valid handle indexes both.
    std::vector<Param_Value> values;
    std::vector<Gfx_Vertex_Shader *> vertex_shaders;   // by code block (null for other stages)
    std::vector<Gfx_Pixel_Shader *> pixel_shaders;
    // The device constants the passes set, found by name when the effect is
    // made: the device keeps their numbers through a reset, so these stay
    // right for the effect's whole life.
    std::vector<Gfx_Constant_Handle> param_constants;      // by parameter
    std::vector<Sampler_Constants> sampler_constants;      // by sampler
    Gfx_Constant_Handle viewport_constant = {-1};

    // Appends to the vectors, so it must run exactly once, after the file is read and the device
    // is set.
    void Find_Constants();

private:
    bool Valid_Technique(Gfx_Fx_Handle t) const
    {
        return t.index >= 0 && static_cast<size_t>(t.index) < file.techniques.size();
    }
    bool Valid_Param(Gfx_Fx_Handle p) const { return p.index >= 0 && static_cast<size_t>(p.index) < file.params.size(); }
    bool Is_Type(Gfx_Fx_Handle p, int type) const
    {
        // Checks the handle as well, so a method that passed this test may index values directly.
        return Valid_Param(p) && file.params[static_cast<size_t>(p.index)].type == type;
    }

    Gfx_Result Set_Number(Gfx_Fx_Handle p, float f, int32_t i)
    {
        if (!Valid_Param(p))
            return GFX_ERR_INVALID_CALL;
        const int type = file.params[static_cast<size_t>(p.index)].type;
        Param_Value &v = values[static_cast<size_t>(p.index)];
        // Both fields are derived from the form that matches the declared type, so GetFloat and
        // GetInt agree. SetFloat on an int parameter stores the converted integer, and floats[0]
        // is that integer turned back into a float.
        if (type == GFX_FXP_FLOAT || type == GFX_FXP_INT) {
            v.floats[0] = type == GFX_FXP_INT ? static_cast<float>(i) : f;
            v.int_value = type == GFX_FXP_INT ? i : Gfx_Float_To_Int(f);
        } else if (type == GFX_FXP_VECTOR && !file.params[static_cast<size_t>(p.index)].elements) {
            // A single vector takes the number in its first component only: 9 turns {1, 2, 3, 4}
            // into {9, 2, 3, 4}.
            v.floats[0] = f;
        } else {
            // Matrices, textures and vector arrays take no single number, and they are left
            // unchanged and not dirty.
            return GFX_ERR_INVALID_CALL;
        }
        v.dirty = 1;
        return GFX_OK;
    }

    // The callers have checked the handle and type with Is_Type. The copy goes into the storage
    // made from the file's default values and never resizes it.
    Gfx_Result Set_Floats(Gfx_Fx_Handle p, const float *in, size_t width, uint32_t count)
    {
        Param_Value &v = values[static_cast<size_t>(p.index)];
        // A parameter that is not an array declares 0 elements but has room for one.
        const uint32_t room = std::max<uint32_t>(1, file.params[static_cast<size_t>(p.index)].elements);
        if (count > room)
            return GFX_ERR_INVALID_CALL;
        std::memcpy(v.floats.data(), in, count * width * sizeof(float));
        // The highest count so far is kept. Setting 10 elements and later 3 leaves 10, so the
        // seven older ones are still uploaded with the new three.
        if (file.params[static_cast<size_t>(p.index)].elements)
            v.elements_set = std::max(v.elements_set, count);
        v.dirty = 1;
        return GFX_OK;
    }

    // Valid only inside a pass, as pass_index is -1 otherwise.
    const Gfx_Fx_Pass_Def &Current_Pass() const
    {
        return file.techniques[static_cast<size_t>(run_technique)].passes[static_cast<size_t>(pass_index)];
    }

    void Upload(int param);
    void Apply_Values(int only_dirty);
    void Save_State(const Gfx_Fx_Technique_Def &t);
    void Restore_State();
    void Forget_Saved();

    // The technique chosen for the next Begin; a new effect starts with the first.
    int32_t technique = 0;
    // The technique that Begin started with, used by the pass methods until End.
    int32_t run_technique = 0;
    int in_run = 0;
    int32_t pass_index = -1;   // -1: not in a pass
    // Whether this run saved the device state, and so whether End has to restore it.
    int saving = 0;
    Saved_State saved;
    Gfx_Fx_Stats stats = {};
};

void Core_Effect::Upload(int param)
{
    const Gfx_Fx_Param_Def &d = file.params[static_cast<size_t>(param)];
    Param_Value &v = values[static_cast<size_t>(param)];
    v.dirty = 0;
    stats.uploads++;
    switch (d.type) {
    case GFX_FXP_INT:
        // Sends int_value and not floats[0], so large integers arrive exact.
        device->SetShaderConstantI(param_constants[static_cast<size_t>(param)], &v.int_value, 1);
        return;
    case GFX_FXP_TEXTURE:
        return;   // bound through its samplers
    default: {
        // Arrays send the elements the program set (all of them before that).
        const uint32_t width = d.type == GFX_FXP_MATRIX ? 16 : (d.type == GFX_FXP_VECTOR ? 4 : 1);
        // A matrix array of 50 with 10 elements set sends 16 * 10 = 160 floats, and 800 while none
        // has been set. A single vector sends 4.
        const uint32_t elements = d.elements ? (v.elements_set ? v.elements_set : d.elements) : 1;
        device->SetShaderConstantF(param_constants[static_cast<size_t>(param)], v.floats.data(), width * elements);
        return;
    }
    }
}

// BeginPass passes 0 to send everything, since device constants are shared by name and another
// effect may have changed them. CommitChanges passes 1 to send only what was set since. Textures,
// bound flags and the viewport are refreshed in both cases.
void Core_Effect::Apply_Values(int only_dirty)
{
    const Gfx_Fx_Pass_Def &pass = Current_Pass();
    for (int p : pass.params) {
        if (!only_dirty || values[static_cast<size_t>(p)].dirty)
            Upload(p);
    }
    // Samplers: their unit as the uniform's value, the texture the effect
    // binds for them, and whether one is bound.
    for (int s : pass.samplers) {
        const Gfx_Fx_Sampler_Def &sm = file.samplers[static_cast<size_t>(s)];
        // The unit is fixed by the effect file, so it is sent once at the start of the pass.
        if (!only_dirty) {
            const int32_t unit = static_cast<int32_t>(sm.unit);
            device->SetShaderConstantI(sampler_constants[static_cast<size_t>(s)].unit, &unit, 1);
        }
        int32_t bound = 0;
        if (sm.texture_param >= 0) {
            Gfx_Base_Texture *t = values[static_cast<size_t>(sm.texture_param)].texture;
            device->SetTexture(sm.unit, t);
            bound = t != nullptr;
        } else {
            // Without a texture parameter the sampler uses what is already bound on the device,
            // either at from_unit or at its own unit.
            Gfx_Base_Texture *t = nullptr;
            device->GetTexture(sm.from_unit >= 0 ? static_cast<uint32_t>(sm.from_unit) : sm.unit, &t);
            const Gfx_Resource_Type want = sm.cube ? GFX_RTYPE_CUBETEXTURE : GFX_RTYPE_TEXTURE;
            // A texture of the wrong kind, such as a flat one where the sampler wants a cube,
            // counts as not bound.
            bound = t != nullptr && t->GetType() == want;
            // A texture borrowed from another unit is bound to the sampler's unit too, or that
            // unit is cleared when there is nothing usable.
            if (sm.from_unit >= 0)
                device->SetTexture(sm.unit, bound ? t : nullptr);
            // GetTexture added a reference, which is given back here once the texture has been
            // inspected and bound.
            Release_Object(t);
        }
        device->SetShaderConstantI(sampler_constants[static_cast<size_t>(s)].bound, &bound, 1);
    }
    // Read from the device each time, so a viewport changed within a pass reaches the shader at
    // the next CommitChanges.
    if (pass.uses_viewport) {
        Gfx_Viewport vp = {};
        device->GetViewport(&vp);
        const float viewport[4] = {static_cast<float>(vp.X), static_cast<float>(vp.Y), static_cast<float>(vp.Width),
                                   static_cast<float>(vp.Height)};
        device->SetShaderConstantF(viewport_constant, viewport, 4);
    }
}

void Core_Effect::Find_Constants()
{
    // Handles are pushed in file order so that a parameter's index finds its constant. Names the
    // device has not met yet are registered by the lookup.
    for (const Gfx_Fx_Param_Def &d : file.params)
        param_constants.push_back(device->GetShaderConstantByName(d.name.c_str()));
    for (const Gfx_Fx_Sampler_Def &sm : file.samplers)
        sampler_constants.push_back(
            {device->GetShaderConstantByName(sm.name.c_str()), device->GetShaderConstantByName(sm.bound_name.c_str())});
    viewport_constant = device->GetShaderConstantByName("fx_Viewport");
}

// Releases what is held before the reset, because assigning an empty state alone would lose the
// references.
void Core_Effect::Forget_Saved()
{
    for (auto &t : saved.textures)
        Release_Object(t.second);
    Release_Object(saved.vertex_shader);
    Release_Object(saved.pixel_shader);
    saved = {};
}

// Records everything the technique's passes may change, over all its passes at once, since End
// restores only once. Shader constants are not part of it and keep the values of the last upload.
void Core_Effect::Save_State(const Gfx_Fx_Technique_Def &t)
{
    Forget_Saved();
    for (const Gfx_Fx_Pass_Def &pass : t.passes) {
        for (const Gfx_Fx_State_Def &s : pass.states) {
            // A state set by several passes is saved once.
            const bool known = std::any_of(saved.render.begin(), saved.render.end(),
                                           [&](const Gfx_Fx_State_Def &k) { return k.state == s.state; });
            if (known)
                continue;
            uint32_t value = 0;
            device->GetRenderState(static_cast<Gfx_Render_State>(s.state), &value);
            saved.render.push_back({s.state, value});
        }
        for (int sampler : pass.samplers) {
            const Gfx_Fx_Sampler_Def &sm = file.samplers[static_cast<size_t>(sampler)];
            const bool known = std::any_of(saved.textures.begin(), saved.textures.end(),
                                           [&](const auto &k) { return k.first == sm.unit; });
            // A sampler with neither a texture parameter nor a source unit is only looked at and
            // never rebound, so there is nothing to save. A unit already recorded is skipped,
            // which also avoids a second reference.
            if ((sm.texture_param < 0 && sm.from_unit < 0) || known)
                continue;
            Gfx_Base_Texture *texture = nullptr;
            device->GetTexture(sm.unit, &texture);
            // A null is recorded as well, so that a unit that was empty is emptied again.
            saved.textures.emplace_back(sm.unit, texture);
        }
    }
    // The getters add a reference, so the old shaders stay alive while the passes bind others.
    device->GetVertexShader(&saved.vertex_shader);
    device->GetPixelShader(&saved.pixel_shader);
}

void Core_Effect::Restore_State()
{
    for (const Gfx_Fx_State_Def &s : saved.render)
        device->SetRenderState(static_cast<Gfx_Render_State>(s.state), s.value);
    for (const auto &t : saved.textures)
        device->SetTexture(t.first, t.second);
    device->SetVertexShader(saved.vertex_shader);
    device->SetPixelShader(saved.pixel_shader);
    // Must come last: the saved references may be all that keeps these objects alive until the
    // device has bound them again.
    Forget_Saved();
}

Gfx_Result Core_Effect::Begin(uint32_t *passes, uint32_t flags)
{
    // Runs do not nest; a second Begin before End is refused and leaves the current run as it is.
    if (in_run)
        return GFX_ERR_INVALID_CALL;
    const Gfx_Fx_Technique_Def &t = file.techniques[static_cast<size_t>(technique)];
    in_run = 1;
    run_technique = technique;
    pass_index = -1;
    // Saving is the default and the flag turns it off; the pass settings then stay on the device
    // after End.
    saving = !(flags & GFX_FX_DONOTSAVESTATE);
    if (saving)
        Save_State(t);
    stats.begins++;
    // The pass count is optional, so null may be passed.
    if (passes)
        *passes = static_cast<uint32_t>(t.passes.size());
    return GFX_OK;
}

Gfx_Result Core_Effect::BeginPass(uint32_t pass)
{
    // The previous pass must have been closed with EndPass, which puts pass_index back to -1.
    if (!in_run || pass_index >= 0 || pass >= file.techniques[static_cast<size_t>(run_technique)].passes.size())
        return GFX_ERR_INVALID_CALL;
    // Set before Current_Pass, which reads it.
    pass_index = static_cast<int32_t>(pass);
    const Gfx_Fx_Pass_Def &p = Current_Pass();
    // vertex_code and fragment_code are code block numbers, and both shader vectors have a slot
    // for every block.
    device->SetVertexShader(vertex_shaders[static_cast<size_t>(p.vertex_code)]);
    device->SetPixelShader(pixel_shaders[static_cast<size_t>(p.fragment_code)]);
    for (const Gfx_Fx_State_Def &s : p.states)
        device->SetRenderState(static_cast<Gfx_Render_State>(s.state), s.value);
    Apply_Values(0);
    stats.passes++;
    return GFX_OK;
}

Gfx_Result Core_Effect::CommitChanges()
{
    // This covers being outside a run too, because a pass opens only within one and End closes it.
    if (pass_index < 0)
        return GFX_ERR_INVALID_CALL;
    Apply_Values(1);
    stats.commits++;
    return GFX_OK;
}

Gfx_Result Core_Effect::EndPass()
{
    if (pass_index < 0)
        return GFX_ERR_INVALID_CALL;
    // Nothing is undone on the device. Shaders, states and textures of the pass stay until the
    // next pass or End replaces them.
    pass_index = -1;
    return GFX_OK;
}

Gfx_Result Core_Effect::End()
{
    if (!in_run)
        return GFX_ERR_INVALID_CALL;
    // A pass still open is closed here, so End works without a last EndPass.
    pass_index = -1;
    in_run = 0;
    if (saving)
        Restore_State();
    saving = 0;
    return GFX_OK;
}

}  // namespace

Gfx_Result Create_Effect(Gfx_Device *device, const void *data, uint32_t size, uint32_t flags, Gfx_Effect **effect,
                         std::string *errors)
{
    // Cleared first, so that a call refused below leaves no old message behind.
    if (errors)
        errors->clear();
    if (!effect)
        return GFX_ERR_INVALID_CALL;
    *effect = nullptr;
    // No flags are supported, and any nonzero value is refused.
    if (!device || !data || flags != 0)
        return GFX_ERR_INVALID_CALL;
    auto *e = new (std::nothrow) Core_Effect;
    if (!e)
        return GFX_ERR_OUT_OF_MEMORY;
    e->device = device;
    // Taken before the first step that can fail, because the destructor releases the device on
    // every path.
    device->AddRef();
    if (!Gfx_Read_Effect_File(static_cast<const char *>(data), size, e->file, errors)) {
        e->Release();
        return GFX_ERR_INVALID_DATA;
    }
    // Each parameter starts with the file's default value and no texture, in file order, so that
    // handles match.
    for (const Gfx_Fx_Param_Def &d : e->file.params) {
        Param_Value v;
        v.floats = d.values;
        v.int_value = d.int_value;
        e->values.push_back(std::move(v));
    }
    e->Find_Constants();
    // Both vectors get one slot per code block and the loop fills the one for its stage. The other
    // stays null, which keeps block numbers usable as indices.
    e->vertex_shaders.assign(e->file.codes.size(), nullptr);
    e->pixel_shaders.assign(e->file.codes.size(), nullptr);
    for (size_t c = 0; c < e->file.codes.size(); c++) {
        const int stage = e->file.codes[c].stage;
        // A common block gets no shader of its own, so its slots stay null in both vectors.
        if (stage == GFX_FX_COMMON)
            continue;
        const std::string source = Gfx_Compose_Effect_Shader(e->file, static_cast<int>(c));
        // The new shader goes straight into the effect's vector, so the effect owns it at once and
        // a later failure releases it too.
        const Gfx_Result r = stage == GFX_FX_VERTEX ? device->CreateVertexShader(source.c_str(), &e->vertex_shaders[c])
                                                    : device->CreatePixelShader(source.c_str(), &e->pixel_shaders[c]);
        if (Gfx_Failed(r)) {
            if (errors)
                *errors = "code " + e->file.codes[c].name + ": the device refused the shader";
            // Dropping the effect also drops the shaders made so far. The caller's pointer is
            // still null and the device's own error code is returned.
            e->Release();
            return r;
        }
    }
    *effect = e;
    // The reference the effect was created with passes to the caller, who must release it.
    return GFX_OK;
}
