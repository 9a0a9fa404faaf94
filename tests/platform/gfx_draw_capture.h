// gfx_draw_capture.h -- what each draw of a recording device drew: states, texture and pre-transformed vertices
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "platform/record/record_gfx.h"

// The XYZRHW | DIFFUSE | TEX1 vertex of the sprite and the 2D quads.
struct Captured_Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};

struct Captured_Draw {
    Gfx_Draw_Call call;
    uint32_t fvf;
    uint32_t alpha_blend, src_blend, dest_blend;
    uint32_t address_u, address_v;   // sampler 0
    Gfx_Base_Texture *texture;       // stage 0 at the draw; not referenced, compare only
    std::vector<Captured_Vertex> vertices;   // the vertices the draw reads, for the 28-byte format only
};

inline constexpr uint32_t CAPTURED_FVF = GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;

// Attach to a recording device; every draw that passed the device's checks
// is kept in draws. check, when set, is called with each draw as well (it
// may read the bound texture's pixels at that moment).
class Draw_Capture {
public:
    using Check = std::function<void(Gfx_Device *device, const Captured_Draw &draw)>;

    void Attach(Gfx_Device *device, Check check_in = nullptr)
    {
        check = std::move(check_in);
        Set_Record_Draw_Hook(device, [this](Gfx_Device *d, const Gfx_Draw_Call &call) { Capture(d, call); });
    }

    // Every quad drawn (4 vertices in the sprite's corner order: top-left,
    // top-right, bottom-left, bottom-right), over all draws.
    std::vector<std::vector<Captured_Vertex>> Quads() const
    {
        std::vector<std::vector<Captured_Vertex>> quads;
        for (const Captured_Draw &d : draws) {
            for (size_t i = 0; i + 4 <= d.vertices.size(); i += 4)
                quads.emplace_back(d.vertices.begin() + static_cast<long>(i), d.vertices.begin() + static_cast<long>(i + 4));
        }
        return quads;
    }

    std::vector<Captured_Draw> draws;

private:
    void Capture(Gfx_Device *d, const Gfx_Draw_Call &call)
    {
        Captured_Draw c = {};
        c.call = call;
        d->GetFVF(&c.fvf);
        d->GetRenderState(GFX_RS_ALPHABLENDENABLE, &c.alpha_blend);
        d->GetRenderState(GFX_RS_SRCBLEND, &c.src_blend);
        d->GetRenderState(GFX_RS_DESTBLEND, &c.dest_blend);
        d->GetSamplerState(0, GFX_SAMP_ADDRESSU, &c.address_u);
        d->GetSamplerState(0, GFX_SAMP_ADDRESSV, &c.address_v);
        d->GetTexture(0, &c.texture);
        if (c.texture)
            c.texture->Release();
        if (c.fvf == CAPTURED_FVF)
            Read_Vertices(d, call, &c.vertices);
        if (check)
            check(d, c);
        draws.push_back(std::move(c));
    }

    static void Read_Vertices(Gfx_Device *d, const Gfx_Draw_Call &call, std::vector<Captured_Vertex> *out)
    {
        const uint8_t *base = nullptr;
        uint32_t stride = 0, first = 0, count = call.vertex_count;
        if (call.user_pointer) {
            base = static_cast<const uint8_t *>(call.user_vertices);
            stride = call.user_stride;
            if (call.indexed)
                first = call.min_index, count = call.num_vertices;
        } else {
            const Gfx_Core_Stream &s = Get_Record_Device(d)->Core_State().stream[0];
            base = s.buffer->data.bytes.data() + s.offset;
            stride = s.stride;
            first = call.indexed ? static_cast<uint32_t>(call.base_vertex) + call.min_index : call.start_vertex;
            if (call.indexed)
                count = call.num_vertices;
        }
        for (uint32_t i = 0; i < count; i++) {
            Captured_Vertex v;
            std::memcpy(&v, base + (first + i) * stride, sizeof v);
            out->push_back(v);
        }
    }

    Check check;
};
