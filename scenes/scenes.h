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

// ===========================================================================
// Stand-ins (scenes_standin.cpp) until the front-end scenes are built: the
// words the shell reads and writes, and scene functions that clear the
// screen to a colour of their own and present it. Return on the title walks
// through select and pre-battle into a battle.
// ===========================================================================

extern std::atomic<uint8_t> g_Loader_Busy;   // 1 while the select screen's loader thread runs
extern std::atomic<int> g_Loading_Busy;      // 1 while a scene loads fighters
extern int g_Team_Mode;                      // 1 in team battles
extern uint8_t g_Pre_Battle_Entered;         // 1 once the pre-battle scene chose this visit's opponent
extern Window_Handle g_Palette_Dialog;       // the palette changer's dialog

// Per-player latches that make a held menu direction act once; the battle shares them.
extern int g_Menu_Up_Latch[2];
extern int g_Menu_Down_Latch[2];
extern int g_Menu_Left_Latch[2];
extern int g_Menu_Right_Latch[2];

int Init_Title();
int Update_Title();
int Update_Option_Screen();
int Init_Char_Select();
int Update_Char_Select();
int Update_Pre_Battle();
int Update_Continue();
int Update_Arcade_End();
int Update_Win_Screen();
int Update_Palette_Changer();
