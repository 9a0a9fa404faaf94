// battle_control_mode.cpp -- the stances of the human fighters: entries, paid switches, the stance EX and the rush
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"

#include <algorithm>

namespace {

// Turns button presses into stances and the moves paid for from them. For a controlled row,
// Check_Mode_Input tries the stance EX, then the rush, then stance entry, and last drops the
// button 4 latch if the button is up. Entry goes through Check_Air_Stance and reaches the ground
// stances if that returns 1; both paths end in Enter_Stance, which resets the row's flags and sets
// the latch. All three steps test guard_active, so their order decides which of them a press gets.
constexpr int STANCE_EX_STOCKS = 2;
constexpr float STANCE_EX_GAUGE = 50.0f;
constexpr int STANCE_EX_FLASH_FRAMES = 5;
constexpr int RUSH_LOCK_FRAMES = 1000;
constexpr float SWITCH_GAUGE = 30.0f;
constexpr float AURA_SCALE[MODE_AURA_COUNT] = {3.0f, 6.0f};

constexpr int CHAR_NO_STANCE_IN_SPECIALS = 22;   // none during its actions 24-26

// Check_Stance_EX loops from BTN_LIGHT to BTN_STRONG and hands Run_Command_Scan the button less
// one, so these three must stay consecutive and start at 1.
enum Button : int { BTN_LIGHT = 1, BTN_MEDIUM = 2, BTN_STRONG = 3, BTN_SPECIAL = 4, BTN_H = 5 };

bool Pressed(int row, int button)
{
    return Is_Button_Pressed(row, button) != 0;
}

bool Is_Stance(int state)
{
    return state == ST_BG || state == D_BG || state == J_BG;
}

bool Is_Falling_Jump(int air_kind)
{
    return air_kind == AIR_JUMP_BACK_FALL || air_kind == AIR_JUMP_UP_FALL || air_kind == AIR_JUMP_FORWARD_FALL;
}

// The air kind an air stance keeps for its fall, by the kind it came from.
int Air_Stance_Kind(int air_kind, int facing)
{
    // Dash kinds are relative to facing, while jump kinds follow the screen, forward being right.
    // A forward dash facing left (-1) therefore becomes AIR_JUMP_BACK. Results fall to the default
    // case, so mapping one again leaves it unchanged.
    const bool right = facing == 1;
    switch (air_kind) {
    case AIR_DASH_FORWARD: return right ? AIR_JUMP_FORWARD : AIR_JUMP_BACK;
    case AIR_DASH_FORWARD_FALL: return right ? AIR_JUMP_FORWARD_FALL : AIR_JUMP_BACK_FALL;
    case AIR_DASH_BACK:
    case AIR_GUARD: return right ? AIR_JUMP_BACK : AIR_JUMP_FORWARD;
    case AIR_DASH_BACK_FALL:
    case AIR_GUARD_FALL: return right ? AIR_JUMP_BACK_FALL : AIR_JUMP_FORWARD_FALL;
    case AIR_SCRIPT: return AIR_JUMP_UP_FALL;
    default: return air_kind;
    }
}

void Stance_EX_Paid(int row)
{
    Char_Work &cw = g_Char_Work[row];
    Play_Se(SE_J_K, SE_VOLUME_ARG);
    // Clearing guard_active also closes Check_Stance_Rush for the rest of this pass, since it asks
    // for 1, so a row can't pay for both moves at once.
    cw.guard_active = 0;
    cw.guard_flash_timer = STANCE_EX_FLASH_FRAMES;
    cw.gauge = std::max(cw.gauge - STANCE_EX_GAUGE, 0.0f);
    if (!Is_Training())
        cw.stocks -= STANCE_EX_STOCKS;
}

void Check_Stance_EX(int row)
{
    const Char_Work &cw = g_Char_Work[row];
    if (!Is_Stance(cw.state) || cw.stocks < STANCE_EX_STOCKS || cw.gauge < STANCE_EX_GAUGE || cw.guard_active != 1 ||
        cw.react_frames != 0)
        return;
    for (int button = BTN_LIGHT; button <= BTN_STRONG; button++) {
        if (Pressed(row, button) && Run_Command_Scan(row, button - 1, true) != NO_REQUEST) {
            Stance_EX_Paid(row);
            return;
        }
    }
}

// The stock and the timers are spent whether or not the rush is accepted.
void Check_Stance_Rush(int row)
{
    Char_Work &cw = g_Char_Work[row];
    if (!Pressed(row, BTN_H) || (cw.state != ST_BG && cw.state != D_BG) || cw.stocks <= 0 || cw.guard_active != 1 ||
        cw.req_action != NO_REQUEST)
        return;
    if (!Is_Training())
        cw.stocks -= 1;
    cw.stance_move = 1;
    cw.lock_timer = RUSH_LOCK_FRAMES;
    cw.stance_ex = 1;
    cw.rush_slow = 0;
    Queue_Char_Action(row, S_ATT_4, BUTTON_4);
}

// What every stance entry does besides its own steps.
void Enter_Stance(int row, int state)
{
    Char_Work &cw = g_Char_Work[row];
    cw.in_combo = 0;
    cw.invulnerable = 0;
    cw.downed = 0;
    cw.hit_immune = 0;
    cw.guard_active = 0;
    cw.react_frames = 0;
    Play_Se(SE_METAL33_B, SE_VOLUME_ARG);
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.phase = 0;
    cw.attack_armed = cw.busy_a = cw.busy_b = 1;
    for (int i = 0; i < MODE_AURA_COUNT; i++) {
        g_Mode_Aura[row][i].active = 1;
        g_Mode_Aura[row][i].scale = AURA_SCALE[i];
    }
    // Holding button 4 doesn't enter a stance again; the button must come up first.
    g_Button4_Latch[row] = 1;
    cw.state = state;
}

void Enter_Ground_Stance(int row, bool crouch, bool paid)
{
    Char_Work &cw = g_Char_Work[row];
    // Kept here because Enter_Stance sets guard_active to 0, while the choices below depend on
    // what it was. An unpaid entry from 0 forgets barrier_hit; a paid switch leaves it alone. From
    // a gauge of 70, two switches leave 40, then 10, which is below the price.
    const int guard_before = cw.guard_active;
    if (paid)
        cw.gauge -= SWITCH_GAUGE;
    else if (guard_before == 0)
        cw.barrier_hit = 0;
    Update_Facing(row);
    cw.air_kind = crouch ? AIR_CROUCH : AIR_STAND;
    if (crouch || guard_before != 1)
        cw.wake_timer = 0;
    Enter_Stance(row, crouch ? D_BG : ST_BG);
}

/*
Check_Air_Stance

Button 4 in the air with left or right held is not a stance: it ends the
row's step (the air dash reads it). 0 when the row's step ends.
*/
int Check_Air_Stance(int row, bool free)
{
    Char_Work &cw = g_Char_Work[row];
    const bool in_air_stance = cw.state == J_BG || (cw.state == BLEND && cw.sub_state == BLEND_AIR_STANCE_END);
    if (Is_Any_Dir_Input(row) && cw.state != BLEND && cw.state != J_BG && cw.sub_state != BLEND_AIR_STANCE_END)
        return 1;
    const int guard_before = cw.guard_active;
    if (cw.air_kind <= 0 || !(free || guard_before == 1))
        return 1;
    // A falling row that has sunk below the floor is put on it as standing. Returning 1 lets
    // Check_Stance_Entries go on and turn the same press into a ground stance.
    if (Is_Falling_Jump(cw.air_kind) && cw.pos_y < 0.0f && in_air_stance) {
        cw.pos_y = 0.0f;
        cw.air_kind = AIR_STAND;
        return 1;
    }
    if (Is_Dir_Held(row, STICK_LEFT) || Is_Dir_Held(row, STICK_RIGHT))
        return 0;
    // With guard_active at 1 the kind stored at entry is taken back first, so the fall isn't
    // worked out from the kind the row has now.
    if (guard_before == 1)
        cw.air_kind = cw.guard_air_kind;
    cw.guard_air_kind = Air_Stance_Kind(cw.air_kind, cw.facing);
    if (guard_before != 1)
        cw.wake_timer = 0;
    Enter_Stance(row, J_BG);
    return 1;
}

void Check_Stance_Entries(int row)
{
    Char_Work &cw = g_Char_Work[row];
    if (!Pressed(row, BTN_SPECIAL) || g_Button4_Latch[row] != 0 || cw.state == J_DAM || cw.state == DOWN ||
        cw.state == BOUND)
        return;
    // A lambda, as the answer changes within this function: Enter_Stance sets busy_a and clears
    // guard_active, which shuts the later tests once a stance has been entered.
    auto free = [&cw] { return cw.busy_a == 0 && cw.attack_state == 0; };
    if (!Check_Air_Stance(row, free()))
        return;
    if (cw.char_id == CHAR_LEAPER && Is_Any_Dir_Input(row))
        return;
    const bool down = Is_Down_Held(row) != 0;
    if (cw.air_kind < 1 && down && (free() || cw.guard_active == 1))
        Enter_Ground_Stance(row, true, false);
    if (cw.air_kind < 1 && !down && (free() || cw.guard_active == 1))
        Enter_Ground_Stance(row, false, false);
    // The latch is read again: an unpaid entry above has just set it to 1, so the gauge isn't
    // charged in the same pass. The paid switch thus serves a grounded row that is neither free
    // nor at guard_active 1.
    const bool may_switch = g_Button4_Latch[row] == 0 && cw.gauge >= SWITCH_GAUGE && cw.barrier_hit == 1;
    if (may_switch && down && cw.air_kind < 1 &&
        (cw.state == ST_BG || (cw.state == BLEND && cw.sub_state == BLEND_STANCE_END)))
        Enter_Ground_Stance(row, true, true);
    else if (may_switch && !down && cw.air_kind < 1 &&
             (cw.state == D_BG || (cw.state == BLEND && cw.sub_state == BLEND_CROUCH_STANCE_END)))
        Enter_Ground_Stance(row, false, true);
}

bool Skips_Stances(const Char_Work &cw)
{
    return Is_Damage_State(cw.state) || cw.ko != 0 ||
           (cw.char_id == CHAR_NO_STANCE_IN_SPECIALS && cw.state >= SP_4 && cw.state <= SP_6);
}

}  // namespace

int Check_Mode_Input(int pass)
{
    if (pass != 0)
        return 1;
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        if (!Is_Control_Row(row) || Skips_Stances(g_Char_Work[row]))
            continue;
        Check_Stance_EX(row);
        Check_Stance_Rush(row);
        Check_Stance_Entries(row);
        if (!Pressed(row, BTN_SPECIAL) && g_Button4_Latch[row] == 1)
            g_Button4_Latch[row] = 0;
    }
    return 1;
}
