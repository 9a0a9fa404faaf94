// scenes_win.cpp -- the win screen: the winner's pose and quote, best combo and play time
#include "scenes/scenes_local.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"
#include "battle/battle_lighting.h"
#include "platform/gfx/gfx_math.h"
#include "platform/window.h"
#include "render/render.h"
#include "core/core.h"

#include <cstdio>

namespace {

// Runs the win screen one frame at a time: it resets the rows, reads the confirm, poses the
// winner, then draws the model, the texts and a fade. Update_Win_Screen is the entry and
// g_Win_Fade steers it: at 255 the pose is set up, above 0 input is ignored, and at 0 a confirm
// leaves through Leave_Win_Screen. Two numbers travel together through the helpers: the winner's
// row in g_Char_Work, and the slot from Get_Model_Slot that finds its motions and model. They can
// differ, so they must not be swapped.
constexpr int FADE_STEP = 10;
// The pose is set up only when the fade equals this value exactly. The same frame lowers it to
// 245, so the set-up runs once per visit.
constexpr int FADE_START = 255;
constexpr float GLOW_STEP = 0.01f;
constexpr int BLEND_FRAMES = 8;
constexpr int CHAIN_FLAGS_SET = 6;
constexpr int SHADER_BONES_CHAR = 12;   // drawn with its bones on the device

// 40 degrees in radians.
constexpr float WIN_FOV = 0.698132f;
constexpr float WIN_NEAR = 1.0f, WIN_FAR = 100000.0f;
constexpr float WINNER_X = -500.0f, WINNER_Y = -600.0f, WINNER_Z = 1000.0f;

constexpr Sheet_Piece BLACK_TEXEL = {305, 351, 306, 352};
constexpr Sheet_Piece BAND_TEXEL = {319, 351, 320, 352};
constexpr uint32_t BAND_COLOR = 0xC8000080;
constexpr uint32_t LABEL_COLOR = 0xFFFFFF80;

// The quotes, by character number; characters without one say nothing.
struct Quote {
    int char_id;
    const char *text;
};
constexpr Quote QUOTES[] = {
    {0, "Again? I can go all night."},
    {1, "Your guard has holes.\nI found every one."},
    {2, "Slow down and you might\nsee it coming next time."},
    {3, "That was a warm-up, right?"},
    {4, "The blade remembers\nwhat the hand forgets."},
    {5, "Stand up. Bow. Then go home."},
    {6, "Wind, water, stone.\nYou were none of them."},
    {7, "I told you I'd win.\nYou should listen more."},
    {8, "Keep training.\nCome back when it hurts less."},
    {9, "Too easy. Next!"},
    {10, "You walked into my hall.\nYou will crawl out of it."},
    {11, "Interesting. Almost."},
    {12, "Every light goes out\nin the end."},
    {13, "So this is the strongest?\nHow disappointing."},
    {17, "No tricks. Just hard work."},
    {18, "The crowd came for me,\nnot for you."},
    {19, "Two bodies, one will.\nYou never had a chance."},
    {20, "A clean fight.\nThank you for that."},
    {21, "I'll remember your style.\nAnd how to beat it."},
    {22, "Don't cry. It suits you badly."},
    {23, "That is the end of the lesson."},
    {24, "The river always wins.\nEventually."},
};

// One meeting has quotes of its own.
struct Meeting_Quote {
    int winner, loser;
    const char *text;
};
// The order of the pair matters: 0 beating 17 and 17 beating 0 have different lines.
constexpr Meeting_Quote MEETING_QUOTES[] = {
    {0, 17, "Same gym, same tricks.\nI just threw them first."},
    {17, 0, "Hard work beats talent.\nTell the coach I said so."},
};

// The select screen's extra numbers speak with the quote of the character
// they play; -1: no character of their own.
constexpr int EXTRA_CHAR_BASE = 30;
// Indexed by character number minus 30: 31 speaks as 12, and 39 has -1. A number listed here still
// needs a row in QUOTES to say anything.
constexpr int EXTRA_CHAR_QUOTE[] = {25, 12, 20, 10, 3, 15, 8, 6, 12, -1, 27, 0, -1, 27};

// Moves the row's glow up and down between 0 and 1, about 100 frames each way. Direction 0 rises
// and any other value falls; the clamp at each end keeps the value in range when it turns.
void Pulse_Glow(int row)
{
    float &glow = g_Win_Glow[static_cast<size_t>(row)];
    int &dir = g_Win_Glow_Dir[row];
    if (dir == 0) {
        glow += GLOW_STEP;
        if (glow > 1.0f) {
            glow = 1.0f;
            dir = 1;
        }
    } else {
        glow -= GLOW_STEP;
        if (glow < 0.0f) {
            glow = 0.0f;
            dir = 0;
        }
    }
}

void Reset_Win_Rows()
{
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
        cw.posed = 0;
        cw.alt_texture = 0;
    }
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
        cw.blink_closed = 0;
        // Zeroed every frame, so anything kept in these matrices must be written after this point
        // in the frame.
        g_Char_Bone_Matrix[static_cast<size_t>(r)] = {};
        if (cw.char_id == GLOW_CHAR_A || cw.char_id == GLOW_CHAR_B)
            Pulse_Glow(r);
    }
    g_Char_Work[0].pose_step = 1;
    g_Char_Work[1].pose_step = 1;
}

// The next scene after a confirm: the next stage, the continue prompt when
// the computer won, or the select screen in versus play.
void Leave_Win_Screen(int player)
{
    // The default when the computer lost. The two tests below exclude each other, since one needs
    // row 1 to be the computer and the other needs it not to be.
    g_Scene = SCENE_PRE_BATTLE;
    if (Is_Computer(1) && g_Player_Lost == 1) {
        g_Continue_Wait = 0;
        g_Scene = SCENE_CONTINUE;
        Set_Stage_Light();
    }
    if (!Is_Computer(1))
        g_Scene = SCENE_SELECT_START;
    // Latches the button, so the same press held into the next scene is not taken as a new confirm
    // there.
    Set_Menu_Latch(player, MENU_BUTTON_1);
}

// 1 when a human player confirmed (and the scene was left).
int Read_Win_Input()
{
    // Input is not even polled while the fade runs or when there is no keyboard device.
    if (g_Win_Fade > 0 || !g_Keyboard_Device || !Poll_Input())
        return 0;
    // Against the computer only player 0 can confirm. In versus either can, and player 0 is asked
    // first if both press in the same frame.
    const int players = Is_Computer(1) ? 1 : 2;
    for (int p = 0; p < players; p++) {
        if (Take_Menu_Press(p, MENU_BUTTON_1)) {
            Leave_Win_Screen(p);
            return 1;
        }
    }
    return 0;
}

// A slot outside the table gives nullptr, which Current_Motion accepts and passes on as "no
// motion".
Motion_Set *Winner_Set(int slot)
{
    return slot >= 0 && slot < MODEL_SLOT_MAX ? g_Motion_Set[slot] : nullptr;
}

Motion *Current_Motion(Motion_Set *set, const Char_Work &cw)
{
    if (!set || cw.state < 0 || cw.state >= MOTION_SET_SIZE)
        return nullptr;
    return &set->motions[cw.state];
}

/*
Set_Up_Win_Pose

The pose the match ended in blends for 8 frames into STAND's first key,
and the action code then starts WIN_0.
*/
void Set_Up_Win_Pose(int w, int slot)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(w)];
    Motion_Set *set = Winner_Set(slot);
    Motion *now = Current_Motion(set, cw);
    // WIN_0 must be loaded for the action code to go on to, and BLEND needs two keys because both
    // key 0 and key 1 are overwritten below. Otherwise the winner goes straight to STAND.
    if (set && now && set->motions[WIN_0].loaded == 1 && set->motions[BLEND].key_count >= 2) {
        // Samples the final pose with the old state and clock, so this must come before both are
        // overwritten further down.
        Sample_Blend_Pose_A(now, 0, cw.clock, w);
        Sample_Blend_Pose_B(&set->motions[STAND], 0, 0.0f, w);
        Store_Blend_Pose_To_Key0(&set->motions[BLEND], w);
        Store_Blend_Pose_To_Key1(&set->motions[BLEND], w);
        cw.state = BLEND;
        // Length of the blend in frames, handed over through sub_state.
        cw.sub_state = BLEND_FRAMES;
    } else {
        cw.state = STAND;
    }
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.phase = 0;
    cw.air_phase = 0;
    cw.hit_lock = 0;
    cw.hit_react = 0;
    cw.frame_flag = 0;
    cw.air_kind = 0;
    cw.ko = 1;
    cw.busy_a = cw.busy_b = 1;
    cw.attack_armed = 1;
    for (int i = 0; i < CHAIN_FLAGS_SET; i++)
        cw.chain_used[static_cast<size_t>(i)] = 1;
    cw.end_state = 2;
    cw.hit_immune = 1;
    g_Round_Phase = ROUND_OVER;
}

void Clear_Win_Frame()
{
    uint32_t flags = GFX_CLEAR_TARGET;
    if (!g_Custom.depth16) {
        // Depth and stencil are cleared together or not at all: with depth16 set only the colour
        // is cleared here, and stencil is added only where the device has it.
        flags |= GFX_CLEAR_ZBUFFER;
        if (g_Stencil_Available == 1)
            flags |= GFX_CLEAR_STENCIL;
    }
    g_Device->Clear(0, nullptr, flags, 0xFF000000, 1.0f, 0);
}

void Set_Win_Camera()
{
    // The same point as "at" below, so g_Camera_Target agrees with the view matrix; change both
    // together.
    g_Camera_Target = {0.0f, 50.0f, 0.0f};
    const Gfx_Vector3 eye = {0.0f, 300.0f, 1300.0f};
    const Gfx_Vector3 at = {0.0f, 50.0f, 0.0f};
    const Gfx_Vector3 up = {0.0f, 1.0f, 0.0f};
    Matrix_Look_At_RH(&g_View_Matrix, &eye, &at, &up);
    Matrix_Perspective_Fov_RH(&g_Proj_Matrix, WIN_FOV, g_Screen_Width / g_Screen_Height, WIN_NEAR, WIN_FAR);
    g_Device->SetTransform(GFX_TS_VIEW, &g_View_Matrix);
    g_Device->SetTransform(GFX_TS_PROJECTION, &g_Proj_Matrix);
}

constinit int s_edge_winner = 0;   // the row the edge pre-pass draws

// Ignores the row it is handed and draws the one in s_edge_winner, as only the winner is on
// screen. Update_Win_Screen must store that row before it starts the pre-pass.
void Draw_Winner_Edge_Id(int)
{
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(s_edge_winner)];
    const int slot = Get_Model_Slot(s_edge_winner);
    Motion *motion = Current_Motion(Winner_Set(slot), cw);
    if (motion && motion->loaded == 1)
        Char_ED1(motion, slot, cw.clock, s_edge_winner);
}

// The plain state set for the character passes, used before the lit pass and again after it, so
// neither inherits blending, fog or stencil tests from the shadow volume.
void Set_Pass_States()
{
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    Set_Render_State_Cached(GFX_RS_FOGENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_STENCILENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_STENCILFUNC, GFX_CMP_ALWAYS);
    Set_Render_State_Cached(GFX_RS_STENCILZFAIL, GFX_STENCILOP_KEEP);
    Set_Render_State_Cached(GFX_RS_STENCILFAIL, GFX_STENCILOP_KEEP);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
}

void Draw_Winner_Bones_Pass(int w, int slot, Motion *motion)
{
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
    // Only this one character takes the extra bone pass; for others the function just switches
    // depth writes off and on and may add the outline.
    if (g_Char_Work[static_cast<size_t>(w)].char_id == SHADER_BONES_CHAR && motion) {
        if (g_Shader_Skinning == 0) {
            // Set directly on the device and not through the cache, so both blend states have to
            // be switched off by hand right after the draw.
            g_Device->SetRenderState(GFX_RS_INDEXEDVERTEXBLENDENABLE, GFX_TRUE);
            if (motion->bone_count > 0)
                Set_Bone_World_Matrices(motion);
            g_Device->SetRenderState(GFX_RS_INDEXEDVERTEXBLENDENABLE, GFX_FALSE);
            g_Device->SetRenderState(GFX_RS_VERTEXBLEND, 0);
        } else {
            Char_AS(motion, slot, g_Char_Work[static_cast<size_t>(w)].clock, w, g_Model_Work[slot]);
        }
    }
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    if (g_Custom.shadow_mode == SHADOW_VOLUME) {
        Set_Pass_States();
        // A missing motion is allowed up to this point, so it is tested again before the outline
        // pass.
        if (g_Draw_Frame == 1 && motion)
            Draw_Char_Outline_Pass(motion, slot, g_Char_Work[static_cast<size_t>(w)].clock, w, g_Model_Work[slot]);
    }
}

void Draw_Joint_Spheres(int w, const Motion *motion)
{
    // Stops at the smaller of the bone count and the matrix row, so a motion with more bones than
    // that draws only the first ones.
    for (int b = 0; b < motion->bone_count && b < CHAR_WORK_BONES; b++) {
        const Gfx_Matrix &m = g_Char_Bone_Matrix[static_cast<size_t>(w)][static_cast<size_t>(b)];
        Draw_Mesh_Slot(JOINT_MESH_ROW + w, m._41, m._42, m._43, JOINT_MESH_SCALE, JOINT_MESH_SCALE,
                       JOINT_MESH_SCALE, 90.0, MESH_AXIS_X, TEXMODE_OWN, 0, g_Default_Material);
        g_Device->SetTexture(0, nullptr);
    }
}

// Puts the winner on its mark every frame, runs one action step and draws the result. With
// no_shader set the joints are drawn as spheres and the shader and shadow passes are skipped.
void Place_And_Draw_Winner(int w, int slot)
{
    Char_Work &cw = g_Char_Work[static_cast<size_t>(w)];
    cw.pos_x = WINNER_X;
    cw.pos_y = WINNER_Y;
    cw.pos_z = WINNER_Z;
    cw.facing = 1;
    cw.obj_id = cw.char_id;
    cw.yaw = cw.model_yaw = -HALF_PI;
    cw.rot_x = cw.tilt = cw.model_pitch = cw.model_tilt = 0.0f;
    Update_Char_Action(w);
    // Fetched again after the action step, since the motion found earlier in the frame belongs to
    // the state before it.
    Motion *motion = Current_Motion(Winner_Set(slot), cw);
    if (!motion)
        return;
    Model_Work *model = g_Model_Work[slot];
    if (g_Custom.no_shader != 0) {
        Draw_Joint_Spheres(w, motion);
        return;
    }
    Char_DS(motion, slot, cw.clock, w, model);
    if (g_Custom.shadow_mode != SHADOW_VOLUME)
        return;
    // The shadow volume comes first, then the lit pass; the stencil is cleared afterwards so its
    // marks do not reach later draws. The state cache is dropped before the states are set again.
    Draw_Char_Shadow_Volume_Pass(motion, slot, cw.clock, w, model);
    Set_Pass_States();
    Draw_Char_Lit_Pass(motion, slot, cw.clock, w, model);
    g_Device->Clear(0, nullptr, GFX_CLEAR_STENCIL, 0, 1.0f, 0);
    Invalidate_State_Caches();
    Set_Pass_States();
}

void Draw_Win_Texts(int w)
{
    const Char_Work &winner = g_Char_Work[static_cast<size_t>(w)];
    // With two rows, 1 - w is always the other one: 1 for 0, and 0 for 1.
    const Char_Work &loser = g_Char_Work[static_cast<size_t>(1 - w)];
    // Positions are given on the 640 x 480 layout and scaled to the real screen here; the height
    // is passed on unscaled.
    auto text = [](int height, const char *s, float x, float y, uint32_t color) {
        Draw_Text(height, s, x * g_Scale_X, y * g_Scale_Y, color);
    };
    char line[64];
    text(24, Get_Win_Quote(winner.char_id, loser.char_id), 25.0f, 370.0f, MENU_WHITE);
    text(40, "WINNER", 400.0f, 50.0f, LABEL_COLOR);
    std::snprintf(line, sizeof line, "%dPLAYER", w + 1);
    text(40, line, 430.0f, 90.0f, MENU_WHITE);
    text(18, "MAX COMBO", 430.0f, 180.0f, LABEL_COLOR);
    text(18, "PLAY TIME", 430.0f, 205.0f, LABEL_COLOR);
    std::snprintf(line, sizeof line, "%d", winner.combo_record);
    text(18, line, 540.0f, 180.0f, MENU_WHITE);
    // Reuses the buffer of the combo number, which works because that text has already been handed
    // to Draw_Text. The formatter returns the same buffer.
    text(18, Format_Play_Time(g_Battle_Start_Time, g_Battle_End_Time, line, sizeof line), 540.0f, 205.0f, MENU_WHITE);
    text(20, "PRESS 1KEY to Next", 430.0f, 300.0f, MENU_WHITE);
}

// The band goes first so the texts lie on it, and the fade goes last so it covers everything. The
// fade also counts down here, so this must run once per drawn frame.
void Draw_Band_And_Fade(int w)
{
    if (Begin_Sheet_Batch(GFX_SPRITE_ALPHABLEND, 640.0f * g_Scale_X, 120.0f * g_Scale_Y)) {
        Set_Alpha_Blend_Cached();
        Draw_Sheet_Piece(UTILITY_TEXTURE, BAND_TEXEL, 0.0f, 3.0f, BAND_COLOR);
        g_Sprite->End();
    }
    Draw_Win_Texts(w);
    g_Device->Clear(0, nullptr, GFX_CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (g_Win_Fade > 0) {
        // Lowered before it is drawn, so the first frame shows alpha 245. It reaches 0 after 26
        // frames: 25 steps lead to 5, and the last is clamped from -5.
        g_Win_Fade -= FADE_STEP;
        if (g_Win_Fade < 0)
            g_Win_Fade = 0;
    }
    if (Begin_Sheet_Batch(GFX_SPRITE_ALPHABLEND, 640.0f * g_Scale_X, 480.0f * g_Scale_Y)) {
        Set_Alpha_Blend_Cached();
        const uint32_t alpha = static_cast<uint32_t>(g_Win_Fade) & 0xFFu;
        Draw_Sheet_Piece(UTILITY_TEXTURE, BLACK_TEXEL, 0.0f, 0.0f, (alpha << 24) | 0x00FFFFFFu);
        g_Sprite->End();
    }
}

}  // namespace

// Looks for a quote of the exact pairing first, then for the winner's own. An extra number is
// translated once: 31 becomes 12 and gets that quote. An id without a row falls through to the
// last return, so the result is never null and is never to be freed.
const char *Get_Win_Quote(int winner_id, int loser_id)
{
    for (const Meeting_Quote &m : MEETING_QUOTES)
        if (m.winner == winner_id && m.loser == loser_id)
            return m.text;
    int id = winner_id;
    if (id >= EXTRA_CHAR_BASE && id < EXTRA_CHAR_BASE + static_cast<int>(std::size(EXTRA_CHAR_QUOTE)))
        id = EXTRA_CHAR_QUOTE[id - EXTRA_CHAR_BASE];
    for (const Quote &q : QUOTES)
        if (q.char_id == id)
            return q.text;
    return "";
}

/*
Format_Play_Time

Hours, minutes and seconds of the match without leading zeros; a match
over midnight shows a negative hour count.
*/
const char *Format_Play_Time(const Local_Time &start, const Local_Time &end, char *buffer, int size)
{
    int h = end.hour - start.hour;
    int m = end.minute - start.minute;
    int s = end.second - start.second;
    // Seconds borrow before minutes, because that borrow can push the minutes below zero. From
    // 10:58:50 to 11:01:20 the raw differences are 1, -57 and -30; they become 0:2:30.
    if (s < 0) {
        s += 60;
        m -= 1;
    }
    if (m < 0) {
        m += 60;
        h -= 1;
    }
    // Cuts the text to the buffer and ends it with a zero, so size must be the buffer's real size
    // and above zero.
    std::snprintf(buffer, static_cast<size_t>(size), "%d:%d:%d", h, m, s);
    return buffer;
}

/*
Update_Win_Screen

Input is read once the fade is over; a confirm leaves at once and nothing
is drawn in that frame. The pose is set up in the frame that sees the
fade at its start.
*/
int Update_Win_Screen()
{
    Reset_Render_State_Cache();
    Reset_Win_Rows();
    // 1 tells that the scene was left; g_Scene already names the next one.
    if (Read_Win_Input())
        return 1;
    // Any value other than 1 makes row 0 the winner.
    const int w = g_Player_Lost == 1 ? 1 : 0;
    const int slot = Get_Model_Slot(w);
    Char_Work &winner = g_Char_Work[static_cast<size_t>(w)];
    winner.stock_cancel_timer = 0;
    winner.guard_flash_timer = 0;
    // Must come before the motion is looked up, because it changes the state that selects it.
    if (g_Win_Fade == FADE_START)
        Set_Up_Win_Pose(w, slot);
    Motion_Set *set = Winner_Set(slot);
    Motion *motion = Current_Motion(set, winner);
    if (motion)
        Char_Math(motion, slot, winner.clock, w, g_Model_Work[slot], 0);
    if (!g_D3d || !g_Device || !g_Sprite) {
        // Without a device the action and the fade still advance, so the fade reaches 0 and a
        // confirm can be read.
        if (set)
            Update_Char_Action(w);
        if (g_Win_Fade > 0)
            g_Win_Fade = g_Win_Fade - FADE_STEP < 0 ? 0 : g_Win_Fade - FADE_STEP;
        return 0;
    }
    if (g_Custom.edge_type == EDGE_POST) {
        s_edge_winner = w;
        Draw_Edge_Prepass(Draw_Winner_Edge_Id);
    }
    g_Device->BeginScene();
    Clear_Win_Frame();
    Set_Win_Camera();
    if (g_Custom.no_shader == 0)
        Draw_Winner_Bones_Pass(w, slot, motion);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_ALPHAREF, 128);
    Set_Render_State_Cached(GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL);
    Set_Render_State_Cached(GFX_RS_ALPHATESTENABLE, GFX_FALSE);
    // Overwrites the stage's own light colour each frame and does not put it back here, so a later
    // scene that needs the stage's light has to set it again.
    if (g_Stage_Type >= 0 && g_Stage_Type < STAGE_LIGHT_ROWS)
        g_Stage_Light_Color[static_cast<size_t>(g_Stage_Type)] = {250.0f, 250.0f, 250.0f};
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    // Without a motion set the model is left out, but the band, texts and fade below are still
    // drawn.
    if (set)
        Place_And_Draw_Winner(w, slot);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    if (g_Custom.edge_type == EDGE_POST) {
        Draw_Edge_Composite();
        Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    }
    Draw_Band_And_Fade(w);
    return End_Menu_Frame(0);
}
