// scenes_globals.cpp -- the front-end scenes' global records, with their start values
#include "scenes/scenes.h"

// Characters 10-14 are the bosses; the computer draws its opponents from
// the others that have data.
constinit int g_Roster_Boss[ROSTER_SIZE] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
constinit int g_Roster_Cpu_Pickable[ROSTER_SIZE] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
constinit int g_Roster_Beaten[ROSTER_SIZE] = {};
constinit int g_Roster_Last_Index = 15;

constinit float g_Select_Spin[ROSTER_SIZE][3] = {};
constinit int g_Cpu_Pick_Button = 0;
constinit int g_Select_Scroll = -1280;
constinit float g_Select_Turn[2] = {};
constinit float g_Screen_Capture_Spin = 0.0f;
constinit float g_Screen_Capture_Alpha = 0.0f;
constinit int g_Screen_Capture_Show = 0;

constinit std::atomic<int> g_Loader_Char = 0;

constinit int g_Pre_Battle_Fade = 0;
constinit int g_Pre_Battle_Hold = 0;

constinit int g_Win_Glow_Dir[2] = {};

constinit Window_Handle g_Palette_Dialog = nullptr;

// Seeded by the first title frame after each title reset.
constinit float g_Title_Trail[TITLE_TRAIL_COUNT] = {};
constinit int g_Title_Trail_Ready = 0;

constinit int g_Continue_Wait = 0;
