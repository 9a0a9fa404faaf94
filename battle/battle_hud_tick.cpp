// battle_hud_tick.cpp -- the HUD's counters that run with the battle: the round intro and knock-out
// banners before the frame is drawn, the readout timers and the combo counters' fade after it
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"

#include <algorithm>

constinit float g_Round_Banner_Alpha = 0.0f;
constinit float g_Round_Banner_Zoom = ROUND_BANNER_ZOOM_START;
constinit int g_Ko_Banner_Frames = 0;
constinit float g_Ko_Banner_Grow = 0.0f;

namespace {

// The intro: the zoom timer runs down while a banner fades in, then the
// banner is held.
constexpr float INTRO_ZOOM_STEP = 0.15f;
constexpr float INTRO_ZOOM_END = 1.2f;
constexpr float INTRO_ALPHA_STEP = 5.0f;
constexpr int INTRO_HOLD_MS = 1500;

// The knock-out banner: it shrinks while it fades in, stays, then fades out
// growing.
constexpr int KO_HOLD_FRAMES = 62;        // fades out after this many frames
constexpr float KO_ZOOM_STEP = 0.1f;
constexpr float KO_ZOOM_END = 1.5f;
constexpr float KO_ALPHA_IN = 10.0f;
constexpr float KO_ALPHA_OUT = 20.0f;
constexpr float KO_GROW_STEP = 0.1f;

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

void Step_Intro()
{
    if (g_Round_Phase == ROUND_INTRO || g_Round_Phase == ROUND_INTRO_DUEL) {
        g_Round_Banner_Zoom -= INTRO_ZOOM_STEP;
        if (g_Round_Banner_Zoom <= INTRO_ZOOM_END) {
            g_Round_Banner_Zoom = INTRO_ZOOM_END;
            g_Round_Phase -= 1;
            g_Ko_Timer = Ms_To_Frames(INTRO_HOLD_MS);
        }
    }
    if (g_Round_Banner_Alpha < BANNER_ALPHA_MAX)
        g_Round_Banner_Alpha = std::min(g_Round_Banner_Alpha + INTRO_ALPHA_STEP, BANNER_ALPHA_MAX);
    if (g_Round_Phase != ROUND_INTRO_NUMBER_HOLD && g_Round_Phase != ROUND_INTRO_DUEL_HOLD)
        return;
    // The hold counts the frame in which it began.
    if (g_Ko_Timer > 0)
        g_Ko_Timer -= 1;
    if (g_Ko_Timer > 0)
        return;
    if (g_Round_Phase == ROUND_INTRO_NUMBER_HOLD) {
        g_Round_Phase = ROUND_INTRO_DUEL;
        g_Round_Banner_Alpha = 0.0f;
        g_Round_Banner_Zoom = ROUND_BANNER_ZOOM_START;
    } else {
        g_Round_Phase = ROUND_FIGHT;
    }
}

void Step_Ko_Banner()
{
    g_Ko_Banner_Frames += 1;
    if (g_Ko_Banner_Frames > KO_HOLD_FRAMES) {
        g_Ko_Banner_Grow += KO_GROW_STEP;
        if (g_Round_Banner_Alpha > 0.0f)
            g_Round_Banner_Alpha = std::max(g_Round_Banner_Alpha - KO_ALPHA_OUT, 0.0f);
        return;
    }
    if (g_Round_Banner_Zoom > KO_ZOOM_END)
        g_Round_Banner_Zoom = std::max(g_Round_Banner_Zoom - KO_ZOOM_STEP, KO_ZOOM_END);
    if (g_Round_Banner_Alpha < BANNER_ALPHA_MAX)
        g_Round_Banner_Alpha = std::min(g_Round_Banner_Alpha + KO_ALPHA_IN, BANNER_ALPHA_MAX);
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

void Step_Round_Banners()
{
    if (g_Round_Phase < ROUND_FIGHT)
        Step_Intro();
    else if (g_Round_Phase == ROUND_KO)
        Step_Ko_Banner();
}

bool Is_Combo_Counter_Shown(const Char_Work &cw)
{
    return cw.combo_show >= COMBO_FADING_IN && cw.combo_hits_shown >= COMBO_COUNTER_MIN_HITS;
}

/*
Age_Hud_Counters

A readout drawn while its timer ran is counted down after the frame, in
every battle frame: a readout of n frames is drawn n times. A combo
counter fades only after a shown frame drew it, so a counter of one hit
waits for its second.
*/
void Age_Hud_Counters()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[row];
        for (int Char_Work::*timer : HUD_READOUT_TIMERS)
            if (cw.*timer > 0)
                cw.*timer -= 1;
    }
    if (g_Draw_Frame != 1)
        return;
    for (int row = 0; row < FIGHTER_ROWS; row++)
        if (Is_Combo_Counter_Shown(g_Char_Work[row]))
            Step_Combo_Counter(g_Char_Work[row]);
}
