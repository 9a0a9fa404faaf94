// scenes.h -- front-end scenes: title, options, character select, pre-battle,
// continue, win quotes and the palette changer
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/handles.h"

// ---------------------------------------------------------------------------
// Roster

inline constexpr int ROSTER_SIZE = 30;   // one cell per character number

// 1 = the character can be picked / 1 = the character is locked. A cell can be
// confirmed when it is unlocked and not locked. Entries 10-13 follow the arcade
// progress of "Pass.dat" (Set_Roster_From_Pass).
extern int g_Roster_Unlocked[ROSTER_SIZE];
extern int g_Roster_Locked[ROSTER_SIZE];

// ---------------------------------------------------------------------------
// Words of the front end that the shell reads and writes (scenes_globals.cpp)

extern std::atomic<uint8_t> g_Loader_Busy;   // 1 while the select screen's loader thread runs
extern std::atomic<int> g_Loading_Busy;      // 1 while a scene loads fighters
extern int g_Team_Mode;                      // 1 in team battles
extern uint8_t g_Pre_Battle_Entered;         // 1 once the pre-battle scene chose this visit's opponent
extern Window_Handle g_Palette_Dialog;       // the palette changer's dialog

// Per-player latches that make a held menu direction act once; the battle
// shares them. The buttons' latches are the battle's g_Button1_Latch ..
// g_Button5_Latch (battle.h), which the menus use as well.
extern int g_Menu_Up_Latch[2];
extern int g_Menu_Down_Latch[2];
extern int g_Menu_Left_Latch[2];
extern int g_Menu_Right_Latch[2];

// ---------------------------------------------------------------------------
// Title (scenes_title.cpp)

// The title menu's items; the cursor is g_Game_Mode while the title runs.
enum Title_Item : int {
    TITLE_ARCADE = 0,
    TITLE_TEAM_ARCADE = 1,
    TITLE_VERSUS = 2,
    TITLE_TEAM_VERSUS = 3,   // always refused
    TITLE_TRAINING = 4,
    TITLE_OPTIONS = 5,
    TITLE_ITEM_COUNT = 6,
};

inline constexpr int TITLE_TRAIL_COUNT = 10;
extern float g_Title_Trail[TITLE_TRAIL_COUNT];   // heights of the menu marker's trailing copies
extern int g_Title_Trail_Ready;                  // 0 until the trail has been seeded

// Scene 0: the reset before the title menu. Returns 1.
int Init_Title();
// Player 1's title input. Returns 1.
int Read_Title_Input();
// One title frame; 0 when there is no device to present with.
int Update_Title();

// ---------------------------------------------------------------------------
// Options (scenes_options.cpp)

// Player 1's options input. Returns 1.
int Read_Option_Input();
// One frame of the options screen; 0 when there is no device.
int Update_Option_Screen();

// ---------------------------------------------------------------------------
// Continue and arcade end (scenes_continue.cpp)

inline constexpr int CONTINUE_INPUT_WAIT = 31;   // frames before the continue screen reads input
inline constexpr int ARCADE_END_FADE_START = 255;
inline constexpr int ARCADE_END_FADE_STEP = 2;

enum Continue_Choice : int {
    CONTINUE_YES = 0,
    CONTINUE_GIVE_UP = 1,
};

extern int g_Continue_Wait;      // frames of the continue screen shown so far; set 0 on the way in
extern int g_Continue_Count;     // continues used in this arcade run; -1 after giving up (hidden)
extern int g_Arcade_End_Fade;    // alpha of the end picture, 255 on the way in, -2 per frame

// Player 1's continue input. Returns 1.
int Read_Continue_Input();
// One frame of the continue screen; 0 when there is no device.
int Update_Continue();
// One frame of the arcade end; 0 when there is no device.
int Update_Arcade_End();

// ---------------------------------------------------------------------------
// The result screen

extern int g_Win_Fade;           // alpha of the black fade over the result screen; the match end sets 255

// ===========================================================================
// Stand-ins (scenes_standin.cpp) until the scenes are built: they clear the
// screen to a colour of their own and present it. The select and pre-battle
// stand-ins walk on into the battle.
// ===========================================================================

int Init_Char_Select();
int Update_Char_Select();
int Update_Pre_Battle();
int Update_Win_Screen();
int Update_Palette_Changer();
