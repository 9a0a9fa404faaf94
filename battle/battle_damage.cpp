// battle_damage.cpp -- direct damage that a character script deals to the opponent
#include "battle/battle_local.h"

/*
Apply_Damage

No gauge, no hit-stop and no KO here: the battle frame's KO step sees the
life below 0. The defender's damage_divisor does not apply either. The
scaled amount is truncated toward zero, not rounded: 55 at a combo scale of
0.93 deals 51.
*/
void Apply_Damage(int row, int amount, bool scaled, float step)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return;
    const Char_Work &attacker = g_Char_Work[row];
    Char_Work &victim = g_Char_Work[Opponent_Of(row)];
    if (scaled)
        amount = static_cast<int>(static_cast<float>(amount) * attacker.combo_scale);
    victim.life -= static_cast<float>(amount);
    Count_Combo(row, static_cast<float>(amount), step);
    victim.trail_target = victim.life;
    victim.trail_delay = g_Life_Trail_Delay;
}
