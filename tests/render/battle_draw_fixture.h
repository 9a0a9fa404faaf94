// battle_draw_fixture.h -- a recording device with mesh rows and pictures, a cleared battle, and what each draw showed
#pragma once

#include "render_fixture.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "platform/gfx/mesh.h"

// The mesh rows the battle frame's effects draw with. Row r gets r + 1
// faces, so a draw names its row by its primitive count.
inline constexpr int BATTLE_MESH_ROWS[] = {0, 3, 4, 6, 15, 42, 43, 44, 45, 51, 52};

// What one draw showed: which row (or a draw from memory, or a sprite
// picture), which picture of g_Texture, the blend pair and cull mode, the
// world matrix and, for the 24-byte quads, the vertices.
struct Seen_Draw {
    int mesh;          // row, -1 from memory, -2 a sprite picture
    int texture;       // entry of g_Texture on stage 0, -1 none, -2 another texture
    uint32_t src, dest, cull, zenable, zwrite;
    Gfx_Matrix world;
    Gfx_Material material;
    std::vector<Quad_Vertex> quad;
};

inline int Blend_Mode_Of(uint32_t src, uint32_t dest)
{
    struct Pair {
        uint32_t src, dest;
    };
    constexpr Pair pairs[] = {{GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA}, {GFX_BLEND_ONE, GFX_BLEND_ONE},
                              {GFX_BLEND_ONE, GFX_BLEND_INVSRCCOLOR}, {GFX_BLEND_SRCCOLOR, GFX_BLEND_SRCALPHA},
                              {GFX_BLEND_ZERO, GFX_BLEND_INVSRCCOLOR}};
    for (int i = 0; i < 5; i++)
        if (pairs[i].src == src && pairs[i].dest == dest)
            return i;
    return -1;
}

// Length of a row of the world matrix: the scale along that axis.
inline float Row_Scale(const Gfx_Matrix &m, int row)
{
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

// "m4 t70 b3 s2,2,2 p10,20,0": row, picture, blend mode and, for mesh
// rows, scale and position; "up" for a draw from memory, "sprite" for a
// picture of the sprite.
inline std::string Describe(const Seen_Draw &d)
{
    char text[160];
    const char *kind = d.mesh == -1 ? "up" : d.mesh == -2 ? "sprite" : nullptr;
    char mesh[16];
    if (!kind)
        std::snprintf(mesh, sizeof mesh, "m%d", d.mesh);
    std::snprintf(text, sizeof text, "%s t%d b%d", kind ? kind : mesh, d.texture, Blend_Mode_Of(d.src, d.dest));
    std::string s = text;
    if (d.mesh >= 0) {
        std::snprintf(text, sizeof text, " s%g,%g,%g p%g,%g,%g", Row_Scale(d.world, 0), Row_Scale(d.world, 1),
                      Row_Scale(d.world, 2), d.world._41, d.world._42, d.world._43);
        s += text;
    }
    return s;
}

// Mesh row `row` with one subset of row + 1 faces, a material of its own and no picture.
inline void Make_Test_Mesh_Row(int row)
{
    Mesh_Slot &slot = g_Mesh_Slot[static_cast<size_t>(row)];
    const uint32_t faces = static_cast<uint32_t>(row) + 1;
    ASSERT_EQ(Create_Mesh_FVF(faces, 3 * faces, GFX_MESH_MANAGED, MESH_SLOT_FVF, g_Device, &slot.mesh), GFX_OK);
    uint16_t *indices = nullptr;
    slot.mesh->LockIndexBuffer(0, reinterpret_cast<void **>(&indices));
    for (uint16_t i = 0; i < 3 * faces; i++)
        indices[i] = i;
    slot.mesh->UnlockIndexBuffer();
    const Gfx_Attribute_Range range = {0, 0, faces, 0, 3 * faces};
    slot.mesh->SetAttributeTable(&range, 1);
    slot.material_count = 1;
    slot.materials = new Gfx_Material[1];
    slot.materials[0] = {{0.5f, 0.5f, 0.5f, 1.0f}, {}, {}, {}, 0};
    slot.textures = new Gfx_Texture *[1];
    slot.textures[0] = nullptr;
}

class Battle_Draw_Test : public Render_Test {
protected:
    void SetUp() override
    {
        Render_Test::SetUp();
        ASSERT_EQ(Init_Dx_G(), 1);
        for (int row : BATTLE_MESH_ROWS)
            Make_Test_Mesh_Row(row);
        for (Gfx_Texture *&t : g_Texture)
            ASSERT_EQ(g_Device->CreateTexture(1, 1, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t), GFX_OK);
        battle_test::Reset_Battle_State();
        g_Default_Material = {};
        g_Effect_Material_Index = 0;
        g_Wave_Phase = 0.0f;
        g_Effect_Pulse = EFFECT_PULSE_START;
        g_Shot_Flame_Frame = {};
        g_Round_Index = 0;
        Invalidate_State_Caches();
        Set_Record_Draw_Hook(g_Device, [this](Gfx_Device *d, const Gfx_Draw_Call &call) { Capture(d, call); });
        g_Device->BeginScene();
    }

    void TearDown() override
    {
        g_Device->EndScene();
        Set_Record_Draw_Hook(g_Device, nullptr);
        g_Device->SetTexture(0, nullptr);
        for (int row : BATTLE_MESH_ROWS)
            Release_Mesh_Slot(row);
        for (Gfx_Texture *&t : g_Texture)
            Release_Object(t);
        battle_test::Clear_Battle_State();
        Render_Test::TearDown();
    }

    int Texture_Entry(Gfx_Base_Texture *t) const
    {
        if (!t)
            return -1;
        for (int i = 0; i < TEXTURE_COUNT; i++)
            if (g_Texture[static_cast<size_t>(i)] == t)
                return i;
        return -2;
    }

    void Capture(Gfx_Device *d, const Gfx_Draw_Call &call)
    {
        Seen_Draw s = {};
        uint32_t fvf = 0;
        d->GetFVF(&fvf);
        if (call.user_pointer)
            s.mesh = -1;
        else if (fvf == MESH_SLOT_FVF)
            s.mesh = static_cast<int>(call.primitive_count) - 1;
        else
            s.mesh = -2;
        Gfx_Base_Texture *t = nullptr;
        d->GetTexture(0, &t);
        s.texture = Texture_Entry(t);
        if (t)
            t->Release();
        d->GetRenderState(GFX_RS_SRCBLEND, &s.src);
        d->GetRenderState(GFX_RS_DESTBLEND, &s.dest);
        d->GetRenderState(GFX_RS_CULLMODE, &s.cull);
        d->GetRenderState(GFX_RS_ZENABLE, &s.zenable);
        d->GetRenderState(GFX_RS_ZWRITEENABLE, &s.zwrite);
        d->GetTransform(GFX_TS_WORLD, &s.world);
        d->GetMaterial(&s.material);
        if (call.user_pointer && call.user_stride == sizeof(Quad_Vertex)) {
            const auto *v = static_cast<const Quad_Vertex *>(call.user_vertices);
            s.quad.assign(v, v + call.primitive_count + 2);
        }
        seen.push_back(s);
    }

    std::vector<std::string> Descriptions() const
    {
        std::vector<std::string> out;
        for (const Seen_Draw &d : seen)
            out.push_back(Describe(d));
        return out;
    }

    uint32_t State(Gfx_Render_State state) const
    {
        uint32_t v = 0;
        g_Device->GetRenderState(state, &v);
        return v;
    }

    // How many Draw_Random draws were taken since the seed of the fixture.
    static int Draw_Random_Draws_Since_Seed()
    {
        const uint32_t state_now = Get_Draw_Random_State();
        Set_Random_Seed(1);
        for (int n = 0; n < 10000; n++) {
            if (Get_Draw_Random_State() == state_now)
                return n;
            Draw_Random(2);
        }
        return -1;
    }

    std::vector<Seen_Draw> seen;
};
