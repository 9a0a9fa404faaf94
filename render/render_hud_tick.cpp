// render_hud_tick.cpp -- the HUD's counters that age with the battle: readout timers and the combo counters' fade
#include "render/render.h"

#include "shell/shell.h"

constinit std::array<Hud_Row_Frame, FIGHTER_ROWS> g_Hud_Frame = {};

namespace {

constexpr int COMBO_COUNTER_MIN_HITS = 2;   // a single hit shows no counter
constexpr int COMBO_FADE_STEP = 8;          // 32 frames in, 32 frames out
constexpr int COMBO_ALPHA_MAX = 255;
constexpr int COMBO_HOLD_FRAMES = 62;

// Phases of combo_show.
enum Combo_Show : int {
    COMBO_HIDDEN = 0,
    COMBO_FADING_IN = 1,
    COMBO_HOLDING = 2,
    COMBO_FADING_OUT = 3,
};

constexpr int Char_Work::*READOUT_TIMER[HUD_READOUT_COUNT] = {
    &Char_Work::counter_hit_timer,
    &Char_Work::trade_hit_timer,
    &Char_Work::escape_penalty_timer,
    &Char_Work::throw_show_timer,
};

void Take_Readouts(Char_Work &cw, Hud_Row_Frame &shown)
{
    for (int k = 0; k < HUD_READOUT_COUNT; k++) {
        int &timer = cw.*READOUT_TIMER[k];
        shown.readout[static_cast<size_t>(k)] = timer > 0;
        if (timer > 0)
            timer -= 1;
    }
}

void Take_Combo_Counter(const Char_Work &cw, Hud_Row_Frame &shown)
{
    shown.combo = cw.combo_show >= COMBO_FADING_IN && cw.combo_hits_shown >= COMBO_COUNTER_MIN_HITS;
    shown.combo_hits = cw.combo_hits_shown;
    shown.combo_damage = cw.combo_damage_shown;
    shown.combo_alpha = cw.combo_show_timer;
    shown.combo_escapable = cw.combo_escapable;
}

// The battle restarts a counter by setting combo_show 1 with
// combo_show_timer 0; the last fade value is left for it to reset.
void Step_Combo_Counter(Char_Work &cw)
{
    switch (cw.combo_show) {
    case COMBO_FADING_IN:
        cw.combo_show_timer += COMBO_FADE_STEP;
        if (cw.combo_show_timer >= COMBO_ALPHA_MAX) {
            cw.combo_show_timer = COMBO_ALPHA_MAX;
            cw.combo_show = COMBO_HOLDING;
            cw.combo_hold_timer = COMBO_HOLD_FRAMES;
        }
        break;
    case COMBO_HOLDING:
        cw.combo_hold_timer -= 1;
        if (cw.combo_hold_timer <= 0)
            cw.combo_show = COMBO_FADING_OUT;
        break;
    case COMBO_FADING_OUT:
        cw.combo_show_timer -= COMBO_FADE_STEP;
        if (cw.combo_show_timer <= 0) {
            cw.combo_hits_shown = 0;
            cw.combo_damage_shown = 0.0f;
            cw.combo_show = COMBO_HIDDEN;
            cw.combo_escapable = 0;
        }
        break;
    default:
        break;
    }
}

}  // namespace

/*
Tick_Battle_Hud

The readouts count down in every battle frame; the combo counters fade
and the round banners step only in frames that are drawn, and a counter
of one hit does not fade at all until the second hit shows it.
*/
void Tick_Battle_Hud()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Hud_Row_Frame &shown = g_Hud_Frame[static_cast<size_t>(row)];
        Take_Readouts(g_Char_Work[static_cast<size_t>(row)], shown);
        shown.combo = 0;
    }
    if (g_Draw_Frame != 1)
        return;
    Step_Round_Banners();
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        Hud_Row_Frame &shown = g_Hud_Frame[static_cast<size_t>(row)];
        Take_Combo_Counter(cw, shown);
        if (shown.combo)
            Step_Combo_Counter(cw);
    }
}
