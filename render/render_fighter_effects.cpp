// render_fighter_effects.cpp -- the per-fighter effect sprites of the battle frame: marks, flashes, sparks, particles, auras
#include "render/render_battle_local.h"

#include <cmath>

#include "anim/anim.h"
#include "battle/battle_view.h"
#include "core/core.h"

namespace {

// Draws the effect sprites of the battle frame, row by row. Draw_Fighter_Effects at the end sets
// the depth states and calls the helpers in a fixed order. A helper tests its own gate in the
// row's Char_Work or particle pool, then draws textured boards through Draw_Mesh_Slot or
// Draw_Mesh_Slot_Ypr. Effect records are read and not changed here; where a value moves on before
// it is drawn, a Get_Shown_ function supplies it. Helpers that turn culling off set it back to CW
// before they return, because the sparks, trails, auras and particles set no cull mode themselves.
constexpr int ROW_MARK = 3;           // "X_Data\Efe_1.x"

constexpr int TEX_SPARK = 4;
constexpr int TEX_DASH_SIDE = 15;
constexpr int TEX_GUARD_SPARK = 18;
// The same number as TEX_PARTICLE and the picture of hit mark kind 2; TEX_AURA_1 likewise repeats
// TEX_DASH_SIDE.
constexpr int TEX_AURA_0 = 24;
constexpr int TEX_PARTICLE = 24;
constexpr int TEX_SUPER_FLASH = 28;
constexpr int TEX_BIG_SPARK = 29;
constexpr int TEX_HIT_PARTICLE_1 = 56;
constexpr int TEX_DASH_RING = 63;
constexpr int TEX_FLASH_4 = 67;
constexpr int TEX_FLAME = 70;
constexpr int TEX_HIT_FLASH = 72;
constexpr int TEX_TRAIL = 74;
constexpr int TEX_SLASH_SPARK = 77;
constexpr int TEX_AURA_12 = 91;
constexpr int TEX_AURA_1 = 15;


// Hit marks: pictures by hit_mark_kind 1-3, drawn a little below each joint.
constexpr int HIT_MARK_TEXTURE[] = {13, 24, 35};
constexpr float HIT_MARK_DROP = 150.0f;
constexpr float HIT_MARK_WIDTH = 4.0f;
constexpr float HIT_MARK_PULSE = 3.0f;
constexpr float HIT_MARK_DEPTH = 3.0f;
constexpr double HIT_MARK_TURN = 90.0;

// Character 8's spark between joints 7 and 8 early in state 43.
constexpr int SPARK_8_CHAR = 8;
constexpr int SPARK_8_STATE = 43;
constexpr float SPARK_8_CLOCK_END = 2.0f;
constexpr float SPARK_8_PULSE = 1.5f;

// Used as 90 - 90 * facing, so facing 1 gives a yaw of 0 and facing -1 gives 180.
constexpr float SUPER_FLASH_YAW = 90.0f;

// Character 4's flashes in state 42 on whole clock values.
constexpr int FLASH_4_CHAR = 4;
constexpr int FLASH_4_STATE = 42;
// One flash: the clock value it belongs to, its offset from the fighter's position (ahead runs
// along the facing) and its uniform scale.
struct Flash_4_Key {
    float clock;
    float ahead, up, scale;
};
constexpr Flash_4_Key FLASH_4_KEYS[] = {
    {1.0f, 650.0f, 350.0f, 5.0f},
    {2.0f, 650.0f, 350.0f, 5.0f},
    {3.0f, 650.0f, 350.0f, 5.0f},
    {5.0f, 850.0f, 250.0f, 10.0f},
};
constexpr float FLASH_4_ROLL = -35.0f;

constexpr int AURA_12_CHAR = 12;

// Character 1's flame at the left hand in states 23 and 24.
constexpr int FLAME_CHAR = 1;
constexpr float FLAME_CLOCK_START = 1.0f;
constexpr float FLAME_CLOCK_END = 2.0f;
constexpr float FLAME_AHEAD = 100.0f;

// The air-dash ring rises 600 above where the dash began.
constexpr float DASH_RING_RISE = 600.0f;
constexpr float DASH_SIDE_BACK = 200.0f;

// Maps a spark kind to its picture and shape. Kinds missing from the table, such as 0 or 7, draw
// nothing.
struct Spark_Look {
    int kind;
    int texture;
    bool tall;   // y scale 2s instead of s + 1
};
constexpr Spark_Look SPARK_LOOKS[] = {
    {1, TEX_SPARK, false},        {6, TEX_SPARK, false},       {2, TEX_GUARD_SPARK, false},
    {4, TEX_SPARK, false},        {5, TEX_SPARK, false},       {10, TEX_SLASH_SPARK, true},
    {11, TEX_SLASH_SPARK, true},  {12, TEX_SLASH_SPARK, true}, {3, TEX_BIG_SPARK, false},
};

// Indexed by the aura's slot. If MODE_AURA_COUNT grows, slots without an entry here silently
// become texture 0.
constexpr int MODE_AURA_TEXTURE[MODE_AURA_COUNT] = {TEX_AURA_0, TEX_AURA_1};

// Size is 1.5 * flash_scale + 2, so a scale of 0 draws at 2 and a scale of 2 at 5.
constexpr float HIT_FLASH_GROWTH = 1.5f;
constexpr float HIT_FLASH_BASE = 2.0f;

// Returns a reference into g_Char_Work; row must be a valid index, which the loops in
// Draw_Fighter_Effects guarantee.
Char_Work &Fighter(int row)
{
    return g_Char_Work[static_cast<size_t>(row)];
}

// Draw_Mesh_Slot with the default material filled in. The angle is in degrees and turns about the
// one given axis.
void Draw_Board(int row, float x, float y, float z, float sx, float sy, float sz, double angle, int axis, int texture,
                int blend)
{
    Draw_Mesh_Slot(row, x, y, z, sx, sy, sz, angle, axis, texture, blend, g_Default_Material);
}

void Draw_Hit_Mark(int row)
{
    const Char_Work &cw = Fighter(row);
    if (cw.hit_mark_shown != 1)
        return;
    // Keeps the index hit_mark_kind - 1 within the three pictures, 0 to 2.
    const bool known = cw.hit_mark_kind >= 1 && cw.hit_mark_kind <= 3;
    for (int bone = 0; bone < HIT_MARK_BONES; bone++) {
        // Comes before the kind test, so a shown mark of an unknown kind still leaves CW culling
        // set.
        Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
        if (!known)
            continue;
        const Gfx_Vector3 j = Get_Joint_Pos(row, bone);
        // Only the height follows the pulse: at a pulse of 0.5 the mark is 4 wide and 1.5 high.
        // Facing 1 turns it by 90 degrees, facing -1 by -90.
        Draw_Board(ROW_MARK, j.x, j.y - HIT_MARK_DROP, j.z, HIT_MARK_WIDTH, HIT_MARK_PULSE * g_Effect_Pulse,
                   HIT_MARK_DEPTH, HIT_MARK_TURN * cw.facing, MESH_AXIS_Y, HIT_MARK_TEXTURE[cw.hit_mark_kind - 1],
                   BLEND_MODULATE_ALPHA);
    }
}

void Draw_Spark_8(int row)
{
    const Char_Work &cw = Fighter(row);
    // The end is exclusive: a clock of 1.9 draws, 2.0 does not.
    if (cw.char_id != SPARK_8_CHAR || cw.state != SPARK_8_STATE || !(cw.clock < SPARK_8_CLOCK_END))
        return;
    const Gfx_Vector3 a = Get_Joint_Pos(row, H_L), b = Get_Joint_Pos(row, H_R);
    const float s = SPARK_8_PULSE * g_Effect_Pulse;
    // Placed midway between the joints in x and y, but at the depth of the first. The roll is
    // random on each call, so the spark jitters while it lasts.
    Draw_Board(ROW_BILLBOARD, (a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, a.z, s, s, 1.0f, Draw_Random(RANDOM_TURN),
               MESH_AXIS_Z, TEX_FLAME, BLEND_MODULATE_ALPHA);
}

// The flash counts the freeze down before it is drawn (the battle keeps the
// count): it shows the frames that are left, the last one below zero.
void Draw_Super_Flash(int row)
{
    const Char_Work &cw = Fighter(row);
    // The gate tests the stored count; the size below comes from the shown one.
    if (cw.freeze <= 0)
        return;
    // The count serves directly as the scale, so the flash shrinks as the freeze runs out.
    const float f = static_cast<float>(Get_Shown_Freeze(cw));
    const float facing = static_cast<float>(cw.facing);
    // A yaw of 180 turns the board's other side to the view, which culling could drop for one of
    // the two facings.
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    const Gfx_Vector3 root = Get_Joint_Pos(row, ROOT);
    const float roll = static_cast<float>(Draw_Random(RANDOM_TURN)) * facing;
    Draw_Mesh_Slot_Ypr(ROW_BILLBOARD, root.x, root.y, root.z, f, f, f, 0.0f, SUPER_FLASH_YAW - SUPER_FLASH_YAW * facing,
                       roll, TEX_SUPER_FLASH, BLEND_MODULATE_ALPHA);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
}

// Only on frames whose clock hits a key exactly: a clock that steps past
// one shows nothing.
void Draw_Flash_4(int row)
{
    const Char_Work &cw = Fighter(row);
    if (cw.char_id != FLASH_4_CHAR || cw.state != FLASH_4_STATE)
        return;
    const float facing = static_cast<float>(cw.facing);
    for (const Flash_4_Key &k : FLASH_4_KEYS) {
        if (cw.clock != k.clock)
            continue;
        Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
        // Placed from the fighter's position, not from a joint. With pos_x 1000, facing -1 and
        // clock 5, x is 1000 - 850 = 150, y is 250 above pos_y and the scale is 10.
        Draw_Mesh_Slot_Ypr(ROW_BILLBOARD, cw.pos_x + k.ahead * facing, cw.pos_y + k.up, 0.0f, k.scale, k.scale,
                           k.scale, 0.0f, SUPER_FLASH_YAW - SUPER_FLASH_YAW * facing, FLASH_4_ROLL, TEX_FLASH_4,
                           BLEND_ADD);
        Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    }
}

// Liveness here is state == 1, where the trails, mode auras and bursts test active.
void Draw_Aura_12(int row)
{
    if (Fighter(row).char_id != AURA_12_CHAR)
        return;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    for (const Obj_Work &p : g_Aura_Particle[static_cast<size_t>(row)]) {
        if (p.state != 1)
            continue;
        Draw_Board(ROW_BILLBOARD, p.pos_x, p.pos_y, p.pos_z, p.size, p.size, p.size, 0.0, MESH_AXIS_Y, TEX_AURA_12,
                   BLEND_MODULATE_ALPHA);
    }
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
}

// Walks the trails of all rows itself, so it is called once, outside the per-row loops; calling it
// per row would blend the same trails repeatedly.
void Draw_Trails()
{
    for (const auto &row : g_Effect_Trail) {
        for (const Obj_Work &t : row) {
            if (t.active != 1)
                continue;
            Draw_Mesh_Slot_Ypr(ROW_BILLBOARD, t.pos_x, t.pos_y, t.pos_z, t.scale, t.scale, t.scale, 0.0f, 0.0f,
                               t.angle, TEX_TRAIL, BLEND_ALPHA);
        }
    }
}

// Three layers of one flame: a darkening one under two bright ones, all
// with one random roll.
void Draw_Flame_1(int row)
{
    const Char_Work &cw = Fighter(row);
    if (cw.char_id != FLAME_CHAR || (cw.state != SP_3 && cw.state != SP_4))
        return;
    // Both ends are inclusive, unlike the spark of character 8.
    if (!(cw.clock >= FLAME_CLOCK_START && cw.clock <= FLAME_CLOCK_END))
        return;
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    // Drawn once before the loop so that the three layers line up.
    const float roll = static_cast<float>(Draw_Random(RANDOM_TURN));
    // Grows with the clock: 1 at clock 1, 3 at clock 2.
    const float s = 2.0f * (cw.clock - 0.5f);
    const float facing = static_cast<float>(cw.facing);
    const Gfx_Vector3 j = Get_Joint_Pos(row, H_L);
    // The reverse of the super flash: facing 1 gives 180 and facing -1 gives 0.
    const float yaw = 90.0f * (facing + 1.0f);
    // Order matters: the darkening layer has to go down before the bright ones, or it would dim
    // them.
    const int blends[] = {BLEND_DARKEN, BLEND_MODULATE_ALPHA, BLEND_MODULATE_ALPHA};
    for (int blend : blends)
        Draw_Mesh_Slot_Ypr(ROW_BILLBOARD, j.x + FLAME_AHEAD * facing, j.y, j.z, s, s, s, 0.0f, yaw, roll, TEX_FLAME,
                           blend);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
}

// The ring grows before it is drawn, and is drawn in the frame it ends.
void Draw_Dash_Ring(int row)
{
    const Char_Work &cw = Fighter(row);
    if (cw.dash_ring_active != 1)
        return;
    const float n = Get_Shown_Dash_Ring_Size(cw);
    // Acts as a sign. With 1 the ring has angle 0 and the side board sits 200 lower in x; with -1
    // the angle is 180 and the board sits 200 higher.
    const float k = cw.dash_ring_dir;
    const float x = cw.dash_ring_pos[0], y = cw.dash_ring_pos[1] + DASH_RING_RISE, z = cw.dash_ring_pos[2];
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Draw_Board(ROW_BILLBOARD, x, y, z, n, n, n, 90.0 - 90.0 * k, MESH_AXIS_Y, TEX_DASH_RING, BLEND_MODULATE_ALPHA);
    // The side board is half the ring's size in x and y and full size in z: a ring of 4 gives 2,
    // 2, 4.
    Draw_Board(ROW_BOARD, x - DASH_SIDE_BACK * k, y, z, n / 2.0f, n / 2.0f, n, 90.0, MESH_AXIS_X, TEX_DASH_SIDE,
               BLEND_MODULATE_ALPHA);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
}

// Returns a pointer into the constant table, or nullptr when the kind has no look; the caller owns
// nothing.
const Spark_Look *Get_Spark_Look(int kind)
{
    for (const Spark_Look &look : SPARK_LOOKS)
        if (look.kind == kind)
            return &look;
    return nullptr;
}

void Draw_Sparks(int row)
{
    const Char_Work &cw = Fighter(row);
    for (int i = 0; i < SPARK_SLOT_COUNT; i++) {
        const Spark_Look *look = Get_Spark_Look(cw.spark_kind[static_cast<size_t>(i)]);
        if (!look)
            continue;
        const float s = cw.spark_scale[static_cast<size_t>(i)];
        const auto &p = cw.spark_pos[static_cast<size_t>(i)];
        // A scale of 2 gives a 3 by 3 spark, or 3 by 4 when tall. At scale 0 an ordinary spark
        // still has size 1, while a tall one has no height.
        Draw_Board(ROW_BILLBOARD, p[0], p[1], 0.0f, s + 1.0f, look->tall ? 2.0f * s : s + 1.0f, s + 1.0f,
                   cw.spark_angle[static_cast<size_t>(i)], MESH_AXIS_Z, look->texture, BLEND_MODULATE_ALPHA);
    }
}

// The 50 particles of a burst live while the first one does; each moves
// before it is drawn.
void Draw_Hit_Particles(int row)
{
    const Char_Work &cw = Fighter(row);
    // Slot 0 stands for the whole burst: once its kind is neither 1 nor 2, the other slots are not
    // looked at.
    const int first = cw.hit_particle_kind[0];
    if (first != 1 && first != 2)
        return;
    for (int i = 0; i < HIT_PARTICLE_SLOT_COUNT; i++) {
        const int kind = cw.hit_particle_kind[static_cast<size_t>(i)];
        if (kind != 1 && kind != 2)
            continue;
        const float s = cw.hit_particle_scale[static_cast<size_t>(i)];
        const std::array<float, 2> p = Get_Shown_Hit_Particle_Pos(cw, i);
        // Kind 1 is drawn upright. Kind 2 stores radians, and dividing by g_Deg_To_Rad turns them
        // into the degrees Draw_Board takes: 1.57 becomes about 90.
        const double angle = kind == 1 ? 0.0 : cw.hit_particle_angle[static_cast<size_t>(i)] / g_Deg_To_Rad;
        Draw_Board(ROW_BILLBOARD, p[0], p[1], 0.0f, s, s, s, angle, MESH_AXIS_Z,
                   kind == 1 ? TEX_HIT_PARTICLE_1 : TEX_SLASH_SPARK, BLEND_MODULATE_ALPHA);
    }
}

// The auras follow the root joint; the record supplies only its active flag and scale. Several
// slots can be active together, and the later one is drawn over the earlier.
void Draw_Mode_Aura(int row)
{
    const Gfx_Vector3 root = Get_Joint_Pos(row, ROOT);
    for (int i = 0; i < MODE_AURA_COUNT; i++) {
        const Obj_Work &a = g_Mode_Aura[static_cast<size_t>(row)][static_cast<size_t>(i)];
        if (a.active != 1)
            continue;
        Draw_Board(ROW_BILLBOARD, root.x, root.y, 0.0f, a.scale, a.scale, a.scale, 0.0, MESH_AXIS_Z,
                   MODE_AURA_TEXTURE[i], BLEND_MODULATE_ALPHA);
    }
}

// A particle moves before it is drawn, then fades.
void Draw_Particle_Bursts(int row)
{
    for (const Obj_Work &record : g_Particle[static_cast<size_t>(row)]) {
        if (record.active != 1)
            continue;
        // A separate copy holding the values to draw; the stored record stays as it is.
        const Obj_Work p = Get_Shown_Particle(record);
        Draw_Board(ROW_BILLBOARD, p.pos_x, p.pos_y, 0.0f, p.scale, p.scale, p.scale, 0.0, MESH_AXIS_Z, TEX_PARTICLE,
                   BLEND_MODULATE_ALPHA);
    }
}

// Shows flash slot 0 alone.
void Draw_Hit_Flash(int row)
{
    const Char_Work &cw = Fighter(row);
    if (cw.flash_kind[0] != 1)
        return;
    const float s = HIT_FLASH_GROWTH * cw.flash_scale[0] + HIT_FLASH_BASE;
    Draw_Board(ROW_BILLBOARD, cw.flash_pos[0][0], cw.flash_pos[0][1], 0.0f, s, s, s, cw.flash_angle[0], MESH_AXIS_Z,
               TEX_HIT_FLASH, BLEND_MODULATE_ALPHA);
}

}  // namespace

/*
Draw_Fighter_Effects

Marks and super flashes are drawn with depth testing but without depth
writes, so that they do not cut into each other; everything after them is
drawn over the scene with depth testing off, which stays off to the end of
the frame.
*/
void Draw_Fighter_Effects()
{
    if (!g_Device)
        return;
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_FALSE);
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Draw_Hit_Mark(row);
        Draw_Spark_8(row);
    }
    // A loop of its own, so that the super flashes of both rows come after every mark. With depth
    // writes off, the drawing order decides what lies on top.
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Draw_Super_Flash(row);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_FALSE);
    // The helpers below count on CW culling, and a frame without marks or flashes has not set it
    // yet.
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Draw_Flash_4(row);
        Draw_Aura_12(row);
    }
    Draw_Trails();
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Draw_Flame_1(row);
        Draw_Dash_Ring(row);
        Draw_Sparks(row);
        Draw_Hit_Particles(row);
        Draw_Mode_Aura(row);
        Draw_Particle_Bursts(row);
        Draw_Hit_Flash(row);
    }
}
