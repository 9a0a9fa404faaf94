// scenes.h -- front-end scenes: title, options, character select, pre-battle,
// continue, win quotes and the palette changer
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "assets/assets.h"
#include "core/core.h"
#include "platform/handles.h"

// ---------------------------------------------------------------------------
// Roster (ROSTER_SIZE and the pickable and locked cells are in core/core.h)

// ---------------------------------------------------------------------------
// Words of the front end that the shell reads and writes (scenes_globals.cpp;
// those the battle reads too are in core/core.h, the menus' latches and
// fades in battle/battle.h)

extern Window_Handle g_Palette_Dialog;       // the palette changer's dialog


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
inline constexpr int ARCADE_END_FADE_STEP = 2;

enum Continue_Choice : int {
    CONTINUE_YES = 0,
    CONTINUE_GIVE_UP = 1,
};

extern int g_Continue_Wait;      // frames of the continue screen shown so far; set 0 on the way in

// Player 1's continue input. Returns 1.
int Read_Continue_Input();
// One frame of the continue screen; 0 when there is no device.
int Update_Continue();
// One frame of the arcade end; 0 when there is no device.
int Update_Arcade_End();

// ---------------------------------------------------------------------------
// The result screen


// ---------------------------------------------------------------------------
// Palette changer (scenes_palette.cpp, scenes_palette_dialog.cpp)
//
// Scene 11 of palette-changer mode: player 1's model turning in the game
// window under a lighting preset, and a modeless dialog beside it with the
// character list and the colour controls of the selected material. F5 on an
// idle frame starts the data-check sweep, which loads every character and
// costume in turn and writes the ones that fail into the report.

enum Palette_State : int {
    PALETTE_IDLE = 1,
    PALETTE_SWEEP_START = 2,    // a sweep without a report
    PALETTE_SWEEP_PASS_0 = 3,   // characters 0-50, costumes 0-2
    PALETTE_SWEEP_PASS_1 = 4,   // characters 0-50, costume 0
};

enum Palette_Color_Set : int {
    PALETTE_DIFFUSE = 0,
    PALETTE_AMBIENT = 1,
    PALETTE_EMISSIVE = 2,
    PALETTE_COLOR_SETS = 3,
};

inline constexpr int PALETTE_VARIANTS = 6;          // costume variants 0-5
inline constexpr int PALETTE_LIST_VARIANTS = 4;     // the list offers variants 0-3
inline constexpr int PALETTE_CHARS = 30;            // characters of the list
inline constexpr int PALETTE_SWEEP_LAST_CHAR = 50;  // the sweep runs over characters 0-50
inline constexpr int PALETTE_SWEEP_COSTUMES = 3;    // and costumes 0-2 in its first pass
inline constexpr int PALETTE_MATERIALS = 50;
inline constexpr int PALETTE_BLINK_STEP_FRAMES = 6; // g_Palette_Blink advances once per this many frames

inline constexpr const char *PALETTE_REPORT_FILE = "でーたちぇっく.txt";
inline constexpr const char *PALETTE_MARKER_FILE = "De_Check.txt";

extern int g_Palette_State;             // Palette_State; PALETTE_IDLE at program start
extern FILE *g_Palette_Report;          // the report while a sweep with one runs, else null
extern int g_Palette_Loaded;            // 0: load the character of row 0 on the next frame
extern int g_Palette_Dialog_Built;      // 1 once the dialog has been built
extern int g_Palette_Combo_Pick;        // list entry last loaded
extern int g_Palette_Available[PALETTE_VARIANTS][PALETTE_CHARS];   // 1: that variant's pack exists
extern int g_Palette_Color_Set;         // Palette_Color_Set being edited
extern float g_Palette_Default_Color[PALETTE_COLOR_SETS][PALETTE_MATERIALS][4];   // RGBA as loaded
extern int g_Palette_Tick;              // 0-5 frame counter of the blink
extern float g_Palette_Yaw;             // radians
extern float g_Palette_Pitch;           // radians, within +-PALETTE_PITCH_LIMIT

// One frame of scene 11; draws and presents its own frame. 0 without a device.
int Update_Palette_Changer();
// The procedure of the changer's dialog: 1 for the messages it handles.
intptr_t Palette_Dialog_Proc(Window_Handle dialog, unsigned msg, uintptr_t wparam, intptr_t lparam);

// ===========================================================================
// Character select (scenes_select.cpp, scenes_select_draw.cpp)
// ===========================================================================

// Picks the roster tables allow; g_Roster_Cpu_Pickable is read by the
// pre-battle scene only.
extern int g_Roster_Boss[ROSTER_SIZE];
extern int g_Roster_Cpu_Pickable[ROSTER_SIZE];
extern int g_Roster_Beaten[ROSTER_SIZE];     // met in the current arcade run
extern int g_Roster_Last_Index;              // highest grid index: 15 until the first select frame, then 29

inline constexpr int SELECT_COLUMNS = 5;

enum Select_State : int {
    SELECT_CHOOSING = 0,
    SELECT_CONFIRMED = 1,
    SELECT_DONE = 2,
};

extern float g_Select_Spin[ROSTER_SIZE][3];   // per cell: pitch, yaw (degrees), eased back every frame
extern int g_Cpu_Pick_Button;                 // costume of the last confirm; the computer's costume
extern int g_Select_Scroll;                   // x of the scrolling strips
extern float g_Select_Turn[2];                // the boards' turning angles A (+0.4) and B (-0.1), degrees

// The select screen's last frame, shown by the pre-battle scene.
extern float g_Screen_Capture_Spin;   // radians, sign reversed
extern float g_Screen_Capture_Alpha;
extern int g_Screen_Capture_Show;

// Scene 4 set-up. Returns 1.
int Init_Char_Select();
// The select input of the human players. Returns 1.
int Read_Char_Select_Input();
// One select frame, then the exit test; 0 when there is no device to present with.
int Update_Char_Select();

// ---------------------------------------------------------------------------
// The motion loader thread (scenes_loader.cpp)
//
// The select screen loads a row's preview on a thread of its own. The main
// thread sets every input of the load, g_Loader_Busy and g_Loader_Player
// before it starts the thread; the thread writes the row's slot and
// sel_loaded_char and then clears g_Loader_Busy with release order, so a
// main thread that reads the byte as 0 (acquire) sees the whole slot. The
// main thread then takes the load over (Take_Finished_Load): it joins the
// thread, writes the material kinds the palette gave into the table every
// fighter's drawing reads, and clears g_Loader_Player. Until then the row
// counts as loading (Is_Row_Loading) and nothing reads its slot.
//
// The thread reads no fighter record: the row's look comes with the job. It
// writes the row's own slot and records (load_check, sel_loaded_char) and
// the row's blend-bone tables, and it reads every file through the shared
// load buffer (g_Load_Buffer). Sharing that buffer is safe because the
// main thread reads no data file while a load runs: the select's exit, the
// next select's set-up and shutdown wait for the load, the screen switch is
// refused while it runs (and the frames stay held while a device lost by a
// switch is recovered, so no load starts then), and nothing else the select
// reaches (the title after F1, the menus) reads one.

extern std::atomic<int> g_Loader_Char;     // character being loaded

// What the thread loads into a row's slot: the folder rule over the model
// reader. Tests put a loader of their own in its place.
struct Motion_Load_Job {
    int row;
    int char_id;
    int costume;
    bool costume_scale;   // the row's Check_Costume_Scale when the load began
    Fighter_Look look;    // the row's look when the load began
};
// The job for a row as its record stands now: character, costume, scale and look.
Motion_Load_Job Make_Motion_Load_Job(int row);
using Motion_Loader = void (*)(const Motion_Load_Job &job);
extern Motion_Loader g_Motion_Loader;

// The loader kick of a select frame: takes over a finished load, then starts
// at most one load. 1 when it started one.
int Kick_Motion_Loader();
// Takes over a load whose thread has finished; 0 while it still runs, 1
// otherwise (with or without a load to take).
int Take_Finished_Load();
// Waits for a running load, joins the last thread and takes the load
// over; safe with none.
void Join_Motion_Loader();
// The folder rule: the costume's pack when it opens, else the base folder's
// pack with no costume scale; the model id carries the costume either way.
void Load_Fighter_Motion(const Motion_Load_Job &job);
// 1 when the costume's pack of the character opens.
int Has_Costume_Pack(int char_id, int costume);

// ===========================================================================
// Pre-battle and order select (scenes_pre_battle.cpp)
// ===========================================================================

extern int g_Pre_Battle_Fade;   // alpha of the plates; reaches 255 once per run
extern int g_Pre_Battle_Hold;   // frames left to show the finished screen

// One frame of scene 6; 0 when there is no device to present with.
int Update_Pre_Battle();
// The order-select input of a team battle. Returns 1.
int Input_Order_Select();

// ===========================================================================
// Win screen (scenes_win.cpp)
// ===========================================================================

extern int g_Win_Glow_Dir[2];   // 0 rising, 1 falling

// One frame of scene 10; 1 when it handled a confirm or presented.
int Update_Win_Screen();
// The winner's quote against the loser; "" for a character without one.
const char *Get_Win_Quote(int winner_id, int loser_id);

