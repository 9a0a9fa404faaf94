// movedata.h -- move and timing tables: the keys, the two records, the lookups and the build
#pragma once

#include <array>

#include "sound/sound.h"

// Joints of the fighters' skeleton, by number: the names the move catalogue
// anchors its boxes at and the scripts, the battle and the drawing take
// positions from.
inline constexpr int ROOT = 0;      // the skeleton's root: distances and heights are measured from it
inline constexpr int HIPS = 1;
inline constexpr int CHEST = 2;
inline constexpr int H_L = 7;       // hands
inline constexpr int H_R = 8;
inline constexpr int K_L = 12;      // knees
inline constexpr int K_R = 14;
inline constexpr int F_L = 15;      // feet
inline constexpr int F_R = 16;
inline constexpr int T_L = 17;      // toes
inline constexpr int T_R = 18;
inline constexpr int FIST_L = 19;
inline constexpr int GRIP_R = 21;   // the weapon hand
inline constexpr int CLOTH_BACK = 23;   // loose bones of a model's own, which some
inline constexpr int CLOTH_L = 24;      // characters throw shots and start beams from
inline constexpr int CLOTH_R = 25;
inline constexpr int FIST_R = 27;

// Joints by the name a move gives them.
inline constexpr int GUN_HAND = H_R;        // character 4 holds its gun in the right hand

// ---------------------------------------------------------------------------
// Keys of the tables

// A fighter's action (state); also the index of its motion in its motion set.
enum Action_Id : int {
    STAND = 0,
    BLEND = 1,          // blend from one pose into the action held in sub_state
    WALK = 2,
    DASH = 3,
    WIN_0 = 4,
    WIN_1 = 5,
    J_DASH_ADV = 6,
    J_DASH_BACK = 7,
    SIT = 8,
    S_ATT_1 = 9,        // normals: 9-20
    D_ATT_1 = 10,
    J_ATT_1 = 11,
    S_ATT_2 = 12,
    D_ATT_2 = 13,
    J_ATT_2 = 14,
    S_ATT_3 = 15,
    D_ATT_3 = 16,
    J_ATT_3 = 17,
    S_ATT_4 = 18,
    D_ATT_4 = 19,
    J_ATT_4 = 20,
    SP_1 = 21,          // specials: 21-40
    SP_2 = 22,
    SP_3 = 23,
    SP_4 = 24,
    SP_5 = 25,
    SP_6 = 26,
    SP_7 = 27,
    SP_8 = 28,
    SP_9 = 29,
    SP_10 = 30,
    SP_11 = 31,
    SP_12 = 32,
    SP_13 = 33,
    SP_14 = 34,
    SP_15 = 35,
    SP_16 = 36,
    SP_17 = 37,
    SP_18 = 38,
    SP_19 = 39,
    SP_20 = 40,
    BURST = 41,         // guard cancel
    O_D_1 = 42,         // supers: 42-46, each needs a full gauge
    O_D_2 = 43,
    O_D_3 = 44,
    O_D_4 = 45,
    O_D_5 = 46,
    JUMP = 47,
    Throw = 48,
    BACK_DASH = 49,
    GD = 50,
    J_GD = 51,
    S_GD = 52,
    ST_BG = 53,
    D_BG = 54,
    J_BG = 55,
    DAM = 56,
    J_DAM = 57,
    S_DAM = 58,
    BOUND = 59,
    DOWN = 60,
    ACTION_MAX = 61,
};

// The first action with a Move_Data entry; every action below reads as an all-zero entry.
inline constexpr int MOVE_FIRST_ACTION = S_ATT_1;

// Motion names by Action_Id, as the motion packs name their motions.
inline constexpr std::array<const char *, ACTION_MAX> g_Motion_Name = {
    "STAND", "BLEND", "WALK", "DASH", "WIN_0", "WIN_1", "J_DASH_ADV", "J_DASH_BACK", "SIT",
    "S_ATT_1", "D_ATT_1", "J_ATT_1", "S_ATT_2", "D_ATT_2", "J_ATT_2", "S_ATT_3", "D_ATT_3",
    "J_ATT_3", "S_ATT_4", "D_ATT_4", "J_ATT_4",
    "SP_1", "SP_2", "SP_3", "SP_4", "SP_5", "SP_6", "SP_7", "SP_8", "SP_9", "SP_10",
    "SP_11", "SP_12", "SP_13", "SP_14", "SP_15", "SP_16", "SP_17", "SP_18", "SP_19", "SP_20",
    "BURST", "O_D_1", "O_D_2", "O_D_3", "O_D_4", "O_D_5",
    "JUMP", "Throw", "BACK_DASH", "GD", "J_GD", "S_GD", "ST_BG", "D_BG", "J_BG",
    "DAM", "J_DAM", "S_DAM", "BOUND", "DOWN",
};

// Roster position of a character, 0-29 (15 and 16 have no data); also its data folder number.
using Char_Id = int;
inline constexpr int CHAR_ID_COUNT = 30;

// Move-set and model id of a fighter: its Char_Id, or an alternate form.
enum Obj_Id : int {
    OBJ_ALT_04 = 100,   // alternate forms of characters 4, 10 and 19
    OBJ_ALT_10 = 102,
    OBJ_ALT_19 = 103,
};
inline constexpr int OBJ_ID_COUNT = 200;   // rows of both tables; 31 ids carry data of their own

// ---------------------------------------------------------------------------
// Values held in the fields of Move_Data

// Input command of a move, numpad notation for a fighter facing right.
enum Command_Type : int {
    CMD_NONE = 0,
    CMD_EMPTY = 1,      // never recognised
    CMD_632146 = 2,
    CMD_412364 = 3,
    CMD_641236 = 4,
    CMD_463214 = 5,
    CMD_41236 = 6,
    CMD_63214 = 7,
    CMD_623 = 8,
    CMD_421 = 9,
    CMD_CHARGE_2_8 = 10,
    CMD_CHARGE_8_2 = 11,
    CMD_CHARGE_4_6 = 12,
    CMD_CHARGE_6_4 = 13,
    CMD_236 = 14,
    CMD_214 = 15,
    CMD_3 = 16,
    CMD_6 = 17,
    CMD_2 = 18,
    CMD_MAX = 19,
};

// The move list's notation of each command (UTF-8; "タメ" marks a held charge).
inline constexpr std::array<const char *, CMD_MAX> g_Command_Motion_Text = {
    "なし", "", "632146", "412364", "641236", "463214", "41236", "63214", "623", "421",
    "2タメ8", "8タメ2", "4タメ6", "6タメ4", "236", "214", "3", "6", "2",
};

// Button that requests a commanded move.
enum Button_Level : int {
    BUTTON_LIGHT = 0,
    BUTTON_MEDIUM = 1,
    BUTTON_HEAVY = 2,
    BUTTON_SPECIAL = 3,
    BUTTON_4 = 4,
    BUTTON_4_INTRO = 5, // button 4, also during the round intro
};

// How a hit must be guarded.
enum Hit_Level : int {
    HIT_HIGH = 0,        // standing guard only
    HIT_LOW = 1,         // crouching guard only
    HIT_MID = 2,         // either guard
    HIT_UNBLOCKABLE = 3,
};

// Where a special or super may be started.
enum Move_Usable_In : int {
    USABLE_GROUND = 0,
    USABLE_AIR = 1,
    USABLE_BOTH = 2,
};

// When the computer opponent may pick a move (cpu_range); any other value means never.
enum Cpu_Range : int {
    CPU_RANGE_NEVER = -1,
    CPU_RANGE_ANY = 0,
    CPU_RANGE_NEAR = 2,          // horizontal distance <= 600
    CPU_RANGE_FAR = 3,           // horizontal distance > 600
    CPU_RANGE_OPP_AIR = 4,       // opponent airborne
    CPU_RANGE_OPP_GROUND = 5,    // opponent on the ground and not crouching
};

// What follows phase 0 of an action (Action_Timing end_mode).
enum Timing_End_Mode : int {
    END_NEXT_PHASE = 0,  // on to phase 1 (looping rows: phase 0 again once back at clock 0)
    END_HOLD = 1,        // hold at phase_end[0]
    END_LOOP = 2,        // back into phase 0 at phase_end[1]
    END_REBLEND = 3,     // re-blend the motion and restart
};

// How a normal's recovery (phase 1) ends (Action_Timing finish_mode).
enum Timing_Finish_Mode : int {
    FINISH_AT_ZERO = 0,       // once the clock has run back to 0
    FINISH_AT_ONCE = 1,       // with phase 0 (STAND and WALK: the clock restarts at 0)
    FINISH_AT_PHASE_END = 2,  // when the clock reaches phase_end[1]
    FINISH_ON_LANDING = 3,    // not by the clock
    FINISH_THIRD_PHASE = 4,   // past phase_end[1] with rate[2]/accel[2], ending at phase_end[2]
};

// ---------------------------------------------------------------------------
// Records

// A hit box around its anchor: x from -left to +right in the facing direction,
// y from -bottom to +top. Same layout as a Win32 RECT.
struct Move_Rect {
    int left;
    int top;
    int right;
    int bottom;
};

inline constexpr int MOVE_TEXT_SIZE = 256;

// One attack of one object id. Windows are inclusive spans of the motion clock.
struct Move_Data {
    float hit_from;             // window 1: open while hit_from <= clock <= hit_until
    float hit_until;
    float until_margin;         // taken off hit_until during phase 1; 0 in every entry
    Move_Rect hit_box;
    int hit_stop_ms;            // copied into atk_hit_stop_ms when a window opens
    float damage;               // copied into atk_damage; the attacker gains damage / 3 gauge
    float guard_damage;         // copied into atk_guard_damage
    float launch;               // launched defender: vel_y launch x 200/7 grounded, launch x 33 airborne
    float launch_alt;           // used instead of launch when non-zero
    int hit_level_1;            // Hit_Level of hit 1 (normals: of every window)
    int hit_level_2;            // Hit_Level of a script's second hit
    int hit_level_3;            // Hit_Level of a script's third hit
    int hit2_mode;              // 0 none, 1 window 2 re-arms once window 1 has passed, 2 only closes
    float hit2_from;
    float hit2_until;
    Move_Rect hit2_box;
    int hit3_mode;              // 0 none, 1 window 3
    float hit3_from;
    float hit3_until;
    Move_Rect hit3_box;
    int launcher;               // 1: a hit launches a grounded defender into J_DAM
    int hit_mark_a;             // 1: a hit starts the defender's hit mark of kind hit_mark_b
    int hit_mark_b;
    int breaks_shots;           // non-zero: the open box destroys breakable shots; 100: every shot
    int no_gauge;               // 1: a hit gives the attacker no gauge
    int hit_follows_joint;      // 1: box 1 anchored at joint hit_joint of the current pose
    int hit_joint;
    int hit2_follows_joint;
    int hit2_joint;
    int hit3_follows_joint;
    int hit3_joint;
    int no_cancel;              // set on the current action: requests for 9-41 refused; 0 everywhere
    int special_jump_cancel;    // 1: a connected special may be jump-cancelled
    int rearm_on_hit;           // special: a hit sets attack_state 3 and clears busy_b (else 4)
    int command;                // Command_Type that must be recognised; 0 none
    int button;                 // Button_Level
    int usable_in;              // Move_Usable_In, checked for actions 21-46
    int shot_slot;              // shot-bank slot (0-19) that one_shot tests
    int one_shot;               // 1: refused while that shot is live
    int cpu_range;              // Cpu_Range
    int hit_sound;              // 0 chosen by the attacking action, 1-5 g_Hit_Sound_Se[hit_sound]
    int hit_spark;              // 0 chosen by the attacking action, 1 kind 10, 2 kind 11 or 12
    float reach;                // grab and command-throw reach, world units
    int no_stock_cancel;        // 1: no stock cancel out of this action
    int hold_frames;            // copied into the defender's hold_frames on a hit
    int turn_flag;              // 1: a hit turns the defender's back to the attacker
    int no_after_jump_cancel;   // refused for 10 frames after a jump cancel; 0 everywhere
    int cpu_near_only;          // 1: the computer tries it only within reach of a grounded opponent
    float start_clock;          // clock at the action start when non-zero; 0 everywhere
    int continue_on_hit;        // normal: a hit sets attack_state 4 instead of 3
    int no_stance_ex;           // 1: cannot be requested as a stance EX special
    int cpu_no_cancel;          // 1: the computer never stock-cancels out of it
    int start_flag;             // 1: the action start sets hit_immune
    int cpu_chance;             // n: the computer considers it only when Random(n) is 0
    int lunge;                  // phase 0: forward lunge x clock per frame
    int hit_jump_clock;         // guarded: the clock jumps here and stops; also steers the reaction
    int hit_jump_hold;          // 0 everywhere
    float combo_step;           // combo_scale drop per hit (floor 0.1)
    char name[MOVE_TEXT_SIZE];  // move name, UTF-8, zero-terminated; empty for most entries
    char note[MOVE_TEXT_SIZE];  // second text of the move list; empty everywhere
};

inline constexpr int TIMING_PHASE_COUNT = 10;

// Motion-clock timing of one action of one object id. Each frame of phase p:
// clock += rate[p] + clock_speed, then clock_speed += accel[p].
struct Action_Timing {
    std::array<float, TIMING_PHASE_COUNT> rate;
    std::array<float, TIMING_PHASE_COUNT> accel;
    std::array<float, TIMING_PHASE_COUNT> phase_end;
    int end_mode;               // Timing_End_Mode
    int finish_mode;            // Timing_Finish_Mode
};

// Sound slot played for a move's hit_sound 1-5 (entry 0 is not used).
inline constexpr std::array<int, 6> g_Hit_Sound_Se = {SE_SWING06, SE_CRASH10, SE_HIT43_A,
                                                        SE_HIT_S15B, SE_FM007, SE_HIT81};

// ---------------------------------------------------------------------------
// Lookups. Every read of the tables goes through these: an action or object id
// without an entry gives an all-zero record, never a neighbouring entry.

inline constexpr int MOVE_DATA_COUNT = OBJ_ID_COUNT * ACTION_MAX;
inline constexpr int ACTION_TIMING_COUNT = OBJ_ID_COUNT * ACTION_MAX;

// Table index of (object id, action), or -1 when the pair has no entry.
int Get_Move_Data_Index(int obj_id, int action);        // obj_id x 61 + action - 9
int Get_Action_Timing_Index(int obj_id, int action);    // obj_id x 61 + action

const Move_Data &Get_Move_Data(int obj_id, int action);
const Action_Timing &Get_Action_Timing(int obj_id, int action);

// The one field the battle rewrites after the build (the S_ATT_4 launch rule).
// 1 on success, 0 when the pair has no entry.
int Set_Move_Launch(int obj_id, int action, float launch);

// Builds both tables; the start-up loader calls it once before the first scene.
void Init_Move_Data();

// ---------------------------------------------------------------------------
// The character scripts' own state (moves/ runs the scripts; the battle's
// checksum covers this state)

// The values each character's script keeps per fighter row from frame to
// frame (repeat counters, hold counters, latches). They start at zero with
// the program and are never cleared by the round or battle set-up: a script
// sets each one where its move needs a fresh value.
inline constexpr int SCRIPT_INT_VARS = 4;
inline constexpr int SCRIPT_FLOAT_VARS = 2;

struct Char_Special_Statics {
    std::array<int, SCRIPT_INT_VARS> n;
    std::array<float, SCRIPT_FLOAT_VARS> x;
};

// [char_id][row] for the fighter rows 0 and 1.
extern std::array<std::array<Char_Special_Statics, 2>, CHAR_ID_COUNT> g_Char_Special_Statics;

// ---------------------------------------------------------------------------
// Display names (movedata_names.cpp)

// Each character's name by Char_Id, UTF-8 (the move list shows it); the two
// ids without data have an empty name.
extern const std::array<const char *, CHAR_ID_COUNT> g_Char_Name;

// The name of a character id, "" for an id outside 0-29.
const char *Get_Char_Name(int char_id);
