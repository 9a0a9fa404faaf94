// battle_gauge.cpp -- the super gauge, the attacker's combo record and the battle-wide hit-stop
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"

constinit int g_Hit_Stop = 0;

void Add_Gauge(int row, float amount)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    cw->gauge += amount;
    if (cw->gauge > GAUGE_MAX)
        cw->gauge = GAUGE_MAX;
}

/*
Count_Combo

The HUD's counter shows a combo only from its second hit on: the first hit
starts the count without touching what the HUD shows.
*/
void Count_Combo(int row, float damage, float step)
{
    Char_Work *cw = Get_Char_Work(row);
    if (!cw)
        return;
    if (cw->combo_hits >= 1) {
        cw->combo_hits += 1;
        cw->combo_show = 1;
        cw->combo_show_timer = 0;
        cw->combo_hits_shown = cw->combo_hits;
    } else {
        cw->combo_hits = 1;
        cw->combo_damage = 0.0f;
    }
    cw->combo_scale_prev = cw->combo_scale;
    cw->combo_scale -= step;
    if (cw->combo_scale < COMBO_SCALE_FLOOR)
        cw->combo_scale = COMBO_SCALE_FLOOR;
    cw->combo_damage += damage;
    if (cw->combo_hits_shown <= cw->combo_hits)
        cw->combo_damage_shown = cw->combo_damage;
    if (cw->combo_damage > cw->combo_damage_max)
        cw->combo_damage_max = cw->combo_damage;
}

void Raise_Hit_Stop(int ms)
{
    const int frames = Ms_To_Frames(ms);
    if (g_Hit_Stop < frames)
        g_Hit_Stop = frames;
}
