// settings_reset.h -- puts the settings globals back to their values before any file is read
#pragma once

#include "scenes/scenes.h"
#include "shell/shell.h"

#include <cstring>

// Call it before a test sets or loads anything: the settings are globals and outlive a test. Tests
// also rely on the values that are not zero, such as the delay of 2, to tell a kept setting from a
// loaded one.
inline void Reset_Settings_Globals()
{
    g_Difficulty = 0;
    g_Round_Count = 0;
    g_Round_Count_Saved = 0;
    g_Skill_Count = 0;
    g_Voice_Lines = 0;
    g_Game_Speed = 0;
    g_Render_Type = 0;
    g_Mirror_Mode = 1;
    g_Mirror_Mode_Saved = 1;
    g_Aspect_Fixed = 1;
    g_Master_Volume = 0.1f;
    g_Master_Volume_Saved = 0.1f;

    g_Custom = {};
    g_Screen_Width = g_Screen_Height = 0.0f;
    g_Scale_X = g_Scale_Y = g_Text_Scale_X = g_Text_Scale_Y = 0.0f;
    g_Wide_Screen = 0;
    g_Shader_Skinning = g_Shader_Path = g_Depth16_Request = 0;

    for (int &v : g_Pass_Values)
        v = 0;
    // Only these four entries are touched; they start out locked.
    for (int i = 10; i <= 13; i++) {
        g_Roster_Unlocked[i] = 0;
        g_Roster_Locked[i] = 1;
    }

    std::memset(g_Pad_Button, 0, sizeof g_Pad_Button);
    std::memset(g_Pad_Index, 0, sizeof g_Pad_Index);
    for (int *keys : {g_Key_Up, g_Key_Down, g_Key_Left, g_Key_Right, g_Key_Light, g_Key_Medium,
                      g_Key_Strong, g_Key_Special, g_Key_H_Attack})
        keys[0] = keys[1] = 0;

    g_Net_Mode = NET_MODE_OFF;
    // Ending each text at its first byte makes it empty; older bytes behind that stay.
    g_Net_Host[0] = g_Net_Port_Text[0] = g_Net_Spare_Text[0] = g_Net_Player_Name[0] = '\0';
    g_Net_Is_Server = 1;
    g_Net_Delay = 2;
}
