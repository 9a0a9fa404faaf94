// battle_standin.cpp -- stand-ins for the human and computer control until they are built
#include "battle/battle.h"

#include "assets/assets.h"
#include "sound/sound.h"

#include <algorithm>
#include <mutex>

constinit int g_Cpu_Control[2] = {};
constinit int g_Button1_Latch[2] = {};
constinit int g_Button2_Latch[2] = {};
constinit int g_Button3_Latch[2] = {};
constinit int g_Button4_Latch[2] = {};
constinit int g_Button5_Latch[2] = {};

namespace {

// The log stays short: a frame notes a handful of calls and tests take them
// every frame; a run that never takes them keeps only the latest.
constexpr size_t STANDIN_LOG_MAX = 4096;

constinit std::mutex s_log_lock;
std::string s_log;

}  // namespace

void Note_Standin_Call(const char *name)
{
    std::lock_guard<std::mutex> lock(s_log_lock);
    if (s_log.size() > STANDIN_LOG_MAX)
        s_log.clear();
    if (!s_log.empty())
        s_log += ' ';
    s_log += name;
}

std::string Take_Standin_Calls()
{
    std::lock_guard<std::mutex> lock(s_log_lock);
    std::string calls;
    calls.swap(s_log);
    return calls;
}

int Check_Mode_Input(int)
{
    Note_Standin_Call("Check_Mode_Input");
    return 1;
}

int Check_Button_Input(int)
{
    Note_Standin_Call("Check_Button_Input");
    return 1;
}

int Check_Intro_Input()
{
    Note_Standin_Call("Check_Intro_Input");
    return 1;
}

int Update_Cpu_Player(int row)
{
    Note_Standin_Call(row == 0 ? "Update_Cpu_Player(0)" : "Update_Cpu_Player(1)");
    return 0;
}

// Characters 7 and 14 dash twice in the air, 13 three times.
void Reset_Air_Actions(int row)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    cw->air_actions_left = cw->char_id == 13 ? 3 : (cw->char_id == 7 || cw->char_id == 14) ? 2 : 1;
    cw->jumps_left = 2;
}

namespace {

constexpr int COUNTER_OBJ = 3;              // the object id whose SP_5 counters throws
constexpr int COUNTER_PHASE_LAST = 1;
constexpr float COUNTER_DISTANCE = 300.0f;  // the thrower lands this far in front of it
constexpr int COUNTER_HIT_STOP = 12;
constexpr int COUNTER_SE = 8;
constexpr float STANDIN_DEG_TO_RAD = 0.017453292f;

// The countered thrower's pose runs from where it was into the opponent's
// J_DAM; both sets are the rows' own slots.
void Blend_Countered_Thrower(int row)
{
    const int other = 1 - row;
    if (!g_Motion_Set[row] || !g_Motion_Set_Loaded[row] || !g_Motion_Set[other] || !g_Motion_Set_Loaded[other])
        return;
    Char_Work &cw = g_Char_Work[row];
    if (cw.state < 0 || cw.state >= MOTION_SET_SIZE)
        return;
    Motion *blend = &g_Motion_Set[row]->motions[BLEND];
    Sample_Blend_Pose_A(&g_Motion_Set[row]->motions[cw.state], 0, cw.clock, row);
    Sample_Blend_Pose_B(&g_Motion_Set[other]->motions[J_DAM], 0, 1.0f, row);
    Store_Blend_Pose_To_Key0(blend, row);
    if (blend->key_count >= 2)
        Store_Blend_Pose_To_Key1(blend, row);
}

}  // namespace

int Is_Throwable(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    const Char_Work &o = g_Char_Work[1 - row];
    if (o.stance_move == 1 || o.guard_active == 1 || o.guard_flash_timer > 0)
        return 0;
    return !(o.state == BLEND && (o.sub_state == BLEND_GUARD_END || o.sub_state == BLEND_CROUCH_GUARD_END));
}

int Check_Throw_Counter(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 1;
    Char_Work &cw = g_Char_Work[row];
    Char_Work &o = g_Char_Work[1 - row];
    o.guard_active = 0;
    if (o.obj_id != COUNTER_OBJ || o.state != SP_5 || o.phase > COUNTER_PHASE_LAST)
        return 1;
    o.state = SP_5;
    o.clock_speed = 0.0f;
    o.clock = 1.0f;
    o.hit_immune = 1;
    o.phase = 6;
    o.hold_no_push = 1;
    o.hold_victim = 1;
    g_Hit_Stop = std::max(g_Hit_Stop, COUNTER_HIT_STOP);
    Play_Se(COUNTER_SE, 128);
    cw.facing = -o.facing;
    cw.yaw = static_cast<float>(cw.facing) * -90.0f * STANDIN_DEG_TO_RAD;
    cw.pos_x = o.pos_x + static_cast<float>(o.facing) * COUNTER_DISTANCE;
    cw.pos_y = 0.0f;
    cw.pos_z = 0.0f;
    Play_Se(COUNTER_SE, 128);
    o.dir_history[0] = 0;
    cw.thrown = 1;
    cw.busy_a = cw.busy_b = cw.attack_armed = 1;
    cw.attack_state = 0;
    cw.hit_react = 0;
    for (Char_Work *r : {&cw, &o}) {
        r->in_throw = 1;
        r->invulnerable = 1;
        r->slide_mode = 0;
    }
    Reset_Facing_Angles();
    Blend_Countered_Thrower(row);
    cw.state = BLEND;
    cw.sub_state = BLEND_FLOAT;
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.phase = 0;
    return 0;
}
