// battle_local.h -- helpers shared by the files of battle/, not used outside it
#pragma once

// ---------------------------------------------------------------------------
// A player's directions and buttons as the battle reads them (battle_input.cpp):
// the devices in local play, the slots of the last network message in
// network play. Player p plays row p. Every test answers 0 for a player
// other than 0 or 1.

// Stick flag (g_Stick_Dir, filled by Read_Stick_Dir) or key; dir is a
// Stick_Dir_Index.
int Is_Dir_Held(int player, int dir);

// Any stick flag or direction key at all: the opposite of neutral. In network
// play a key slot counts when its value is not 0, pressed bit or not.
int Is_Any_Dir_Input(int player);

// Forward and back relative to the facing of row `player`.
int Is_Forward_Held(int player);
int Is_Back_Held(int player);

// Buttons 1 light, 2 medium, 3 strong, 4 special, 5 H attack: the pad button
// assigned in g_Pad_Button or the assigned key.
inline constexpr int BATTLE_BUTTONS = 5;
int Is_Button_Pressed(int player, int button);
