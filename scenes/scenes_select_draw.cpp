// scenes_select_draw.cpp -- the character select's frame: turning boards, cards, previews, grid, cursors and strips
#include "scenes/scenes_local.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_lighting.h"
#include "render/render.h"
#include "core/core.h"

#include <cstdio>

namespace {

// Draws the character select from back to front: backdrop, turning boards, cards and team picks,
// then the two fighter previews, then the flat grid, cursors, strips and texts. Draw_Char_Select
// is the entry and its order is fixed, because the steps hand device state to each other: one
// switches the depth test or depth writes off and a later one relies on it or switches it back.
// Cell, state and card position come from each row of g_Char_Work. The turn, spin and scroll
// globals move by a fixed amount per call, so animation speed follows the frame rate.
constexpr uint32_t SELECT_CLEAR_COLOR = 0xFF80A0A0;
constexpr float SELECT_FOV = 0.785398f;
constexpr float SELECT_NEAR = 1.0f;

// Pictures of the start-up texture table and mesh rows of the screen.
constexpr int BACKDROP_TEXTURE = 29;
constexpr int BOARD_TEXTURE_2 = 32, BOARD_TEXTURE_1 = 31, FRAME_TEXTURE = 21;
constexpr int CELL_FRAME_TEXTURE = 26;
constexpr int HEADING_TEXTURE = 33;
constexpr int CURSOR_BACK_TEXTURE = 40, CURSOR_TEXTURE = 38;   // + row
constexpr int BOARD_MESH = 4, RING_MESH = 8, BANK_MESH = 9;

// Stretches the 512 x 512 picture over the 640 x 480 virtual screen: 512 x 1.25 = 640 and 512 x
// 0.9375 = 480.
constexpr float BACKDROP_SCALE_X = 1.25f, BACKDROP_SCALE_Y = 0.9375f;
constexpr Sheet_Piece BACKDROP_PIECE = {0, 0, 512, 512};
// One texel each; Draw_Brightness_Tint stretches the chosen one over the whole screen.
constexpr Sheet_Piece BRIGHTER_TEXEL = {318, 351, 319, 352};
constexpr Sheet_Piece DARKER_TEXEL = {305, 351, 306, 352};

// Degrees per frame: A makes a full turn in 900 frames, B in 3600 the other way.
constexpr float TURN_A_STEP = 0.4f, TURN_B_STEP = -0.1f;

// The previews stand beside the grid, each facing it.
constexpr float PREVIEW_X = 1050.0f, PREVIEW_X_WIDE = 1400.0f;
constexpr float PREVIEW_Y = -950.0f, PREVIEW_Z = -1000.0f;
constexpr float PREVIEW_YAW = 1.5708f;  // a quarter turn, rounded to four places

// The grid: cell centres and the two passes' scales.
constexpr float GRID_X0 = 240.0f, GRID_Y0 = 230.0f, GRID_STEP = 121.0f;
constexpr float PORTRAIT_SCALE = 0.4f, CELL_FRAME_SCALE = 0.6f;
// Degrees per frame, so a cell that starts half a turn away faces front again after 180 / 20 = 9
// frames.
constexpr float SPIN_EASE = 20.0f, SPIN_FACING_YAW = 180.0f;

constexpr float CARD_OFFSET_X = 50.0f, CARD_OFFSET_Y = -70.0f, CARD_WIDE_SHIFT = 120.0f;
constexpr float PICK_X0[2] = {630.0f, -300.0f}, PICK_STEP = -150.0f, PICK_Y = -470.0f, PICK_SCALE = 0.6f;

constexpr int STRIP_TILES = 32;
// The wrap is exactly four tiles (4 x 80), so the jump back shows the same picture.
constexpr int STRIP_WRAP_AT = -960, STRIP_WRAP = 320;
constexpr float STRIP_STEP = 80.0f, STRIP_Y = 515.0f, STRIP_SCALE = 0.35f;

constexpr int WIN_TEXT_HEIGHT = 22;
constexpr uint32_t WIN_TEXT_COLOR = 0xFF00FF00;

// The turning boards behind the grid, in the order drawn; angles by A and
// B, the two angles that keep turning from frame to frame.
struct Board {
    int mesh;
    int texture;   // -1: none set
    float x, y, scale;
    int turn;      // how pitch, yaw and roll follow A and B
    int blend;
    int materials;
};
// The three left turns must stay last: Board_Angles finds them with turn >= TURN_LEFT.
enum Board_Turn : int { TURN_FLOOR_B, TURN_FLOOR_A, TURN_RIGHT, TURN_RIGHT_WIDE, TURN_RIGHT_ROLL, TURN_LEFT,
                        TURN_LEFT_WIDE, TURN_LEFT_ROLL };
constexpr Board BOARDS[] = {
    {BOARD_MESH, BOARD_TEXTURE_2, 0.0f, -300.0f, 7.0f, TURN_FLOOR_B, 3, 0},
    {BOARD_MESH, BOARD_TEXTURE_1, 0.0f, -300.0f, 5.0f, TURN_FLOOR_A, 3, 0},
    {BANK_MESH, -1, 600.0f, 0.0f, 3.0f, TURN_RIGHT, 0, 1},
    {BANK_MESH, -1, -600.0f, 0.0f, 3.0f, TURN_RIGHT, 0, 1},
    {RING_MESH, FRAME_TEXTURE, 500.0f, 0.0f, 3.0f, TURN_RIGHT, 0, 0},
    {RING_MESH, FRAME_TEXTURE, 600.0f, 0.0f, 8.0f, TURN_RIGHT_WIDE, 0, 0},
    {RING_MESH, FRAME_TEXTURE, 600.0f, 0.0f, 4.0f, TURN_RIGHT_ROLL, 0, 0},
    {RING_MESH, FRAME_TEXTURE, -500.0f, 0.0f, 3.0f, TURN_LEFT, 0, 0},
    {RING_MESH, FRAME_TEXTURE, -600.0f, 0.0f, 8.0f, TURN_LEFT_WIDE, 0, 0},
    {RING_MESH, FRAME_TEXTURE, -600.0f, 0.0f, 4.0f, TURN_LEFT_ROLL, 0, 0},
};
// Index of the first RING_MESH row in BOARDS; adding or removing a row before it means changing
// this number too.
constexpr size_t FIRST_RING_BOARD = 4;   // culling is off from this board on

// Works in degrees. With a = 60, TURN_RIGHT gives yaw 120 and roll -20; the wide turn has roll
// -120 and the roll turn 30. Floor boards ignore those and lie at pitch -80, spinning by roll
// alone.
void Board_Angles(int turn, float a, float b, float *pitch, float *yaw, float *roll)
{
    *pitch = 0.0f;
    *yaw = 90.0f + a / 2.0f;
    *roll = -a / 3.0f;
    switch (turn) {
    case TURN_FLOOR_B:
    case TURN_FLOOR_A:
        *pitch = -80.0f;
        *yaw = 180.0f;
        *roll = turn == TURN_FLOOR_B ? b : a;
        break;
    case TURN_RIGHT_WIDE:
    case TURN_LEFT_WIDE:
        *roll = -90.0f - a / 2.0f;
        break;
    case TURN_RIGHT_ROLL:
    case TURN_LEFT_ROLL:
        *roll = a / 2.0f;
        break;
    default:
        break;
    }
    // Left boards mirror the yaw around 90: with a = 60 they stand at 60 where the right ones
    // stand at 120. Their roll is the same as on the right.
    if (turn >= TURN_LEFT)
        *yaw = 90.0f - a / 2.0f;
}

// Goes straight to the device, and nullptr unbinds the stage.
void Set_Stage0_Texture(Gfx_Texture *texture)
{
    g_Device->SetTexture(0, texture);
}

// A number outside the table gives nullptr, which Set_Stage0_Texture turns into "no texture"
// instead of a read past the array.
Gfx_Texture *Texture_Entry(int n)
{
    return n >= 0 && n < TEXTURE_COUNT ? g_Texture[static_cast<size_t>(n)] : nullptr;
}

Gfx_Texture *Char_Picture(int c)
{
    return c >= 0 && c < CHAR_PICTURE_COUNT ? g_Char_Picture[static_cast<size_t>(c)] : nullptr;
}

// Columns run towards smaller x: cell 0 is at 240, cell 1 at 240 - 121 = 119. Portraits, frames
// and cursors all place themselves through Cell_X and Cell_Y, so they stay aligned.
float Cell_X(int i)
{
    return GRID_X0 - GRID_STEP * static_cast<float>(i % SELECT_COLUMNS);
}

// Integer division gives the grid row: the first row is at 230, the next at 109.
float Cell_Y(int i)
{
    return GRID_Y0 - GRID_STEP * static_cast<float>(i / SELECT_COLUMNS);
}

// A cell outside the roster counts as locked, and the range tests come first so that the table is
// never read out of bounds. Callers may pass an unchecked cell.
int Is_Cell_Locked(int cell)
{
    return cell < 0 || cell >= ROSTER_SIZE || g_Roster_Locked[cell] == 1;
}

// Gives nullptr when the row has no motion set or its state lies outside the set. The pointer
// belongs to the set, so it should not be kept across a load.
Motion *Preview_Motion(int row)
{
    Motion_Set *set = g_Motion_Set[row];
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    if (!set || cw.state < 0 || cw.state >= MOTION_SET_SIZE)
        return nullptr;
    return &set->motions[cw.state];
}

// The tests of the pose step: a load is done for the row and it is not loading now.
int Has_Preview(int row)
{
    // Tested first, so a row in the middle of a load is turned away before its other fields are
    // looked at.
    if (Is_Row_Loading(row))
        return 0;
    return g_Char_Work[static_cast<size_t>(row)].sel_loaded_char.load(std::memory_order_relaxed) != -1 &&
           g_Motion_Set[row] != nullptr;
}

// ... and the row shows a fighter: not a locked cell while it chooses.
int Is_Preview_Drawn(int row)
{
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    // Is_Cell_Locked is also true for a cell outside the roster, so such a row shows no fighter
    // while it chooses. Once the row has left SELECT_CHOOSING, the lock no longer hides it.
    return Has_Preview(row) && !(Is_Cell_Locked(cw.sel_char) && cw.select_state == SELECT_CHOOSING);
}

// Puts each loaded fighter back on its mark every frame, in STAND, then runs one action step. Row
// 0 stands at +x and row 1 at -x with facing and yaw negated, so the two are mirror images; the
// wider distance needs both wide-screen flags.
void Pose_Select_Previews()
{
    const float x = g_Wide_Screen && g_Aspect_Fixed ? PREVIEW_X_WIDE : PREVIEW_X;
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        if (!Has_Preview(r))
            continue;
        Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
        const float side = r == 0 ? 1.0f : -1.0f;
        cw.state = STAND;
        cw.pos_x = side * x;
        cw.facing = r == 0 ? 1 : -1;
        cw.yaw = cw.model_yaw = side * PREVIEW_YAW;
        cw.pos_y = PREVIEW_Y;
        cw.pos_z = PREVIEW_Z;
        cw.obj_id = cw.char_id;
        cw.rot_x = cw.tilt = cw.model_pitch = cw.model_tilt = 0.0f;
        // Comes last so that the action step sees the state and position just written.
        Update_Char_Action(r);
    }
}

// Callback for Draw_Edge_Prepass. Here the model slot and the fighter row are the same number,
// which is why row is passed twice; the win screen passes two different values.
void Draw_Preview_Edge_Id(int row)
{
    if (!Is_Preview_Drawn(row))
        return;
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    Motion *motion = Preview_Motion(row);
    Char_Math(motion, row, cw.clock, row, g_Model_Work[row], 0);
    Char_ED1(motion, row, cw.clock, row);
}

void Draw_Backdrop()
{
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
    // The batch is ended only if it was opened; a failed begin just leaves the clear colour
    // showing.
    if (Begin_Sheet_Batch(GFX_SPRITE_ALPHABLEND, g_Scale_X * BACKDROP_SCALE_X, g_Scale_Y * BACKDROP_SCALE_Y)) {
        Draw_Sheet_Piece(BACKDROP_TEXTURE, BACKDROP_PIECE, 0.0f, 0.0f, MENU_WHITE);
        g_Sprite->End();
    }
    // Depth writes stay off for the boards as well, whether or not the batch opened; Draw_Boards
    // switches them on again at its end.
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
}

void Draw_Boards()
{
    // The device-less branch of Draw_Char_Select takes the same two steps, so a change here
    // belongs there too.
    g_Select_Turn[0] += TURN_A_STEP;
    g_Select_Turn[1] += TURN_B_STEP;
    for (size_t i = 0; i < std::size(BOARDS); i++) {
        const Board &b = BOARDS[i];
        if (i == FIRST_RING_BOARD)
            Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
        // A board with texture -1 makes no bind here, so stage 0 is left as the previous board had
        // it.
        if (b.texture >= 0)
            Set_Stage0_Texture(Texture_Entry(b.texture));
        float pitch, yaw, roll;
        Board_Angles(b.turn, g_Select_Turn[0], g_Select_Turn[1], &pitch, &yaw, &roll);
        Draw_Mesh_Slot_Ypr_Plain(b.mesh, b.x, b.y, 0.0f, b.scale, b.scale, b.scale, pitch, yaw, roll, b.blend,
                                 b.materials);
    }
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    // The cards start from an empty depth buffer, and depth writes come back only after the last
    // board.
    g_Device->Clear(0, nullptr, GFX_CLEAR_ZBUFFER, 0, 1.0f, 0);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
}

void Draw_Cards()
{
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Set_Stage0_Texture(nullptr);
    g_Device->SetMaterial(&g_Select_Material);

    // Moves the cards one step, so it must run once per frame: here, or in the device-less branch.
    Animate_Select_Cards();

    const float wide = g_Wide_Screen ? CARD_WIDE_SHIFT : 0.0f;
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        const Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
        // A cell past the roster is skipped in any state; a locked one only while the row is still
        // choosing.
        if (cw.sel_char >= ROSTER_SIZE || (Is_Cell_Locked(cw.sel_char) && cw.select_state == SELECT_CHOOSING))
            continue;
        const auto &card = cw.preview_anim;
        // Row 1 uses the negated x: card[0] = 400 gives 450 and -450, or 570 and -570 on a wide
        // screen. The angles mirror around 180 likewise: card[3] = 30 gives 210 and 150.
        const float x = card[0] + CARD_OFFSET_X + wide;
        Set_Stage0_Texture(Char_Picture(cw.sel_char));
        Draw_Mesh_Slot_Plain(BOARD_MESH, r == 0 ? x : -x, card[1] + CARD_OFFSET_Y, card[2], 3.0f, 6.0f, 3.0f,
                             r == 0 ? card[3] + 180.0f : 180.0f - card[3], MESH_AXIS_Y, 0);
        // With the depth test off, row 1's card is painted over row 0's where they meet, whatever
        // their depths. The test then stays off through the team picks until Light_Previews
        // restores it.
        if (r == 0)
            Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_FALSE);
    }
    Set_Stage0_Texture(nullptr);
}

void Draw_Team_Picks()
{
    if (g_Team_Mode != 1)
        return;
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        const Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
        // Capped because it indexes team_order, which holds one entry per team member.
        const int count = cw.team_pick_count < TEAM_MEMBER_COUNT ? cw.team_pick_count : TEAM_MEMBER_COUNT;
        for (int j = 0; j < count; j++) {
            Set_Stage0_Texture(Char_Picture(cw.team_order[static_cast<size_t>(j)]));
            // Both rows step the same way: row 0 goes 630, 480 and on, row 1 goes -300, -450 and
            // on. Each pick turns with its row's card through preview_anim[3].
            Draw_Mesh_Slot_Plain(BOARD_MESH, PICK_X0[r] + PICK_STEP * static_cast<float>(j), PICK_Y, 0.0f, PICK_SCALE,
                                 PICK_SCALE, PICK_SCALE, cw.preview_anim[3] + 180.0f, MESH_AXIS_Y, 0);
        }
    }
}

// Sets the light for the previews by writing shared globals, among them the colour entry of the
// current stage. Nothing in this step puts the old values back, so a scene that follows must set
// its own.
void Light_Previews()
{
    g_Light_Pos_Offset = {-3500000.0f, 4500000.0f, -3500000.0f};
    if (g_Stage_Type >= 0 && g_Stage_Type < STAGE_LIGHT_ROWS)
        g_Stage_Light_Color[static_cast<size_t>(g_Stage_Type)] = {180.0f, 180.0f, 180.0f};
    g_Light0.Diffuse.r = g_Light0.Diffuse.g = g_Light0.Diffuse.b = 0.7f;
    Set_Render_State_Cached(GFX_RS_AMBIENT, 0xFFC8C8C8);
    g_Clear_Color = {255.0f, 255.0f, 255.0f};
    g_Glare_Level = 0.7f;
    g_Glare_Spread = 0.06f;
    // Drops the depth left by the cards, so the fighters cannot be cut off by them; the depth test
    // was off since Draw_Cards and is needed again for solid models.
    g_Device->Clear(0, nullptr, GFX_CLEAR_ZBUFFER, 0, 1.0f, 0);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
}

void Set_Shadow_Pass_States()
{
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    Set_Render_State_Cached(GFX_RS_FOGENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
    Set_Render_State_Cached(GFX_RS_STENCILENABLE, GFX_FALSE);
}

void Draw_Joint_Spheres(int row, Motion *motion)
{
    // Stops at the smaller of the motion's bone count and the size of the matrix row. Each sphere
    // sits at the translation part of its bone's matrix.
    for (int b = 0; b < motion->bone_count && b < CHAR_WORK_BONES; b++) {
        const Gfx_Matrix &m = g_Char_Bone_Matrix[static_cast<size_t>(row)][static_cast<size_t>(b)];
        Draw_Mesh_Slot(JOINT_MESH_ROW + row, m._41, m._42, m._43, JOINT_MESH_SCALE, JOINT_MESH_SCALE,
                       JOINT_MESH_SCALE, 90.0, MESH_AXIS_X, TEXMODE_OWN, 0, g_Default_Material);
    }
}

// Draws each fighter either through the shader passes or, with no_shader set, as one sphere per
// joint. Char_Math comes first in both cases, ahead of the drawing for that row.
void Draw_Previews()
{
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        if (!Is_Preview_Drawn(r))
            continue;
        Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
        Model_Work *model = g_Model_Work[r];
        if (g_Custom.no_shader == 0) {
            Motion *motion = Preview_Motion(r);
            Char_Math(motion, r, cw.clock, r, model, 0);
            Char_DS(motion, r, cw.clock, r, model);
            if (g_Custom.shadow_mode == SHADOW_VOLUME) {
                Draw_Char_Shadow_Volume_Pass(motion, r, cw.clock, r, model);
                Set_Shadow_Pass_States();
                Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
                Draw_Char_Lit_Pass(motion, r, cw.clock, r, model);
                // Clears the stencil marks of this row's shadow volume, so they cannot darken the
                // next row's fighter.
                g_Device->Clear(0, nullptr, GFX_CLEAR_STENCIL, 0, 1.0f, 0);
                // Forgets the remembered states, so the settings below do not depend on values
                // cached before the passes ran.
                Invalidate_State_Caches();
                Set_Shadow_Pass_States();
                Set_Render_State_Cached(GFX_RS_STENCILFUNC, GFX_CMP_ALWAYS);
                Set_Render_State_Cached(GFX_RS_STENCILZFAIL, GFX_STENCILOP_KEEP);
                Set_Render_State_Cached(GFX_RS_STENCILFAIL, GFX_STENCILOP_KEEP);
                Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
            }
            Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
        } else {
            Update_Char_Action(r);
            // Looked up after the action step, so it matches the state that step left behind.
            Motion *motion = Preview_Motion(r);
            if (!motion)
                continue;
            Char_Math(motion, r, cw.clock, r, model, 0);
            Draw_Joint_Spheres(r, motion);
        }
    }
}

// Spin entry 0 is the pitch and entry 1 the yaw of a cell. The depth test is off here, so later
// draws simply cover earlier ones.
void Draw_Grid_Portraits()
{
    for (int i = 0; i <= g_Roster_Last_Index && i < ROSTER_SIZE; i++) {
        if (Is_Cell_Locked(i))
            continue;
        Set_Stage0_Texture(g_Char_Sel_Picture[static_cast<size_t>(i)]);
        Draw_Mesh_Slot_Ypr_Plain(BOARD_MESH, Cell_X(i), Cell_Y(i), 0.0f, PORTRAIT_SCALE, PORTRAIT_SCALE,
                                 PORTRAIT_SCALE, g_Select_Spin[i][0], g_Select_Spin[i][1], 0.0f, 0, 0);
        Set_Stage0_Texture(nullptr);
    }
}

void Draw_Cursors()
{
    // All backs are drawn before any front. If both rows point at the same cell, neither front is
    // buried under the other row's back.
    for (int pass = 0; pass < 2; pass++) {
        for (int r = 0; r < FIGHTER_ROWS; r++) {
            const int cell = g_Char_Work[static_cast<size_t>(r)].sel_char;
            if (cell < 0 || cell >= ROSTER_SIZE)
                continue;
            // The two rows use neighbouring textures: row 0 takes 40 and 38, row 1 takes 41 and
            // 39.
            const int texture = (pass == 0 ? CURSOR_BACK_TEXTURE : CURSOR_TEXTURE) + r;
            Draw_Mesh_Slot(BOARD_MESH, Cell_X(cell), Cell_Y(cell), 0.0f, PORTRAIT_SCALE, PORTRAIT_SCALE, PORTRAIT_SCALE,
                           180.0, MESH_AXIS_Y, texture, pass == 0 ? 4 : 3, g_Default_Material);
        }
    }
}

// Never passes the target: 170 towards 180 gives 180, not 190, and 190 also gives 180. Landing
// exactly on it lets the equality test end the movement.
float Ease_Toward(float value, float target)
{
    if (value == target)
        return value;
    if (value < target)
        return value + SPIN_EASE > target ? target : value + SPIN_EASE;
    return value - SPIN_EASE < target ? target : value - SPIN_EASE;
}

void Draw_Grid_Frames()
{
    for (int i = 0; i < ROSTER_SIZE; i++) {
        if (Is_Cell_Locked(i))
            continue;
        Set_Stage0_Texture(Texture_Entry(CELL_FRAME_TEXTURE));
        Draw_Mesh_Slot_Ypr_Plain(BOARD_MESH, Cell_X(i), Cell_Y(i), 0.0f, CELL_FRAME_SCALE, CELL_FRAME_SCALE,
                                 CELL_FRAME_SCALE, g_Select_Spin[i][0], g_Select_Spin[i][1], 0.0f, 0, 0);
        Set_Stage0_Texture(nullptr);
    }
    // Eased only after both grid passes, so a cell's portrait and frame share the same angles
    // within a frame.
    Ease_Select_Spin();
}

void Draw_Strips()
{
    g_Select_Scroll++;
    // Keeps the scroll from -1279 to -960: -960 steps to -959, which wraps to -1279. The 32 tiles
    // cover 2560 units, enough to span the screen at either end.
    if (g_Select_Scroll > STRIP_WRAP_AT)
        g_Select_Scroll -= STRIP_WRAP;
    for (int k = 0; k < STRIP_TILES; k++) {
        const float x = static_cast<float>(g_Select_Scroll) + STRIP_STEP * static_cast<float>(k);
        Set_Stage0_Texture(Texture_Entry(FRAME_TEXTURE));
        // Each tile is drawn twice, at (x, 515) and (-x, -515), so the two strips run in opposite
        // directions.
        Draw_Mesh_Slot_Ypr_Plain(BOARD_MESH, x, STRIP_Y, 0.0f, STRIP_SCALE, STRIP_SCALE, 1.0f, 0.0f, 180.0f, 180.0f,
                                 0, 0);
        Set_Stage0_Texture(Texture_Entry(FRAME_TEXTURE));
        Draw_Mesh_Slot_Plain(BOARD_MESH, -x, -STRIP_Y, 0.0f, STRIP_SCALE, STRIP_SCALE, 1.0f, 180.0, MESH_AXIS_Y, 0);
    }
    Set_Stage0_Texture(Texture_Entry(HEADING_TEXTURE));
    Draw_Mesh_Slot_Plain(BOARD_MESH, 0.0f, 320.0f, 0.0f, 3.5f, 2.0f, 3.0f, 180.0, MESH_AXIS_Y, 0);
}

void Draw_Match_Wins()
{
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    // Wins are shown only when both sides are played by people.
    if (g_Cpu_Control[0] != 0 || g_Cpu_Control[1] != 0)
        return;
    char text[32];
    const float x[2] = {85.0f, 470.0f};
    for (int p = 0; p < 2; p++) {
        std::snprintf(text, sizeof text, "Win:%d", g_Match_Wins[p]);
        Draw_Text(WIN_TEXT_HEIGHT, text, x[p] * g_Scale_X, 0.0f, WIN_TEXT_COLOR);
    }
}

void Draw_Brightness_Tint()
{
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_FALSE);
    if (g_Brightness == 0 || !Begin_Sheet_Batch(GFX_SPRITE_ALPHABLEND, 640.0f * g_Scale_X, 480.0f * g_Scale_Y))
        return;
    const float level = static_cast<float>(g_Brightness > 0 ? g_Brightness : -g_Brightness);
    // Only the low 8 bits survive, so the product must stay below 256 for a larger setting to mean
    // a stronger tint.
    const uint32_t alpha = static_cast<uint32_t>(level * BRIGHTNESS_ALPHA_STEP) & 0xFFu;
    // The sign picks the texel and the size picks the alpha; the white tint leaves the texel's own
    // colour alone. An alpha of 64 gives 0x40FFFFFF.
    Draw_Sheet_Piece(UTILITY_TEXTURE, g_Brightness > 0 ? BRIGHTER_TEXEL : DARKER_TEXEL, 0.0f, 0.0f,
                     (alpha << 24) | 0x00FFFFFFu);
    g_Sprite->End();
}

}  // namespace

// Brings pitch back to 0 and yaw to 180, each at its own pace. Whatever sets a cell spinning only
// has to write other angles; this undoes them over the next frames.
void Ease_Select_Spin()
{
    for (auto &spin : g_Select_Spin) {
        spin[1] = Ease_Toward(spin[1], SPIN_FACING_YAW);
        spin[0] = Ease_Toward(spin[0], 0.0f);
    }
}

/*
Draw_Char_Select

Without a device the frame still moves on (the previews' motions, the
cards, the turning cells) and 0 tells the caller that nothing was shown.
*/
int Draw_Char_Select()
{
    // Runs even without a device, and before the edge pre-pass, which already reads the rows'
    // state and clock.
    Pose_Select_Previews();
    if (!g_D3d || !g_Device || !g_Sprite) {
        g_Select_Turn[0] += TURN_A_STEP;
        g_Select_Turn[1] += TURN_B_STEP;
        Animate_Select_Cards();
        Ease_Select_Spin();
        return 0;
    }
    // The pre-pass runs ahead of BeginScene, and its composite follows the previews under the same
    // condition; the two tests must stay alike.
    if (g_Custom.edge_type == EDGE_POST)
        Draw_Edge_Prepass(Draw_Preview_Edge_Id);

    g_Device->BeginScene();
    Matrix_Perspective_Fov_RH(&g_Proj_Matrix, SELECT_FOV, g_Screen_Width / g_Screen_Height, SELECT_NEAR, g_Far_Clip);
    g_Device->SetTransform(GFX_TS_PROJECTION, &g_Proj_Matrix);
    Clear_Menu_Frame(SELECT_CLEAR_COLOR);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    Set_Full_Viewport();
    Set_Menu_View();

    Draw_Backdrop();
    Draw_Boards();
    Draw_Cards();
    Draw_Team_Picks();
    Light_Previews();
    Draw_Previews();
    if (g_Custom.edge_type == EDGE_POST)
        Draw_Edge_Composite();
    // From here on there is no depth test for the grid, cursors and strips, so the order of the
    // calls decides what lies on top.
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_FALSE);
    Set_Stage0_Texture(nullptr);
    Draw_Grid_Portraits();
    Draw_Cursors();
    Draw_Grid_Frames();
    Draw_Strips();
    Draw_Match_Wins();
    Draw_Brightness_Tint();
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    return End_Menu_Frame(0);
}
