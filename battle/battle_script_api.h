// battle_script_api.h -- the battle's calls the character scripts make: the action
// machine, movement, gauge and hit detection
#pragma once

#include <array>

#include "battle/battle_records.h"

// ===========================================================================
// Action state machine (battle_action*.cpp, battle_request.cpp, battle_blend.cpp,
// battle_react.cpp, battle_damage.cpp)
//
// Every fighter is in one action, its state, which is also the motion it
// plays. Update_Char_Action moves the row's motion clock through the phases
// of its action once per battle frame; the specials, supers and the win
// pose go to the character scripts (Update_Char_Special). Controls ask for
// an attack with Queue_Char_Action; the battle frame starts it at the
// beginning of the next frame (Start_Queued_Action -> Set_Char_Action).
// Rows other than 0 and 1 are never updated.
// ===========================================================================

// Sub-states of BLEND: where the blend goes and how fast.
enum Blend_Sub_State : int {
    BLEND_TO_SIT_OR_STAND = 0,   // phase 0 ends in SIT, phase 1 in STAND
    BLEND_LANDING = 1,           // landing pose toward STAND, or SIT with down held
    BLEND_GET_UP = 2,            // from the floor through SIT to STAND
    BLEND_HELD = 4,              // held by a character script
    BLEND_FLOAT = 5,             // knock-back float of a released victim
    BLEND_KNOCKED = 6,           // onto the floor, then the get-up
    BLEND_FLOAT_ARMED = 7,       // the float, leaving attack_state alone
    BLEND_TO_WIN = 8,            // into the win pose
    BLEND_SCRIPT_LANDING = 9,    // Start_Landing_Blend: SIT toward STAND at blend_speed
    BLEND_GUARD_END = 10,        // out of GD; 11 out of S_GD
    BLEND_CROUCH_GUARD_END = 11,
    BLEND_STANCE_END = 12,       // out of ST_BG; 13 out of D_BG, 14 out of J_BG
    BLEND_CROUCH_STANCE_END = 13,
    BLEND_AIR_STANCE_END = 14,
    BLEND_JUMP_SQUAT = 15,       // two frames before a jump leaves the floor
    BLEND_AFTER_AIR_NORMAL = 16, // a finished jumping normal falls on as JUMP
    BLEND_TO_STAND = 17,
    BLEND_TO_WALK = 18,
    BLEND_SCRIPT_LANDING_QUIET = 19,   // as 9, without the free frames
};

// One pose of a motion of the row's set: the motion and the clock it is sampled at.
struct Rekey_Pose {
    int motion;     // Action_Id
    float t;
};

// Per-row words of the action update, outside Char_Work (rows 0 and 1).
extern std::array<int, FIGHTER_ROWS> g_Run_Started;    // 1 once the WALK or DASH start ramp is done
extern std::array<int, FIGHTER_ROWS> g_Footstep_Step;  // footsteps played in the current run cycle, 0-2
extern std::array<int, FIGHTER_ROWS> g_Rehit_Cycle;    // 0, 1, 2 frame cycle of the normals
extern std::array<int, FIGHTER_ROWS> g_Hit2_Latch;     // window 2 of the current normal has opened
extern std::array<int, FIGHTER_ROWS> g_Hit3_Latch;     // window 3 of the current normal has opened
extern std::array<int, FIGHTER_ROWS> g_Rush_Frames;    // frames left in the rush of S_ATT_4

// Always 1. Advances the row's action by one frame.
int Update_Char_Action(int row);
// Starts the action at clock 0: 1 started, 0 refused.
int Set_Char_Action(int row, int action, int level);
// Ends the row's action: STAND at clock 0, attack and busy words and chain
// flags cleared, free_timer 10. Always 1.
int Reset_Char_Action(int row);
// Lands the row into BLEND sub-state 9, from SIT toward STAND.
void Start_Landing_Blend(int row, float blend_speed);
// Direct damage of a script to the opponent of row: with scaled, amount
// x the row's combo_scale, truncated. Booked in the row's combo without a
// scale step when step is 0.
void Apply_Damage(int row, int amount, bool scaled, float step);
// 1 when the opponent of row may be thrown now: not guarding, not in a
// stance move, not blending out of a guard.
int Is_Throwable(int row);
// 1: the throw of row may go on. 0: the opponent (object id 3 in SP_5, at
// phase 1 or below) countered it, and both rows are already in the counter.
int Check_Throw_Counter(int row);

// ===========================================================================
// Movement, facing and jumps (battle_move.cpp, battle_jump.cpp)
//
// A mover asks Move_Char_X or Move_Char_X_Basic before it changes pos_x.
// Result 1 (free): the caller adds dx to pos_x (and the matching z step to
// pos_z) itself. Any other result: the function has already placed the row
// (or left it) and the caller moves nothing.
// ===========================================================================

enum Move_Result : int {
    MOVE_REFUSED = 0,   // refused or clamped by the camera span; Basic: also pushed the opponent
    MOVE_FREE = 1,
    MOVE_AT_EDGE = 2,   // clamped at the stage edge (Basic: own or the pushed opponent's)
    MOVE_AGAINST = 3,   // placed against the opponent's body box (Move_Char_X only)
};

// Fighter kinds of flight and ground stance (air_kind).
enum Air_Kind : int {
    AIR_CROUCH = -1,
    AIR_STAND = 0,
    AIR_JUMP_BACK = 1,          // rising toward -x, straight, toward +x
    AIR_JUMP_UP = 2,
    AIR_JUMP_FORWARD = 3,
    AIR_BACK_STEP = 4,          // BACK_DASH rising; 41 falling
    AIR_LAUNCHED = 5,           // J_DAM rising; 51 falling
    AIR_DASH_FORWARD = 6,       // air dash; 61 its fall
    AIR_DASH_BACK = 7,          // air dash; 71 its fall
    AIR_GUARD = 8,              // J_GD rising; 81 falling
    AIR_BOUNCE = 9,             // BOUND / DOWN rising; 91 falling
    AIR_JUMP_BACK_FALL = 11,    // falling toward -x, straight, toward +x
    AIR_JUMP_UP_FALL = 21,
    AIR_JUMP_FORWARD_FALL = 31,
    AIR_BACK_STEP_FALL = 41,
    AIR_LAUNCHED_FALL = 51,
    AIR_DASH_FORWARD_FALL = 61,
    AIR_DASH_BACK_FALL = 71,
    AIR_GUARD_FALL = 81,
    AIR_BOUNCE_FALL = 91,
    AIR_SCRIPT = 100,           // in the air under a character script's control
    AIR_LEAP = 130,             // character 14's eight-direction leap (leap_dir 0-7)
    AIR_LONG_BACK_STEP = 1000,  // BACK_DASH rising; 1001 falling
    AIR_LONG_BACK_STEP_FALL = 1001,
    AIR_FLOAT = 50000,          // knock-back float rising; 50001 falling
    AIR_FLOAT_FALL = 50001,
};

inline constexpr float BODY_HALF_WIDTH = 330.0f;   // body box for movement: x either side of pos_x
inline constexpr float BODY_HEIGHT = 600.0f;       // and y above pos_y
inline constexpr int LEAP_DIR_COUNT = 8;

// Stage half-width: positions stay within -g_Stage_Edge .. g_Stage_Edge.
extern float g_Stage_Edge;

// Move_Result; the camera-span rules apply to rows 0 and 1 only. 0 for a
// row outside 0-7, which is left alone.
int Move_Char_X(int row, float dx);
// Turns the row toward the opponent (row 1 - row mod 2); in DASH only once
// it has run 1500 units past. A turn clears cmd_flag.
void Update_Facing(int row);
// The same turns in any state, without the DASH rule.
void Update_Facing_Always(int row);
// Both fighters: model_yaw from facing; pass_through and guard_cancel := 0.
void Reset_Facing_Angles();
// Carries an airborne fighter (row 0 or 1) one frame along its air_kind,
// and lands it.
void Update_Jump(int row);
// Model and motion slot of the row: row + 2 in the alternate form, else
// row; -1 when that is no slot (0-3) or the row does not exist.
int Get_Model_Slot(int row);
// Angle in radians, in [0, 6.28), of the vector from (x1, y1) to (x2, y2),
// with pi taken as 3.14.
float Get_Angle(float x1, float y1, float x2, float y2);
// Milliseconds to battle frames: ms / 16, truncated toward zero.
int Ms_To_Frames(int ms);

// ===========================================================================
// Gauge, combo and hit-stop (battle_gauge.cpp)
// ===========================================================================

inline constexpr float GAUGE_MAX = 100.0f;
inline constexpr float COMBO_SCALE_FLOOR = 0.1f;

extern int g_Hit_Stop;        // frames; the frame step counts it down instead of updating the battle

// g_Hit_Stop := max(g_Hit_Stop, Ms_To_Frames(ms)): a shorter stop never cuts a running one.
void Raise_Hit_Stop(int ms);

// ===========================================================================
// Hit detection (battle_hit.cpp, battle_hit_shot.cpp, battle_hit_beam.cpp,
// battle_hit_effect.cpp)
//
// The geometric tests of a battle frame, in the stage's x-y plane with
// inclusive bounds; the battle frame calls them in its fixed order and
// decides what a hit does. Fighter rows 0 and 1 carry joint matrices; the
// opponent of row r is row 1 - r % 2, and shot bank b belongs to row b % 2
// and strikes the other row. A body test that hits stores the hit point in
// g_Hit_Pos, clears the struck row's hit_lock and hit_react and pays gauge
// to the attacker or the shot's owner (only in ROUND_FIGHT).
// ===========================================================================

extern std::array<float, 2> g_Hit_Pos;   // x, y of the last hit point
extern float g_Hit_Angle;                // radians: the attacking joint's direction + 1.57, or 0

// Whether fighter row's attack box touches the opponent's body: its joints,
// then the point on bone 1, then, while the opponent dashes, a point on the
// floor between its feet. The caller calls it while the window is open.
int Check_Attack_Hit(int row);
// Sparks, particles and a flash at g_Hit_Pos on the row that row (an
// attacker row or a shot bank) struck, by kind: 1 spark and particles;
// 2-5, 7-9 a spark; 6 spark, particles and flash; 10 a spark along
// g_Hit_Angle; 11 that spark and the variant particles; 12 that spark and a
// flash. 1; 0 only for a row that is neither a fighter nor a bank.
int Spawn_Hit_Effect(int row, int kind);

// ===========================================================================
// Battle frame words read by the hit and guard code (battle_globals.cpp)
// ===========================================================================

// Each row's state as the battle frame published it before this frame's
// hit resolution; the guard rules read it, not what the hits write meanwhile.
extern std::array<int, FIGHTER_ROWS> g_Published_State;
// The computer guards when Random(g_Cpu_Guard_Mod) >= g_Cpu_Guard_Threshold;
// the battle frame rewrites both every frame from the difficulty.
extern int g_Cpu_Guard_Mod;
extern int g_Cpu_Guard_Threshold;
