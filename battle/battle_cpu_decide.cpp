// battle_cpu_decide.cpp -- the computer opponent's choices: specials, normals, hops, air dashes, throws, grabs, walks
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"

#include "core/core.h"

#include <cmath>

namespace {

// Chooses what a computer-played row does on a frame that decides. Decide_Cpu_Action tries a jump
// over a grab, then attacks, a hop, air dashes, a throw or command grab, and last a walk, run or
// wait. Attacks go out as requests through Queue_Char_Action, and a pending request ends the
// decision. Many conditions draw from Random and stop at the first failure, so changing their
// order changes the random sequence as well as the odds. Movements are only started here; the
// shared timer and active flag carry them on.
constexpr int CHAR_NO_JUMPS = 43;            // neither jumps, hops nor air-dashes
constexpr int CHAR_GRABBER = 0;              // its SP_6 .. SP_8 are jumped over
constexpr int GRAB_JUMP_RANGE = 600;
constexpr int CLOSE_RANGE = 500;
constexpr int NEAR_RANGE = 600;              // Cpu_Range near / far
constexpr float NORMALS_RANGE = 1500.0f;
constexpr float RUSH_RANGE = 600.0f;
constexpr int J_ATT_2_HEIGHT = 800;
constexpr int J_ATT_3_HEIGHT = 900;
constexpr float AIR_ATTACK_HEIGHT = 700.0f;
constexpr int CLOSE_HEIGHT_LIMIT = 1000;     // difficulty 2 and up: no low attack at a fighter this far above or below
constexpr float WALK_RANGE = 1000.0f;
constexpr float LONG_BACK_STEP_RISE = 100.0f;

constexpr int ATTACK_ROLL_ABOVE = 60;        // of Random(100), Random(200) after a hit
constexpr int HOP_ROLL_BELOW = 20;           // of the same draw
constexpr int SPECIAL_ROLL = 10;
// Taking Random(10) as 0 to 9, the draws 7, 8 and 9 pass, 3 in 10; with the easy threshold only 9
// does, 1 in 10.
constexpr int SPECIAL_THRESHOLD = 7;         // Random(10) at least this
constexpr int SPECIAL_THRESHOLD_EASY = 9;
constexpr int RUSH_ROLL_ABOVE = 85;
constexpr int RANDOM_HOP_ROLL = 300;
constexpr int RANDOM_HOP_BELOW = 10;
constexpr int AIR_DASH_ROLL = 30;
constexpr int AIR_DASH_BELOW = 5;
constexpr int THROW_ROLL_BELOW = 10;         // of Random(100)
constexpr int MOVE_TIME_ROLL = 30;
constexpr int MOVE_TIME_MIN = 10;

// Relies on the states from SP_1 to O_D_5 being numbered in one run, as do the loops over the
// specials.
bool Is_Special(int state)
{
    return state >= SP_1 && state <= O_D_5;
}

// Either nothing is under way, or the current attack is at attack_state 3, from which it may be
// chained into another.
bool Is_Free(const Char_Work &cw)
{
    return (cw.attack_state == 0 && cw.attack_armed == 0) || cw.attack_state == 3;
}

// For attack_armed values of 0 and 1 this comes down to air_kind <= 0.
bool Is_Grounded(const Char_Work &cw)
{
    return (cw.air_kind <= 0 && cw.attack_armed == 0) || ((cw.attack_armed == 1 || cw.state == BLEND) && cw.air_kind <= 0);
}

// True while the slot is unused. The flag is not range-checked before it becomes an index.
bool Chain_Free(const Char_Work &cw, int flag)
{
    return cw.chain_used[static_cast<size_t>(flag)] == 0;
}

// Near and far meet without a gap: 600 is near, 601 is far. A negative air_kind counts as neither
// in the air nor on the ground, and an unknown range kind refuses the move.
bool Range_Holds(const Move_Data &m, int d, const Char_Work &o)
{
    switch (m.cpu_range) {
    case CPU_RANGE_ANY: return true;
    case CPU_RANGE_NEAR: return d <= NEAR_RANGE;
    case CPU_RANGE_FAR: return d > NEAR_RANGE;
    case CPU_RANGE_OPP_AIR: return o.air_kind > 0;
    case CPU_RANGE_OPP_GROUND: return o.air_kind == 0;
    default: return false;
    }
}

// Out of a connected normal the lighter the normal, the rarer the cancel.
bool Cancel_Roll(int state)
{
    // The limits are inclusive, so draws 0 to 5 pass, 6 in 100; the next two groups pass 21 and 51
    // in 100. Each group needs its states numbered next to each other. Other states pass without a
    // draw.
    if (state >= S_ATT_1 && state <= J_ATT_1)
        return Random(100) <= 5;
    if (state >= S_ATT_2 && state <= J_ATT_2)
        return Random(100) <= 20;
    if (state >= S_ATT_3 && state <= J_ATT_3)
        return Random(100) <= 50;
    return true;
}

void Try_Specials(int row, int d)
{
    const Char_Work &cw = g_Char_Work[row];
    const Char_Work &o = g_Char_Work[Opponent_Of(row)];
    Random(SPECIAL_ROLL);   // drawn and not used; it moves the sequence on
    // Moves are tried in state order and the first accepted request ends the loop, so a later
    // special gets its chance only when the earlier ones fell through.
    for (int k = SP_1; k <= O_D_5; k++) {
        const Move_Data &m = Get_Move_Data(cw.obj_id, k);
        int r2 = Random(SPECIAL_ROLL);
        int threshold = SPECIAL_THRESHOLD;
        // At difficulty 0 the first draw is thrown away and a second one is measured against the
        // higher threshold.
        if (g_Difficulty == 0) {
            r2 = Random(SPECIAL_ROLL);
            threshold = SPECIAL_THRESHOLD_EASY;
        }
        // A cpu_chance of 4 asks for one more draw that must be 0, about 1 in 4; a cpu_chance of 0
        // asks for none.
        if (r2 < threshold || (m.cpu_chance != 0 && Random(m.cpu_chance) != 0))
            continue;
        // Skips moves without a command and the move the row is in already, so a special is not
        // cancelled into itself.
        if (m.command == 0 || k == cw.state || !Range_Holds(m, d, o))
            continue;
        // From attack_state 0 the request goes out directly; from 3 it must first win Cancel_Roll,
        // drawn anew for each move that gets this far. A refused request lets the loop go on.
        if (cw.attack_state == 0 ? Queue_Char_Action(row, k, BUTTON_LIGHT) != 0
                                 : cw.attack_state == 3 && Cancel_Roll(cw.state) && Queue_Char_Action(row, k, BUTTON_LIGHT))
            return;
    }
}

// The tests stand side by side with no return between them, so one call can make several requests.
// Each normal has its own chain slot, which keeps a used one from being asked for again.
void Try_Normals(int row)
{
    Char_Work &cw = g_Char_Work[row];
    const float dx = std::fabs(cw.pos_x - g_Char_Work[Opponent_Of(row)].pos_x);
    // Measured to the opponent's ROOT joint and cut to whole units, so 799.9 still passes the test
    // for below 800.
    const int height = static_cast<int>(std::fabs(cw.pos_y - Cpu_Joint_Height(row)));
    const bool ground = Is_Grounded(cw);
    const bool air = cw.air_kind > 0;
    const bool free = Is_Free(cw);
    if (ground && free && Chain_Free(cw, 5))
        Queue_Char_Action(row, D_ATT_2, BUTTON_MEDIUM);
    // The standing medium is asked for only as a follow-up, out of an armed attack at attack_state
    // 3.
    if (cw.air_kind <= 0 && cw.attack_armed == 1 && cw.attack_state == 3 && Chain_Free(cw, 1))
        Queue_Char_Action(row, S_ATT_2, BUTTON_MEDIUM);
    if (air && height < J_ATT_2_HEIGHT && free && Chain_Free(cw, 1))
        Queue_Char_Action(row, J_ATT_2, BUTTON_MEDIUM);
    // The dash attack is rarer than the other normals: draws 86 to 99 pass, 14 in 100. rush_slow
    // records whether it was chained out of another attack, and is set before the request.
    if (ground && free && Chain_Free(cw, 7) && dx < RUSH_RANGE && Random(100) > RUSH_ROLL_ABOVE) {
        cw.stance_ex = 0;
        cw.rush_slow = cw.attack_state == 3 ? 1 : 0;
        Queue_Char_Action(row, S_ATT_4, BUTTON_SPECIAL);
    }
    if (ground && free && Chain_Free(cw, 6) && Random(2) == 0)
        Queue_Char_Action(row, D_ATT_3, BUTTON_HEAVY);
    if (ground && free && Chain_Free(cw, 2))
        Queue_Char_Action(row, S_ATT_3, BUTTON_HEAVY);
    if (air && height < J_ATT_3_HEIGHT && free && Chain_Free(cw, 2))
        Queue_Char_Action(row, J_ATT_3, BUTTON_HEAVY);
}

// Also keeps a row out of a jump while it is attacking, since attack_state must be 0.
bool May_Hop(const Char_Work &cw)
{
    return cw.char_id != CHAR_NO_JUMPS && cw.air_kind <= 0 && cw.busy_a == 0 && cw.attack_state == 0;
}

void Choose_Middle_Range(int row, int d)
{
    const Char_Work &cw = g_Char_Work[row];
    if (cw.busy_b != 0 || g_Char_Work[Opponent_Of(row)].hit_immune != 0)
        return;
    // One draw decides both choices, so they exclude each other: above 60 attacks, below 20 hops,
    // between them nothing happens. At attack_state 3 the wider draw lets 139 of 200 attack
    // instead of 39 of 100, and May_Hop refuses the hop.
    const int r = cw.attack_state == 3 ? Random(200) : Random(100);
    if (r > ATTACK_ROLL_ABOVE && cw.busy_b == 0) {
        Try_Specials(row, d);
        // An attack at attack_state 3 may go on into a normal whatever the distance.
        if (std::fabs(cw.pos_x - g_Char_Work[Opponent_Of(row)].pos_x) < NORMALS_RANGE || cw.attack_state == 3)
            Try_Normals(row);
    }
    if (r < HOP_ROLL_BELOW && May_Hop(cw))
        Start_Cpu_Jump(row, -1);
}

void Choose_Close_Range(int row, int d)
{
    const Char_Work &cw = g_Char_Work[row];
    const Char_Work &o = g_Char_Work[Opponent_Of(row)];
    if (d > CLOSE_RANGE || g_Cpu_Move_Timer[row] > 0 || cw.busy_b != 0 || o.hit_immune != 0 ||
        !(Random(100) > ATTACK_ROLL_ABOVE))
        return;
    const int r3 = Random(3);
    if (cw.air_kind <= 0 && cw.attack_armed == 0 && Chain_Free(cw, r3 >= 1 ? 4 : 0)) {
        // The row is turned first, so that the request is made with the facing up to date.
        Update_Facing(row);
        const bool too_far_apart =
            g_Difficulty >= 2 && static_cast<int>(std::fabs(cw.pos_y - o.pos_y)) > CLOSE_HEIGHT_LIMIT;
        // An opponent on the ground gets the crouching light, one in the air the standing light.
        if (!too_far_apart)
            Queue_Char_Action(row, o.air_kind <= 0 ? D_ATT_1 : S_ATT_1, BUTTON_LIGHT);
    }
    if (cw.air_kind > 0 && std::fabs(cw.pos_y - Cpu_Joint_Height(row)) < AIR_ATTACK_HEIGHT && cw.attack_armed == 0 &&
        cw.attack_state == 0)
        Queue_Char_Action(row, J_ATT_1, BUTTON_LIGHT);
}

// A middle-range row whose move timer is still running does nothing here; it does not drop to the
// close-range choice. A distance at or beyond the camera span ends up there, but is refused by its
// range test.
void Choose_Attack(int row, int d)
{
    const Char_Work &cw = g_Char_Work[row];
    const bool middle = (d > CLOSE_RANGE && static_cast<float>(d) < g_Camera_Span) || cw.attack_state == 3;
    if (middle && g_Cpu_Move_Timer[row] <= 0)
        Choose_Middle_Range(row, d);
    else if (!middle)
        Choose_Close_Range(row, d);
}

bool Check_Grab_Jump(int row, int d)
{
    const Char_Work &cw = g_Char_Work[row];
    const Char_Work &o = g_Char_Work[Opponent_Of(row)];
    if (cw.char_id == CHAR_NO_JUMPS || g_Difficulty < 1 || d > GRAB_JUMP_RANGE || cw.busy_b != 0)
        return false;
    // Drawn for every opponent once the range and busy tests pass, before its character is looked
    // at. Draws 0 to 19 of 50 pass, 2 in 5.
    const int r = Random(50);
    return o.char_id == CHAR_GRABBER && o.state >= SP_6 && o.state <= SP_8 && r < 20 && May_Hop(cw);
}

void Check_Air_Dashes(int row)
{
    const Char_Work &cw = g_Char_Work[row];
    if (cw.char_id == CHAR_NO_JUMPS)
        return;
    const bool may = cw.pos_y >= AIR_DASH_HEIGHT && cw.thrown == 0 && cw.air_actions_left > 0 && cw.air_kind > 0;
    if (cw.state == JUMP && may && Random(AIR_DASH_ROLL) < AIR_DASH_BELOW)
        Start_Air_Dash(row, 1, false);
    const bool blocked = cw.state == J_DAM || cw.state == DOWN || cw.state == BOUND || Is_Special(cw.state);
    // Worked out again rather than reusing the value above, because the dash just started may have
    // changed the row.
    const bool may_now = cw.pos_y >= AIR_DASH_HEIGHT && cw.thrown == 0 && cw.air_actions_left > 0 && cw.air_kind > 0;
    // Unlike the forward dash out of JUMP, this one breaks off an armed attack still at
    // attack_state 0, and goes either way by an even draw.
    if (g_Difficulty >= 2 && !blocked && cw.attack_armed == 1 && cw.attack_state == 0 && may_now &&
        Random(AIR_DASH_ROLL) < AIR_DASH_BELOW)
        Start_Air_Dash(row, Random(2) == 0 ? -1 : 1, false);
}

// Whether this difficulty tries a throw (or a grab) this frame.
bool Throw_Roll(int easy_roll, int easy_above)
{
    // The arguments count only at difficulty 1: a throw passes (10, 6), so 7 to 9 win, 3 in 10; a
    // grab passes (40, 37), so 38 and 39 win, 2 in 40. Difficulty 2 wins with 4 to 9, 6 in 10.
    switch (g_Difficulty) {
    case 0: return false;
    case 1: return Random(easy_roll) > easy_above;
    case 2: return Random(10) > 3;
    default: return true;
    }
}

bool Check_Cpu_Throw(int row)
{
    const Char_Work &cw = g_Char_Work[row];
    const Char_Work &o = g_Char_Work[Opponent_Of(row)];
    // A second draw follows the roll, so at difficulty 2 about 6 in 100 decisions get past both.
    if (!Throw_Roll(10, 6) || o.hit_react != 0 || cw.state == DASH || !(Random(100) < THROW_ROLL_BELOW))
        return false;
    const bool in_front = cw.facing == 1 ? o.pos_x >= cw.pos_x : o.pos_x <= cw.pos_x;
    if (cw.busy_b != 0 || cw.attack_armed != 0 || cw.air_kind != 0 || !Is_Catchable_Opponent(row) ||
        std::fabs(cw.pos_x - o.pos_x) > THROW_RANGE || !in_front)
        return false;
    // Kept for last, because the call acts as well as asks: it drops the opponent's guard and may
    // carry out the counter. After a counter busy_b is set on this row, so the grabs tried next
    // refuse it.
    if (Check_Throw_Counter(row) != 1)
        return false;
    Start_Throw(row);
    return true;
}

/*
Check_Cpu_Grabs

Command grabs within their reach. The first grab that qualifies is the
one taken: the row is put into it and it is requested, and no later move
is looked at, so the state set and the request always name the same move.
*/
void Check_Cpu_Grabs(int row, int d)
{
    Char_Work &cw = g_Char_Work[row];
    for (int k = SP_1; k <= O_D_5; k++) {
        // Rolled once per move, not once per frame, so each special is a fresh chance.
        if (!Throw_Roll(40, 37))
            continue;
        const Move_Data &m = Get_Move_Data(cw.obj_id, k);
        if (m.cpu_near_only != 1 || static_cast<float>(d) > m.reach || cw.state == DASH || cw.busy_b != 0 ||
            cw.attack_armed != 0 || cw.air_kind != 0 || !Is_Catchable_Opponent(row) || cw.attack_state != 0)
            continue;
        // Marks the light, medium and heavy slots as used, so Chain_Free refuses those normals
        // after the grab.
        for (int flag : {0, 4, 1, 5, 2, 6})
            cw.chain_used[static_cast<size_t>(flag)] = 1;
        cw.dir_history[0] = 0;
        Play_Se(SE_SWING06, SE_VOLUME_ARG);
        cw.attack_state = 1;
        cw.state = k;
        Queue_Char_Action(row, k, BUTTON_LIGHT);
        cw.clock = 0.0f;
        cw.clock_speed = 0.0f;
        cw.phase = 0;
        cw.attack_armed = cw.busy_a = cw.busy_b = 1;
        return;
    }
}

void Choose_Movement(int row)
{
    Char_Work &cw = g_Char_Work[row];
    // A new movement starts only from STAND, with none active and the timer run out. One draw in
    // three waits in place; the others move.
    if (g_Cpu_Move_Active[row] == 0 && cw.state == STAND && g_Cpu_Move_Timer[row] <= 0) {
        if (Random(3) == 2) {
            cw.attack_armed = cw.busy_a = cw.busy_b = 0;
            cw.air_kind = AIR_STAND;
            // Between 10 and 39 frames, taking Random(30) as 0 to 29.
            g_Cpu_Move_Timer[row] = Random(MOVE_TIME_ROLL) + MOVE_TIME_MIN;
            Blend_Cpu_To(row, STAND, 0.0f, BLEND_TO_STAND);
        } else {
            cw.air_kind = AIR_STAND;
            g_Cpu_Move_Timer[row] = Random(MOVE_TIME_ROLL) + MOVE_TIME_MIN;
            g_Cpu_Walk_Dir[row] = cw.facing;
            // Nearer than 1000 the row walks. Farther off it steps back one time in three and runs
            // otherwise. CHAR_NO_JUMPS skips the back step and simply lets the timer pass.
            if (std::fabs(cw.pos_x - g_Char_Work[Opponent_Of(row)].pos_x) < WALK_RANGE) {
                const bool moving = cw.state == DASH || cw.state == BACK_DASH || cw.state == WALK ||
                                    (cw.state == BLEND && cw.sub_state == BLEND_TO_WALK);
                if (!moving)
                    Blend_Cpu_To(row, WALK, 1.0f, BLEND_TO_WALK);
            } else if (Random(3) == 0) {
                if (cw.char_id != CHAR_NO_JUMPS)
                    Start_Back_Step(row, LONG_BACK_STEP_RISE);
            } else {
                Start_Run_Dash(row);
            }
        }
        // Set for a wait as well, so standing still also lasts its full time before the next
        // choice.
        g_Cpu_Move_Active[row] = 1;
    }
    // Ends a movement that has already come back to STAND; walks and runs are ended by
    // Update_Cpu_Player.
    if (cw.state == STAND && g_Cpu_Move_Active[row] == 1 && g_Cpu_Move_Timer[row] <= 0)
        Return_Cpu_To_Stand(row);
}

}  // namespace

// Gives CPU_GO_ON when the frame may go on to the movement step. 0 and 1 end it, 1 being a throw
// that has started.
int Decide_Cpu_Action(int row)
{
    Char_Work &cw = g_Char_Work[row];
    const int d = Cpu_Distance(row);
    if (Check_Grab_Jump(row, d))
        Start_Cpu_Jump(row, -1);
    Choose_Attack(row, d);
    // A req_action of -1 means no request is waiting. Otherwise the rest is skipped, so that a
    // hop, throw or walk does not get in the way of the requested move.
    if (cw.req_action != -1)
        return 0;
    const bool hop_range = (static_cast<float>(d) < g_Camera_Span && d <= CLOSE_RANGE) || cw.attack_state == 3;
    if (cw.char_id != CHAR_NO_JUMPS && hop_range && g_Cpu_Move_Timer[row] <= 0 && cw.busy_b == 0 &&
        Random(RANDOM_HOP_ROLL) < RANDOM_HOP_BELOW && May_Hop(cw))
        Start_Cpu_Jump(row, AIR_JUMP_UP);
    // A crouch is turned into STAND with its flags cleared, because Choose_Movement starts only
    // from STAND.
    if (cw.state == SIT) {
        cw.attack_armed = cw.busy_a = cw.busy_b = 0;
        cw.state = STAND;
        cw.air_kind = AIR_STAND;
    }
    Check_Air_Dashes(row);
    // The stance and guard tests cover throws and grabs together; neither function repeats them in
    // full.
    if (Is_Throwable(row) == 1 && g_Char_Work[Opponent_Of(row)].stance_move == 0 && cw.busy_b == 0) {
        if (Check_Cpu_Throw(row))
            return 1;
        Check_Cpu_Grabs(row, d);
    }
    // A grab just taken has set all three flags, and so has a countered throw, so both stop here
    // before a movement could replace their state.
    if (cw.busy_b != 0 && cw.attack_armed != 0 && cw.busy_a != 0)
        return 0;
    Choose_Movement(row);
    return CPU_GO_ON;
}
