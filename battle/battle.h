// battle.h -- running a battle: input, the scripts' table, frames, rounds and matches,
// human and computer control
#pragma once

#include <array>
#include <cstdint>

#include "battle/battle_records.h"

// ===========================================================================
// Battle input and command recognition (battle_input.cpp, battle_command.cpp)
//
// Directions are numpad codes in screen terms: 6 toward +x, 4 toward -x,
// 8 up, 2 down, the diagonals 9, 7, 3, 1, 5 neutral, 0 an empty history
// entry. A row facing -x reads its commands mirrored (4/6, 1/3, 7/9).
// ===========================================================================

extern std::array<int64_t, FIGHTER_ROWS> g_Dir_Expire_Timer;  // frames before an idle history is wiped
extern std::array<int, FIGHTER_ROWS> g_Held_Dir_Timer;        // frames one held direction may repeat
extern std::array<int, FIGHTER_ROWS> g_Held_Dir_Latch;        // 1 while g_Held_Dir_Timer runs

// The battle's input step, first in every battle frame (also while paused):
// the devices, each human row's direction history and charges, the command
// flags of both rows, the throw escape and the back-press detector.
int Update_Input();

// A player's directions and buttons as the battle and the character scripts
// read them: the devices in local play, the slots of the last network
// message in network play. Player p plays row p. Every test answers 0 for a
// player other than 0 or 1.

// The four directions a player holds this frame, into g_Stick_Dir: the pad's
// stick and the direction keys, or the player's network slots in network
// play; of two opposite directions held together the first wins. Shared by
// the menus and the battle.
void Read_Held_Directions(int player);

// Stick flag (g_Stick_Dir, filled by Read_Held_Directions) or key; dir is a
// Stick_Dir_Index.
int Is_Dir_Held(int player, int dir);

// Buttons 1 light, 2 medium, 3 strong, 4 special, 5 H attack: the pad button
// assigned in g_Pad_Button or the assigned key.
inline constexpr int BATTLE_BUTTONS = 5;
int Is_Button_Pressed(int player, int button);

// ===========================================================================
// The character scripts (moves/), which sit above the battle: they hand it
// their entry points once at start-up (Init_Char_Scripts), and the battle
// runs them through this table. Until then no script runs: a special state
// keeps its clock still and no winner has a win pose of its own.
// ===========================================================================

struct Char_Script_Table {
    void (*update_char_special)(int char_id, int row);   // one frame of the row's script state
    int (*has_win_pose)(int row);                        // 1: the row's script plays a win pose
};
void Set_Char_Script_Table(const Char_Script_Table &table);

// ===========================================================================
// Battle frame, rounds and matches (battle_frame*.cpp, battle_round.cpp)
//
// Start_Battle sets up a match when the frame step enters the battle;
// Update_Battle runs one battle frame after the input, the human controls and
// the computer players, unless hit-stop or a super freeze holds the battle.
// A round ends only by a knock-out; a match at g_Round_Count - g_Round_Count / 2
// round wins, and the frame then picks the next scene.
// ===========================================================================

// Calendar time of day, for the result screens' playing time.
struct Local_Time {
    int year, month, day;
    int hour, minute, second;
};

// The fades the match end starts for the scenes after it (battle_frame_end.cpp).
inline constexpr int ARCADE_END_FADE_START = 255;
extern int g_Arcade_End_Fade;   // alpha of the end picture, 255 on the way in, -2 per frame
extern int g_Win_Fade;          // alpha of the black fade over the win screen and the palette changer; the match end sets 255
extern int g_Won_Last_Round[2];   // 1 for the row that won the round just decided; cleared by Init_Round
extern int g_Arcade_Stage;        // arcade stage 1-10, 0 outside a run
inline constexpr int EXTRA_STAGE = 10;   // the arcade's last stage, after the final one
extern int g_Player_Lost;         // 1: row 0 lost the match
extern int g_Match_Wins[2];       // matches won per row
extern Local_Time g_Battle_Start_Time;   // taken at the end of Start_Battle
extern Local_Time g_Battle_End_Time;     // taken at every knock-out

// Prepares a match: stage, mobs, counters, the first round, pictures, music. 1.
int Start_Battle();
// Prepares a round: team members (reloaded in team mode), start places,
// fresh round state, empty object tables, the round banner. 1.
int Init_Round();
// The battle music by row 1's character; none from character 30 on.
void Play_Stage_Bgm();
// Turns the select screen's extra character numbers into playable ones.
void Fold_Char_Id(int row);
// One battle frame. It runs the same with or without a device (the battle
// draws nothing and reads no device object) and always returns 1.
int Update_Battle();

// ===========================================================================
// Human fighter control (battle_control*.cpp)
//
// The buttons and directions of the human rows turn into requests
// (Queue_Char_Action), or, for cancels, throws, jumps, dashes and stances,
// into a new state at once. Check_Button_Input runs twice in a battle
// frame: pass 0 before the battle update, pass 1 after the movement; a few
// steps (the cancels, the normals, the hold counters, all of the movement)
// belong to pass 0 only.
// ===========================================================================

// Per-player latches: a set latch makes its button count as not pressed
// until released. Shared with the menus; starting an action sets its own.
extern int g_Button1_Latch[2];
extern int g_Button2_Latch[2];
extern int g_Button3_Latch[2];
extern int g_Button4_Latch[2];
extern int g_Button5_Latch[2];
// The same for a held direction in the menus, which the battle clears too.
extern int g_Menu_Up_Latch[2];
extern int g_Menu_Down_Latch[2];
extern int g_Menu_Left_Latch[2];
extern int g_Menu_Right_Latch[2];
// Frames a button was held without starting anything; at 21 its latch is set.
extern int g_Button1_Hold[2];
extern int g_Button2_Hold[2];
extern int g_Button3_Hold[2];
extern int g_Button5_Hold[2];

// Attacks, cancels, throws and the movement of the human rows, then the
// dash triggers of both rows. pass: 0 before the battle update, 1 after. Always 1.
int Check_Button_Input(int pass);
// The stances and their paid moves. Any pass but 0 skips every row. Always 1.
int Check_Mode_Input(int pass);
// During the round intro: the early button-5 moves of three characters. Always 1.
int Check_Intro_Input();

// ===========================================================================
// Computer opponent (battle_cpu*.cpp)
// ===========================================================================

extern int g_Cpu_Control[2];       // 1: the row is played by the computer
inline bool Is_Computer(int row)
{
    return g_Cpu_Control[row] == 1;
}
extern int g_Cpu_Move_Timer[2];    // frames left of that decision

// One frame of the computer playing row: attacks are requested, movement,
// throws and cancels written at once. 1 after an air recovery, a stock
// cancel or a throw, or when the row is held in a combo; else 0.
int Update_Cpu_Player(int row);
