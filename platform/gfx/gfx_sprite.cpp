// gfx_sprite.cpp -- the sprite: batches of textured screen rectangles drawn through the device
#include "platform/gfx/device.h"
#include "platform/gfx/gfx_backend.h"

#include <algorithm>
#include <vector>

namespace {

// Pictures per draw batch; a longer queue is drawn in several batches.
constexpr uint32_t SPRITE_BATCH_MAX = 512;
// The corners are handed over already in screen space, so the device's own transforms do not apply
// to them; Draw has used the sprite's matrix by then.
constexpr uint32_t SPRITE_FVF = GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;

// The member order has to follow SPRITE_FVF: four floats of position, the colour, two texture
// coordinates, 16 + 4 + 8 = 28 bytes. Padding or a new member would shift what the device reads.
struct Sprite_Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(Sprite_Vertex) == 28);

enum State_Kind : int { KIND_RENDER, KIND_STAGE, KIND_SAMPLER };

// Serves both as a setting to apply and as a record of what the device had, so Apply_State can
// replay saved values unchanged.
struct Sprite_State {
    State_Kind kind;
    uint32_t unit;    // stage or sampler
    uint32_t type;
    uint32_t value;
};

// Set by every Begin that may modify states.
constexpr Sprite_State SPRITE_STATES[] = {
    {KIND_RENDER, 0, GFX_RS_CULLMODE, GFX_CULL_NONE},
    {KIND_RENDER, 0, GFX_RS_LIGHTING, GFX_FALSE},
    {KIND_RENDER, 0, GFX_RS_ZENABLE, GFX_ZB_FALSE},
    {KIND_RENDER, 0, GFX_RS_FOGENABLE, GFX_FALSE},
    {KIND_RENDER, 0, GFX_RS_STENCILENABLE, GFX_FALSE},
    {KIND_RENDER, 0, GFX_RS_FILLMODE, GFX_FILL_SOLID},
    {KIND_RENDER, 0, GFX_RS_SPECULARENABLE, GFX_FALSE},
    {KIND_RENDER, 0, GFX_RS_VERTEXBLEND, GFX_VBF_DISABLE},
    {KIND_RENDER, 0, GFX_RS_COLORWRITEENABLE, 0xF},
    {KIND_STAGE, 0, GFX_TSS_COLOROP, GFX_TOP_MODULATE},
    {KIND_STAGE, 0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE},
    {KIND_STAGE, 0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE},
    {KIND_STAGE, 0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE},
    {KIND_STAGE, 0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE},
    {KIND_STAGE, 0, GFX_TSS_ALPHAARG2, GFX_TA_DIFFUSE},
    {KIND_STAGE, 0, GFX_TSS_TEXCOORDINDEX, 0},
    {KIND_STAGE, 0, GFX_TSS_TEXTURETRANSFORMFLAGS, GFX_TTFF_DISABLE},
    {KIND_STAGE, 1, GFX_TSS_COLOROP, GFX_TOP_DISABLE},
    {KIND_STAGE, 1, GFX_TSS_ALPHAOP, GFX_TOP_DISABLE},
    {KIND_SAMPLER, 0, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP},
    {KIND_SAMPLER, 0, GFX_SAMP_ADDRESSV, GFX_TADDRESS_CLAMP},
    {KIND_SAMPLER, 0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR},
    {KIND_SAMPLER, 0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR},
    {KIND_SAMPLER, 0, GFX_SAMP_MIPFILTER, GFX_TEXF_LINEAR},
};

// With GFX_SPRITE_ALPHABLEND.
constexpr Sprite_State SPRITE_ALPHA_STATES[] = {
    {KIND_RENDER, 0, GFX_RS_ALPHABLENDENABLE, GFX_TRUE},
    {KIND_RENDER, 0, GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA},
    {KIND_RENDER, 0, GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA},
    {KIND_RENDER, 0, GFX_RS_BLENDOP, GFX_BLENDOP_ADD},
    {KIND_RENDER, 0, GFX_RS_ALPHATESTENABLE, GFX_TRUE},
    {KIND_RENDER, 0, GFX_RS_ALPHAFUNC, GFX_CMP_GREATER},
    {KIND_RENDER, 0, GFX_RS_ALPHAREF, 0},
};

// Without it.
constexpr Sprite_State SPRITE_OPAQUE_STATES[] = {
    {KIND_RENDER, 0, GFX_RS_ALPHABLENDENABLE, GFX_FALSE},
    {KIND_RENDER, 0, GFX_RS_ALPHATESTENABLE, GFX_FALSE},
};

// Begin refuses a call with any bit outside this set.
constexpr uint32_t KNOWN_FLAGS =
    GFX_SPRITE_DONOTSAVESTATE | GFX_SPRITE_DONOTMODIFY_RENDERSTATE | GFX_SPRITE_ALPHABLEND | GFX_SPRITE_SORT_TEXTURE;

void Apply_State(Gfx_Device *device, const Sprite_State &s)
{
    switch (s.kind) {
    case KIND_RENDER:
        device->SetRenderState(static_cast<Gfx_Render_State>(s.type), s.value);
        break;
    case KIND_STAGE:
        device->SetTextureStageState(s.unit, static_cast<Gfx_Texture_Stage_State>(s.type), s.value);
        break;
    case KIND_SAMPLER:
        device->SetSamplerState(s.unit, static_cast<Gfx_Sampler_State>(s.type), s.value);
        break;
    }
}

uint32_t Read_State(Gfx_Device *device, const Sprite_State &s)
{
    uint32_t value = 0;
    switch (s.kind) {
    case KIND_RENDER:
        device->GetRenderState(static_cast<Gfx_Render_State>(s.type), &value);
        break;
    case KIND_STAGE:
        device->GetTextureStageState(s.unit, static_cast<Gfx_Texture_Stage_State>(s.type), &value);
        break;
    case KIND_SAMPLER:
        device->GetSamplerState(s.unit, static_cast<Gfx_Sampler_State>(s.type), &value);
        break;
    }
    return value;
}

// What Begin saved and End puts back.
struct Saved_Sprite_State {
    // The same kinds and types as in the tables, with the values the device had at Begin.
    std::vector<Sprite_State> states;
    Gfx_Base_Texture *texture;
    uint32_t fvf;
    Gfx_Vertex_Buffer *stream;
    uint32_t stream_offset, stream_stride;
    Gfx_Index_Buffer *indices;
    Gfx_Vertex_Shader *vertex_shader;
    Gfx_Pixel_Shader *pixel_shader;
};

// The corners are finished when the picture is queued, so a later SetTransform does not move it.
struct Queued_Picture {
    Gfx_Texture *texture;
    int holds_ref;             // 1: the first of a run of one texture, holding the run's reference until drawn
    Sprite_Vertex corner[4];   // top-left, top-right, bottom-left, bottom-right
};

// p x m as Vec3_Transform_Coord computes it, without the division for the
// affine matrices (last column 0, 0, 0, 1) that every 2D transform is.
Gfx_Vector3 Transform_Corner(const Gfx_Vector3 &p, const Gfx_Matrix &m, int affine)
{
    if (!affine) {
        Gfx_Vector3 out;
        Vec3_Transform_Coord(&out, &p, &m);
        return out;
    }
    return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
            p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

class Core_Sprite final : public Gfx_Counted<Gfx_Sprite> {
public:
    explicit Core_Sprite(Gfx_Device *device_in) : device(device_in)
    {
        device->AddRef();
        Matrix_Identity(&transform);
    }

    // Fills the index buffer once. Each picture has four vertices and two triangles that share the
    // diagonal and turn the same way: picture 1 gets 4 5 6 and 6 5 7. The highest index is 512 * 4
    // - 1 = 2047, well within 16 bits.
    Gfx_Result Make_Buffers()
    {
        Gfx_Result r = device->CreateIndexBuffer(SPRITE_BATCH_MAX * 6 * 2, GFX_USAGE_WRITEONLY, GFX_FMT_INDEX16,
                                                 GFX_POOL_MANAGED, &indices);
        if (Gfx_Failed(r))
            return r;
        void *data = nullptr;
        r = indices->Lock(0, 0, &data, 0);
        if (Gfx_Failed(r))
            return r;
        auto *index = static_cast<uint16_t *>(data);
        for (uint32_t i = 0; i < SPRITE_BATCH_MAX; i++) {
            const uint16_t v = static_cast<uint16_t>(i * 4);
            const uint16_t quad[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                                      static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 1),
                                      static_cast<uint16_t>(v + 3)};
            for (int k = 0; k < 6; k++)
                index[i * 6 + k] = quad[k];
        }
        indices->Unlock();
        return Make_Vertex_Buffer();
    }

    Gfx_Result GetDevice(Gfx_Device **out) override { return Get_Owner_Device(device, out); }

    Gfx_Result SetTransform(const Gfx_Matrix *m) override
    {
        if (!m)
            return GFX_ERR_INVALID_CALL;
        transform = *m;
        return GFX_OK;
    }

    Gfx_Result GetTransform(Gfx_Matrix *m) override
    {
        if (!m)
            return GFX_ERR_INVALID_CALL;
        *m = transform;
        return GFX_OK;
    }

    Gfx_Result Begin(uint32_t flags_in) override
    {
        // A missing vertex buffer means the device is lost and OnResetDevice has not made a new
        // one yet. Begin calls cannot be nested.
        if (!vertices || in_batch || (flags_in & ~KNOWN_FLAGS))
            return GFX_ERR_INVALID_CALL;
        flags = flags_in;
        // Saving comes before the states below are set, or End would put the sprite's own values
        // back.
        if (!(flags & GFX_SPRITE_DONOTSAVESTATE))
            Save_State();
        if (!(flags & GFX_SPRITE_DONOTMODIFY_RENDERSTATE)) {
            for (const Sprite_State &s : SPRITE_STATES)
                Apply_State(device, s);
            if (flags & GFX_SPRITE_ALPHABLEND) {
                for (const Sprite_State &s : SPRITE_ALPHA_STATES)
                    Apply_State(device, s);
            } else {
                for (const Sprite_State &s : SPRITE_OPAQUE_STATES)
                    Apply_State(device, s);
            }
        }
        in_batch = 1;
        return GFX_OK;
    }

    Gfx_Result Draw(Gfx_Texture *texture, const Gfx_Rect *source, const Gfx_Vector3 *center,
                    const Gfx_Vector3 *position, uint32_t color) override
    {
        Gfx_Surface_Desc desc = {};
        // The size of level 0 is needed both for the default rectangle and for the texture
        // coordinates.
        if (!in_batch || !texture || Gfx_Failed(texture->GetLevelDesc(0, &desc)))
            return GFX_ERR_INVALID_CALL;
        const Gfx_Rect r = source ? *source : Gfx_Rect{0, 0, static_cast<int32_t>(desc.Width),
                                                        static_cast<int32_t>(desc.Height)};
        const Gfx_Vector3 c = center ? *center : Gfx_Vector3{0.0f, 0.0f, 0.0f};
        const Gfx_Vector3 p = position ? *position : Gfx_Vector3{0.0f, 0.0f, 0.0f};
        const float w = static_cast<float>(r.right - r.left), h = static_cast<float>(r.bottom - r.top);
        const float tex_w = static_cast<float>(desc.Width), tex_h = static_cast<float>(desc.Height);
        Queued_Picture q;
        q.texture = texture;
        // A run of one texture shares a single reference, taken by its first picture: textures A A
        // B A give 1 0 1 1.
        q.holds_ref = queue.empty() || queue.back().texture != texture;
        // Tested once per picture so that the usual 2D matrices avoid the division at each corner.
        const int affine = transform._14 == 0.0f && transform._24 == 0.0f && transform._34 == 0.0f &&
                           transform._44 == 1.0f;
        // Bit 0 of i selects the right edge and bit 1 the bottom. Take the source 64,0 to 128,32
        // of a 256 x 64 texture, center 32,16 and position 100,50: corner 3 lies at 64 - 32 + 100
        // = 132 and 32 - 16 + 50 = 66 before the matrix, with u = 128 / 256 = 0.5 and v = 32 / 64
        // = 0.5.
        for (int i = 0; i < 4; i++) {
            const float cx = (i & 1) ? w : 0.0f;
            const float cy = (i & 2) ? h : 0.0f;
            const Gfx_Vector3 local = {cx - c.x + p.x, cy - c.y + p.y, p.z - c.z};
            const Gfx_Vector3 screen = Transform_Corner(local, transform, affine);
            q.corner[i] = {screen.x, screen.y, screen.z, 1.0f, color, (static_cast<float>(r.left) + cx) / tex_w,
                           (static_cast<float>(r.top) + cy) / tex_h};
        }
        if (q.holds_ref)
            texture->AddRef();
        queue.push_back(q);
        return GFX_OK;
    }

    Gfx_Result Flush() override
    {
        if (!in_batch)
            return GFX_ERR_INVALID_CALL;
        Gfx_Result result = GFX_OK;
        // A queue of 1200 pictures is drawn as 512, 512 and 176. A failed batch does not stop the
        // later ones; its error is returned at the end.
        for (size_t first = 0; first < queue.size(); first += SPRITE_BATCH_MAX) {
            const size_t count = std::min<size_t>(SPRITE_BATCH_MAX, queue.size() - first);
            const Gfx_Result r = Draw_Batch(first, count);
            if (Gfx_Failed(r))
                result = r;
        }
        // Waits until all batches are drawn, because a run may cross a batch boundary while its
        // reference hangs on its first picture.
        Release_Queue();
        return result;
    }

    Gfx_Result End() override
    {
        if (!in_batch)
            return GFX_ERR_INVALID_CALL;
        // The queue has to be drawn before the states go back. The batch is closed even when
        // drawing failed, so a new Begin is possible.
        const Gfx_Result r = Flush();
        if (!(flags & GFX_SPRITE_DONOTSAVESTATE))
            Restore_State();
        in_batch = 0;
        return r;
    }

    Gfx_Result OnLostDevice() override
    {
        // Drops an open batch without drawing it. The saved objects are released and not set
        // again, so the sprite holds no references to them while the device is lost.
        if (in_batch) {
            Release_Queue();
            if (!(flags & GFX_SPRITE_DONOTSAVESTATE))
                Drop_Saved_State();
            in_batch = 0;
        }
        Release_Object(vertices);
        return GFX_OK;
    }

    Gfx_Result OnResetDevice() override
    {
        // The vertex buffer alone has to be made again, as the index buffer is in the managed
        // pool. A second call finds the buffer and does nothing.
        return vertices ? GFX_OK : Make_Vertex_Buffer();
    }

private:
    ~Core_Sprite() override
    {
        // Also covers a sprite destroyed in the middle of a batch: queued textures and saved
        // objects are released. The device goes last because the buffers belong to it.
        OnLostDevice();
        Release_Object(indices);
        device->Release();
    }

    void Release_Queue()
    {
        for (Queued_Picture &q : queue) {
            if (q.holds_ref)
                q.texture->Release();
        }
        queue.clear();
    }

    Gfx_Result Make_Vertex_Buffer()
    {
        // Room for one full batch: 512 * 4 * 28 = 57344 bytes. Draw_Batch relies on its count not
        // exceeding SPRITE_BATCH_MAX.
        return device->CreateVertexBuffer(SPRITE_BATCH_MAX * 4 * sizeof(Sprite_Vertex),
                                          GFX_USAGE_DYNAMIC | GFX_USAGE_WRITEONLY, SPRITE_FVF, GFX_POOL_DEFAULT,
                                          &vertices);
    }

    // One indexed draw per run of pictures with the same texture.
    Gfx_Result Draw_Batch(size_t first, size_t count)
    {
        void *data = nullptr;
        // Discarding lets the driver hand out fresh memory while earlier batches may still be in
        // use. The batch therefore writes its vertices from offset 0 each time.
        Gfx_Result r = vertices->Lock(0, static_cast<uint32_t>(count * 4 * sizeof(Sprite_Vertex)), &data,
                                      GFX_LOCK_DISCARD);
        if (Gfx_Failed(r))
            return r;
        auto *v = static_cast<Sprite_Vertex *>(data);
        for (size_t i = 0; i < count; i++) {
            for (int k = 0; k < 4; k++)
                v[i * 4 + k] = queue[first + i].corner[k];
        }
        vertices->Unlock();
        // Set for each batch, even with GFX_SPRITE_DONOTMODIFY_RENDERSTATE, since the quads cannot
        // be drawn without this format and these buffers.
        device->SetFVF(SPRITE_FVF);
        device->SetStreamSource(0, vertices, 0, sizeof(Sprite_Vertex));
        device->SetIndices(indices);
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        Gfx_Result result = GFX_OK;
        size_t run = 0;
        while (run < count) {
            size_t end = run + 1;
            while (end < count && queue[first + end].texture == queue[first + run].texture)
                end++;
            device->SetTexture(0, queue[first + run].texture);
            const uint32_t n = static_cast<uint32_t>(end - run);
            // The picture number within the batch gives all the ranges: a run of pictures 3 and 4
            // uses 8 vertices from 12 on and 4 triangles from index 18 on.
            r = device->DrawIndexedPrimitive(GFX_PT_TRIANGLELIST, 0, static_cast<uint32_t>(run * 4), n * 4,
                                             static_cast<uint32_t>(run * 6), n * 2);
            if (Gfx_Failed(r))
                result = r;
            run = end;
        }
        return result;
    }

    void Save_State()
    {
        saved.states.clear();
        auto keep = [&](const Sprite_State &s) { saved.states.push_back({s.kind, s.unit, s.type, Read_State(device, s)}); };
        // These two tables are enough, since both states of SPRITE_OPAQUE_STATES also occur in the
        // alpha table.
        for (const Sprite_State &s : SPRITE_STATES)
            keep(s);
        for (const Sprite_State &s : SPRITE_ALPHA_STATES)
            keep(s);
        // The device hands these objects out with a reference added, which Drop_Saved_State gives
        // back.
        device->GetTexture(0, &saved.texture);
        device->GetFVF(&saved.fvf);
        device->GetStreamSource(0, &saved.stream, &saved.stream_offset, &saved.stream_stride);
        device->GetIndices(&saved.indices);
        device->GetVertexShader(&saved.vertex_shader);
        device->GetPixelShader(&saved.pixel_shader);
    }

    void Restore_State()
    {
        for (const Sprite_State &s : saved.states)
            Apply_State(device, s);
        device->SetTexture(0, saved.texture);
        device->SetFVF(saved.fvf);
        device->SetStreamSource(0, saved.stream, saved.stream_offset, saved.stream_stride);
        device->SetIndices(saved.indices);
        device->SetVertexShader(saved.vertex_shader);
        device->SetPixelShader(saved.pixel_shader);
        // Comes after the objects are set again, so that they are not freed before the device has
        // taken them back.
        Drop_Saved_State();
    }

    void Drop_Saved_State()
    {
        saved.states.clear();
        Release_Object(saved.texture);
        Release_Object(saved.stream);
        Release_Object(saved.indices);
        Release_Object(saved.vertex_shader);
        Release_Object(saved.pixel_shader);
    }

    Gfx_Device *device;
    Gfx_Matrix transform;
    Gfx_Vertex_Buffer *vertices = nullptr;   // default pool: freed while the device is lost
    Gfx_Index_Buffer *indices = nullptr;     // managed: the fixed quad pattern
    uint32_t flags = 0;
    int in_batch = 0;
    std::vector<Queued_Picture> queue;
    Saved_Sprite_State saved = {};
};

}  // namespace

Gfx_Result Create_Sprite(Gfx_Device *device, Gfx_Sprite **sprite)
{
    if (!device || !sprite)
        return GFX_ERR_INVALID_CALL;
    *sprite = nullptr;
    auto *s = new Core_Sprite(device);
    // On failure the Release destroys the half-built sprite, whose destructor copes with buffers
    // that were not made.
    const Gfx_Result r = s->Make_Buffers();
    if (Gfx_Failed(r)) {
        s->Release();
        return r;
    }
    *sprite = s;
    return GFX_OK;
}
