// battle_move.cpp -- the fighters' horizontal movement with its limits, their facing, and small helpers
#include "battle/battle_local.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "platform/gfx/gfx_math.h"
#include "battle/battle_view.h"

#include <cmath>

namespace {

// A running fighter keeps its facing until it is this far past the opponent,
// so that a dash carries it through instead of turning at the crossing.
constexpr float DASH_TURN_DISTANCE = 1500.0f;
// Share of its step that a pusher keeps; the opponent is carried along.
constexpr float PUSH_SHARE_GROUNDED = 0.5f;
constexpr float PUSH_SHARE_AIRBORNE = 0.33333334f;
// Get_Angle's stand-in for a vertical vector, which has no slope.
constexpr float GET_ANGLE_ZERO_DX = 0.0001f;
constexpr int ALT_FORM_SLOT_OFFSET = 2;   // the alternate form lives two model slots up
constexpr int MS_PER_FRAME = 16;

int Opponent_Row(int row)
{
    return row == 0 ? 1 : 0;
}

bool Is_Backward(int facing, float dx)
{
    return (facing == 1 && dx < 0.0f) || (facing == -1 && dx > 0.0f);
}

// Camera span: the fighters may not get farther apart than the camera can
// show. MOVE_FREE lets the move go on; MOVE_REFUSED ends it, with pos_x
// possibly pulled back to half the span beyond the midpoint.
int Check_Camera_Span(Char_Work &cw, float o, float dx)
{
    const float span = g_Camera_Span;
    const float edge = g_Stage_Edge;
    const float n = cw.pos_x + dx;
    if (std::fabs(n - o) > span && Is_Backward(cw.facing, dx))
        return MOVE_REFUSED;
    if (cw.facing == 1 && dx > 0.0f) {
        const float limit = (o + cw.pos_x) / 2.0f + span / 2.0f;
        if ((o + cw.pos_x + dx) / 2.0f + span / 2.0f < edge && cw.pos_x > limit) {
            cw.pos_x = limit;
            return MOVE_REFUSED;
        }
    }
    if (cw.facing == -1 && dx < 0.0f) {
        const float limit = (o + cw.pos_x) / 2.0f - span / 2.0f;
        if (-edge < (o + cw.pos_x + dx) / 2.0f - span / 2.0f && cw.pos_x < limit) {
            cw.pos_x = limit;
            return MOVE_REFUSED;
        }
    }
    return MOVE_FREE;
}

// The camera span (fighter rows only) and the stage edges, shared by both
// movers. MOVE_FREE lets the move go on to the body-box rules.
int Check_Move_Limits(int row, Char_Work &cw, float o, float dx)
{
    if (row < FIGHTER_ROWS) {
        const int result = Check_Camera_Span(cw, o, dx);
        if (result != MOVE_FREE)
            return result;
    }
    const float n = cw.pos_x + dx;
    if (n > g_Stage_Edge) {
        cw.pos_x = g_Stage_Edge;
        return MOVE_AT_EDGE;
    }
    if (n < -g_Stage_Edge) {
        cw.pos_x = -g_Stage_Edge;
        return MOVE_AT_EDGE;
    }
    return MOVE_FREE;
}

// An airborne opponent high enough above the mover is passed under freely.
bool Is_Below_Airborne(const Char_Work &cw, const Char_Work &op)
{
    return op.air_kind > 0 && op.pos_y > cw.pos_y + BODY_HEIGHT;
}

bool Either_Passes_Through(const Char_Work &cw, const Char_Work &op)
{
    return cw.pass_through != 0 || op.pass_through != 0;
}

// The mover at x = n stays clear of the opponent's body box.
bool Is_Clear_Of_Body(const Char_Work &cw, const Char_Work &op, float n)
{
    return n >= op.pos_x + BODY_HALF_WIDTH || n <= op.pos_x - BODY_HALF_WIDTH ||
           cw.pos_y >= op.pos_y + BODY_HEIGHT || op.pos_y >= cw.pos_y + BODY_HEIGHT;
}

// The opponent stands at a stage edge with its back to it: even fighters
// that pass through each other cannot go past it there.
bool Is_Cornered(const Char_Work &op)
{
    return (op.facing == 1 && op.pos_x <= -g_Stage_Edge) || (op.facing == -1 && op.pos_x >= g_Stage_Edge);
}

// The mover touches the opponent's box on the side it stands.
void Place_Against(Char_Work &cw, float o)
{
    cw.pos_x = o <= cw.pos_x ? o + BODY_HALF_WIDTH : o - BODY_HALF_WIDTH;
}

int Push_Opponent(Char_Work &cw, Char_Work &op, float dx)
{
    const bool op_on_right = op.pos_x > cw.pos_x;
    const float share = cw.air_kind > 0 ? PUSH_SHARE_AIRBORNE : PUSH_SHARE_GROUNDED;
    cw.pos_x += share * dx;
    op.pos_x = op_on_right ? cw.pos_x + BODY_HALF_WIDTH : cw.pos_x - BODY_HALF_WIDTH;
    if (op.pos_x >= g_Stage_Edge) {
        op.pos_x = g_Stage_Edge;
        cw.pos_x = g_Stage_Edge - BODY_HALF_WIDTH;
        return MOVE_AT_EDGE;
    }
    if (op.pos_x <= -g_Stage_Edge) {
        op.pos_x = -g_Stage_Edge;
        cw.pos_x = -g_Stage_Edge + BODY_HALF_WIDTH;
        return MOVE_AT_EDGE;
    }
    return MOVE_REFUSED;
}

void Turn_To(Char_Work &cw, int facing)
{
    cw.facing = facing;
    cw.yaw = facing == 1 ? -HALF_PI : HALF_PI;
    // Commands are read relative to the facing: what was entered before the
    // turn means something else after it.
    cw.cmd_flag.fill(0);
}

// Turns the row once the opponent is more than margin behind it, then puts
// yaw back in line with facing.
void Face_Opponent(Char_Work &cw, const Char_Work &op, float margin)
{
    if (cw.facing == 1 && cw.pos_x > op.pos_x + margin)
        Turn_To(cw, -1);
    else if (cw.facing == -1 && cw.pos_x < op.pos_x - margin)
        Turn_To(cw, 1);
    if (cw.facing == -1)
        cw.yaw = HALF_PI;
    else if (cw.facing == 1)
        cw.yaw = -HALF_PI;
}

Char_Work *Get_Facing_Opponent(int row)
{
    if (!Get_Char_Work(row))
        return nullptr;
    return &g_Char_Work[1 - row % 2];
}

}  // namespace

int Move_Char_X(int row, float dx)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return MOVE_REFUSED;
    const Char_Work &op = g_Char_Work[Opponent_Row(row)];
    const int limit = Check_Move_Limits(row, *cw, op.pos_x, dx);
    if (limit != MOVE_FREE)
        return limit;
    const float n = cw->pos_x + dx;
    if (Is_Below_Airborne(*cw, op))
        return MOVE_FREE;
    if (!Either_Passes_Through(*cw, op) || Is_Cornered(op)) {
        if (Is_Clear_Of_Body(*cw, op, n))
            return MOVE_FREE;
        Place_Against(*cw, op.pos_x);
        return MOVE_AGAINST;
    }
    return MOVE_FREE;
}

int Move_Char_X_Basic(int row, float dx)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return MOVE_REFUSED;
    Char_Work &op = g_Char_Work[Opponent_Row(row)];
    const int limit = Check_Move_Limits(row, *cw, op.pos_x, dx);
    if (limit != MOVE_FREE)
        return limit;
    if (Is_Below_Airborne(*cw, op) || Either_Passes_Through(*cw, op))
        return MOVE_FREE;
    if (Is_Clear_Of_Body(*cw, op, cw->pos_x + dx))
        return MOVE_FREE;
    if (op.air_kind > 0) {
        Place_Against(*cw, op.pos_x);
        return MOVE_REFUSED;
    }
    return Push_Opponent(*cw, op, dx);
}

void Update_Facing(int row)
{
    Char_Work *op = Get_Facing_Opponent(row);
    if (!op)
        return;
    Char_Work &cw = g_Char_Work[row];
    Face_Opponent(cw, *op, cw.state == DASH ? DASH_TURN_DISTANCE : 0.0f);
}

void Update_Facing_Always(int row)
{
    Char_Work *op = Get_Facing_Opponent(row);
    if (!op)
        return;
    Face_Opponent(g_Char_Work[row], *op, 0.0f);
}

void Reset_Facing_Angles()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[row];
        if (cw.facing == -1)
            cw.model_yaw = HALF_PI;
        else if (cw.facing == 1)
            cw.model_yaw = -HALF_PI;
        cw.pass_through = 0;
        cw.guard_cancel = 0;
    }
}

int Get_Model_Slot(int row)
{
    const Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return -1;
    const int slot = cw->alt_form == 1 ? row + ALT_FORM_SLOT_OFFSET : row;
    return slot < MODEL_SLOT_MAX ? slot : -1;
}

float Get_Angle(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    const float dy = y2 - y1;
    if (dx == 0.0f)
        dx = GET_ANGLE_ZERO_DX;
    const float a = std::atan(dy / dx);
    if (dx > 0.0f)
        return a < 0.0f ? a + 360.0f * g_Deg_To_Rad : a;
    return a + 180.0f * g_Deg_To_Rad;
}

int Ms_To_Frames(int ms)
{
    return ms / MS_PER_FRAME;
}

int Step_Char(int row, float d)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return MOVE_REFUSED;
    const float dx = std::sin(-cw->yaw) * d;
    const int result = Move_Char_X(row, dx);
    if (result == MOVE_FREE) {
        cw->pos_x += dx;
        cw->pos_z += std::cos(-cw->yaw) * d;
    }
    return result;
}

int Step_Char_Basic(int row, float d)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return MOVE_REFUSED;
    const float dx = std::sin(-cw->yaw) * d;
    const int result = Move_Char_X_Basic(row, dx);
    if (result == MOVE_FREE) {
        cw->pos_x += dx;
        cw->pos_z += std::cos(-cw->yaw) * d;
    }
    return result;
}
