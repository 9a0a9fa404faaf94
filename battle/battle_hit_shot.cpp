// battle_hit_shot.cpp -- shots against bodies, and attack boxes against shots
#include "battle/battle_local.h"
#include "battle/battle_records.h"

#include "movedata/movedata.h"

namespace {

// An attack strikes a shot it reaches within this much of the shot's position, whatever the shot's own box.
constexpr float STRIKE_REACH = 150.0f;
// A move whose breaks_shots is this breaks every shot, not only the weak ones.
constexpr int BREAKS_EVERY_SHOT = 100;
// A fighter of this id never has its shots broken.
constexpr int UNBREAKABLE_SHOTS_CHAR = 37;

bool Is_Live(const Obj_Work &s)
{
    return s.state == SHOT_LIVE || s.state == SHOT_LIVE_2;
}

bool Within(float v, float lo, float hi)
{
    return v >= lo && v <= hi;
}

// One of the shot's two edges on an axis lies within the box's range: a
// shot that reaches past the box on both sides does not count.
bool Edge_Within(float centre, float half, float lo, float hi)
{
    return Within(centre - half, lo, hi) || Within(centre + half, lo, hi);
}

bool Shot_Edges_In_Box(const Obj_Work &s, const Char_Work &cw, const Attack_Box &box)
{
    float lo, hi;
    if (!Get_Attack_Box_X(cw, box, lo, hi))
        return false;
    return Edge_Within(s.pos_x, s.half_w, lo, hi) &&
           Edge_Within(s.pos_y, s.half_h, cw.pos_y + static_cast<float>(box.y_lo),
                       cw.pos_y + static_cast<float>(box.y_hi));
}

void Break_Shot(Obj_Work *s, const Char_Work &cw, const Attack_Box &box, int breaks)
{
    if (!s || s->untouchable == 1 || !Is_Live(*s))
        return;
    if (!Shot_Edges_In_Box(*s, cw, box))
        return;
    if (s->clash_class == 0 || breaks == BREAKS_EVERY_SHOT)
        s->state = SHOT_VANISH;
}

}  // namespace

void Pay_Shot_Gauge(int bank, const Obj_Work &shot)
{
    if (g_Round_Phase == ROUND_FIGHT && shot.no_gauge == 0)
        Add_Gauge(bank % 2, shot.damage / g_Gauge_Divisor);
}

// The shot's state is the caller's choice: it passes only the shots that may hit.
int Check_Shot_Hit(int bank, int slot)
{
    const Obj_Work *s = Get_Shot(bank, slot);
    if (!s || s->beam == 1)
        return 0;
    if (s->dir != 1 && s->dir != -1)
        return 0;
    const int victim = 1 - bank % 2;
    const int n = Get_Body_Point_Count(victim);
    for (int j = 0; j < n; j++) {
        float px, py;
        if (!Get_Joint_Point(victim, j, px, py))
            continue;
        if (Within(px, s->pos_x - s->half_w, s->pos_x + s->half_w) &&
            Within(py, s->pos_y - s->half_h, s->pos_y + s->half_h)) {
            Pay_Shot_Gauge(bank, *s);
            Mark_Body_Hit(victim, px, py);
            return 1;
        }
    }
    return 0;
}

int Check_Attack_Hit_Shot(int row, int bank)
{
    Attack_Box box;
    if (!Build_Attack_Box(row, box, nullptr))
        return 0;
    const Obj_Work *s = Get_Shot(bank, 0);
    if (!s)
        return 0;
    const Char_Work &cw = g_Char_Work[row];
    float lo, hi;
    if (!Get_Attack_Box_X(cw, box, lo, hi))
        return 0;
    return s->pos_x + STRIKE_REACH >= lo && s->pos_x - STRIKE_REACH <= hi &&
           s->pos_y + STRIKE_REACH >= cw.pos_y + static_cast<float>(box.y_lo) &&
           s->pos_y - STRIKE_REACH <= cw.pos_y + static_cast<float>(box.y_hi);
}

int Check_Attack_Breaks_Shots(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    const Char_Work *cw = &g_Char_Work[row];
    const int opponent = 1 - row;
    if (g_Char_Work[opponent].char_id == UNBREAKABLE_SHOTS_CHAR)
        return 0;
    Attack_Box box;
    if (!Build_Attack_Box(row, box, nullptr))
        return 0;
    const int breaks = Get_Move_Data(cw->obj_id, cw->attack_action).breaks_shots;
    if (breaks == 0)
        return 0;
    // Slot by slot, the opponent's own bank before the bank of the shots it took over.
    for (int slot = 0; slot < SHOT_SLOT_COUNT; slot++) {
        Break_Shot(Get_Shot(opponent, slot), *cw, box, breaks);
        Break_Shot(Get_Shot(opponent + 2, slot), *cw, box, breaks);
    }
    return 0;
}
