// battle_hud_tick.cpp -- the HUD's counters that run with the battle: the round intro and knock-out banners
#include "battle/battle.h"

#include <algorithm>

constinit float g_Round_Banner_Alpha = 0.0f;
constinit float g_Round_Banner_Zoom = ROUND_BANNER_ZOOM_START;
constinit int g_Ko_Banner_Frames = 0;
constinit float g_Ko_Banner_Grow = 0.0f;

namespace {

constexpr float BANNER_ALPHA_MAX = 255.0f;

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

}  // namespace

void Step_Round_Banners()
{
    if (g_Round_Phase < ROUND_FIGHT)
        Step_Intro();
    else if (g_Round_Phase == ROUND_KO)
        Step_Ko_Banner();
}
