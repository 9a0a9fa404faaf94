// battle_request.cpp -- requests for actions: queueing them, their refusals, and starting them
#include "battle/battle_local.h"

#include "platform/gfx/gfx_math.h"
#include "sound/sound.h"

namespace {

constexpr int SUPER_FREEZE_FRAMES = 25;
constexpr std::array<int, SUPER_CUT_COUNT> SUPER_CUT_START = {0, 256, 256, 0, 0};
constexpr int AIR_FALLING = AIR_JUMP_UP_FALL;

// Character 4 cannot use most of its specials and its first super while
// its weapon is away (special_lock).
constexpr int CHAR_WEAPON_LOCK = 4;
// Character 22's SP_4-SP_6 may be followed only by attacks, which then
// start falling.
constexpr int CHAR_AIR_FOLLOW_UP = 22;

bool Is_Special_Or_Super(int action)
{
    return action >= SP_1 && action <= O_D_5;
}

bool Is_Early_Jump_Normal(int action)
{
    return action == J_ATT_1 || action == J_ATT_2 || action == J_ATT_3;
}

bool Is_Standing_Normal(int action)
{
    return action == S_ATT_1 || action == S_ATT_2 || action == S_ATT_3 || action == S_ATT_4;
}

bool Is_Crouching_Normal(int action)
{
    return action == D_ATT_1 || action == D_ATT_2 || action == D_ATT_3 || action == D_ATT_4;
}

bool Is_Weapon_Locked_Action(int action)
{
    return (action >= SP_1 && action <= SP_7) || action == SP_15 || action == O_D_1;
}

// The shot the move must wait for is still live in the row's own bank.
bool Is_Shot_Busy(int row, const Move_Data &m)
{
    if (m.one_shot != 1)
        return false;
    const Obj_Work *shot = Get_Shot(row, m.shot_slot);
    return shot && shot->state != SHOT_FREE;
}

bool Is_Place_Refused(const Char_Work &cw, int action, const Move_Data &m)
{
    if (!Is_Special_Or_Super(action))
        return false;
    return (m.usable_in == USABLE_GROUND && cw.air_kind > 0) || (m.usable_in == USABLE_AIR && cw.air_kind < 1);
}

bool In_Jump_Squat(const Char_Work &cw)
{
    return cw.state == BLEND && cw.sub_state == BLEND_JUMP_SQUAT;
}

// The refusals that queueing and starting share, the jump squat aside. The
// entry of the current state decides no_cancel; the requested entry the rest.
bool Is_Refused_By_Move(int row, const Char_Work &cw, int action, const Move_Data &m)
{
    const bool cancellable = action >= S_ATT_1 && action <= BURST;
    return action < 0 || action >= ACTION_MAX || (cancellable && Get_Move_Data(cw.obj_id, cw.state).no_cancel == 1) || Is_Place_Refused(cw, action, m) ||
           Is_Shot_Busy(row, m) || (m.no_after_jump_cancel == 1 && cw.jump_cancel_timer > 0) || cw.hit_lock == 1 ||
           (cw.jump_start_timer > 0 && Is_Early_Jump_Normal(action));
}

/*
Is_Start_Refused_In_Squat

The squat refuses every start but that of a charge move (down, then up
with a button), which only the squat's own step asks for, through the
any-stance queue. That request already put the row back on the floor
(air_kind 0): refused, it would leave the squat to end in JUMP on the
floor with no flight, the jump and the move both lost. So the move comes
out of the squat instead of the jump.
*/
bool Is_Start_Refused_In_Squat(const Char_Work &cw, const Move_Data &m)
{
    return In_Jump_Squat(cw) && m.command != CMD_CHARGE_2_8;
}

bool Is_Super_Short_Of_Gauge(const Char_Work &cw, int action)
{
    return Is_Super(action) && cw.gauge != GAUGE_MAX;
}

// The stance an attack is made in: standing or crouching normals set it,
// anything past the normals puts a grounded row on its feet.
void Set_Request_Stance(Char_Work &cw, int action)
{
    if (Is_Standing_Normal(action))
        cw.air_kind = AIR_STAND;
    else if (Is_Crouching_Normal(action))
        cw.air_kind = AIR_CROUCH;
    else if (action > J_ATT_4 && cw.air_kind < 1)
        cw.air_kind = AIR_STAND;
}

void Store_Request(Char_Work &cw, int action, int level)
{
    cw.req_state = cw.state;
    cw.req_action = action;
    cw.req_level = level;
}

void Set_Button_Latch(int row, int level)
{
    switch (level) {
    case BUTTON_LIGHT: g_Button1_Latch[row] = 1; break;
    case BUTTON_MEDIUM: g_Button2_Latch[row] = 1; break;
    case BUTTON_HEAVY: g_Button3_Latch[row] = 1; break;
    case BUTTON_SPECIAL: g_Button4_Latch[row] = 1; break;
    default: break;
    }
}

// Which normals an action uses up: specials and supers all but the
// button-4 ones; each normal its own weight and the lighter ones, standing
// and crouching alike.
void Mark_Chain_Flags(Char_Work &cw, int action)
{
    auto mark = [&cw](std::initializer_list<int> flags) {
        for (int f : flags)
            cw.chain_used[static_cast<size_t>(f)] = 1;
    };
    if (Is_Special_Or_Super(action))
        mark({0, 1, 2, 4, 5, 6});
    else if (action == S_ATT_1 || action == D_ATT_1 || action == J_ATT_1)
        mark({0, 4});
    else if (action == S_ATT_2 || action == D_ATT_2 || action == J_ATT_2)
        mark({0, 1, 4, 5});
    else if (action == S_ATT_3 || action == D_ATT_3 || action == J_ATT_3)
        mark({0, 1, 2, 4, 5, 6});
    else if (action == S_ATT_4)
        mark({3, 7});
}

void Start_Super(Char_Work &cw)
{
    cw.gauge = 0.0f;
    cw.freeze = SUPER_FREEZE_FRAMES;
    cw.hit_react = 1;
    Play_Se(SE_FREEZE07, SE_VOLUME_ARG);
    cw.super_cut = SUPER_CUT_START;
}

bool Is_Ground_Normal(int action)
{
    return action == S_ATT_1 || action == D_ATT_1 || action == S_ATT_2 || action == D_ATT_2 || action == S_ATT_3 ||
           action == D_ATT_3 || action == S_ATT_4 || action == D_ATT_4;
}

}  // namespace

int Queue_Char_Action(int row, int action, int level)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    Char_Work &cw = g_Char_Work[row];
    const Move_Data &m = Get_Move_Data(cw.obj_id, action);
    if (cw.req_action != NO_REQUEST || Is_Refused_By_Move(row, cw, action, m) || In_Jump_Squat(cw) ||
        Is_Super_Short_Of_Gauge(cw, action))
        return 0;
    if (cw.char_id == CHAR_WEAPON_LOCK && cw.special_lock == 1 && Is_Weapon_Locked_Action(action))
        return 0;
    const bool air_follow_up = cw.char_id == CHAR_AIR_FOLLOW_UP && (cw.state == SP_4 || cw.state == SP_5 || cw.state == SP_6);
    if (air_follow_up) {
        if (action < S_ATT_1 || action > O_D_5)
            return 0;
        cw.air_kind = AIR_FALLING;
    }
    Set_Request_Stance(cw, action);
    Store_Request(cw, action, level);
    return 1;
}

int Queue_Char_Action_Any_Stance(int row, int action, int level)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    Char_Work &cw = g_Char_Work[row];
    const Move_Data &m = Get_Move_Data(cw.obj_id, action);
    const bool cancellable = action >= S_ATT_1 && action <= BURST;
    if (action < 0 || action >= ACTION_MAX || cw.req_action != NO_REQUEST || (cancellable && m.no_cancel == 1) || Is_Shot_Busy(row, m) ||
        cw.hit_lock == 1 || Is_Super_Short_Of_Gauge(cw, action) ||
        (cw.jump_start_timer > 0 && Is_Early_Jump_Normal(action)))
        return 0;
    cw.air_kind = AIR_STAND;
    Set_Request_Stance(cw, action);
    Store_Request(cw, action, level);
    return 1;
}

int Set_Char_Action(int row, int action, int level)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    Char_Work &cw = g_Char_Work[row];
    const Move_Data &m = Get_Move_Data(cw.obj_id, action);
    if (Is_Refused_By_Move(row, cw, action, m) || Is_Start_Refused_In_Squat(cw, m))
        return 0;
    Set_Button_Latch(row, level);
    cw.attack_armed = 1;
    cw.busy_b = 1;
    cw.busy_a = 1;
    cw.action_latch = 0;
    Play_Se(SE_SWING06, SE_VOLUME_ARG);
    Mark_Chain_Flags(cw, action);
    if (Is_Special_Or_Super(action))
        cw.dir_history.fill(0);
    cw.clock_speed = 0.0f;
    cw.clock = 0.0f;
    cw.attack_state = 1;
    cw.state = action;
    cw.phase = 0;
    cw.guard_active = 0;
    if (m.start_clock != 0.0f)
        cw.clock = m.start_clock;
    if (m.start_flag == 1)
        cw.hit_immune = 1;
    if (Is_Super(action))
        Start_Super(cw);
    if (Is_Ground_Normal(action))
        Update_Facing_Always(row);
    if (cw.facing == -1)
        cw.model_yaw = HALF_PI;
    else if (cw.facing == 1)
        cw.model_yaw = -HALF_PI;
    Set_Request_Stance(cw, action);
    g_Attack_Frames = 0;
    return 1;
}

int Start_Queued_Action(int row)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw || cw->req_action == NO_REQUEST)
        return 0;
    int started = 0;
    if (cw->req_state == cw->state)
        started = Set_Char_Action(row, cw->req_action, cw->req_level);
    cw->req_action = NO_REQUEST;
    return started;
}
