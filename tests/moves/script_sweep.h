// script_sweep.h -- the termination sweep of the character scripts: one special or super against a passive
// opponent, run frame by frame until the fighter is out of it, and what the move left behind
#pragma once

#include "anim/anim.h"
#include "tests/battle/action_fixture.h"
#include "tests/battle/battle_words.h"

#include "moves/moves_script.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

namespace script_sweep {

// ---------------------------------------------------------------------------
// One battle frame

inline constexpr int HIT_HOLD_FRAMES = 18;
inline constexpr float SWEEP_LAUNCH = 1.2f;
inline constexpr float AIR_LAUNCH_SPEED = 33.0f;

// Nothing keeps the struck row from being hit, as the battle frame decides it.
inline bool Is_Open_To_Hits(const Char_Work &d)
{
    return d.invulnerable == 0 && d.state != DOWN && d.state != BOUND && d.lock_timer <= 0 && d.hit_react == 0 &&
           d.downed == 0 && d.hit_immune == 0;
}

// A plain reaction to a hit: DAM or S_DAM on the ground, launched into
// J_DAM in the air. No damage, guard or hit-stop.
inline void Put_In_Reaction(Char_Work &d)
{
    d.clock = 0.0f;
    d.clock_speed = 0.0f;
    d.phase = 0;
    d.slide_speed = 0.0f;
    if (d.air_kind > 0) {
        d.air_phase = 0;
        d.vel_y = SWEEP_LAUNCH * AIR_LAUNCH_SPEED;
        d.air_kind = AIR_LAUNCHED;
        d.launch_lock = 1;
        d.state = J_DAM;
    } else {
        d.state = d.air_kind < 0 ? S_DAM : DAM;
    }
    d.busy_a = 1;
    d.busy_b = 1;
    d.attack_armed = 1;
    d.chain_used.fill(1);
}

// An open window that reaches the opponent connects: a special's attack_state
// becomes 4 (a normal's 3, until its hold runs out), and the opponent takes a
// plain reaction.
inline void Resolve_Sweep_Hits()
{
    for (int a = 0; a < FIGHTER_ROWS; a++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(a)];
        Char_Work &d = g_Char_Work[static_cast<size_t>(1 - a)];
        if (cw.attack_state != 2 || !Is_Open_To_Hits(d) || Check_Attack_Hit(a) != 1)
            continue;
        cw.hit_hold_timer = HIT_HOLD_FRAMES;
        const bool normal = cw.state <= J_ATT_4;
        cw.attack_state = normal ? 3 : 4;
        if (normal)
            cw.busy_b = 0;
        Put_In_Reaction(d);
    }
}

inline void Count_Down_Row_Timers(Char_Work &cw)
{
    for (int *timer : {&cw.free_timer, &cw.jump_start_timer, &cw.wake_timer, &cw.lock_timer, &cw.hold_frames})
        if (*timer > 0)
            *timer -= 1;
    if (cw.attack_state == 3 && --cw.hit_hold_timer <= 0)
        cw.attack_state = 4;
}

inline void Pose_Row(int row)
{
    const int slot = Get_Model_Slot(row);
    const Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
    if (slot < 0 || !g_Motion_Set[slot] || !g_Motion_Set_Loaded[slot] || cw.state < 0 || cw.state >= MOTION_SET_SIZE)
        return;
    Char_Math(&g_Motion_Set[slot]->motions[cw.state], slot, cw.clock, row, g_Model_Work[slot], 0);
}

/*
Step_Sweep_Battle

The steps of the battle frame that the scripts rely on, in the battle
frame's order: the per-frame flags, the row timers, each row's action
(skipped while the opponent holds it) and flight, the facing of free rows,
the pose, the shots and the attacks' hits.
*/
inline void Step_Sweep_Battle()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Clear_Char_Frame_Flags(row);
        Count_Down_Row_Timers(g_Char_Work[static_cast<size_t>(row)]);
    }
    g_Frame_Cycle3 = (g_Frame_Cycle3 + 1) % 3;
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        if (g_Char_Work[static_cast<size_t>(1 - row)].hold_victim != 1)
            Update_Char_Action(row);
        Update_Jump(row);
    }
    const bool held = g_Char_Work[0].hold_victim == 1 || g_Char_Work[1].hold_victim == 1;
    for (int row = 0; row < FIGHTER_ROWS && !held; row++) {
        const int s = g_Char_Work[static_cast<size_t>(row)].state;
        if (g_Char_Work[static_cast<size_t>(row)].air_kind <= 0 && (s == STAND || s == SIT || s == WALK || s == DASH))
            Update_Facing(row);
    }
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Pose_Row(row);
    Update_Shots();
    Resolve_Sweep_Hits();
}

/*
Run_Frame_With

One frame as the frame step runs a battle, with the given battle step:
hit-stop and super freezes hold the battle back, the presentation runs in
every frame (without the drawing).
*/
inline void Run_Frame_With(void (*battle_step)())
{
    if (g_Hit_Stop > 0)
        g_Hit_Stop--;
    else if (g_Char_Work[0].freeze <= 0 && g_Char_Work[1].freeze <= 0)
        battle_step();
    Present_Battle_Frame(nullptr);
}

// One frame of only the battle steps the scripts rely on (no controls, no
// damage, guard or knock-out): the scenario tests measure a script's own
// frames with it, where the whole battle frame would strike the opponent.
inline void Run_Script_Frame()
{
    Run_Frame_With(Step_Sweep_Battle);
}

// One frame of the whole battle.
inline void Run_Sweep_Frame()
{
    Run_Frame_With([] { Update_Battle(); });
}

// ---------------------------------------------------------------------------
// The sweep

inline bool Is_Script_State(int state)
{
    return state == WIN_0 || (state >= SP_1 && state <= SP_20) || (state >= O_D_1 && state <= O_D_5);
}

// A field of a grab or hold that must be clear once a move is over.
inline bool Has_Hold_Field(const Char_Work &cw)
{
    return cw.hold_victim != 0 || cw.hold_no_push != 0 || cw.lend_pose != 0 || cw.borrow_pose != 0 ||
           cw.in_throw != 0 || cw.grab_pending != 0;
}

/*
Reset_Sweep_World

Everything besides the two rows that the checksum covers and a battle
writes, as a round starts it; the script values start empty too (the game
never clears them), so that a sweep does not depend on what ran before.
*/
inline void Reset_Sweep_World()
{
    Reset_Battle_Words();
    g_Round_Phase = ROUND_FIGHT;
    g_Camera_Target = {};
    g_Camera_Smooth = {};
    g_Camera_Prev = {};
}

inline constexpr int SWEEP_FRAME_LIMIT = 1200;
inline constexpr float SWEEP_DISTANCE = 600.0f;      // between the fighters at the start
inline constexpr float OPPONENT_AIR_HEIGHT = 300.0f;
inline constexpr float OPPONENT_AIR_SPEED = 40.0f;
inline constexpr float ATTACKER_AIR_HEIGHT = 400.0f;

// How the attacker is when the move starts. Each reaches branches of the
// scripts the others do not: the chain's continuations, the computer's own
// choices, held buttons and directions, steps the stage edge refuses.
enum Sweep_Start : int {
    START_STANDING = 0,     // free, facing the opponent (in the air for a move usable only there)
    START_IN_CHAIN,         // inside the automatic chain: hit_lock 1, the opponent reeling from the hit
    START_BY_COMPUTER,      // the computer plays the row
    START_COMMAND_HELD,     // the command's last direction and the move's button held throughout
    START_BACK_TO_EDGE,     // the stage edge right behind, the opponent ahead
    START_FACING_EDGE,      // facing the stage edge right ahead, the opponent behind
};

struct Sweep_Start_Row {
    const char *name;
    int start;
    int opponent_air;       // 1: the opponent is jumping up when the move starts
};

// Every way a sweep starts a move; each swept move is run from all of them.
inline constexpr Sweep_Start_Row SWEEP_STARTS[] = {
    {"standing, opponent on the ground", START_STANDING, 0},
    {"standing, opponent in the air", START_STANDING, 1},
    {"in the automatic chain", START_IN_CHAIN, 0},
    {"played by the computer", START_BY_COMPUTER, 0},
    {"command held", START_COMMAND_HELD, 0},
    {"back to the stage edge", START_BACK_TO_EDGE, 0},
    {"facing the stage edge", START_FACING_EDGE, 0},
};

struct Sweep_Case {
    int row = 0;                // the attacker; the other fighter row stands by
    int action = SP_1;          // a special or super of the attacker's object id
    int opponent_air = 0;       // 1: the opponent is jumping up when the move starts
    float distance = SWEEP_DISTANCE;
    int frame_limit = SWEEP_FRAME_LIMIT;
    int start = START_STANDING;
};

struct Sweep_Result {
    int started = 0;            // Set_Char_Action took the move
    int end_frame = 0;          // the first frame after which the row was in no script state; 0: not in the limit
    int end_state = -1;         // the row's state then
    int window_open = 0;        // either row's attack_state still 2 then
    int hold_set = 0;           // a hold field still set on either row then
    uint64_t checksum = 0;      // Battle_State_Checksum then (at the limit when it never ended)
};

// The last direction of each command, as a numpad digit seen facing right
// (5: none).
inline constexpr int COMMAND_LAST_DIR[CMD_MAX] = {5, 5, 6, 4, 6, 4, 6, 4, 3, 1, 8, 2, 6, 4, 6, 4, 3, 6, 2};

/*
Held_Command

The row's stick and pad held as the move's command ends, for as long as
the guard lives: the command's last direction turned by the row's
facing, and the pad button of the move's button level (levels 4 and 5
are buttons 4 and 5). Meanwhile buttons 1-5 are pad buttons 0-4; the
stick, the pad and the button layout are given back afterwards.
*/
class Held_Command {
public:
    Held_Command(int row, const Move_Data &m) : row_(row), pad_(g_Pad_State[row])
    {
        std::copy(std::begin(g_Pad_Button[row]), std::end(g_Pad_Button[row]), std::begin(buttons_));
        std::copy(std::begin(g_Stick_Dir[row]), std::end(g_Stick_Dir[row]), std::begin(stick_));
        for (int b = 0; b < 5; b++)
            g_Pad_Button[row][b] = b;
        const int level = std::clamp(m.button, 0, 5);
        const int button = level <= 3 ? level + 1 : level;
        g_Pad_State[row].rgbButtons[button - 1] = 0x80;
        const int command = std::clamp(m.command, 0, CMD_MAX - 1);
        const int dir = COMMAND_LAST_DIR[command];
        const bool right = g_Char_Work[static_cast<size_t>(row)].facing >= 0;
        const bool forward = dir == 3 || dir == 6 || dir == 9;
        const bool back = dir == 1 || dir == 4 || dir == 7;
        g_Stick_Dir[row][STICK_UP] = dir >= 7 ? 1 : 0;
        g_Stick_Dir[row][STICK_DOWN] = dir <= 3 ? 1 : 0;
        g_Stick_Dir[row][STICK_RIGHT] = (forward && right) || (back && !right) ? 1 : 0;
        g_Stick_Dir[row][STICK_LEFT] = (forward && !right) || (back && right) ? 1 : 0;
    }

    ~Held_Command()
    {
        g_Pad_State[row_] = pad_;
        std::copy(std::begin(buttons_), std::end(buttons_), std::begin(g_Pad_Button[row_]));
        std::copy(std::begin(stick_), std::end(stick_), std::begin(g_Stick_Dir[row_]));
    }

    Held_Command(const Held_Command &) = delete;
    Held_Command &operator=(const Held_Command &) = delete;

private:
    int row_;
    Joy_State pad_;
    int buttons_[8] = {};
    int stick_[4] = {};
};

// The row played by the computer while the guard lives.
class Computer_Row {
public:
    explicit Computer_Row(int row) : row_(row), saved_(g_Cpu_Control[row]) { g_Cpu_Control[row] = 1; }
    ~Computer_Row() { g_Cpu_Control[row_] = saved_; }
    Computer_Row(const Computer_Row &) = delete;
    Computer_Row &operator=(const Computer_Row &) = delete;

private:
    int row_;
    int saved_;
};

// The attacker's and the opponent's x for the start, the attacker facing
// +x (row 0) before the facings are set.
inline void Place_Sweep_Rows(const Sweep_Case &c, Char_Work &me, Char_Work &op)
{
    switch (c.start) {
    case START_BACK_TO_EDGE:
        me.pos_x = -g_Stage_Edge;
        op.pos_x = -g_Stage_Edge + c.distance;
        break;
    case START_FACING_EDGE:
        me.pos_x = g_Stage_Edge;
        op.pos_x = g_Stage_Edge - c.distance;
        break;
    default:
        me.pos_x = -c.distance / 2.0f;
        op.pos_x = c.distance / 2.0f;
        break;
    }
}

inline void Face_Right(Char_Work &cw)
{
    cw.facing = 1;
    cw.yaw = -1.5707964f;
}

/*
Run_Script_Sweep

Both fighter rows must already be the round's (char_id, obj_id and their
motion sets loaded in their slots). The attacker starts as the case's
start says, with a full gauge, at the given distance from the opponent;
the opponent stands still or jumps straight up and is never steered. The
rest of the battle starts as Reset_Sweep_World leaves it, so equal cases
give equal checksums.
*/
inline Sweep_Result Run_Script_Sweep(const Sweep_Case &c)
{
    Sweep_Result r;
    const int row = c.row;
    Char_Work &me = g_Char_Work[static_cast<size_t>(row)];
    Char_Work &op = g_Char_Work[static_cast<size_t>(1 - row)];
    Reset_Sweep_World();
    Place_Sweep_Rows(c, me, op);
    if (row == 1) {
        me.pos_x = -me.pos_x;
        op.pos_x = -op.pos_x;
    }
    Update_Facing_Always(0);
    Update_Facing_Always(1);
    if (c.start == START_FACING_EDGE) {
        Face_Right(me);
        if (row == 1) {
            me.facing = -1;
            me.yaw = -me.yaw;
        }
    }
    Reset_Facing_Angles();
    me.gauge = GAUGE_MAX;
    const Move_Data &m = Get_Move_Data(me.obj_id, c.action);
    if (m.usable_in == USABLE_AIR) {
        me.state = JUMP;
        me.air_kind = AIR_JUMP_UP_FALL;
        me.air_phase = 1;
        me.pos_y = ATTACKER_AIR_HEIGHT;
        me.vel_y = FALL_START_SPEED;
    }
    if (c.opponent_air == 1) {
        op.state = JUMP;
        op.air_kind = AIR_JUMP_UP;
        op.air_phase = 0;
        op.pos_y = OPPONENT_AIR_HEIGHT;
        op.vel_y = OPPONENT_AIR_SPEED;
    }
    Pose_Row(0);
    Pose_Row(1);
    r.started = Set_Char_Action(row, c.action, BUTTON_SPECIAL);
    if (r.started != 1)
        return r;
    if (c.start == START_IN_CHAIN) {
        me.hit_lock = 1;
        Put_In_Reaction(op);
    }
    std::optional<Computer_Row> computer;
    if (c.start == START_BY_COMPUTER)
        computer.emplace(row);
    std::optional<Held_Command> held;
    if (c.start == START_COMMAND_HELD)
        held.emplace(row, m);
    for (int frame = 1; frame <= c.frame_limit; frame++) {
        Run_Sweep_Frame();
        if (!Is_Script_State(me.state)) {
            r.end_frame = frame;
            break;
        }
    }
    r.end_state = me.state;
    r.window_open = me.attack_state == 2 || op.attack_state == 2;
    r.hold_set = Has_Hold_Field(me) || Has_Hold_Field(op);
    r.checksum = Battle_State_Checksum();
    return r;
}

// The case of a move for one row of SWEEP_STARTS.
inline Sweep_Case Sweep_Case_For(int action, const Sweep_Start_Row &start, float distance = SWEEP_DISTANCE)
{
    return {.action = action, .opponent_air = start.opponent_air, .distance = distance, .start = start.start};
}

// ---------------------------------------------------------------------------
// The win pose

inline constexpr int WIN_POSE_FRAME_LIMIT = 600;

/*
Run_Win_Sweep

Row 0 in WIN_0 as the winner's blend hands it over (clock 0, end_state
2, the round over), run through the script's own steps until its script
sets end_state 3: that frame, or 0 within the limit. The pose never
leaves WIN_0 by itself: the battle's round end takes the row out.
*/
inline int Run_Win_Sweep()
{
    Char_Work &me = g_Char_Work[0];
    Reset_Sweep_World();
    g_Round_Phase = ROUND_OVER;
    me.state = WIN_0;
    me.clock = 0.0f;
    me.clock_speed = 0.0f;
    me.phase = 0;
    me.end_state = 2;
    for (int frame = 1; frame <= WIN_POSE_FRAME_LIMIT; frame++) {
        Run_Script_Frame();
        if (me.end_state == 3)
            return frame;
    }
    return 0;
}

}  // namespace script_sweep
