// battle_input_fixture.h -- the battle input's words back at their start values, the test key layout, frame helpers
#pragma once

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_view.h"
#include "movedata/movedata.h"
#include "net/net.h"
#include "shell/shell.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Scan codes of the test key layout. Player 1: W A S D and J K L U I for
// buttons 1-5; player 2: the arrows and Z X C V B.
inline constexpr int SC_W = 17, SC_A = 30, SC_S = 31, SC_D = 32;
inline constexpr int SC_J = 36, SC_K = 37, SC_L = 38, SC_U = 22, SC_I = 23;
inline constexpr int SC_UP = 200, SC_LEFT = 203, SC_RIGHT = 205, SC_DOWN = 208;
inline constexpr int SC_Z = 44, SC_X = 45, SC_C = 46, SC_V = 47, SC_B = 48;

// Pad buttons of buttons 1-5 for both players: 0-based buttons 0-4.
inline void Use_Test_Layout()
{
    const int dirs[2][4] = {{SC_W, SC_S, SC_A, SC_D}, {SC_UP, SC_DOWN, SC_LEFT, SC_RIGHT}};
    const int buttons[2][5] = {{SC_J, SC_K, SC_L, SC_U, SC_I}, {SC_Z, SC_X, SC_C, SC_V, SC_B}};
    for (int p = 0; p < 2; p++) {
        g_Key_Up[p] = dirs[p][0];
        g_Key_Down[p] = dirs[p][1];
        g_Key_Left[p] = dirs[p][2];
        g_Key_Right[p] = dirs[p][3];
        int *keys[5] = {g_Key_Light, g_Key_Medium, g_Key_Strong, g_Key_Special, g_Key_H_Attack};
        for (int b = 0; b < 5; b++) {
            keys[b][p] = buttons[p][b];
            g_Pad_Button[p][b] = b;
        }
    }
}

// Both fighter rows cleared and facing each other (row 0 facing +x), the
// input words of the battle at zero, no key held, local play in versus.
inline void Reset_Battle_Input()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        g_Char_Work[row] = Char_Work{};
        g_Char_Work[row].facing = row == 0 ? 1 : -1;
        g_Char_Work[row].state = STAND;
        g_Cpu_Control[row] = 0;
    }
    g_Dir_Expire_Timer.fill(0);
    g_Held_Dir_Timer.fill(0);
    g_Held_Dir_Latch.fill(0);
    g_Input_Log.fill(0);
    std::memset(g_Key_State, 0, sizeof g_Key_State);
    std::memset(g_Stick_Dir, 0, sizeof g_Stick_Dir);
    std::memset(g_Net_Input, 0, sizeof g_Net_Input);
    g_Net_Mode = NET_MODE_OFF;
    g_Game_Mode = GAME_MODE_VERSUS;
    g_Difficulty = 0;
    Use_Test_Layout();
}

// What the battle frame does with the ready counters after the input step:
// each counts down while its charge is let go.
inline void Count_Down_Charge_Ready()
{
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[row];
        if (cw.back_charge_ready > 0 && cw.back_charge == 0)
            cw.back_charge_ready--;
        if (cw.down_charge_ready > 0 && cw.down_charge == 0)
            cw.down_charge_ready--;
    }
}

inline void Set_Net_Slot(int player, int slot, const char *text)
{
    std::memset(g_Net_Input[player][slot], 0, NET_INPUT_SLOT_SIZE);
    std::memcpy(g_Net_Input[player][slot], text, std::min<size_t>(std::strlen(text), NET_INPUT_SLOT_SIZE));
}
