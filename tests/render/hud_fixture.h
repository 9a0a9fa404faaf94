// hud_fixture.h -- a recording device with the HUD's pictures and fonts, a battle to show, and what it drew
#pragma once

#include "render_fixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/battle_view.h"
#include "platform/gfx_draw_capture.h"

namespace hud_test {

// One quad of a draw: the box its corners span in pixels, the source
// rectangle in texels of its texture, and the colour of its first corner.
struct Drawn_Quad {
    Gfx_Base_Texture *texture;
    float x0, y0, x1, y1;
    float left, top, right, bottom;
    uint32_t color;
};

// The pictures the HUD draws: the size of each g_Texture entry it uses.
struct Hud_Picture {
    int entry;
    uint32_t width, height;
};
inline constexpr Hud_Picture HUD_PICTURES[] = {
    {2, 512, 512},   {20, 256, 256},  {22, 512, 512},  {27, 1024, 256}, {35, 512, 256},  {45, 256, 256},
    {46, 256, 256},  {60, 128, 128},  {100, 512, 128}, {101, 512, 128}, {102, 512, 128}, {103, 512, 128},
    {104, 512, 128}, {105, 512, 128},
};
inline constexpr int HUD_FONT_HEIGHTS[] = {12, 14, 16, 18, 49};

class Hud_Test : public Render_Test {
protected:
    void TearDown() override
    {
        if (g_Device)
            g_Device->EndScene();
        for (const Hud_Picture &p : HUD_PICTURES)
            Release_Object(g_Texture[static_cast<size_t>(p.entry)]);
        for (Gfx_Texture *&t : g_Portrait_Texture)
            Release_Object(t);
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        Render_Test::TearDown();
    }

    // A device for the screen inside a scene, the HUD's fonts and pictures,
    // and a quiet versus battle in its fight.
    void Start(const Screen &s)
    {
        Use_Screen(s);
        ASSERT_EQ(Init_Dx_G(), 1);
        for (int h : HUD_FONT_HEIGHTS)
            ASSERT_EQ(Create_Font(h), 1);
        for (const Hud_Picture &p : HUD_PICTURES)
            g_Texture[static_cast<size_t>(p.entry)] = Make_Picture(p.width, p.height);
        for (Gfx_Texture *&t : g_Portrait_Texture)
            t = Make_Picture(128, 128);
        Reset_Hud_State();
        Invalidate_State_Caches();
        capture.Attach(g_Device);
        g_Device->BeginScene();
    }

    static Gfx_Texture *Make_Picture(uint32_t w, uint32_t h)
    {
        Gfx_Texture *t = nullptr;
        EXPECT_EQ(g_Device->CreateTexture(w, h, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t), GFX_OK);
        return t;
    }

    static void Reset_Hud_State()
    {
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        g_Draw_Frame = 1;
        g_Hud_Flash_Done = 1;
        g_Brightness = 0;
        g_Game_Mode = GAME_MODE_VERSUS;
        g_Debug_Display = -1;
        g_Pause = 1;
        g_Net_Mode = NET_MODE_OFF;
        g_Stage_Gimmick = 0;
        g_Volume_Popup_Timer = 0;
        g_Round_Phase = ROUND_FIGHT;
        g_Round_Index = 1;
        g_Round_Count = 3;
        g_Skill_Count = 3;
        g_Balance_Meter = 0.0f;
        g_Balance_Flicker = 1;
        g_Stock_Blink = 0;
        g_Gauge_Pulse = 0;
        g_Gauge_Pulse_Dir = 1;
        g_Ko_Timer = 0;
        g_Round_Banner_Alpha = 0.0f;
        g_Round_Banner_Zoom = ROUND_BANNER_ZOOM_START;
        g_Ko_Banner_Frames = 0;
        g_Ko_Banner_Grow = 0.0f;
        g_Input_Log = {};
        g_Fps = 60;
    }

    // What f draws, quad by quad.
    template <class F>
    std::vector<Drawn_Quad> Drawn(F f)
    {
        capture.draws.clear();
        f();
        std::vector<Drawn_Quad> quads;
        for (const Captured_Draw &d : capture.draws) {
            Gfx_Surface_Desc desc = {};
            auto *texture = static_cast<Gfx_Texture *>(d.texture);
            if (texture)
                texture->GetLevelDesc(0, &desc);
            for (size_t i = 0; i + 4 <= d.vertices.size(); i += 4)
                quads.push_back(Quad_Of(texture, desc, &d.vertices[i]));
        }
        return quads;
    }

    // One battle frame of the HUD: the battle's steps before the drawing, the
    // HUD, then the ageing, as the battle frame runs them.
    std::vector<Drawn_Quad> Frame()
    {
        return Drawn([] {
            Present_Battle_Frame([] {
                Draw_Battle_Hud();
                return 1;
            });
            g_Device->BeginScene();
        });
    }

    // The quads Draw_Text draws for a text at a virtual position.
    std::vector<Drawn_Quad> Text(int height, const char *text, float x, float y, uint32_t color)
    {
        return Drawn([&] { Draw_Text(height, text, x * g_Scale_X, y * g_Scale_Y, color); });
    }

    Draw_Capture capture;

private:
    static Drawn_Quad Quad_Of(Gfx_Texture *texture, const Gfx_Surface_Desc &desc, const Captured_Vertex *v)
    {
        Drawn_Quad q = {texture, v[0].x, v[0].y, v[0].x, v[0].y, v[0].u, v[0].v, v[0].u, v[0].v, v[0].color};
        for (int k = 1; k < 4; k++) {
            q.x0 = std::min(q.x0, v[k].x), q.x1 = std::max(q.x1, v[k].x);
            q.y0 = std::min(q.y0, v[k].y), q.y1 = std::max(q.y1, v[k].y);
            q.left = std::min(q.left, v[k].u), q.right = std::max(q.right, v[k].u);
            q.top = std::min(q.top, v[k].v), q.bottom = std::max(q.bottom, v[k].v);
        }
        // Texture coordinates back to texels; the 2D quads address a 512 sheet whatever the texture.
        const float w = desc.Width ? static_cast<float>(desc.Width) : QUAD_2D_SHEET_SIZE;
        const float h = desc.Height ? static_cast<float>(desc.Height) : QUAD_2D_SHEET_SIZE;
        q.left *= w, q.right *= w, q.top *= h, q.bottom *= h;
        return q;
    }
};

// The quads of one picture: its texture and source rectangle, in drawing order.
inline std::vector<Drawn_Quad> Pictures(const std::vector<Drawn_Quad> &quads, Gfx_Texture *texture, int left, int top,
                                        int right, int bottom)
{
    std::vector<Drawn_Quad> found;
    for (const Drawn_Quad &q : quads) {
        if (q.texture == texture && std::fabs(q.left - left) < 0.01f && std::fabs(q.top - top) < 0.01f &&
            std::fabs(q.right - right) < 0.01f && std::fabs(q.bottom - bottom) < 0.01f)
            found.push_back(q);
    }
    return found;
}

inline bool Same_Quad(const Drawn_Quad &a, const Drawn_Quad &b)
{
    return a.texture == b.texture && a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 &&
           a.left == b.left && a.top == b.top && a.color == b.color;
}

// Whether the quads of a text appear, in one run, among all.
inline bool Contains_Text(const std::vector<Drawn_Quad> &all, const std::vector<Drawn_Quad> &text)
{
    if (text.empty())
        return false;
    return std::search(all.begin(), all.end(), text.begin(), text.end(), Same_Quad) != all.end();
}

}  // namespace hud_test
