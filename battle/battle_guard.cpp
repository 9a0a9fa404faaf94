// battle_guard.cpp -- whether a struck fighter guards: the guarding stances, and the ordinary guard of humans and the computer
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"

#include "core/core.h"

namespace {

// The blends out of GD and S_GD keep the guard up while they run.
constexpr int SUB_STATE_FROM_GD = 10;
constexpr int SUB_STATE_FROM_S_GD = 11;
// A blend that leaves the fighter open whatever it holds.
constexpr int SUB_STATE_NO_GUARD = 15;

/*
Stance_Catches

A human in a stance catches what the stance covers while its guard is not
already up; a computer row catches whatever it wished to guard. A back
step slips out of every stance catch.
*/
int Stance_Catches(int row, int level)
{
    if (!Is_Fighter_Row(row))
        return 0;
    const Char_Work &d = g_Char_Work[row];
    const bool computer = Is_Computer(row);
    if (d.jump_start_timer > 0 && computer)
        return 0;
    bool caught = false;
    if (!computer && d.guard_active == 0) {
        caught = (d.state == ST_BG && (level == HIT_HIGH || level == HIT_MID)) ||
                 (d.state == D_BG && (level == HIT_LOW || level == HIT_MID)) || d.state == J_BG;
    } else {
        caught = computer && d.guard_state == 1;
    }
    return caught && d.state != BACK_DASH ? 1 : 0;
}

// One draw of the guard odds. The draw is made whether or not it can count,
// so the random sequence does not depend on the fighter's state.
bool Draw_Guard(int row)
{
    const int draw = Random(g_Cpu_Guard_Mod);
    const Char_Work &d = g_Char_Work[row];
    const int shown = g_Published_State[row];
    return draw >= g_Cpu_Guard_Threshold && d.ko == 0 && shown != DAM && shown != J_DAM && d.attack_armed == 0;
}

// The computer's draw, then the training dummy's: a computer dummy gets two chances.
bool Draw_Guards(int row)
{
    bool guarded = false;
    if (Is_Computer(row) && g_Published_State[row] != DASH)
        guarded = Draw_Guard(row) || guarded;
    if (row == DUMMY_ROW && g_Game_Mode == GAME_MODE_TRAINING && g_Published_State[DUMMY_ROW] != DASH)
        guarded = Draw_Guard(DUMMY_ROW) || guarded;
    return guarded;
}

bool Ground_Guard(int row, int level)
{
    const Char_Work &d = g_Char_Work[row];
    const int shown = g_Published_State[row];
    const bool back = Is_Back_Held(row) != 0;
    const bool down = Is_Down_Held(row) != 0;
    const bool standing_guard =
        back || shown == GD || shown == S_GD ||
        (shown == BLEND && (d.sub_state == SUB_STATE_FROM_GD || d.sub_state == SUB_STATE_FROM_S_GD));
    bool guarded = false;
    if (standing_guard && (level == HIT_MID || (level == HIT_HIGH && !down)))
        guarded = true;
    if (level == HIT_LOW && down && back)
        guarded = true;
    return Draw_Guards(row) || guarded;
}

// In the air the level does not matter: holding away from the attacker
// guards, and level with it either way does.
bool Air_Guard(int row, const Char_Work &a)
{
    const Char_Work &d = g_Char_Work[row];
    const bool air_guard = g_Published_State[row] == J_GD;
    bool guarded = false;
    if ((Is_Dir_Held(row, STICK_LEFT) || air_guard) && d.pos_x <= a.pos_x)
        guarded = true;
    if ((Is_Dir_Held(row, STICK_RIGHT) || air_guard) && d.pos_x >= a.pos_x)
        guarded = true;
    guarded = Draw_Guards(row) || guarded;
    return guarded || d.state == BACK_DASH;
}

}  // namespace

int Is_Guarding_Shot(int bank, int row, int slot)
{
    const Obj_Work *s = Get_Shot(bank, slot);
    if (!s)
        return 0;
    return Stance_Catches(row, s->hit_level);
}

int Is_Guarding_Attack(int attacker, int row)
{
    const Char_Work *a = Get_Char_Work(attacker);
    if (!a)
        return 0;
    return Stance_Catches(row, a->atk_hit_level);
}

bool Check_Guard(int attacker)
{
    if (attacker < 0 || attacker >= FIGHTER_ROWS)
        return false;
    const Char_Work &a = g_Char_Work[attacker];
    const int row = 1 - attacker;
    const Char_Work &d = g_Char_Work[row];
    const int level = a.atk_hit_level;
    if (level == HIT_UNBLOCKABLE)
        return false;
    if (d.state == BLEND && d.sub_state == SUB_STATE_NO_GUARD)
        return false;
    if (d.attack_armed != 0)
        return false;
    if (d.air_kind <= 0)
        return Ground_Guard(row, level);
    return Air_Guard(row, a);
}
