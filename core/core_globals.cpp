// core_globals.cpp -- the globals every layer shares, with their values before any file is read
#include "core/core.h"

// Frame loop and scenes.
constinit int g_Scene = SCENE_NONE;
constinit int g_Game_Mode = GAME_MODE_ARCADE;
// In any other mode Poll_Input returns 1 without reading a device.
constinit int g_Net_Mode = NET_MODE_OFF;
constinit uint64_t g_Frame_Start_Ms = 0;
constinit uint64_t g_Next_Frame_Ms = 0;
constinit uint64_t g_Next_Fps_Sample_Ms = 0;
constinit int g_Frames_Drawn = 0;
constinit int g_Fps = 0;
constinit int g_Draw_Frame = 1;
constinit int g_Frame_Skip_Counter = 0;
constinit int g_Pause = 1;
constinit uint8_t g_Pause_Button_Prev = 0;
constinit int g_Screen_Toggle_Busy = 0;
constinit std::atomic<int> g_Quit_Request = 0;
// Poll_Input acquires a lost keyboard again only while this is 1.
constinit std::atomic<int> g_App_Active = 0;
constinit int g_Hud_Flash_Done = 0;
constinit std::atomic<int> g_Game_Thread_State = GAME_THREAD_RUN;
constinit std::atomic<int> g_Screen_Switch_Pending = 0;
constinit int g_Game_Thread_Id = 0;
constinit std::thread *g_Thread_Handle = nullptr;

// Start-up and the window procedure.
constinit Instance_Handle g_Instance = nullptr;
constinit Window_Handle g_Main_Window = nullptr;
constinit int g_Display_Mode = DISPLAY_WINDOWED;
// Load_Option leaves this value in place when "Option.dat" cannot be opened; a file that ends
// early gives the same 0.1.
constinit float g_Master_Volume = 0.1f;
constinit float g_Master_Volume_Saved = 0.1f;
constinit int g_Timer_Id = 0;
constinit int g_Dummy_Mode = 0;
constinit int g_Volume_Popup_Timer = 0;
constinit int g_Brightness = 0;
constinit int g_Debug_Display = -1;
constinit int g_Palette_Light_Preset = 0;
constinit int g_Palette_Mode = 0;

// "Custom.dat" and what it yields.
constinit Custom_Settings g_Custom = {};
// The three references name fields of g_Custom, so a write through either name changes the same
// int.
constinit int &g_Resolution_Index = g_Custom.resolution_index;
constinit int &g_Frame_Skip_Mode = g_Custom.frame_skip_mode;
constinit int &g_Loop_Mode = g_Custom.loop_mode;
constinit float g_Screen_Width = 0.0f;
constinit float g_Screen_Height = 0.0f;
constinit float g_Scale_X = 0.0f;
constinit float g_Scale_Y = 0.0f;
constinit float g_Text_Scale_X = 0.0f;
constinit float g_Text_Scale_Y = 0.0f;
constinit uint8_t g_Wide_Screen = 0;
constinit int g_Shader_Skinning = 0;
constinit int g_Shader_Path = 0;
constinit int g_Depth16_Request = 0;

// "Option.dat".
constinit int g_Difficulty = 0;
// Load_Option sets 3 before it opens the file, so this 0 lasts only until that call.
constinit int g_Round_Count = 0;
constinit int g_Round_Count_Saved = 0;
constinit int g_Skill_Count = 0;
constinit int g_Voice_Lines = 0;
// Speed 0 selects the 16 ms entry of FRAME_PERIOD_MS.
constinit int g_Game_Speed = 0;
constinit int g_Render_Type = 0;
// Without an "Option.dat" this stays 1, but a damaged value in an existing file falls back to 0.
constinit int g_Mirror_Mode = 1;
constinit int g_Mirror_Mode_Saved = 1;
constinit uint8_t g_Aspect_Fixed = 1;

// "Pass.dat".
constinit int g_Pass_Values[5] = {};

// "Pad Config.dat" and "Keyboard Config.dat".
constinit int g_Pad_Button[2][8] = {};
// Init_Dx_Input refuses player 2's controller while both positions are equal, so two pads need
// different values here.
constinit int g_Pad_Index[2] = {};
constinit int g_Key_Up[2] = {};
constinit int g_Key_Down[2] = {};
constinit int g_Key_Left[2] = {};
constinit int g_Key_Right[2] = {};
constinit int g_Key_Light[2] = {};
constinit int g_Key_Medium[2] = {};
constinit int g_Key_Strong[2] = {};
constinit int g_Key_Special[2] = {};
constinit int g_Key_H_Attack[2] = {};

// "Net_Custom.dat".
constinit char g_Net_Host[NET_TEXT_SIZE] = {};
constinit char g_Net_Port_Text[NET_TEXT_SIZE] = {};
constinit char g_Net_Spare_Text[NET_TEXT_SIZE] = {};
constinit char g_Net_Player_Name[NET_TEXT_SIZE] = {};
constinit int g_Net_Is_Server = 1;
// Load_Net_Custom stores the file's index plus one, so 2 matches index 1.
constinit int g_Net_Delay = 2;

// Input devices.
constinit Input_System *g_Dinput = nullptr;
constinit Input_Device *g_Keyboard_Device = nullptr;
// A null entry is a missing controller, which Poll_Input reads as centred.
constinit Input_Device *g_Pad_Device[2] = {};
constinit int g_Pad_Enum_Player = 0;
// Enum_Pad_Device counts before it compares, so the current controller's position is this minus 1.
constinit int g_Pad_Enum_Count = 0;
constinit Input_Dev_Caps g_Pad_Caps = {};
constinit uint8_t g_Key_State[KEYBOARD_STATE_SIZE] = {};
constinit Joy_State g_Pad_State[2] = {};
constinit int g_Stick_Dir[2][4] = {};

// Characters 10-14 are earned in arcade play; 15 and 16 have no data.
constinit int g_Roster_Unlocked[ROSTER_SIZE] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
// Each entry is the opposite of its g_Roster_Unlocked entry. Set_Roster_From_Pass rewrites 10 to
// 13 in both tables: a C12 of 5712 makes entry 12 unlocked 1 and locked 0, while a C12 of 1 leaves
// it 0 and 1.
constinit int g_Roster_Locked[ROSTER_SIZE] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 1, 1, 1, 1, 1, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

constinit std::atomic<uint8_t> g_Loader_Busy = 0;
// Rows count from 0, so the idle value must be -1; a 0 would make Is_Row_Loading(0) report a load.
constinit int g_Loader_Player = -1;
constinit std::atomic<int> g_Loading_Busy = 0;
constinit int g_Team_Mode = 0;
constinit uint8_t g_Pre_Battle_Entered = 0;
constinit int g_Continue_Count = 0;
