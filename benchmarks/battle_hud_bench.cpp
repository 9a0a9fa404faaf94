// battle_hud_bench.cpp -- one battle frame of the HUD on the recording device: a fight, and training with the move list
#include <benchmark/benchmark.h>

#include "battle/battle_view.h"
#include "platform/record/record_gfx.h"
#include "render/render_local.h"
#include "shell/shell.h"
#include "shell/shell_devices.h"

namespace {

constexpr int HUD_ENTRIES[] = {2, 20, 22, 27, 35, 60, 100, 101, 102, 103, 104, 105};

// A recording device at 1280 x 720 with the fixed aspect (the pillarbox
// adds the side panels), the sprite, every font and the HUD's pictures.
class Hud_Device {
public:
    Hud_Device()
    {
        Reset_Record_Gfx_Adapter();
        Get_Record_Gfx_Adapter().client_width = 1280;
        Get_Record_Gfx_Adapter().client_height = 720;
        g_D3d = Create_Record_Direct3D();
        Gfx_Present_Params p = {};
        p.Windowed = 1;
        p.SwapEffect = GFX_SWAPEFFECT_DISCARD;
        p.BackBufferCount = 1;
        g_D3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p, &g_Device);
        Create_Sprite(g_Device, &g_Sprite);
        g_Resolution_Index = 6;
        g_Wide_Screen = 1;
        g_Aspect_Fixed = 1;
        g_Screen_Width = 1280.0f;
        g_Screen_Height = 720.0f;
        g_Scale_X = 2.0f;
        g_Scale_Y = g_Text_Scale_Y = 1.5f;
        g_Text_Scale_X = 1.5f;
        for (int h = 1; h <= FONT_HEIGHT_MAX; h++)
            Create_Font(h);
        for (int entry : HUD_ENTRIES)
            g_Device->CreateTexture(512, 512, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &g_Texture[entry]);
        for (Gfx_Texture *&t : g_Portrait_Texture)
            g_Device->CreateTexture(128, 128, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &t);
        Init_Move_Data();
    }
    ~Hud_Device()
    {
        for (int entry : HUD_ENTRIES)
            Release_Object(g_Texture[entry]);
        for (Gfx_Texture *&t : g_Portrait_Texture)
            Release_Object(t);
        Release_Test_Device();
        for (Char_Work &cw : g_Char_Work)
            cw = {};
    }
};

// Both fighters mid-combo with every readout running.
void Set_Busy_Fight()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[row];
        cw.char_id = row == 0 ? 0 : 4;
        cw.life_max = 1000.0f;
        cw.life = 600.0f;
        cw.trail_life = 800.0f;
        cw.trail_target = 600.0f;
        cw.round_wins = 1;
        cw.stocks = 3;
        cw.gauge = 75.0f;
        cw.combo_show = 2;
        cw.combo_hold_timer = 1 << 30;
        cw.combo_show_timer = 255;
        cw.combo_hits_shown = 23;
        cw.combo_damage_shown = 412.0f;
        cw.counter_hit_timer = cw.trade_hit_timer = cw.escape_penalty_timer = cw.throw_show_timer = 1 << 30;
    }
    g_Round_Phase = ROUND_FIGHT;
    g_Round_Count = 3;
    g_Skill_Count = 3;
    g_Draw_Frame = 1;
    g_Hud_Flash_Done = 1;
    g_Input_Log = {6, 3, 2, 1, 4, 6, 2, 3, 6, 9, 8, 7, 4, 1, 2};
}

// Arg 0: a versus fight. Arg 1: training with the move list over it.
void BM_Draw_Battle_Hud(benchmark::State &state)
{
    Hud_Device device;
    Set_Busy_Fight();
    g_Game_Mode = state.range(0) ? GAME_MODE_TRAINING : GAME_MODE_VERSUS;
    g_Debug_Display = state.range(0) ? 1 : -1;
    for (auto _ : state) {
        g_Device->BeginScene();
        Invalidate_State_Caches();
        Draw_Battle_Hud();
    }
    g_Game_Mode = GAME_MODE_ARCADE;
    g_Debug_Display = -1;
}
BENCHMARK(BM_Draw_Battle_Hud)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
