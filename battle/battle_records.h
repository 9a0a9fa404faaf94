// battle_records.h -- the battle's records: the fighter work record, the stage mobs,
// the game objects and the frame values their readers use
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "movedata/movedata.h"

struct Motion;
struct Model_Work;
struct Fighter_Look;

// ===========================================================================
// Fighter work record
//
// One Char_Work per row of g_Char_Work, for the whole run. Rows 0 and 1 are
// the two fighters (row 0 starts on the left; the opponent of row r is 1 - r);
// rows 2-7 carry no fighter, only the costume states of the companion model
// slots. Units: world units for positions (floor at pos_y 0), radians for
// angles unless marked degrees, battle frames for timers (counted down by the
// battle frame while positive unless marked otherwise). "round:" gives the
// value Reset_Char_Work_For_Round puts in; "kept" fields keep their value
// from the previous round or battle.
// ===========================================================================

inline constexpr int CHAR_WORK_ROWS = 8;
inline constexpr int FIGHTER_ROWS = 2;

inline constexpr int DIR_HISTORY_LEN = 15;
inline constexpr int CHAIN_FLAG_COUNT = 9;
inline constexpr int CMD_FLAG_COUNT = 20;          // one per Command_Type, with room to spare
inline constexpr int SPARK_SLOT_COUNT = 30;
inline constexpr int HIT_PARTICLE_SLOT_COUNT = 50;
inline constexpr int FLASH_SLOT_COUNT = 50;
inline constexpr int CHAR_WORK_BONES = 100;        // one per bone a motion may have
inline constexpr int TEAM_MEMBER_COUNT = 3;
inline constexpr int SUPER_CUT_COUNT = 5;

// A word of a fighter row that the select screen's loader thread writes
// while the main thread runs: an atomic int that the row can still be
// cleared and copied with (a copy reads and writes it relaxed). Reads and
// writes that hand a load over say their order, as std::atomic does.
struct Shared_Int : std::atomic<int> {
    constexpr Shared_Int(int v = 0) noexcept : std::atomic<int>(v) {}
    Shared_Int(const Shared_Int &o) noexcept : std::atomic<int>(o.load(std::memory_order_relaxed)) {}
    Shared_Int &operator=(const Shared_Int &o) noexcept
    {
        store(o.load(std::memory_order_relaxed), std::memory_order_relaxed);
        return *this;
    }
    using std::atomic<int>::operator=;
};
static_assert(sizeof(Shared_Int) == sizeof(int) && alignof(Shared_Int) == alignof(int));

struct Char_Work {
    // Identity, position and movement
    int state;                      // Action_Id of the current action. round: STAND
    int costume;                    // 0-5: data folder suffix; key char_id + 30 x costume. kept (team: team_costume)
    int costume_state;              // costume parts shown, 0-2 (-1 none). kept
    int air_kind;                   // -1 crouching, 0 standing, above 0 airborne. round: 0
    float pos_x, pos_y, pos_z;      // world units; pos_x within +-4000. round: (-560, 0, 0) row 0, (560, 0, 0) row 1
    std::array<float, 4> preview_anim;  // title/select preview animation. kept
    std::array<float, 3> dash_ring_pos; // where the last air dash started. kept
    int dash_ring_active;           // 1 while the air-dash ring grows (the drawing clears it). round: 0
    float jump_power;               // g_Jump_Power_Table[char_id]. round: from the table
    float dash_ring_size;           // 0.0 at the air-dash start, +1.0 per drawn frame, ends at 10.0. kept
    float dash_ring_dir;            // +1.0 toward +x, -1.0 toward -x. kept
    float walk_speed;               // walking step per frame, g_Walk_Speed_Table[char_id]. round: from the table
    float slide_speed;              // ground slide after a dash or leap, /1.06 per frame, ends below 2. round: 0.0
    int slide_dir;                  // +1 or -1 along x. kept
    float vel_y;                    // vertical speed of a flight, always positive. kept
    float launch;                   // launch factor of the row's flight after a hit (1.4 after a throw escape). kept
    int jump_lock;                  // frames (5, or 3) with no further jump start. kept
    int char_id;                    // Char_Id, 0-29 in battle (30-43 on the select screen). kept (team: team_order)
    int dash_latch;                 // double tap: 0 idle, +-1 first tap held, +-2 released. kept
    int dash_latch_timer;           // 8 while the first tap is held and after it. kept
    int dash_tap_timer;             // 12 at the second tap. kept
    int dash_toward;                // 1 second tap toward the opponent (dash), 0 away. kept
    int air_actions_left;           // air dashes left (refilled on landing). kept
    int busy_a, busy_b;             // 1 from an action's start until its end. round: 0
    float rot_x;                    // body rotation about x; only ever set to 0. kept
    float yaw;                      // -pi/2 while facing +1, +pi/2 while -1. round: -pi/2 row 0, +pi/2 row 1
    float tilt;                     // body tilt, lowered in J_DAM. round: 0.0
    std::array<int, DIR_HISTORY_LEN> dir_history;  // numpad directions, newest first, 0 empty. kept
    int back_charge;                // frames back held, cap 37 (1000 during a stock cancel). kept
    int down_charge;                // frames down held, cap 37 (1000 during a stock cancel). kept
    int back_charge_ready;          // 6 while the back charge is full. kept
    int down_charge_ready;          // 6 while the down charge is full. kept
    int facing;                     // +1 when the opponent is on the +x side. round: +1 row 0, -1 row 1
    int obj_id;                     // Obj_Id: move data, timing rows and script. round: char_id
    int cpu_flag;                   // computer-control flag; cleared at battle start and on continue. kept
    float clock;                    // motion clock in keys (1.0 = key 1). round: 0.0
    int phase;                      // timeline phase 0, 1, 2, or 100 (S_ATT_4 rush). round: 0
    int air_phase;                  // JUMP 0 rising / 1 falling; phase of the air dashes and BACK_DASH. round: 0
    float clock_speed;              // added to clock every frame. round: 0.0
    int attack_state;               // 0 idle, 1 armed, 2 window open, 3 hit connected, 4 continue. round: 0
    int attack_armed;               // 1 from an attack's start until it ends. round: 0

    // Hit effects spawned on this row when it is struck. round: every kind 0
    std::array<int, SPARK_SLOT_COUNT> spark_kind;           // 0 free
    std::array<float, SPARK_SLOT_COUNT> spark_scale;        // 1.0 at spawn
    std::array<float, SPARK_SLOT_COUNT> spark_angle;        // degrees
    std::array<std::array<float, 3>, SPARK_SLOT_COUNT> spark_pos;
    std::array<int, HIT_PARTICLE_SLOT_COUNT> hit_particle_kind;     // 0 free, 1 or 2
    std::array<float, HIT_PARTICLE_SLOT_COUNT> hit_particle_scale;  // 1.6 at spawn
    std::array<float, HIT_PARTICLE_SLOT_COUNT> hit_particle_speed;  // 1 + Random(15) x 0.06666667
    std::array<float, HIT_PARTICLE_SLOT_COUNT> hit_particle_angle;  // degrees, Random(360)
    std::array<std::array<float, 3>, HIT_PARTICLE_SLOT_COUNT> hit_particle_pos;
    std::array<int, FLASH_SLOT_COUNT> flash_kind;           // 1 active; only entry 0 is used
    std::array<float, FLASH_SLOT_COUNT> flash_scale;        // 1.0 at spawn
    std::array<float, FLASH_SLOT_COUNT> flash_speed;        // 1 + Random(15) x 0.06666667
    std::array<float, FLASH_SLOT_COUNT> flash_angle;        // degrees, Random(360)
    std::array<std::array<float, 3>, FLASH_SLOT_COUNT> flash_pos;

    // Life, gauge and the current attack
    int force_launch;               // per frame: this row's body hits launch like a launcher. kept
    float life_max;                 // g_Life_Max_Table[char_id]. round: from the table (team: winner keeps)
    float life;                     // below 0 is a KO, exactly 0 is not. round: life_max (team: winner keeps)
    float gauge;                    // super gauge 0-100. kept (0 at battle start)
    float trail_life;               // HUD damage trail, follows trail_target by 2 per frame. round: life_max (as life)
    float trail_target;             // life right after the last damage. round: life_max (as life)
    int trail_delay;                // frames (40) before the trail follows. kept
    float atk_damage;               // Move_Data damage of the open window. kept
    float atk_guard_damage;         // Move_Data guard_damage of the open window. kept
    float damage_divisor;           // divisor of the damage the row takes. round: 1.0
    int invulnerable;               // 1: attacks and shots do not hit the row. round: 0
    int attack_action;              // action whose values are in atk_*. kept
    std::array<int, CHAIN_FLAG_COUNT> chain_used;  // light/medium/heavy/4 standing, then crouching, [8] spare. round: all 0
    int jumps_left;                 // 2 on the ground; -1 per jump. kept
    int atk_hit_stop_ms;            // Move_Data hit_stop_ms of the open window, ms. kept
    int ko;                         // 1 once knocked out. round: 0
    int slide_mode;                 // 0 none, 1 started by DASH, 2 sliding. round: 0
    int in_throw;                   // 1 while the row takes part in a throw. round: 0

    // Combo bookkeeping and readouts
    int combo_hits;                 // attacker: hits of the current combo. round: 0
    float combo_scale;              // attacker: damage scale, 1.0 fresh, floor 0.1. round: 1.0
    float combo_scale_prev;         // combo_scale before the last hit. round: 1.0
    int combo_hits_shown;           // hit count on the HUD; scales DAM/S_DAM knockback. round: 0
    int combo_show;                 // HUD combo counter phase. kept
    int combo_show_timer;           // HUD combo counter fade 0-255. kept
    int combo_hold_timer;           // frames (62) the counter holds. kept
    int select_state;               // select screen state. kept

    // Reactions, hit and guard state
    int down_timer;                 // DOWN: 30 frames on the floor. round: 0
    int lock_timer;                 // not hit and not played by the computer while positive. round: 0
    int wake_timer;                 // 2 reaction blends, 3 guarded air landing, 15 after get-up. kept
    int atk_hit_level;              // Hit_Level of the open window. kept
    int round_wins;                 // rounds won in the match. kept (0 at battle start)
    int round_wins_prev;            // round_wins at the previous round start (set by Init_Round). kept here
    int hit_react;                  // 1 during a super or a scripted action: hit tests pass over the row. round: 0
    int script_timer;               // frame countdown of a character script. kept
    int hit_lock;                   // 1: automatic chain of normals. round: 0
    int launch_lock;                // 1 while a launched row may not recover in the air. round: 0
    int hit_mark_shown;             // 1 while a hit mark is shown. round: 0
    int hit_mark_kind;              // 1-3. kept
    int hit_mark_timer;             // frames (93), counted down by the drawing. kept
    int hit_by_shot;                // 1: the last hit came from a shot. kept
    int thrown;                     // 1 after being thrown, until the get-up. round: 0
    int guard_state;                // back-press detector: 0 idle, 1 fresh (8 frames), 2 after (5). round: 0
    int guard_back_held;            // back held in the previous detector step. kept
    int guard_timer;                // frames left in guard_state 1 or 2. kept
    int guard_flash_timer;          // 5 after the row guarded. kept
    std::array<int, CMD_FLAG_COUNT> cmd_flag;   // per Command_Type: 1 while entered. kept
    std::array<int, CMD_FLAG_COUNT> cmd_timer;  // per Command_Type: frames the flag stays up (6). kept
    int shot_stock;                 // character 4's shots left. round: 6 (12 for character 4)
    int escape_latch;               // 1 after a throw-escape attempt step. round: 0
    int air_hits;                   // hits taken in the air; 0 on landing. round: 0
    int frame_flag;                 // one frame: a body hit neither stops nor reacts the row. kept
    int downed;                     // 1 from BOUND until the get-up ends. round: 0
    int freeze;                     // super freeze frames (25), counted down by the drawing. round: 0
    int counter_hit_timer;          // 25 frames of the counter-hit readout (HUD). round: 0
    int trade_hit_timer;            // 25 frames of the reduced-hit readout (HUD). kept
    int escape_penalty_timer;       // banner frames, counted down by the HUD; nothing sets it. kept
    int sub_state;                  // action held in BLEND; step of some reactions. round: 0
    int throw_escape_window;        // thrower: frames (7) in which the victim may escape. kept
    int action_latch;               // attacker: 1 after its hit launched the opponent. kept
    float dash_ramp;                // 0-1 running dash ramp (+0.05 per frame); 5.0 after leaps. round: 0.0
    int hit_hold_timer;             // 18 frames after a body hit; then attack_state 3 -> 4. round: 0
    float blend_speed;              // landing blend: clock_speed += blend_speed per frame. kept
    int jump_start_timer;           // 5 at a jump start; jumping normals refused meanwhile. kept
    int grab_pending;               // 1 from a command grab's first frame until its catch test. kept
    int counter_flag;               // set by the counters of some character scripts; nothing reads it. kept
    int start_flag_b;               // reaction flags cleared by a grab; nothing reads them. kept
    int action_flag_a;              // kept
    int action_flag_b;              // kept
    float throw_power;              // throw damage factor: 1.4 when throw_strong, else 1.0. round: 1.0
    int hold_victim;                // 1 while this row's script drives the opponent. round: 0
    int hold_no_push;               // 1 while a hold skips push-apart and stage clamp. round: 0
    int borrow_pose;                // victim: posed with the holder's borrowed_motion. round: 0

    // Pose state of the swing bones, per bone
    std::array<std::array<float, 3>, CHAR_WORK_BONES> swing_ref_now;   // round: all 0
    std::array<std::array<float, 3>, CHAR_WORK_BONES> swing_ref_prev;  // round: all 0
    std::array<std::array<float, 3>, CHAR_WORK_BONES> swing_angle;     // degrees x, y, z. round: all 0
    int pose_step;                  // 1: a battle frame passed since the last pose. round: 0

    // Stocks, cancels and the drawn model
    int stocks;                     // revivals and stock cancels. round: g_Skill_Count (team winner: +1, capped)
    int stock_cancel_timer;         // 6 after a stock cancel. round: 0
    int air_action_flag;            // set by air actions, cleared on the ground. round: 0
    int guard_cancel;               // 1 after a guard or damage state was cancelled into BURST. round: 0
    float burst_ring;               // BURST ring radius, +2 per frame. kept
    float model_pitch;              // model rotation about x, added to the root bone. round: 0.0
    float model_yaw;                // drawn yaw, turns 10 degrees per frame toward facing. round: as yaw
    float model_tilt;               // drawn tilt. round: 0.0
    int revive_timer;               // frames (Ms_To_Frames(3000)) held at life 0 before a stock is spent. round: 0
    int hit_immune;                 // 1: not hit (unless the attacker's guard_cancel is 1). round: 0
    int posed;                      // 0: the next pose initialises the swing state. round: 0
    int hold_frames;                // frames the struck row is held after a hit. round: 0
    int end_state;                  // 0 fighting, 1 round winner, 2 win blend or pose, 3 done. round: 0
    int win_hold;                   // win pose frames left (Ms_To_Frames(1500) at the start). kept
    float combo_damage;             // attacker: damage summed over the current combo. round: 0.0
    float combo_damage_shown;       // combo damage on the HUD. round: 0.0
    float combo_damage_max;         // largest combo damage (training readout). round: 0.0
    float combo_hits_max;           // most hits of one combo (training readout). round: 0.0
    int borrowed_motion;            // Action_Id of the opponent's motion posing this row. kept
    int ball_struck;                // 1 once the row struck its character-17 ball. kept
    int pass_through;               // 1: the fighters pass through each other. round: 0
    int jump_cancel_timer;          // 10 frames after a jump cancel. round: 0

    // Team picks and readouts
    int team_pick_count;            // select screen: members picked. kept
    std::array<int, TEAM_MEMBER_COUNT> team_order;     // members' char_id in fighting order. kept
    std::array<int, TEAM_MEMBER_COUNT> team_costume;   // members' costumes. kept
    float arc_trace;                // non-zero while an arc is traced behind arc_trace_bone; 0 every frame. kept
    int arc_trace_bone;             // bone that arc follows. round: 0
    float ribbon_angle;             // swing-ribbon request angle (set with arc_trace by some scripts). kept
    int ribbon_flag;                // swing-ribbon request flag. kept
    int team_pick_state;            // select screen word, 0 at the match end. kept
    std::array<int, TEAM_MEMBER_COUNT> prev_team_order;    // team order of the last match. kept
    std::array<int, TEAM_MEMBER_COUNT> prev_team_costume;  // team costumes of the last match. kept
    std::array<int, TEAM_MEMBER_COUNT> team_pick_flags;    // select screen words, 0 at the match end. kept
    int throw_show_timer;           // 62 frames of the throw-factor readout. kept
    float throw_show_power;         // throw_power shown by it. kept
    int repeat_flag;                // character 17: SP_11 repeated in its chain. kept
    std::array<int, SUPER_CUT_COUNT> super_cut;  // super cut-in values: 0, 256, 256, 0, 0 at a super start. kept
    int palette_flag;               // palette changer flag. kept (team: 0 for a computer row 1)
    int sweep_pass;                 // palette changer: pass of its data-check sweep, 0 or 1. kept
    int combo_record;               // most combo hits recorded in the battle. kept (0 at battle start)
    int escape_lock;                // 3 after each escape attempt step, counted down by the input. round: 0
    int free_timer;                 // 10 while free of any action. kept
    int ko_floor_off;               // 1: turns off the no-KO floor of chain and O_D_1 hits. kept
    int ko_floored;                 // 1 after a chain hit left the row at life 0. round: 0
    int alt_form;                   // 1 in the alternate form (model slot row + 2). round: 0
    float draw_fade;                // character 28's draw fade, -0.02 per frame to 0. round: 0.0
    int blink_timer;                // frames until the eyes close or open. round: (Random(200) + 200) x 10 / 16
    int blink_closed;               // 1 while the eyes are closed. round: 0
    int select_step;                // select screen step. kept
    Shared_Int load_check;          // 1 before a motion set loads (team: set by Init_Round before the reload). kept
    int stance_move;                // set by the stance input and barrier guard. round: 0
    int guard_active;               // 1 while a guard or stance guard is in force. round: 0
    int guard_air_kind;             // air_kind saved when the row blocked in the air. kept
    int throw_strong;               // 1: the next throw uses throw_power 1.4. kept
    int stance_ex;                  // 1: S_ATT_4 and the stance timers run at double step. kept
    int guard_landed;               // attacker: 1 after one of its attacks was guarded. kept
    int lend_pose;                  // thrower: the opponent is posed with borrowed_motion. round: 0
    int react_frames;               // frame counter of guard, damage and stance states. round: 0
    int cancel_charges;             // stock cancels allowed, 0-2. round: 2
    int cancel_refill_timer;        // frames toward that refill (30). round: 0
    int rush_slow;                  // S_ATT_4 rush step 0.1 instead of 0.125. kept
    int req_action;                 // queued request: action, -1 none. round: -1
    int req_state;                  // queued request: state it was made from. round: -1
    int req_level;                  // queued request: button level. kept
    int barrier_hit;                // 1 after the barrier guard stopped a hit. kept
    int special_lock;               // character 4: some specials refused while 1. round: 0
    int aura_spawn_counter;         // character 12: aura particle every second frame. kept
    int invisible;                  // per frame: the materials are not drawn. kept
    uint8_t cpu_cue;                // per frame: character 5's SP_1 hold, read by the computer. kept
    int combo_escapable;            // attacker: 0 unbroken, 1 victim could have recovered, 2 hit after that. round: 0
    int leap_dir;                   // character 14: direction 0-7 of its leap. kept
    int alt_texture;                // per frame drawing flag set by scripts. kept
    int super_backdrop;             // 1: this row's super backdrop is shown. round: 0
    float super_backdrop_fade;      // fade of that backdrop. kept
    int last_normal;                // attacker: Action_Id of the normal that hit last in the combo. kept
    int down_tap_timer;             // frames (16) after a down press. round: 0
    int extra_draw;                 // per frame drawing flag set by scripts. kept
    int camera_mode;                // per frame: 0 battle camera, 2 overhead (character 19's O_D_3). round: 0
    int face_attacker;              // per frame: a hit turns the defender toward this row. kept
    int pin_on_hit;                 // per frame: a hit pins the defender in DAM. kept
    uint8_t in_combo;               // defender: 1 while a hit extends the attacker's combo. round: 0
    std::array<std::array<float, 3>, CHAR_WORK_BONES> swing_offset;  // per bone, cleared by the pose. kept
    Shared_Int sel_loaded_char;     // select screen: character whose motions are loaded. kept
    int sel_char;                   // select screen: requested character. kept
    int sel_costume;                // select screen: requested costume. kept
    int sel_loaded_costume;         // select screen: loaded costume. kept
    uint8_t pause_button_prev;      // row 0: pad button 8 of the previous frame. kept
};

extern std::array<Char_Work, CHAR_WORK_ROWS> g_Char_Work;

// The row, or nullptr when row is not 0-7. Use it for rows that come from data.
Char_Work *Get_Char_Work(int row);

// Values of Char_Work fields that more than one part of the battle sets.
inline constexpr int NO_REQUEST = -1;             // req_action: nothing queued
inline constexpr int JUMP_START_FRAMES = 5;       // jump_start_timer at a jump start
inline constexpr int CANCEL_CHARGES_FULL = 2;     // cancel_charges at the round start and when refilled
inline constexpr int FREE_FRAMES = 10;            // free_timer once free of any action
inline constexpr int WAKE_REACTION_FRAMES = 2;    // wake_timer of the reaction blends
// blink_timer of open eyes: (Random(BLINK_OPEN_RANDOM) + BLINK_OPEN_BASE) x 10 / 16,
// 125-249 frames.
inline constexpr int BLINK_OPEN_RANDOM = 200;
inline constexpr int BLINK_OPEN_BASE = 200;

// What the round set-up decides for a fighter row before it is reset.
struct Char_Round_Start {
    float life_max;         // g_Life_Max_Table[char_id]
    float walk_speed;       // g_Walk_Speed_Table[char_id]
    float jump_power;       // g_Jump_Power_Table[char_id]
    int skill_count;        // g_Skill_Count
    int team_winner;        // 1: team mode and the row won the last round
};

// Puts every round-start value into fighter row 0 or 1 (the "round:" values
// above); char_id and costume must already be the round's. round_wins_prev is
// left to the round set-up, which compares it with round_wins first.
// 0 for any other row, which is left untouched.
int Reset_Char_Work_For_Round(int row, const Char_Round_Start &start);

// Battle start: round_wins, round_wins_prev, gauge, combo_record and cpu_flag := 0.
int Reset_Char_Work_For_Battle(int row);

// Every battle frame before the scripts run: the per-frame flags the scripts
// set anew (extra_draw with camera_mode, invisible, cpu_cue, alt_texture,
// face_attacker, pin_on_hit, force_launch) := 0, arc_trace := 0.0, pose_step := 1.
int Clear_Char_Frame_Flags(int row);

// Poses fighter row 0 or 1 (its position, facing, costume and swing state)
// from the motion at clock t with the model's bind vectors, through the
// animation runtime. model_slot and the last argument are not used. An
// unloaded motion (or a model without bind vectors, or another row) writes
// "Char_Math_Err\n" to the trace and changes nothing: 0.
int Char_Math(Motion *motion, int model_slot, float t, int row, Model_Work *model, int unused);
// What the readers need of the fighter of model slot 0-3 (row slot, its
// first body row slot % 2); false for another slot.
bool Get_Fighter_Look(int slot, Fighter_Look *look);
// Reads a 61-slot pack into model slot 0-3 with the look of its fighter
// (Load_Slot_Motion_Mot) and writes the material kinds its palette gave
// (Apply_Palette_Kinds); a slot outside 0-3 is refused. For the thread that
// draws: the select screen's loader thread reads with Load_Slot_Motion_Mot
// alone and the kinds are written when the load is taken over.
void Load_Char_Motion_Mot(int model_id, const char *path, int slot, bool costume_scale);
// False when the row's costume is below 1; otherwise true unless its
// char_id is one of those whose costumes keep bone 1's size. A row outside
// 0-7 is false.
bool Check_Costume_Scale(int row);
// The fighters and stage the start-up leaves for the first battle: stage
// type 4 (so the first battle is 0), rows 0 and 1 on characters 0 and 2,
// neither played by the computer.
void Set_Start_Fighters();

// The start-of-battle key copies for fighter row 0 or 1 with its char_id
// and the sets of model slots row and row + 2; called once the row's set
// is loaded.
int Init_Char_Motion(int row);

// ===========================================================================
// ---------------------------------------------------------------------------
// Stage mobs: the background figures of a stage, set up with the stage and
// animated and drawn by the battle drawing.

inline constexpr int STAGE_MOB_MAX = 30;

struct Stage_Mob {
    uint8_t active;       // 1 = drawn and animated
    int motion;           // motion index in the mob's pack (0 in every set-up)
    int draw_variant;     // material variant of the mob draw pass
    int mob_type;         // index into g_Mob_Motion and g_Mob_Model
    float clock;          // motion clock
    float clock_rate;     // clock advance per frame
    int phase;            // animation phase
    int wait;             // frames before the clock moves again
    int wait_reload;      // wait restarted at the end of each phase
    float pos_x, pos_y, pos_z;
    uint8_t no_outline;   // 1: the outline pass leaves the mob out
};

extern std::array<Stage_Mob, STAGE_MOB_MAX> g_Stage_Mob;

// Poses stage mob `mob` (an entry of g_Stage_Mob) at its position; the
// fourth argument is not used. A mob number outside the table writes
// "Char_Math_Err\n" and poses nothing: 0.
int Char_Math_Obj(Motion *motion, int mob, float t, int unused, Model_Work *model);

// ===========================================================================
// Game objects
//
// Everything in a battle that is not a fighter: shots and beams, which can
// hit and clash, and the trails, dust, particles and auras that only show.
// They live in fixed tables for the whole run; a spawner fills a record and
// a record dies by its live flag. Clear_Battle_Objects empties every table
// at the start of a round.
// ===========================================================================

enum Shot_State : int {
    SHOT_FREE = 0,       // free slot
    SHOT_LIVE = 1,
    SHOT_LIVE_2 = 2,     // a second live phase, by kind
    SHOT_RETURN = 3,     // flying back to its owner (kind 4)
    SHOT_VANISH = 100,   // fading out; the ageing after the drawn frame frees it
};

struct Obj_Work {
    int active;              // 1 = live (effect tables; shots use state)
    int kind;                // shots: the owner's obj_id at spawn; picks the behaviour
    float pos_x, pos_y, pos_z;
    float size;              // drawing size of some kinds and of aura particles; kind 21's box
    float anim;              // animation phase of some kinds
    float half_w, half_h;    // shot box around (pos_x, pos_y)
    int state;               // shots: Shot_State; aura particles: 1 = live
    float angle;             // heading or rotation: degrees for movers, radians for beams
    float spin;              // degrees (kinds 4, 13), heading in degrees (19), vertical mode 0/2 (29)
    float speed;             // world units per frame
    int dir;                 // +1 or -1
    int timer;               // frame countdown, by kind
    int counter;             // counter, by kind
    int hit_level;           // Hit_Level of a shot
    float damage;
    float guard_damage;      // damage when guarded
    int launcher;            // 1 = a hit launches a grounded fighter
    float scale;             // current scale (age) of an effect record
    int hit_stop_ms;
    int hit_mark;            // 1 = a hit marks the struck fighter
    int hit_mark_kind;
    int clash_class;         // 0 weak, 1 mutual, 2 reflector, 3 strong
    int no_gauge;            // 1 = a hit gives the owner no gauge
    float launch;            // launch factor of a hit
    int straight;            // 1 = flies straight along dir and spins
    double durability;       // clash hit points; at 0 or below the shot vanishes
    float fade;              // drawing scale, 1.0 at spawn; runs out while vanishing
    float lift;              // vertical speed of a struck kind-17 ball
    double clash_power;      // durability taken from a shot this one clashes with
    int beam;                // 1 = a beam
    int origin_bone;         // joint of the owner where a beam starts
    int beam_texture;        // picture of a beam; no spawn sets it, so 0
    int beam_start;          // start of the beam band along its axis
    int beam_half_width;
    uint8_t untouchable;     // 1 = never clashes, never broken
    uint8_t owner_bound;     // 1 = vanishes when its owner is hit
    float scale_end;         // trails: the scale at which the trail ends
};

inline constexpr int SHOT_BANK_COUNT = 4;      // banks 0, 1: rows 0, 1; banks 2, 3: shots they took over
inline constexpr int SHOT_SLOT_COUNT = 20;
inline constexpr int EFFECT_TRAIL_COUNT = 10;
inline constexpr int EFFECT_OBJ_COUNT = 10;
inline constexpr int PARTICLE_COUNT = 50;
inline constexpr int MODE_AURA_COUNT = 2;
inline constexpr int AURA_PARTICLE_COUNT = 30;

template <int N>
using Obj_Row = std::array<Obj_Work, N>;

// Bank b belongs to row b % 2 and strikes the other row.
extern std::array<Obj_Row<SHOT_SLOT_COUNT>, SHOT_BANK_COUNT> g_Shot;
extern std::array<Obj_Row<EFFECT_TRAIL_COUNT>, FIGHTER_ROWS> g_Effect_Trail;   // after-images
extern std::array<Obj_Row<EFFECT_OBJ_COUNT>, FIGHTER_ROWS> g_Effect_Obj;       // 0 bounce dust, 1 move effect
extern std::array<Obj_Row<PARTICLE_COUNT>, FIGHTER_ROWS> g_Particle;           // guard particle bursts
extern std::array<Obj_Row<MODE_AURA_COUNT>, FIGHTER_ROWS> g_Mode_Aura;         // stance auras
extern std::array<Obj_Row<AURA_PARTICLE_COUNT>, FIGHTER_ROWS> g_Aura_Particle; // character 12's aura
extern std::array<Obj_Work, FIGHTER_ROWS> g_Landing_Dust;                      // one per row: active, pos_x, scale

// Records the presentation and the drawing pick out as well as the movement.
inline constexpr int KIND_SPHERE = 13;       // shot kind: slot SPHERE_SLOT scatters explosions into slots 6-19
inline constexpr int SPHERE_SLOT = 1;
inline constexpr int SMOKE_RECORDS = 2;      // records 0 and 1 of each row of g_Effect_Obj are smoke
inline constexpr float BEAM_END = 5000.0f;   // how far along its axis every beam band reaches

// The shot, or nullptr when bank or slot is outside the table.
Obj_Work *Get_Shot(int bank, int slot);

// Empties every object table (the round start does it).
int Clear_Battle_Objects();

// Moves and expires the shots of every bank by their kind, once per battle
// frame before the shot hit tests.
void Update_Shots();

// ===========================================================================
// Battle frame values used by the objects and the presentation
// (battle_globals.cpp)
// ===========================================================================

inline constexpr float ANIM_PHASE_STEP = 0.1f;    // per battle frame
inline constexpr float ANIM_PHASE_WRAP = 6.28f;
extern float g_Anim_Phase;    // rotating effects: +ANIM_PHASE_STEP per battle frame, wraps at ANIM_PHASE_WRAP
extern int g_Round_Index;     // rounds started in this match: 0 before the first
extern int g_Frame_Cycle3;    // 0, 1, 2, 0 ... once per battle frame
extern int g_Refill_Delay;    // training: frames before the lives refill after a direct hit
inline constexpr int REFILL_DELAY_FRAMES = 62;   // what every hit, shot, grab and throw sets it to
extern int g_Attack_Frames;   // 0 whenever an action starts

inline constexpr int g_Life_Trail_Delay = 40;   // frames before a life trail follows the damage
extern int g_Ko_Timer;        // frames: the knock-out pause, and the holds of the round intro banners
extern float g_Balance_Meter; // -100..100: pressure on row 1 moves it toward -100, on row 0 toward +100
extern int g_Stage_Gimmick;   // 1: the stage's weather layers are drawn over the battle; no stage sets it

enum Round_Phase : int {
    ROUND_INTRO_DUEL_HOLD = -4,     // the call to fight held
    ROUND_INTRO_DUEL = -3,          // the call to fight fading in
    ROUND_INTRO_NUMBER_HOLD = -2,   // the round number held
    ROUND_INTRO = -1,               // the round number fading in
    ROUND_FIGHT = 0,
    ROUND_KO = 1,
    ROUND_OVER = 2,
};

extern int g_Round_Phase;     // Round_Phase; below ROUND_FIGHT during the intro banners
extern int g_Stage_Type;      // stage of the battle, 0-4; the start-up loader leaves 4, so the first battle is 0
