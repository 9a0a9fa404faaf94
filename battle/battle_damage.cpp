// battle_damage.cpp -- damage: a character script's direct damage, and the hit formula with its combo scale and balance
#include "battle/battle_local.h"

#include <algorithm>
#include <cmath>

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

namespace {

constexpr float BALANCE_DAMAGE_FACTOR = 0.004f;   // per point of the meter on the attacker's side
constexpr float LOW_LIFE_RELIEF = 0.3f;           // a defender near 0 takes up to this much less
constexpr float BALANCE_LIMIT = 100.0f;

}  // namespace

float Get_Hit_Damage(int attacker, float base)
{
    const Char_Work &a = g_Char_Work[static_cast<size_t>(attacker)];
    const Char_Work &d = g_Char_Work[static_cast<size_t>(Opponent_Of(attacker))];
    float factor = 1.0f;
    if ((attacker == 0 && g_Balance_Meter < 0.0f) || (attacker == 1 && g_Balance_Meter > 0.0f))
        factor = 1.0f + BALANCE_DAMAGE_FACTOR * std::fabs(g_Balance_Meter);
    float damage = base * a.combo_scale * factor / d.damage_divisor;
    if (d.life_max > 0.0f)
        damage *= 1.0f - LOW_LIFE_RELIEF * (1.0f - d.life / d.life_max);
    return damage;
}

void Step_Combo_Scale(Char_Work &attacker, float step)
{
    attacker.combo_scale_prev = attacker.combo_scale;
    attacker.combo_scale -= step;
    if (attacker.combo_scale < COMBO_SCALE_FLOOR)
        attacker.combo_scale = COMBO_SCALE_FLOOR;
}

void Apply_Revive_Rule(int row)
{
    Char_Work &d = g_Char_Work[static_cast<size_t>(row)];
    if (d.stocks > 0 && d.life < 0.0f && d.revive_timer <= 0) {
        d.life = 0.0f;
        d.revive_timer = Ms_To_Frames(3000);
    }
}

void Push_Balance(int attacker, float amount)
{
    if (attacker == 0)
        g_Balance_Meter = std::max(g_Balance_Meter - amount, -BALANCE_LIMIT);
    else
        g_Balance_Meter = std::min(g_Balance_Meter + amount, BALANCE_LIMIT);
}

void Ease_Balance(int attacker, float amount)
{
    if (attacker == 0 && g_Balance_Meter < 0.0f)
        g_Balance_Meter = std::min(g_Balance_Meter + amount, 0.0f);
    else if (attacker == 1 && g_Balance_Meter > 0.0f)
        g_Balance_Meter = std::max(g_Balance_Meter - amount, 0.0f);
}
