// battle_control.cpp -- the human fighters' buttons: cancels, commanded moves, normals, the throw, the intro moves
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"

#include "core/core.h"

#include <cmath>

// While a latch is set, Free_Button and the scans for buttons 4 and 5 ignore that button although
// it is still down. Count_Hold sets the latches of buttons 1, 2, 3 and 5, and Check_Releases
// clears them. The first index is the fighter row.
constinit int g_Button1_Latch[2] = {};
constinit int g_Button2_Latch[2] = {};
constinit int g_Button3_Latch[2] = {};
constinit int g_Button4_Latch[2] = {};
constinit int g_Button5_Latch[2] = {};
constinit int g_Menu_Up_Latch[2] = {};
constinit int g_Menu_Down_Latch[2] = {};
constinit int g_Menu_Left_Latch[2] = {};
constinit int g_Menu_Right_Latch[2] = {};
constinit int g_Button1_Hold[2] = {};
constinit int g_Button2_Hold[2] = {};
constinit int g_Button3_Hold[2] = {};
constinit int g_Button5_Hold[2] = {};

namespace {

constexpr int HOLD_MAX = 21;                // a button held this long without effect is latched
constexpr int GUARD_CANCEL_STOCKS = 2;
constexpr int DAMAGE_CANCEL_STOCKS = 3;
// The guard cancel needs the row to have lost some of its life: it is
// allowed while life stays below this share of the row's own maximum.
constexpr float GUARD_CANCEL_LIFE_SHARE = 0.72f;
constexpr float THROW_REACH = 400.0f;

constexpr int CHAR_FORWARD_SPECIAL = 21;    // forward + button 4 is its SP_1
constexpr int CHAR_FOLLOW_UP = 7;           // strong chains SP_1 -> SP_2 -> SP_3
constexpr int CHAR_BUTTON4_MOVES = 4;       // button 4 runs the commanded scan
constexpr int CHAR_AIR_BUTTON5 = 18;        // has J_ATT_4
constexpr int INTRO_CHARS[] = {4, 10, 19};

// These are the numbers Is_Button_Pressed takes, not the BUTTON_ levels of the move data. Button
// 5, for one, asks for moves of level BUTTON_4_INTRO in the scan and queues S_ATT_4 with BUTTON_4.
enum Button : int { BTN_LIGHT = 1, BTN_MEDIUM = 2, BTN_STRONG = 3, BTN_SPECIAL = 4, BTN_H = 5 };

// The latch and hold counter of a button, by player.
struct Button_Words {
    int button;
    int *latch;
    int *hold;     // none for button 4
};

// The order matters: Check_Normal_Button indexes by button number minus one, and Check_H_Button
// takes entry 3 for button 5.
const Button_Words BUTTON_WORDS[] = {
    {BTN_LIGHT, g_Button1_Latch, g_Button1_Hold},
    {BTN_MEDIUM, g_Button2_Latch, g_Button2_Hold},
    {BTN_STRONG, g_Button3_Latch, g_Button3_Hold},
    {BTN_H, g_Button5_Latch, g_Button5_Hold},
};

// The normals of buttons 1-3: crouching, standing, jumping, with the chain
// flag each needs (-1: none).
struct Normal_Row {
    int button;
    int level;
    int crouch, crouch_flag;
    int stand, stand_flag;
    int jump, jump_flag;
    bool turns;            // the grounded normals turn to the opponent first
    bool scan_on_phase_1;  // the scan also runs from the light normals' recovery
};

// The flags index chain_used. Medium and strong share flags 1 and 2 between standing and jumping,
// crouching has 4 to 6, and S_ATT_4 uses 3. The rows are tried in this order and an accepted
// normal ends the step, so light comes first when several buttons are down.
constexpr Normal_Row NORMALS[] = {
    {BTN_LIGHT, BUTTON_LIGHT, D_ATT_1, 4, S_ATT_1, 0, J_ATT_1, -1, true, true},
    {BTN_MEDIUM, BUTTON_MEDIUM, D_ATT_2, 5, S_ATT_2, 1, J_ATT_2, 1, false, false},
    {BTN_STRONG, BUTTON_HEAVY, D_ATT_3, 6, S_ATT_3, 2, J_ATT_3, 2, false, false},
};

bool Pressed(int row, int button)
{
    return Is_Button_Pressed(row, button) != 0;
}

bool Free_Button(int row, const Button_Words &b)
{
    return Pressed(row, b.button) && b.latch[row] == 0;
}

// A blend counts only with the two guard-end sub-states, so the guard cancel stays open while the
// row blends out of its guard.
bool Is_Guard_Or_Damage(const Char_Work &cw)
{
    switch (cw.state) {
    case GD: case S_GD: case J_GD: case DAM: case S_DAM: case J_DAM:
        return true;
    case BLEND:
        return cw.sub_state == BLEND_GUARD_END || cw.sub_state == BLEND_CROUCH_GUARD_END;
    default:
        return false;
    }
}

bool Guard_Cancel_Life_Holds(const Char_Work &cw)
{
    // The comparison is strict: a row with life_max 1000 qualifies with 719 life, not with 720.
    return cw.life < cw.life_max * GUARD_CANCEL_LIFE_SHARE;
}

// Reads the buttons themselves and not their latches, so a strong button held until it is latched
// still works here. Check_Burst_Cancels calls it again before the second cancel, so a change made
// by Start_Burst is seen.
bool Cancel_Input_Held(int row)
{
    const Char_Work &cw = g_Char_Work[row];
    return cw.ko_floored == 0 && cw.state != BURST && g_Char_Work[Opponent_Of(row)].state != Throw &&
           cw.thrown == 0 && Is_Back_Held(row) && Pressed(row, BTN_STRONG) && Pressed(row, BTN_SPECIAL);
}

// Guard cancel, then the damage cancel: a row already bursting takes no second.
void Check_Burst_Cancels(int row)
{
    // The guard cancel comes first because it asks for fewer stocks. A row in DAM with 3 stocks
    // and half its life takes it for 2; at 90 percent life that test fails, and only the damage
    // cancel, which has no life limit, is left.
    Char_Work &cw = g_Char_Work[row];
    if (Cancel_Input_Held(row) && cw.stocks >= GUARD_CANCEL_STOCKS && Guard_Cancel_Life_Holds(cw) &&
        Is_Guard_Or_Damage(cw))
        Start_Burst(row, GUARD_CANCEL_STOCKS);
    if (Cancel_Input_Held(row) && cw.stocks >= DAMAGE_CANCEL_STOCKS && Is_Damage_State(cw.state))
        Start_Burst(row, DAMAGE_CANCEL_STOCKS);
}

// Any direction rules this out, which keeps it apart from the burst cancels, where back must be
// held with the same button.
void Check_Stock_Cancel(int row)
{
    Char_Work &cw = g_Char_Work[row];
    if (!Pressed(row, BTN_SPECIAL) || Is_Any_Dir_Input(row))
        return;
    if (Get_Move_Data(cw.obj_id, cw.state).no_stock_cancel != 0 || cw.cancel_charges <= 0 || cw.hit_lock != 0 ||
        cw.air_action_flag != 0 || cw.stocks <= 0 || cw.stock_cancel_timer != 0)
        return;
    // Compares places in the action enumeration, so where a new action is inserted decides whether
    // it can be cancelled. CHAR_LEAPER is refused during SP_1 to SP_8.
    if (cw.state < S_ATT_1 || cw.state > BURST || (cw.char_id == CHAR_LEAPER && cw.state >= SP_1 && cw.state <= SP_8))
        return;
    Start_Stock_Cancel(row, true);
}

// Moves that come out of the jump squat: held down, then up with a button.
void Check_Squat_Charge_Moves(int row)
{
    // Relies on Check_Command_Input having raised the charge flag: that happens when an up
    // direction arrives while down_charge_ready is above 0.
    const Char_Work &cw = g_Char_Work[row];
    if (cw.state != BLEND || cw.sub_state != BLEND_JUMP_SQUAT || cw.busy_b != 0)
        return;
    for (int level = BUTTON_LIGHT; level <= BUTTON_HEAVY; level++) {
        // Adding 1 turns a move level into the number of its button.
        if (!Pressed(row, level + 1))
            continue;
        for (int k = SP_1; k <= O_D_5; k++) {
            const Move_Data &m = Get_Move_Data(cw.obj_id, k);
            if (m.command == CMD_CHARGE_2_8 && Check_Move_Command(row, k) && m.button == level &&
                (cw.attack_state == 0 || cw.attack_state == 3))
                Queue_Char_Action_Any_Stance(row, k, level);
        }
    }
}

// Each step asks for the next move's own command, so SP_1 leads on only with the input of SP_2.
// Queuing state + 1 relies on the three moves having consecutive values.
void Check_Follow_Up(int row)
{
    const Char_Work &cw = g_Char_Work[row];
    if (cw.char_id != CHAR_FOLLOW_UP || !Pressed(row, BTN_STRONG) || g_Button3_Latch[row] != 0)
        return;
    const bool entered = (cw.state == SP_1 && Check_Move_Command(row, SP_2)) ||
                         (cw.state == SP_2 && Check_Move_Command(row, SP_3));
    if (entered && (cw.attack_state == 4 || cw.phase == 2))
        Queue_Char_Action(row, cw.state + 1, BUTTON_HEAVY);
}

// In attack state 3 a row is ready whatever attack_armed holds; in state 0 it must also be
// unarmed; other states refuse.
bool Is_Ready(const Char_Work &cw)
{
    return cw.attack_state == 3 || (cw.attack_state == 0 && cw.attack_armed == 0);
}

// The sign is tested first, because -1 cast to size_t would index far beyond chain_used.
bool Chain_Free(const Char_Work &cw, int flag)
{
    return flag < 0 || cw.chain_used[static_cast<size_t>(flag)] == 0;
}

// 1 when a normal was accepted: the row's step ends there.
int Request_Normal(int row, const Normal_Row &n)
{
    const Char_Work &cw = g_Char_Work[row];
    const bool down = Is_Down_Held(row) != 0;
    if (cw.air_kind <= 0) {
        const int action = down ? n.crouch : n.stand;
        if (!Is_Ready(cw) || !Chain_Free(cw, down ? n.crouch_flag : n.stand_flag))
            return 0;
        // Done after the readiness tests, so a press that fails them leaves the facing alone.
        if (n.turns)
            Update_Facing(row);
        return Queue_Char_Action(row, action, n.level);
    }
    // The light jumping normal has no chain flag to stop repeats, so it is held to attack state 0.
    // The other two may also come out of state 3, as long as their flag is unused.
    const bool jump_ready = n.jump_flag < 0 ? cw.attack_state == 0 && cw.attack_armed == 0 : Is_Ready(cw);
    if (!jump_ready || !Chain_Free(cw, n.jump_flag))
        return 0;
    return Queue_Char_Action(row, n.jump, n.level);
}

/*
Try_Throw

Forward and strong within reach of a grounded opponent that stands free.
The thrower must be on its feet and free: crouching, airborne or armed
rows do not throw.
*/
void Try_Throw(int row)
{
    const Char_Work &cw = g_Char_Work[row];
    const Char_Work &o = g_Char_Work[Opponent_Of(row)];
    if (Is_Throwable(row) != 1 || o.stance_move != 0)
        return;
    const bool stands = cw.state == STAND || cw.state == WALK ||
                        (cw.state == BLEND && (cw.sub_state == BLEND_TO_STAND || cw.sub_state == BLEND_TO_WALK ||
                                               cw.sub_state == BLEND_LANDING));
    if (!stands || cw.attack_armed != 0 || cw.air_kind != AIR_STAND || !Is_Catchable_Opponent(row))
        return;
    // Equal x positions count as in front for either facing.
    const bool in_front = cw.facing == 1 ? o.pos_x >= cw.pos_x : o.pos_x <= cw.pos_x;
    if (!Is_Forward_Held(row) || std::fabs(cw.pos_x - o.pos_x) > THROW_REACH || !in_front)
        return;
    // Asked last, so a press that fails any test above never reaches the counter check.
    if (Check_Throw_Counter(row) != 1)
        return;
    Start_Throw(row);
}

// The 21st counted step takes the counter from 20 to 21 and sets the latch. Free_Button fails from
// then on, so counting stops until Check_Releases resets both.
void Count_Hold(int row, const Button_Words &b)
{
    if (b.hold[row] < HOLD_MAX)
        b.hold[row]++;
    if (b.hold[row] > HOLD_MAX - 1)
        b.latch[row] = 1;
}

// Steps of buttons 1-3. 1 when the row's step ends.
int Check_Normal_Button(int row, int pass, const Normal_Row &n)
{
    const Button_Words &b = BUTTON_WORDS[n.button - 1];
    if (!Free_Button(row, b))
        return 0;
    // Counted in pass 0 alone, so further passes do not make the same press look longer.
    if (pass == 0)
        Count_Hold(row, b);
    const Char_Work &cw = g_Char_Work[row];
    // Lets a light normal in phase 1 go into a commanded move although busy_b is still set.
    const bool recovering = n.scan_on_phase_1 && (cw.state == S_ATT_1 || cw.state == D_ATT_1) && cw.phase == 1;
    int queued = NO_REQUEST;
    if (cw.busy_b == 0 || recovering)
        queued = Run_Command_Scan(row, n.level, false);
    // Holding forward for a throw also satisfies CMD_6, so a queued move with that command must
    // not block the throw; one with another command does. NO_REQUEST is tested first because it is
    // not an action to look up.
    if (n.button == BTN_STRONG && (queued == NO_REQUEST || Get_Move_Data(cw.obj_id, queued).command == CMD_6))
        Try_Throw(row);
    // Later passes offer commanded moves and the throw, but no normals.
    if (pass != 0)
        return 0;
    return Request_Normal(row, n);
}

int Check_H_Button(int row, int pass)
{
    const Button_Words &b = BUTTON_WORDS[3];
    if (!Free_Button(row, b))
        return 0;
    Char_Work &cw = g_Char_Work[row];
    if (pass == 0)
        Count_Hold(row, b);
    const bool ready = Is_Ready(cw) && cw.chain_used[3] == 0;
    if (pass == 0 && cw.busy_b == 0 && cw.air_kind <= 0 && !Is_Down_Held(row) && ready) {
        // Both fields are written before the request, so they keep these values even when the
        // queue refuses it.
        cw.stance_ex = 0;
        cw.rush_slow = cw.attack_state == 3 ? 1 : 0;
        if (Queue_Char_Action(row, S_ATT_4, BUTTON_4))
            return 1;
    }
    // Not tied to pass 0, unlike the grounded move above.
    if (cw.char_id == CHAR_AIR_BUTTON5 && cw.air_kind > 0 && ready)
        return Queue_Char_Action(row, J_ATT_4, BUTTON_4);
    return 0;
}

// A release clears the latch and the hold count, but only once the latch
// was set: presses that start nothing add up.
void Check_Releases(int row)
{
    // Looks at the button's present state and not at the moment of release, so a release missed
    // because an earlier step ended early is still handled on a later one. Button 4 has no entry
    // and is not cleared here.
    for (const Button_Words &b : BUTTON_WORDS) {
        if (Pressed(row, b.button) || b.latch[row] == 0)
            continue;
        b.latch[row] = 0;
        b.hold[row] = 0;
    }
}

// The attack half of a row's step. 1 when the row's step ends.
int Check_Attack_Buttons(int row, int pass)
{
    // The order sets the priority: cancels, then the forward special, squat charges, follow-ups,
    // scans and normals, with button 5's own move last. Each return of 1 also keeps
    // Check_Button_Input from reading movement for this row.
    Char_Work &cw = g_Char_Work[row];
    if (pass == 0) {
        Check_Burst_Cancels(row);
        Check_Stock_Cancel(row);
        if (cw.char_id == CHAR_FORWARD_SPECIAL && Pressed(row, BTN_SPECIAL) && Is_Forward_Held(row) &&
            cw.busy_b == 0 && cw.attack_state == 0) {
            // These are cleared before the move is requested, and stay cleared if the request is
            // refused.
            cw.in_combo = 0;
            cw.invulnerable = 0;
            cw.downed = 0;
            cw.hit_immune = 0;
            if (Queue_Char_Action(row, SP_1, BUTTON_SPECIAL))
                return 1;
        }
    }
    Check_Squat_Charge_Moves(row);
    Check_Follow_Up(row);
    if (cw.char_id == CHAR_BUTTON4_MOVES && Pressed(row, BTN_SPECIAL) && g_Button4_Latch[row] == 0 && cw.busy_b == 0)
        Run_Command_Scan(row, BUTTON_4, false);
    if (Pressed(row, BTN_H) && g_Button5_Latch[row] == 0 && cw.busy_b == 0)
        Run_Command_Scan(row, BUTTON_4_INTRO, false);
    for (const Normal_Row &n : NORMALS)
        if (Check_Normal_Button(row, pass, n))
            return 1;
    if (Check_H_Button(row, pass))
        return 1;
    if (pass == 0)
        Check_Releases(row);
    return 0;
}

}  // namespace

bool Is_Control_Row(int row)
{
    return g_Keyboard_Device != nullptr && !Is_Computer(row) && g_Char_Work[row].lock_timer <= 0;
}

// The outer loop runs over commands, so the lower command value wins before the order of the moves
// counts. The input 1236 raises both CMD_236 and CMD_41236, and the enumeration decides which move
// is tried first. A move the queue refuses does not end the search.
int Run_Command_Scan(int row, int level, bool for_stance_ex)
{
    const Char_Work &cw = g_Char_Work[row];
    // With for_stance_ex the attack state is not tested, but moves marked no_stance_ex are left
    // out below.
    if (!for_stance_ex && cw.attack_state != 0 && cw.attack_state != 3)
        return NO_REQUEST;
    for (int command = CMD_EMPTY; command < CMD_MAX; command++) {
        for (int k = SP_1; k <= O_D_5; k++) {
            const Move_Data &m = Get_Move_Data(cw.obj_id, k);
            if (m.command != command || m.button != level || (for_stance_ex && m.no_stance_ex != 0))
                continue;
            if (Check_Move_Command(row, k) && Queue_Char_Action(row, k, level))
                return k;
        }
    }
    return NO_REQUEST;
}

// Expects Check_Command_Input to have updated the command flags already. A row with a request
// pending is passed over, so a later pass cannot replace what an earlier one queued.
int Check_Button_Input(int pass)
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const Char_Work &cw = g_Char_Work[row];
        if (!Is_Control_Row(row) || cw.in_throw == 1 || cw.req_action != NO_REQUEST || cw.ko != 0)
            continue;
        if (Check_Attack_Buttons(row, pass))
            continue;
        // cw is a reference, so this sees a request made during the attack half even when that
        // half returned 0, as after a scan or a throw.
        if (cw.req_action == NO_REQUEST && pass == 0)
            Check_Movement_Input(row);
    }
    // Runs for both rows in each pass, including rows the loop above skipped.
    for (int row = 0; row < FIGHTER_ROWS; row++)
        Check_Dash_Triggers(row);
    return 1;
}

// Offers the listed characters their BUTTON_4_INTRO moves and nothing else: no normals, throws,
// cancels or movement. The button 5 latch is respected but neither counted nor cleared here.
int Check_Intro_Input()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const Char_Work &cw = g_Char_Work[row];
        if (!Is_Control_Row(row) || cw.in_throw == 1 || cw.ko != 0)
            continue;
        bool intro_char = false;
        for (int id : INTRO_CHARS)
            intro_char = intro_char || cw.char_id == id;
        if (intro_char && Pressed(row, BTN_H) && g_Button5_Latch[row] == 0 && cw.busy_b == 0)
            Run_Command_Scan(row, BUTTON_4_INTRO, false);
    }
    return 1;
}
