// battle_local.h -- helpers shared by the battle folder's files only
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "anim/anim.h"
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "core/core.h"
#include "sound/sound.h"

struct Motion;


// The HUD's counters after the frame is drawn: the readout timers in every
// frame, the fade of each combo counter drawn in a shown frame.
void Age_Hud_Counters();

// 1 while player row holds down: its stick's down flag or its down key
// (the message slot in network play).
int Is_Down_Held(int row);

// ---------------------------------------------------------------------------
// Pieces of the action state machine shared by its files

inline constexpr float DUST_TRAIL_END = 5.0f;   // scale_end of the dust trails of dashes and jumps

// Whether state is one of states.
inline bool In_States(int state, std::initializer_list<int> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// The supers: O_D_1 to O_D_5.
inline bool Is_Super(int action)
{
    return action >= O_D_1 && action <= O_D_5;
}

inline int Opponent_Of(int row)
{
    return row == 0 ? 1 : 0;
}

// Rows 0 and 1, the fighters.
inline bool Is_Fighter_Row(int row)
{
    return row >= 0 && row < FIGHTER_ROWS;
}

inline constexpr int DUMMY_ROW = 1;   // training: the dummy is always row 1

// Moves the row d along its yaw (back for a negative d). Only a free move
// (MOVE_FREE) is applied here; the result of the mover is handed back.
int Step_Char(int row, float d);
// The same through Move_Char_X_Basic, which pushes a grounded opponent along.
int Step_Char_Basic(int row, float d);

// A clock step written +a/+b: clock := clock + clock_speed + a, then clock_speed += b.
inline void Step_Char_Clock(Char_Work &cw, float a, float b)
{
    cw.clock = cw.clock + cw.clock_speed + a;
    cw.clock_speed += b;
}

// The clock, its speed and the phase back to 0.
inline void Stop_Char_Clock(Char_Work &cw)
{
    cw.clock_speed = 0.0f;
    cw.phase = 0;
    cw.clock = 0.0f;
}

// attack_state, attack_armed, busy_a, busy_b and the nine chain flags := 0.
inline void Clear_Attack_And_Busy(Char_Work &cw)
{
    cw.attack_state = 0;
    cw.attack_armed = 0;
    cw.busy_a = 0;
    cw.busy_b = 0;
    cw.chain_used.fill(0);
}

// The open window's values from the move entry; attack_state := 2.
void Open_Hit_Window(Char_Work &cw, const Move_Data &m, int action);
// A dust trail in the first free of the row's trail records, at x and the
// row's height and depth; none when all are in use.
void Spawn_Dust_Trail(int row, float x);
// The motion of the row's model slot's set, or nullptr when the set is not
// loaded or the action has no motion.
Motion *Get_Slot_Motion(int row, int action);
// Key `key` of the motion := pose A of the row's blend slot. A key the
// motion does not have is traced, never written.
void Store_Pose_Key_Checked(Motion *motion, int row, int key);

// The states each file handles, called by Update_Char_Action.
void Update_Normal_Action(int row, Char_Work &cw);   // 9-17, 19, 20
void Update_Rush_Action(int row, Char_Work &cw);     // S_ATT_4
void Update_Burst_Action(int row, Char_Work &cw);    // BURST
void Update_Throw_Action(int row, Char_Work &cw);    // Throw
void Update_Blend_Action(int row, Char_Work &cw);    // BLEND
void Update_Reaction_Action(int row, Char_Work &cw); // 50-60

// A launched row hits the floor: BOUND, rising again as air_kind 9, with
// the bounce dust in record 0 of the row's g_Effect_Obj.
void Start_Floor_Bounce(int row);

// ---------------------------------------------------------------------------
// State checksum: which bytes of which records it reads

struct Checksum_Field {
    const char *name;
    size_t offset;     // within the record
    size_t size;
    size_t align;
    bool counts = true;   // false: named so the table stays whole, but left out of the sum
};

// A field of a table that the sum leaves out, like alignment.
constexpr Checksum_Field Left_Out(Checksum_Field f)
{
    f.counts = false;
    return f;
}

// The sum reads records in stripes of this many bytes.
inline constexpr size_t CHECKSUM_STRIPE = 64;

// A stripe of a record with bytes the sum leaves out (alignment between
// fields or after the last one, fields left out): keep is 0xFF on the
// bytes that count, 0 on the others and past the record's end.
struct Checksum_Stripe_Mask {
    size_t stripe;   // index from the record's first byte
    unsigned char keep[CHECKSUM_STRIPE];
};

// count records of stride bytes from base. Records without masks are read
// as one run of stride x count bytes; the others one at a time, each from
// a new stripe, their masked stripes through the mask.
struct Checksum_Record {
    const char *name;
    void *base;
    size_t stride;
    size_t count;
    const Checksum_Field *fields;   // every field in order (the masks are made from them)
    size_t field_count;
    const Checksum_Stripe_Mask *masks;
    size_t mask_count;
};

// The covered records in the order they are hashed; values kept behind
// accessors (the random generator's state) follow them in the sum.
std::span<const Checksum_Record> Get_Checksum_Records();

// The same sum as Battle_State_Checksum, worked out with plain 64-bit
// integers; Battle_State_Checksum uses the vector unit where the machine
// has one, and the two must agree.
uint64_t Battle_State_Checksum_Plain();

// ---------------------------------------------------------------------------
// Hit detection: the attack box and the struck fighter's body (battle_hit.cpp)

// An attack box: x measured in the attacker's facing direction, both axes
// relative to its pos_x and pos_y.
struct Attack_Box {
    int x_lo, y_lo, x_hi, y_hi;
};

// The box of fighter row's attack_action at its clock: hit 1's box, or that
// of an open second or third window, anchored at a joint where the move
// says so. With hit_angle, the joint direction of hit 1's anchor or of the
// open window goes there too (left alone when no such joint applies).
// 0, and no box, for a row other than 0 or 1, an action outside the attacks
// (S_ATT_1 .. O_D_5), or an anchor joint outside the joint table.
int Build_Attack_Box(int row, Attack_Box &box, float *hit_angle);
// The box's x range in world units: mirrored for facing -1; 0 for any other facing.
int Get_Attack_Box_X(const Char_Work &cw, const Attack_Box &box, float &lo, float &hi);
// Joint x, y of fighter row from g_Char_Bone_Matrix; 0 outside the tables.
int Get_Joint_Point(int row, int joint, float &x, float &y);
// How many joints of fighter row count as its body: g_Hit_Bone_Count of its
// char_id, 0 for an id outside the table.
int Get_Body_Point_Count(int row);
// Fighter row was struck at (x, y): hit_lock and hit_react := 0, g_Hit_Pos := (x, y).
void Mark_Body_Hit(int row, float x, float y);
// The owner of bank gains gauge for the shot's hit, in ROUND_FIGHT and unless the shot gives none.
void Pay_Shot_Gauge(int bank, const Obj_Work &shot);

// ---------------------------------------------------------------------------
// Fighter control: what the human control and the computer opponent share
// (battle_control*.cpp, battle_cpu*.cpp)

inline bool Is_Training()
{
    return g_Game_Mode == GAME_MODE_TRAINING;
}

inline bool Is_Damage_State(int state)
{
    return state == DAM || state == S_DAM || state == J_DAM;
}

// Characters the controls and the computer treat apart, by char_id.
// The leaper's specials 21-28 are leaps (no stock cancel out of them),
// button 4 with a direction leaps, and it has two air actions after
// landing, one after a stock cancel. The other never back-steps by the
// stick, only through the dash triggers.
inline constexpr int CHAR_LEAPER = 14;
inline constexpr int CHAR_NO_BACK_STEP = 43;

// Movement figures of the human control, which the computer's own moves copy.
inline constexpr float JUMP_SCALE = 100.0f;        // vel_y = jump_power x this
inline constexpr float BACK_STEP_RISE = 66.0f;     // vel_y of a back step
inline constexpr float RUN_SCALE = 3.0f;           // a run is this many walks, times the dash factor
inline constexpr float AIR_DASH_HEIGHT = 300.0f;   // lowest pos_y of an air dash
inline constexpr float THROW_RANGE = 400.0f;       // the thrower ends exactly this far from its opponent

// The opponent of row stands where a throw or a grab may take it: not
// reeling, guarding, downed or bursting, not blending out of a guard, and
// no longer waking up.
bool Is_Catchable_Opponent(int row);
// The throw of row on its opponent, both rows put into it: the thrower
// set back to 400 in front of the opponent, Throw with the escape window
// open, hit-stop raised.
void Start_Throw(int row);
// Guard or damage cancel into BURST, paying cost stocks (also in training).
void Start_Burst(int row, int cost);
// Stock cancel: back to STAND (SIT crouching; up again and sliding forward
// in the air). with_ramp: the air slide also carries a full dash ramp.
void Start_Stock_Cancel(int row, bool with_ramp);
// Recovery out of J_DAM, rising as air_kind.
void Start_Air_Recovery(int row, int air_kind);
// BACK_DASH rising at vel_y.
void Start_Back_Step(int row, float vel_y);
// Into DASH from the current pose (kept when already dashing).
void Start_Run_Dash(int row);
// An air dash with its ring, after the row has turned to its opponent.
// side +1 or -1: toward +x or -x when on_screen, else forward or back.
void Start_Air_Dash(int row, int side, bool on_screen);
// Latches of buttons 1-4 of the player := 1.
void Set_Attack_Latches(int player);

// A human row the controls handle: a keyboard device exists, the row is
// not computer-played and not locked.
bool Is_Control_Row(int row);
// The commanded scan at a button level: command types 1-18, inside each the
// actions SP_1 .. O_D_5; the first move whose command is entered is
// requested. for_stance_ex: moves barred from the stance EX are passed
// over and the row's attack_state is not asked. The action requested, or -1.
int Run_Command_Scan(int row, int level, bool for_stance_ex);
// The movement of a human row in pass 0 (after its attack steps), and the
// dash triggers that follow both rows on every pass.
void Check_Movement_Input(int row);
void Check_Dash_Triggers(int row);

// The computer's per-frame parts (battle_cpu*.cpp). The decisions of a
// frame: CPU_GO_ON when the frame goes on to the movement, else the
// result Update_Cpu_Player returns at once.
inline constexpr int CPU_GO_ON = -1;
int Decide_Cpu_Action(int row);
// The computer's jump start; air_kind -1 draws the direction.
void Start_Cpu_Jump(int row, int air_kind);
// BLEND toward the target motion at time t, ending as sub_state says.
void Blend_Cpu_To(int row, int target, float t, int sub_state);
// Ends a movement decision: back to STAND, decision over.
void Return_Cpu_To_Stand(int row);
// |dx| to the opponent, truncated; and the float value.
int Cpu_Distance(int row);
// Height of the opponent's joint 0.
float Cpu_Joint_Height(int row);
// The battle frame's hit resolution (battle_frame_hits.cpp, battle_frame_end.cpp)

// What one battle frame notes per row while it resolves shots and attacks.
struct Frame_Hit_Words {
    std::array<int, FIGHTER_ROWS> guarded;   // the row guarded or absorbed something this frame
    std::array<int, FIGHTER_ROWS> dodge;     // character 13's dash: passes through hits
    int row0_open_window;                    // row 0's window was open when the shots moved
};

inline constexpr float FRAME_DEG_TO_RAD = 0.0174533f;
inline constexpr int DUMMY_GUARD_FRAMES = 30;

// The clashes of beams with shots, then each shot's clashes and its hit.
void Resolve_Beam_Clashes();
void Resolve_Shots(Frame_Hit_Words &words);
// Character 17's ball struck by an open attack box.
void Strike_Balls();
// Each fighter's open window against the other.
void Resolve_Attacks(Frame_Hit_Words &words);
// After the hits: the knock-outs and the end of the round; 1 while the
// knock-out pause still runs (the frame ends there).
void Check_Knock_Outs();
int Finish_Round();
// With both rows played by the computer nobody can press button 1 or 2:
// a winner whose script has no win pose of its own then stands in WIN_0
// this many frames from the start of its win blend, and the round is over
// as if the pose were skipped.
inline constexpr int UNATTENDED_WIN_FRAMES = 120;
// The row that wins the match with this frame's round wins: -1 none yet. A
// double knock-out that brings both rows to the wins needed is decided once,
// for row 1: the player has not beaten the opponent.
int Get_Match_Winner();
// Round wins that win the match: g_Round_Count - g_Round_Count / 2.
int Get_Wins_Needed();

// Damage of a hit by attacker on the other row before the counter rules:
// base x the attacker's combo scale x the balance factor / the defender's
// divisor, less up to 30 % for a defender at low life.
float Get_Hit_Damage(int attacker, float base);
// combo_scale_prev := combo_scale; combo_scale -= step, at least the floor.
void Step_Combo_Scale(Char_Work &attacker, float step);
// A guarded row with stocks left stays at life 0 for a while instead of falling.
void Apply_Revive_Rule(int row);
// The balance meter moves toward the side of the attacker (pressure on
// the other row), or back toward 0 (never across it).
void Push_Balance(int attacker, float amount);
void Ease_Balance(int attacker, float amount);

// The scripts' entry points (battle_action.cpp), set by Set_Char_Script_Table.
extern Char_Script_Table g_Char_Scripts;

// ---------------------------------------------------------------------------
// Battle globals and routines that only the battle folder uses

// Every round starts in the base form: obj_id := char_id and alt_form := 0
// together (so the model slot is the row's own again), and the overhead
// camera a script asked for is dropped. Part of Reset_Char_Work_For_Round;
// 0 for a row other than 0 or 1.
int Reset_Char_Form(int row);
// Match end: the team lists go to prev_team_order and prev_team_costume for
// the next selection; posed, team_pick_state and team_pick_flags := 0.
int Save_Char_Team_Picks(int row);
// One call per drawn battle frame for an active mob (the caller checks): runs
// its motion clock through the cycle of the stage type and of mob type 3,
// which rings sound effect 56 at two phase ends. A mob outside 0-29 is ignored.
void Update_Stage_Object(int index);
// Step-dash speed factor by object id, 1.0 for most.
extern const std::array<float, OBJ_ID_COUNT> g_Dash_Speed_Table;
// Its entry for the object id; 1.0 for an id outside the table.
float Get_Dash_Speed(int obj_id);
// 1 queued; 0 refused, and the row is left as it was.
int Queue_Char_Action(int row, int action, int level);
// The same for moves that may start in any stance: fewer refusals, and the
// row is put on its feet first.
int Queue_Char_Action_Any_Stance(int row, int action, int level);
// The request step of the battle frame: a request still made from the
// row's current state is started; any request is then dropped. 1 when one
// was started.
int Start_Queued_Action(int row);
// The row's footstep sound (variant 0 or 1) from its sound set.
void Play_Footstep_Se(int variant, int row);
// Writes pose a and pose b of the row's model slot's set into keys 0 and 1
// of the target motion, both sampled with the angle flag given. 0 when the
// set is not loaded (nothing sampled).
int Rekey_Motion(int row, int target, Rekey_Pose a, Rekey_Pose b, int angle_flag = 0);
// downed, hit_immune and pass_through := 0.
void Clear_Reaction_Flags(int row);
extern float g_Camera_Z_Offset;    // CAMERA_Z_OFFSET, set every battle frame
// The round intro steps ROUND_INTRO -> ... -> ROUND_FIGHT and the knock-out
// banner's timing; nothing in the other phases.
void Step_Round_Banners();
// The row's direction this frame into dir_history, the charges and
// g_Dir_Expire_Timer. 0 for a row other than 0 or 1.
int Update_Dir_History(int row);
// A direction repeated in entry 0 of dir_history: the history is wiped once
// it has been held too long, so that an old motion cannot wait forever.
int Expire_Held_Direction(int row);
// Training mode, player 0 only: the player's direction goes into g_Input_Log
// when it differs from the newest entry.
int Update_Input_Display(int player);
// A direction code (1-9, keypad layout) as the row reads it: 6 forward,
// 4 back. Anything else is kept.
inline int Relative_Code(int code, int facing)
{
    constexpr int MIRROR[10] = {0, 3, 2, 1, 6, 5, 4, 9, 8, 7};
    if (facing >= 0 || code < 0 || code > 9)
        return code;
    return MIRROR[code];
}
// Raises cmd_flag (with cmd_timer) for the motions that dir_history ends
// with, read relative to facing, and for the completed charges.
int Check_Command_Input(int row);
// Whether the command of the row's move action is entered now; never for
// the action the row is performing.
bool Check_Move_Command(int row, int action);
// A network game: both players' inputs come from the exchange, and the
// battle runs by the rules both machines share.
int Is_Net_Play();
// Any stick flag or direction key at all: the opposite of neutral. In network
// play a key slot counts when its value is not 0, pressed bit or not.
int Is_Any_Dir_Input(int player);
// Forward and back relative to the facing of row `player`.
int Is_Forward_Held(int player);
int Is_Back_Held(int player);
// The fighters' figures by char_id, put in at every round start.
extern const std::array<float, CHAR_ID_COUNT> g_Life_Max_Table;
extern const std::array<float, CHAR_ID_COUNT> g_Walk_Speed_Table;
extern const std::array<float, CHAR_ID_COUNT> g_Jump_Power_Table;
// Each row's state and sub_state just before its action update of this frame.
extern std::array<int, FIGHTER_ROWS> g_Prev_State;
extern std::array<int, FIGHTER_ROWS> g_Prev_Sub_State;
// Training dummy: 30 after it guarded or was hit, counted down each frame.
extern int g_Dummy_Guard_Timer;
// The background figures of a stage type, while the stage objects are on.
void Init_Stage_Mobs(int stage_type);
// The four model slots' models and motion sets released, the blend buffer cleared.
int Release_Char_Models();
// Fighter row 0 or 1's motion set and model into its slot (and its second
// body into row + 2) by its char_id and costume, its blend keys and faces.
int Load_Char_Models(int row);
// The local calendar time.
void Get_Local_Time(Local_Time &out);
// 1 when the computer-controlled row counters a throw this frame (draws Random).
int Decide_Cpu_Counter(int row);
// Air actions and jumps of a grounded row, by character.
void Reset_Air_Actions(int row);
// The same after a stock cancel: fewer for some characters, one jump less in the air.
void Restore_Air_Actions(int row);
// Per row, kept across rounds.
extern int g_Cpu_Think_Count[2];   // frames toward the next decision at the low difficulties
extern int g_Cpu_Move_Active[2];   // 1 while a pause, walk, dash or back step decision runs
extern int g_Cpu_Walk_Dir[2];      // facing when the walk or dash was chosen: the walk moves by it
// Per-character flight factors, indexed by char_id 0-29.
extern const std::array<float, CHAR_ID_COUNT> g_Air_Speed_Table;   // horizontal jump factor (x walk_speed)
extern const std::array<float, CHAR_ID_COUNT> g_Air_Rise_Table;    // vertical jump factor (x vel_y)
extern const std::array<float, CHAR_ID_COUNT> g_Air_Dash_Table;    // air-dash slowdown factor
// As Move_Char_X, but a grounded opponent in the way is pushed along.
int Move_Char_X_Basic(int row, float dx);
// gauge += amount, capped at GAUGE_MAX (no lower bound).
void Add_Gauge(int row, float amount);
// Books one hit of the attacker's combo: count, scale step (floor 0.1) and damage.
void Count_Combo(int row, float damage, float step);
// Body points of each character (joints 0 .. n - 1), by char_id.
extern const std::array<int, CHAR_ID_COUNT> g_Hit_Bone_Count;
// Whether the shot touches a joint of the fighter it strikes; 0 for beams.
int Check_Shot_Hit(int bank, int slot);
// Whether the beam's band covers a joint of the fighter it strikes; 0 for
// a shot that is no beam.
int Check_Beam_Hit(int bank, int slot);
// Whether the beam in slot 0 or 1 of its bank covers a corner of the other
// shot's box (the shape of the band is fixed by the slot). Changes nothing.
int Check_Beam_Hit_Shot(int bank, int slot, int other_bank, int other_slot);
// Whether fighter row's attack box meets the shot in slot 0 of the bank.
int Check_Attack_Hit_Shot(int row, int bank);
// The opponent's breakable shots that fighter row's open attack box
// overlaps vanish (every shot, when the move breaks all). Always 0.
int Check_Attack_Breaks_Shots(int row);

// ===========================================================================
// Guard decision and the guard particle burst (battle_guard.cpp,
// battle_hit_effect.cpp)
//
// A human guards by holding a direction or by standing in a guard or stance
// state; a computer row by a draw of Random whose odds the battle frame sets
// every frame. The battle frame asks the stance test first and, for
// attacks, Check_Guard only when the stance does not catch the hit.
// ===========================================================================

// 1 when struck row's guarding stance catches the shot.
int Is_Guarding_Shot(int bank, int row, int slot);
// 1 when struck row's guarding stance catches attacker's current attack.
int Is_Guarding_Attack(int attacker, int row);
// Whether the opponent of attacker guards its current attack.
bool Check_Guard(int attacker);
// Restarts all 50 guard particles of fighter row at g_Hit_Pos.
void Spawn_Particle_Burst(int row);
// A hit pays its owner damage / g_Gauge_Divisor gauge.
extern const float g_Gauge_Divisor;
