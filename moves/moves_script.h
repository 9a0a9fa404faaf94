// moves_script.h -- the frame every character script is written on: its entry, the timeline, hit windows,
// steps, jumps, shots, trails, grabs, direct damage, continuations, win poses and endings
#pragma once

#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "movedata/movedata.h"
#include "moves/moves.h"
#include "platform/gfx/gfx_math.h"
#include "sound/sound.h"

struct Motion;

// ===========================================================================
// The shape of a script
//
// Each character has one script file, moves_char_NN.cpp, whose entry is
//
//     int Update_Char_Special_NN(int row) { return Run_Script(row, Char_NN_Frame); }
//
// declared at the end of this header and named in its row of the
// dispatcher's route table (CHAR_SPECIAL_ROUTES in moves_script.cpp), with
// a second entry for the alternate form of characters 4, 10 and 19 and a
// flag for a script that plays the win pose WIN_0.
// Char_NN_Frame(Script_Frame &s) switches on s.me.state and hands each state
// to a routine that switches on s.me.phase. A phase's code makes its calls
// in this order, and the order of the calls is the order of the work:
//
//   (a) the set-up of the action's first frame (At_Start), or of a phase's
//       first frame (At_Clock against the value the clock was pinned at);
//   (b) the movement: forward steps, jump physics, held positions;
//   (c) the timeline step (Run_Phase and its variants) and, in the frame it
//       returns 1, the events of that phase end;
//   (d) last, the hit-window test (Test_Window), against the clock of this
//       frame after the step, after the pin when the phase ended: a phase
//       end does not cut the frame short.
//
// A phase whose end the move runs straight on from calls Run_On: the new
// phase's code then runs in the same frame, after all of the ending phase's
// code. Otherwise the new phase starts stepping in the next frame.
//
// States and phases a script does not handle are left alone: the row keeps
// them with its clock standing. A script keeps no objects of its own and
// allocates nothing; what it keeps between frames lives in the row, in the
// object tables and in Script_Vars.
//
// Every routine below takes the frame and works on its row (s.me), the
// opponent (s.op) and the move entry of (obj_id, state). Clock values are
// single-precision: a value pinned with a constant is tested with the same
// constant (At_Clock), never with a double of the same decimal.
// ===========================================================================

// One frame of one row's script.
struct Script_Frame {
    int row;            // 0 or 1
    Char_Work &me;
    Char_Work &op;      // the other fighter row
    int f;              // my facing (+1 or -1) as this pass of the frame began
    int run_on;         // set by Run_On: the phase just begun also runs in this frame
    int window_opened;  // a window opened in this frame; nothing closes it before the hit test
};

using Script_Body = void (*)(Script_Frame &s);

// The entry of every character script: one frame of the row's state. Runs
// the body, and again while a phase asked to run on (at most RUN_ON_MAX
// passes in one frame). A row other than 0 or 1 runs nothing. Always 1.
inline constexpr int RUN_ON_MAX = 4;
int Run_Script(int row, Script_Body body);
// The entry of a character of two forms: the alternate form's body while
// the row's alt_form is 1, else the base form's.
int Run_Two_Form_Script(int row, Script_Body base, Script_Body alt);
// The phase that was just set runs in this frame too, after the rest of
// this pass's code.
void Run_On(Script_Frame &s);

// The script's own per-row values (g_Char_Special_Statics of the row's
// character).
Char_Special_Statics &Script_Vars(const Script_Frame &s);
// The move entry of the row's obj_id and current state.
const Move_Data &Move_Entry(const Script_Frame &s);

// My facing as a float, for positions and speeds.
inline float F(const Script_Frame &s)
{
    return static_cast<float>(s.f);
}
// The script's first and second per-row counters (n[0] and n[1]).
inline int &Counter(const Script_Frame &s)
{
    return Script_Vars(s).n[0];
}
inline int &Alt_Counter(const Script_Frame &s)
{
    return Script_Vars(s).n[1];
}

// ===========================================================================
// Timeline (moves_script_timeline.cpp)
//
// "r / a -> e": clock += clock_speed + r, then clock_speed += a; at clock
// >= e the clock is pinned at e, the speed stopped and the phase moves on.
// ===========================================================================

// The action's first frame: phase 0 at clock 0, as Set_Char_Action starts it.
bool At_Start(const Script_Frame &s);
// "at clock = v": exactly v, compared in single precision.
bool At_Clock(const Script_Frame &s, float v);

// clock += clock_speed + r; clock_speed += a. Negative values run the clock back.
void Step_Clock(Script_Frame &s, float r, float a);
// The backward step of a recovery: clock -= r - clock_speed; clock_speed -= a.
void Step_Clock_Back(Script_Frame &s, float r, float a);
// clock += clock_speed; clock_speed -= a, but not below floor.
void Step_Clock_Floored(Script_Frame &s, float a, float floor);
// clock := e, clock_speed := 0.
void Pin_Clock(Script_Frame &s, float e);
// "cap e": at clock >= e the clock is pinned, the phase stays. 1 when it pinned.
int Cap_Clock(Script_Frame &s, float e);

// The standard phase "r / a -> e" into the next phase (or into next). 1 in
// the frame it ended: the phase-end events follow in the same frame.
int Run_Phase(Script_Frame &s, float r, float a, float e);
int Run_Phase_To(Script_Frame &s, float r, float a, float e, int next);
// The backward phase: Step_Clock_Back, ending at clock <= e.
int Run_Phase_Back(Script_Frame &s, float r, float a, float e, int next);
// The decelerating phase: clock += clock_speed, clock_speed -= a, which lets
// the clock run back; 1 once the clock is at 0 or below (the caller ends the move).
int Run_Decelerating(Script_Frame &s, float a);

// ===========================================================================
// Hit windows (moves_script_timeline.cpp)
//
// A window opens when its span holds the clock (both ends inclusive), the
// attack is armed and attack_state is 1: attack_state := 2 and the open
// window's values come from the move entry. While it is open the battle
// frame tests the entry's hit box. A move hits again only once the script
// re-arms it (attack_state := 1).
//
// The scripts use two kinds of window. The plain window (characters 0-3,
// 5-9, 11-14, 17 and 18) only opens; what closes it is said where it is
// used, by a close variant below or by Close_Window. The clocked window
// (characters 4, 10, 19 and 20-29) also closes by the clock: in a frame
// whose clock lies outside its span and past hit 1's until, an open window
// closes. Those scripts name the kind of every window they test: one of
// the CLOCKED_WINDOW rows, or OPENING_WINDOW_1 where the move keeps its
// window open past its span.
// ===========================================================================

enum Window_Span : int {
    SPAN_HIT_1 = 0,     // hit_from .. hit_until of the entry
    SPAN_HIT_2,         // hit2_from .. hit2_until
    SPAN_HIT_3,         // hit3_from .. hit3_until
    SPAN_FIXED,         // from .. until given by the script
    SPAN_FROM,          // from on, no upper bound
};

enum Window_Close : int {
    CLOSE_NEVER = 0,    // the plain window: it only opens
    CLOSE_AFTER = 1,    // in the frames with clock past the span
    CLOSE_OUTSIDE = 2,  // also in the frames with clock before it
    CLOSE_BY_CLOCK = 3, // the clocked window: outside the span and past hit 1's until
};

struct Hit_Window {
    int span = SPAN_HIT_1;
    float from = 0.0f;      // SPAN_FIXED, SPAN_FROM
    float until = 0.0f;     // SPAN_FIXED
    int level = 1;          // hit_level_1 .. hit_level_3 of the entry into atk_hit_level
    int fixed_level = -1;   // a Hit_Level of the script's own instead, when 0 or more
    int close = CLOSE_NEVER;
};

// Window k of the move, as the clocked scripts test it.
inline constexpr Hit_Window CLOCKED_WINDOW_1 = {.close = CLOSE_BY_CLOCK};
inline constexpr Hit_Window CLOCKED_WINDOW_2 = {.span = SPAN_HIT_2, .close = CLOSE_BY_CLOCK};
inline constexpr Hit_Window CLOCKED_WINDOW_3 = {.span = SPAN_HIT_3, .close = CLOSE_BY_CLOCK};
// Window 1 where a clocked script's move only opens it.
inline constexpr Hit_Window OPENING_WINDOW_1 = {};

// The window test, last in a phase's code. 1 in the frame it opened (the
// script adds what it sets on opening).
int Test_Window(Script_Frame &s, const Hit_Window &w = {});
// "close": an open window (attack_state 2) closes, unless it opened in this
// frame; the battle frame has not tested it yet.
void Close_Window(Script_Frame &s);

// ===========================================================================
// Steps, jumps, shots and effects (moves_script_move.cpp)
// ===========================================================================

// "step d": Move_Char_X for d along my yaw (backwards for a negative d);
// only a free move (MOVE_FREE) is applied, by the script. The mover's own
// clamping happens in any case. Returns the Move_Result.
int Step_Forward(Script_Frame &s, float d);
// The two halves, for moves that test one distance and apply another.
int Test_Step(Script_Frame &s, float d);
void Apply_Step(Script_Frame &s, float d);

// The model's yaw for a facing of +1 or -1 (radians).
inline float Facing_Yaw(int facing)
{
    return static_cast<float>(facing) * -90.0f * DEG_TO_RAD;
}

// The carries that push the opponent to the stage edge: a carry stops
// within EDGE_ROOM of the edge it is heading for; one that never gets there
// (the step refused elsewhere again and again) ends after CARRY_FRAMES_MAX
// frames all the same. Crossing the whole stage takes 40.
inline constexpr float EDGE_ROOM = 400.0f;
inline constexpr int CARRY_FRAMES_MAX = 60;
// Within EDGE_ROOM of the stage edge in front of me (s.f).
bool Is_Near_Edge_Ahead(const Script_Frame &s);

inline constexpr float RISE_FACTOR = 0.9090909f;       // 1 / 1.1
inline constexpr float FALL_FACTOR = 1.1f;
inline constexpr float RISE_FACTOR_SLOW = 0.9174312f;  // 1 / 1.09
inline constexpr float FALL_FACTOR_SLOW = 1.09f;
inline constexpr float FALL_START_SPEED = 10.0f;       // the rise ends below it, the fall starts at it
inline constexpr float LANDING_BLEND_SPEED = 0.007f;

// A script jump: air_kind := AIR_SCRIPT, vel_y := the start speed.
void Start_Script_Jump(Script_Frame &s, float vel_y);
// "rise": pos_y += vel_y, then vel_y x factor; 1 in the frame vel_y fell
// below 10 (it is set to 10): the fall begins.
int Rise(Script_Frame &s, float factor = RISE_FACTOR);
// "fall": pos_y -= vel_y, then vel_y x factor.
void Fall(Script_Frame &s, float factor = FALL_FACTOR);
// "land": once below the floor the move ends in the landing blend. 1 when it landed.
int Land(Script_Frame &s, float blend_speed = LANDING_BLEND_SPEED);

// Fields of the usual set that a shot leaves as the slot's previous shot left
// them: its spawn does not write them.
enum Shot_Keep : int {
    KEEP_NONE = 0,
    KEEP_HIT_MARK_KIND = 1 << 0,
    KEEP_STRAIGHT = 1 << 1,
    KEEP_DURABILITY = 1 << 2,
    KEEP_FADE = 1 << 3,
};

// The fields a shot of the scripts usually lists. A spawn writes these,
// except those its keep flags name; the slot's other fields keep what the
// slot's previous shot left there.
struct Shot_Spec {
    float size;
    float half_w, half_h;
    float speed;
    float damage, guard_damage;
    int hit_level;          // Hit_Level
    int launcher;
    int hit_stop_ms;
    int hit_mark;
    int hit_mark_kind = 0;  // the four a shot may keep need not be listed
    float launch;
    int straight = 0;
    double durability = 0.0;
    float fade = 0.0f;
    int keep = KEEP_NONE;   // Shot_Keep flags
};

// Fills slot (0-19) of my bank: kind := obj_id, state := SHOT_LIVE, dir :=
// f, anim := 0 and the position; nothing else. Returns the record for the
// fields the move lists (a slot outside the bank gives a scratch record).
Obj_Work &Start_Shot(Script_Frame &s, int slot, float x, float y, float z);
// Start_Shot and the spec's fields. The move sets what is unusual about
// its shot on the record returned.
Obj_Work &Spawn_Shot(Script_Frame &s, int slot, float x, float y, float z, const Shot_Spec &spec);
// What a super's shot adds to its spec: its timer, its counter from 0, and
// hits that give its owner no gauge.
void Set_Super_Shot(Obj_Work &shot, int timer);

inline constexpr float TRAIL_SCALE_END = 5.0f;
// An after-image in the first free of my 10 trail records, at the point
// given (or at my position): angle := yaw, scale 0, scale_end 5. 0 when all
// 10 are busy: nothing is placed and nothing retried.
int Spawn_Trail(Script_Frame &s, float x, float y, float z);
int Spawn_Trail(Script_Frame &s);
// The move effect, record 1 of my g_Effect_Obj: active, pos_x, pos_z, scale 0.
void Spawn_Move_Effect(Script_Frame &s, float x, float z);
// The swing ribbon for this frame (the battle frame clears arc_trace every frame).
void Request_Swing_Ribbon(Script_Frame &s);

// The climb of a swung rising kick, its phase after the take-off: the
// ribbon, hittable again from clock 2.1, a step of forward while the clock
// is at most 3 and of back after it, the rise (its end runs on into the
// next phase), clock += clock_speed + r with 0.001 more speed a frame and
// no end, and window 1.
void Climb_Rising_Kick(Script_Frame &s, float forward, float back, float r);
// Its descent: a step of back, the fall, 0.1 / 0.0001 pinned at 5, the
// window closed, and the landing.
void Descend_Rising_Kick(Script_Frame &s, float back);
// "sound n".
void Play_Script_Se(int n);
// The same sound started twice in the same frame.
inline void Play_Twice(int n)
{
    Play_Script_Se(n);
    Play_Script_Se(n);
}

// Held input as the scripts read it: the devices, or the row's slots of
// the last network message in network play.
enum Held_Input : int {
    HELD_UP = 0, HELD_DOWN, HELD_LEFT, HELD_RIGHT,
    HELD_LIGHT, HELD_MEDIUM, HELD_STRONG, HELD_SPECIAL, HELD_H,
};
int Is_Held(const Script_Frame &s, int input);
// The same, never for a row the computer plays.
int Is_Human_Held(const Script_Frame &s, int input);

// ===========================================================================
// Joints, direct damage and grabs (moves_script_grab.cpp)
// ===========================================================================

struct Joint_Pos {
    float x, y, z;
};
// The world position of a joint of fighter row 0 or 1 as the last pose left
// it; (0, 0, 0) for a row or joint outside the tables.
Joint_Pos Get_Joint_Pos(int row, int joint);

inline constexpr int DIRECT_HIT_EFFECT = 6;
// A hit the script deals itself at (x, y): the hit effect, Apply_Damage
// with step 0 (combo hits booked, the scale not lowered), the training
// refill delay. No gauge and no hit-stop.
void Deal_Direct_Damage(Script_Frame &s, float x, float y, int amount, bool scaled);

// What a catch asks of the victim besides Is_Throwable, wake_timer below 1
// and not BURST. Distance bounds are inclusive.
struct Catch_Test {
    int air = 0;            // 0: the victim on the ground; 1: both airborne; -1: either
    int thrown = 1;         // the victim's thrown must be 0
    int lock = 1;           // its lock_timer must be 0 or less
    int states = 1;         // DAM, S_DAM, GD, S_GD, DOWN and BOUND refused
    int air_guard = 1;      // and J_GD
    float reach = -1.0f;    // |dx| at most this; below 0 the entry's reach
    int front = 0;          // 1: the victim must also be in front of me
    float height = 0.0f;    // above 0: |my pos_y - y of the victim's joint 0| at most this
    int counter = 1;        // Check_Throw_Counter is asked last
};

enum Catch_Result : int {
    CATCH_MISSED = 0,       // the move goes into its miss phase
    CATCH_MADE = 1,
    CATCH_COUNTERED = 2,    // the counter moved both rows; the script does nothing more for the grab
};
int Test_Catch(Script_Frame &s, const Catch_Test &t = {});

// A grab's first frame (phase 0 at clock 0) asks for the catch: phase 10
// with grab_pending 1; the catch test follows in the next frame.
void Request_Catch(Script_Frame &s);
// The start of a grab held up at the hand: in its first frame the catch
// is asked for (Request_Catch), in the next catch_test runs. A
// miss steps miss_step a frame from clock 0 to 1 (phase 9), then winds
// back (phase 10) into the reset; a countered grab winds back from clock
// 0, so it ends at once. 1 in the frame the catch was made: the caller
// lifts the victim.
int Run_Grab_Start(Script_Frame &s, int (*catch_test)(Script_Frame &s), float miss_step);
// Its hold, phases 1, 2 and 7: + 0.05, 0.06 and 0.07 a frame up to 1, 2
// and 3, the victim's clock one behind mine. 1 in the frame phase 7 ended
// (phase 8 at clock 3): the caller throws.
int Run_Grab_Hold(Script_Frame &s);

// The catch: the victim turned to face me, sound, made passive in
// victim_state at clock 0, both rows in the throw and invulnerable, the
// slides stopped and the facings reset. Its place is the script's.
void Catch_Victim(Script_Frame &s, int sound, int victim_state = STAND);

// The pose exchange: my copy of victim_motion takes the victim's skeleton
// and its first two keys the victim's standing pose and my key 1, and the
// victim is posed from it (lend 1: by my lend_pose, 0: by its borrow_pose).
// The hold starts: hold_victim and hold_no_push. Without both motion sets
// loaded the blend is skipped and the hold starts all the same.
void Lend_Motion(Script_Frame &s, int victim_motion, int lend);
// The victim held at my joint + (f x dx, dy), depth 0.
void Hold_Victim_At(Script_Frame &s, int joint, float dx, float dy);

struct Release_Spec {
    int victim_motion;          // my motion the victim was posed from
    float release_time;         // sampled there for the release blend
    int reaction = J_DAM;       // the victim's motion the blend runs into (J_DAM or DOWN)
    int sub_state = BLEND_FLOAT;
    float launch;
    float vel_y;
    int air_kind = AIR_FLOAT;
    int damage;
    bool scaled;
    int turn = 1;               // the victim turned away: facing f, yaw f x -90 degrees
};
// The release: the victim thrown, launched and blended into its reaction,
// both rows out of the throw, the damage dealt and every hold field of both
// rows cleared.
void Release_Victim(Script_Frame &s, const Release_Spec &r);

// Motions of the rows' sets for the grabs that blend in a shape of their
// own (moves_script_pose.cpp).

inline constexpr int POSE_SKELETON_SLOT = 0;   // the blend slot that carries the victim's skeleton

// Motion action of fighter row 0 or 1's own model slot, or nullptr when
// that set is not loaded.
Motion *Get_Script_Motion(int row, int action);
// Pose A of blend slot into key `key` of the motion. A key outside the
// motion's keys is refused and traced ("Move_B_Err"); a battle never stops
// on a message box for it. 1 when written.
int Store_Script_Pose_Key(Motion *motion, int blend_slot, int key);
// Pose A (a at ta, angle flag 1) of the row's blend slot written into key
// `key` of to; nothing without both motions.
void Write_Pose_Key(int row, Motion *a, float ta, Motion *to, int key);
// The victim's BLEND keys 0 and 1 := pose A of a at ta and pose B of b at tb,
// sampled with the angle flag given in the victim's blend slot; nothing without the motions.
void Blend_Victim_Keys(Script_Frame &s, Motion *a, float ta, Motion *b, float tb, int angle_flag);
// Only the skeleton of the pose exchange: my copy of victim_motion takes
// the victim's bone hierarchy; no keys are written.
void Reparent_Victim_Motion(Script_Frame &s, int victim_motion);
// The victim's reaction flags a grab clears.
void Clear_Victim_Script_Flags(Script_Frame &s);

// ===========================================================================
// Continuations, win poses and endings (moves_script_timeline.cpp)
// ===========================================================================

// Straight into another action, sliding forward at three walking steps.
void Continue_Into(Script_Frame &s, int action);
// Into the automatic chain of normals from S_ATT_1 (hit_lock 1).
void Start_Auto_Chain(Script_Frame &s);
// The short reset: Reset_Char_Action without free_timer.
void Short_Reset(Script_Frame &s);

inline constexpr int WIN_HOLD_MS = 1500;
// At the start of WIN_0: win_hold := Ms_To_Frames(1500).
void Start_Win_Hold(Script_Frame &s);
// One frame of the count: unless end_state is 3 already, win_hold - 1, and
// below 0 end_state := 3 (the battle frame may leave the round).
void Count_Win_Hold(Script_Frame &s);

// ===========================================================================
// The form change of characters 4, 10 and 19 (moves_script_form.cpp)
// ===========================================================================

struct Form_Change {
    int alt_obj_id;         // the alternate form's Obj_Id; the base form's is the char_id
    int clear_posed;        // 1: the model is posed afresh in the new form (posed := 0)
};

inline constexpr int FORM_CHANGE_HOLD = 10;     // frames at the clamp past the first before the change
inline constexpr int FORM_CHANGE_FLASH = 3;     // lock_timer: white frames

// One frame of the form change, on the row's current state (its motion in
// the target slot takes the new form's standing pose as key 0). counter is
// the form's own per-row value. The change itself switches obj_id,
// alt_form and so the model slot together; the rest plays backwards in
// the new form's script.
void Run_Form_Change(Script_Frame &s, const Form_Change &fc, int &counter);

// ===========================================================================
// The dispatcher's route table (moves_script.cpp)
// ===========================================================================

struct Char_Script_Entry {
    int (*script)(int row);
    int win_pose;               // 1: the script plays WIN_0
};

struct Char_Special_Route {
    Char_Script_Entry base;
    Char_Script_Entry alt;      // characters 4, 10 and 19 while alt_form is 1
};

// Read by the dispatcher only. Tests put a probe into a row and put the row back.
extern std::array<Char_Special_Route, CHAR_ID_COUNT> g_Char_Special_Route;

// ===========================================================================
// The character scripts, one file each (moves_char_NN.cpp). Each takes the
// row and returns 1.
// ===========================================================================

int Update_Char_Special_00(int row);
int Update_Char_Special_01(int row);
int Update_Char_Special_02(int row);
int Update_Char_Special_03(int row);
int Update_Char_Special_04(int row);
int Update_Char_Special_04_Alt(int row);
int Update_Char_Special_05(int row);
int Update_Char_Special_06(int row);
int Update_Char_Special_07(int row);
int Update_Char_Special_08(int row);
int Update_Char_Special_09(int row);
int Update_Char_Special_10(int row);
int Update_Char_Special_10_Alt(int row);
int Update_Char_Special_11(int row);
int Update_Char_Special_12(int row);
int Update_Char_Special_13(int row);
int Update_Char_Special_14(int row);
int Update_Char_Special_17(int row);
int Update_Char_Special_18(int row);
int Update_Char_Special_19(int row);
int Update_Char_Special_19_Alt(int row);
int Update_Char_Special_20(int row);
int Update_Char_Special_21(int row);
int Update_Char_Special_22(int row);
int Update_Char_Special_23(int row);
int Update_Char_Special_24(int row);
int Update_Char_Special_25(int row);
int Update_Char_Special_26(int row);
int Update_Char_Special_27(int row);
int Update_Char_Special_28(int row);
int Update_Char_Special_29(int row);
