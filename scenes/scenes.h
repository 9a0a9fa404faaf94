// scenes.h -- front-end scenes: title, options, character select, pre-battle,
// continue, win quotes and the palette changer
#pragma once

// ---------------------------------------------------------------------------
// Roster

inline constexpr int ROSTER_SIZE = 30;   // one cell per character number

// 1 = the character can be picked / 1 = the character is locked. A cell can be
// confirmed when it is unlocked and not locked. Entries 10-13 follow the arcade
// progress of "Pass.dat" (Set_Roster_From_Pass).
extern int g_Roster_Unlocked[ROSTER_SIZE];
extern int g_Roster_Locked[ROSTER_SIZE];
