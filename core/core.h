// core.h -- what every layer above shares: scene ids and game modes, the
// program's globals, settings files, input devices, trace log and random numbers
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/handles.h"
#include "platform/input.h"

// ---------------------------------------------------------------------------
// Scenes, modes and the frame loop

enum Scene_Id : int {
    SCENE_NONE = -1,
    SCENE_RESET = 0,
    SCENE_TITLE = 1,
    SCENE_BATTLE_START = 2,
    SCENE_BATTLE = 3,
    SCENE_SELECT_START = 4,
    SCENE_SELECT = 5,
    SCENE_PRE_BATTLE = 6,
    SCENE_OPTIONS = 7,
    SCENE_CONTINUE = 8,
    SCENE_CONTINUE_END = 9,
    SCENE_RESULT = 10,
    SCENE_PALETTE = 11,
};

enum Game_Mode : int {
    GAME_MODE_ARCADE = 0,
    GAME_MODE_VERSUS = 1,
    GAME_MODE_TRAINING = 2,
};

enum Net_Mode : int {
    NET_MODE_OFF = 0,
    NET_MODE_WINSOCK = 1,
    NET_MODE_DIRECTPLAY = 2,
};

enum Display_Mode : int {
    DISPLAY_WINDOWED = 1,
    DISPLAY_FULLSCREEN = 2,
};

enum Game_Thread_State : int {
    GAME_THREAD_RUN = 0,
    GAME_THREAD_STOP = 1,
    GAME_THREAD_STOPPED = 2,
};

// Battle frame period by game speed; every other scene runs at 16 ms.
inline constexpr int FRAME_PERIOD_MS[4] = {16, 20, 25, 12};
inline constexpr int MENU_FRAME_PERIOD_MS = 16;

extern int g_Scene;                 // Scene_Id
extern int g_Game_Mode;             // Game_Mode, also the menu cursor of some scenes
extern int g_Net_Mode;              // Net_Mode
extern uint64_t g_Frame_Start_Ms;
extern uint64_t g_Next_Frame_Ms;
extern uint64_t g_Next_Fps_Sample_Ms;
extern int g_Frames_Drawn;
extern int g_Fps;
extern int g_Draw_Frame;            // 1 draw, -1 update only
extern int g_Frame_Skip_Counter;    // 0-2
extern int g_Pause;                 // 1 running, -1 paused
extern uint8_t g_Pause_Button_Prev; // pad 1 button 8 of the previous frame
extern int g_Screen_Toggle_Busy;
extern std::atomic<int> g_Quit_Request;        // set by loaders and network threads
extern std::atomic<int> g_App_Active;          // 1 unless minimised; read by the thread that polls input
extern int g_Hud_Flash_Done;        // 0: the next HUD frame is the first of a battle (it flashes)
extern std::atomic<int> g_Game_Thread_State;   // Game_Thread_State: the close handshake


// The fullscreen-to-windowed switch asked for by an activation change while a
// scene was loading; Run_Frame makes it once the load is over.
extern std::atomic<int> g_Screen_Switch_Pending;

// ---------------------------------------------------------------------------
// Start-up, shutdown and the window procedure

extern Instance_Handle g_Instance;
extern Window_Handle g_Main_Window;
extern int g_Display_Mode;          // Display_Mode
extern float g_Master_Volume;       // 0 to 2.0
extern float g_Master_Volume_Saved; // the copy "Option.dat" receives
extern int g_Timer_Id;
extern int g_Dummy_Mode;            // 0-3
extern int g_Volume_Popup_Timer;    // frames left of the volume popup
extern int g_Brightness;            // -10 to 10
extern int g_Debug_Display;         // 1 or -1
extern int g_Palette_Light_Preset;  // 0-2
extern int g_Palette_Mode;          // 1 in palette-changer mode (never set by start-up)

inline constexpr const char *WINDOW_CLASS_NAME = "Quillane Ver 1.00";
inline constexpr const char *WINDOW_TITLE = "Quillane Ver 1.00";

extern int g_Game_Thread_Id;
extern std::thread *g_Thread_Handle;   // the game thread (network play) or the select screen's loader

inline constexpr const char *PALETTE_WINDOW_TITLE = "Quillaneパレットチェンジャー";
inline constexpr const char *START_QUESTION_TEXT = "フルスクリーンで起動しますか？";
inline constexpr const char *START_QUESTION_CAPTION = "Quillane起動";

// The IME composition window sits on the bottom strip of the 640 x 480 screen.
inline constexpr float IME_WINDOW_Y = 460.0f;


inline constexpr float MASTER_VOLUME_MAX = 2.0f;
inline constexpr float MASTER_VOLUME_STEP = 0.01f;
inline constexpr int VOLUME_POPUP_FRAMES = 120;
inline constexpr int BRIGHTNESS_MIN = -10;
inline constexpr int BRIGHTNESS_MAX = 10;
inline constexpr int DUMMY_MODE_COUNT = 4;
inline constexpr int PALETTE_LIGHT_PRESETS = 3;
inline constexpr int CHAT_OUT_TIMER_FRAMES = 625;

// ---------------------------------------------------------------------------
// Settings files

// "Custom.dat": 30 switches in entry order.
struct Custom_Settings {
    int resolution_index;   // 0
    int reserved_1;         // 1
    int reserved_2;         // 2
    int reserved_3;         // 3
    int no_shader;          // 4
    int frame_skip_mode;    // 5
    int grey_clear;         // 6
    int reserved_7;         // 7
    int software_vp;        // 8
    int no_outline;         // 9
    int antialias;          // 10
    int shadow_mode;        // 11 Shadow_Mode
    int depth_no_stencil;   // 12
    int refresh_60;         // 13
    int loop_mode;          // 14
    int single_light;       // 15
    int edge_type;          // 16 Edge_Mode
    int reserved_17;        // 17
    int reserved_18;        // 18
    int plain_stage;        // 19
    int depth16;            // 20
    int vsync;              // 21
    int bump;               // 22
    int texture_32bit;      // 23
    int small_textures;     // 24
    int glare;              // 25
    int post_edge;          // 26
    int halo_shader;        // 27
    int stage_objects;      // 28
    int swing_bones;        // 29
};
inline constexpr int CUSTOM_ENTRY_COUNT = 30;

enum Shadow_Mode : int { SHADOW_BLOB = 0, SHADOW_SPRITE = 1, SHADOW_VOLUME = 2, SHADOW_MAP = 3 };
enum Edge_Mode : int { EDGE_HULL = 0, EDGE_OUTLINE = 1, EDGE_POST = 2 };

inline constexpr int RESOLUTION_COUNT = 10;
inline constexpr int RESOLUTION_WIDTH[RESOLUTION_COUNT] = {320, 480, 640, 800, 1024, 1280, 1280, 1360, 1600, 1920};
inline constexpr int RESOLUTION_HEIGHT[RESOLUTION_COUNT] = {240, 360, 480, 600, 768, 960, 720, 765, 900, 1080};

extern Custom_Settings g_Custom;
extern int &g_Resolution_Index;     // g_Custom.resolution_index
extern int &g_Frame_Skip_Mode;      // g_Custom.frame_skip_mode
extern int &g_Loop_Mode;            // g_Custom.loop_mode

extern float g_Screen_Width;
extern float g_Screen_Height;
extern float g_Scale_X;             // width / 640
extern float g_Scale_Y;             // height / 480
extern float g_Text_Scale_X;
extern float g_Text_Scale_Y;
extern uint8_t g_Wide_Screen;       // 1 for resolution index 6 and above
extern int g_Shader_Skinning;
extern int g_Shader_Path;
extern int g_Depth16_Request;

// "Option.dat"
extern int g_Difficulty;
extern int g_Round_Count;
extern int g_Round_Count_Saved;
extern int g_Skill_Count;
extern int g_Voice_Lines;
extern int g_Game_Speed;
extern int g_Render_Type;
extern int g_Mirror_Mode;
extern int g_Mirror_Mode_Saved;
extern uint8_t g_Aspect_Fixed;

// "Pass.dat"
extern int g_Pass_Values[5];        // C10, C11, C12, C13, spare

// "Pad Config.dat" and "Keyboard Config.dat"
extern int g_Pad_Button[2][8];      // 0-based button of light, medium, strong, special, H attack; -1 none
extern int g_Pad_Index[2];          // position of each player's controller in the enumeration
extern int g_Key_Up[2];
extern int g_Key_Down[2];
extern int g_Key_Left[2];
extern int g_Key_Right[2];
extern int g_Key_Light[2];
extern int g_Key_Medium[2];
extern int g_Key_Strong[2];
extern int g_Key_Special[2];
extern int g_Key_H_Attack[2];

// "Net_Custom.dat"
inline constexpr int NET_TEXT_SIZE = 256;
extern char g_Net_Host[NET_TEXT_SIZE];
extern char g_Net_Port_Text[NET_TEXT_SIZE];
extern char g_Net_Spare_Text[NET_TEXT_SIZE];
extern char g_Net_Player_Name[NET_TEXT_SIZE];
extern int g_Net_Is_Server;
extern int g_Net_Delay;             // 1-4

// What the settings files leave open, decided here:
// - PASS_MARKER_C12, PASS_MARKER_C13: the numbers the battle stores into C12
//   and C13 when arcade stages 9 and 10 are cleared; only these unlock roster
//   entries 12 and 13 (a plain 1 does not).
// - CUSTOM_RESOLUTION_FALLBACK: the resolution index (640 x 480) of a
//   "Custom.dat" whose entry 0 is missing or not a digit. The ranges and
//   fallbacks of all entries are the table CUSTOM_ENTRIES (core_settings_custom.cpp).
// - NET_DELAY_INDEX_MAX: a "Net_Custom.dat" delay index outside 0 to this is
//   refused and the delay keeps its value.
// - PAD_FILE_BUTTON_MAX: "Pad Config.dat" holds button numbers 1 to this (the
//   pad tool assigns no higher one); any other value is no button.
inline constexpr int PASS_MARKER_C12 = 5712;
inline constexpr int PASS_MARKER_C13 = 8243;
inline constexpr int CUSTOM_RESOLUTION_FALLBACK = 2;
inline constexpr int NET_DELAY_INDEX_MAX = 3;
inline constexpr int PAD_FILE_BUTTON_MAX = 30;

int Load_Pass();
int Load_Net_Custom();
int Load_Option();
int Load_Custom();
int Load_Pad_Config();
int Load_Keyboard_Config();
int Save_Option();
int Save_Pass();

// The text that Save_Option and Save_Pass write (Shift-JIS), also used by the
// demo-data generator so that shipped files match what the game saves.
std::string Format_Option_Text();
std::string Format_Pass_Text();

// The roster of the select screen. 1 = the character can be picked / 1 = the
// character is locked. A cell can be confirmed when it is unlocked and not
// locked. Entries 10-13 follow the arcade progress of "Pass.dat".
inline constexpr int ROSTER_SIZE = 30;   // one cell per character number
extern int g_Roster_Unlocked[ROSTER_SIZE];
extern int g_Roster_Locked[ROSTER_SIZE];

// Words of the front end that the battle reads as well (core_globals.cpp).
extern std::atomic<uint8_t> g_Loader_Busy;   // 1 while the select screen's loader thread runs
extern int g_Loader_Player;                  // row of a preview load not taken over yet, -1 none
extern std::atomic<int> g_Loading_Busy;      // 1 while a scene loads fighters
extern int g_Team_Mode;                      // 1 in team battles
extern uint8_t g_Pre_Battle_Entered;         // 1 once the pre-battle scene chose this visit's opponent
extern int g_Continue_Count;                 // continues used in this arcade run; -1 after giving up (hidden)

// 1 while the row's preview load has not been taken over by the thread that
// draws: until then nothing reads, poses or draws the row's slot, nor
// writes what the model reader reads. Only that thread sets and clears
// g_Loader_Player (the select screen's loader kick and its hand-over).
inline int Is_Row_Loading(int row)
{
    return g_Loader_Player == row ? 1 : 0;
}

// Roster entries 10-13 from g_Pass_Values; Load_Pass and the title reset use it.
void Set_Roster_From_Pass();

// Ends the process at once with the given code, without a message or any
// saving: the settings readers take this way out when a required file is missing.
[[noreturn]] void Exit_Process(int code);

// ---------------------------------------------------------------------------
// Input devices

inline constexpr int STICK_THRESHOLD = 450;    // axis value from which the stick counts as pushed
inline constexpr int PAD_AXIS_RANGE = 1000;    // axes read -1000..1000
inline constexpr int PAD_PAUSE_BUTTON = 7;     // pad 1's button 8 toggles the pause
inline constexpr uint32_t INPUT_BUFFER_SIZE = 100;
inline constexpr uint8_t KEY_HELD_BIT = 0x80;

enum Stick_Dir_Index : int { STICK_UP = 0, STICK_DOWN = 1, STICK_LEFT = 2, STICK_RIGHT = 3 };

extern Input_System *g_Dinput;
extern Input_Device *g_Keyboard_Device;
extern Input_Device *g_Pad_Device[2];
extern int g_Pad_Enum_Player;       // the player whose controller the enumeration looks for; 2 when done
extern int g_Pad_Enum_Count;        // controllers seen in the current enumeration
extern Input_Dev_Caps g_Pad_Caps;   // of the last controller opened
extern uint8_t g_Key_State[KEYBOARD_STATE_SIZE];
extern Joy_State g_Pad_State[2];
extern int g_Stick_Dir[2][4];       // Stick_Dir_Index flags per player

bool Init_Dx_Input();
int Enum_Pad_Device(const Input_Device_Instance *instance, void *context);
int Set_Pad_Axis_Range(const Input_Object_Instance *object, void *context);

// The polling step every input reader runs first: the keyboard, then both
// controllers. 0 when the caller must skip the rest of its input handling
// this frame (no keyboard device, or the last read failed); 1 otherwise.
int Poll_Input();

// The "Dx_Input_Release" stage of Release_All: the keyboard is unacquired,
// then both controllers, the keyboard and the input object are released.
void Release_Input_Devices();

// Checked reads of the state tables: a key code or button number outside
// the tables is never held. Clear_Key_State drops a held key for the rest
// of the frame.
int Is_Key_Held(int code);
int Is_Pad_Button_Held(int player, int button);
void Clear_Key_State(int code);


// ---------------------------------------------------------------------------
// Trace log and random numbers

extern int g_Debug_Log_On;
extern FILE *g_Debug_Log_File;
extern int g_Table_Random_Cursor[4];  // selector, digits A, B, C

void Write_Debug_Log(const char *text);
void Write_Debug_Log_Always(const char *text);
void Seed_Random();
void Set_Random_Seed(uint32_t seed);  // tests and replays
int Random(int n);
int Draw_Random(int n);              // the drawing's own: never steps Random
uint32_t Get_Random_State();          // read only: replays and state checksums
uint32_t Get_Draw_Random_State();     // read only: tests of the drawing
void Reset_Table_Random();
int Table_Random(int n);
