// battle_cpu.cpp -- the computer opponent's frame: recovery, burst, stock cancel, think rate and its walks and dashes
#include "battle/battle.h"
#include "battle/battle_local.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"

#include "core/core.h"

#include <cmath>

// Runs one computer-played row for a frame, through Update_Cpu_Player. Reactions come first, in a
// fixed order: air recovery, burst, stock cancel, back step. Then Decide_Cpu_Action is asked, on
// the frames Think_Now allows, and last the walk or run under way is moved. These arrays, indexed
// by row, carry a movement from frame to frame: the decision code starts it by setting timer,
// direction and active flag, and Return_Cpu_To_Stand ends it.
constinit int g_Cpu_Control[2] = {};
constinit int g_Cpu_Think_Count[2] = {};
constinit int g_Cpu_Move_Active[2] = {};
constinit int g_Cpu_Move_Timer[2] = {};
// Sign along x, taken from the facing when a movement is chosen. It is not updated when the
// fighters cross, which is how Update_Cpu_Player notices a run that now goes the wrong way.
constinit int g_Cpu_Walk_Dir[2] = {};

namespace {

constexpr int CPU_JUMP_LOCK = 5;

constexpr int BURST_STOCKS = 3;
constexpr int BURST_RANGE = 1000;
constexpr float BURST_HEIGHT = 700.0f;
constexpr float BURST_LIFE_SHARE = 0.3f;
// Taking Random(100) as 0 to 99, the draws 96 to 99 pass, 4 in 100; for the cancel below, 61 to 99
// pass, 39 in 100.
constexpr int BURST_ROLL_ABOVE = 95;        // of Random(100)
constexpr int CANCEL_ROLL_ABOVE = 60;       // of Random(100)
constexpr int DOWNED_BACK_STEP_RANGE = 500;

// Decisions are made once every THINK_WRAP + 1 frames at the low difficulties.
constexpr int THINK_WRAP_EASY = 25;
constexpr int THINK_WRAP_NORMAL = 3;

bool Is_Knocked_Down(const Char_Work &o)
{
    return o.state == DOWN || (o.state == BLEND && o.sub_state == BLEND_GET_UP);
}

// 1 when the frame ends here, with its result in result.
bool Check_Cpu_Air_Recovery(int row, int &result)
{
    Char_Work &cw = g_Char_Work[row];
    if (cw.state != J_DAM)
        return false;
    if (cw.launch_lock == 0 && cw.ko == 0 && cw.thrown == 0) {
        Clear_Reaction_Flags(row);
        Start_Air_Recovery(row, Random(3) + 1);
        result = 1;
        return true;
    }
    // With no launch lock and no throw, this point is reached only with ko set, since the recovery
    // above would have returned otherwise. The opponent's combo is then marked escapable and the
    // frame goes on.
    Char_Work &o = g_Char_Work[Opponent_Of(row)];
    if (cw.launch_lock == 0 && cw.thrown == 0 && o.combo_hits_shown > 0 && o.combo_escapable == 0)
        o.combo_escapable = 1;
    return false;
}

void Check_Cpu_Burst(int row)
{
    const Char_Work &cw = g_Char_Work[row];
    const Char_Work &o = g_Char_Work[Opponent_Of(row)];
    // The life test is strict: with life_max 1000, a life of 299 allows the burst and 300 does
    // not. The height is measured to the opponent's ROOT joint, not to its pos_y.
    if (cw.ko_floored != 0 || cw.ko != 0 || Cpu_Distance(row) > BURST_RANGE ||
        !(std::fabs(cw.pos_y - Cpu_Joint_Height(row)) < BURST_HEIGHT) || g_Difficulty < 2 || cw.state == BURST ||
        cw.stocks < BURST_STOCKS || !(cw.life / cw.life_max < BURST_LIFE_SHARE) || o.state == Throw || cw.thrown != 0)
        return;
    // The draw comes before the state test, so it is spent even when the row is not in a damage
    // state.
    if (Random(100) > BURST_ROLL_ABOVE && Is_Damage_State(cw.state))
        Start_Burst(row, BURST_STOCKS);
}

// Gives true when a cancel was started, which ends the row's frame. The move must be at
// attack_state 4, and the state test relies on the order of the states from S_ATT_1 to BURST.
bool Check_Cpu_Stock_Cancel(int row)
{
    const Char_Work &cw = g_Char_Work[row];
    const Move_Data &m = Get_Move_Data(cw.obj_id, cw.state);
    if (g_Difficulty == 0 || cw.cpu_cue != 0 || m.cpu_no_cancel != 0 || m.no_stock_cancel != 0 ||
        cw.cancel_charges <= 0 || cw.state < S_ATT_1 || cw.state > BURST || cw.attack_state != 4)
        return false;
    // Second group on purpose kept behind the first: the random sequence moves on only for a move
    // that could be cancelled at all.
    if (!(Random(100) > CANCEL_ROLL_ABOVE) || cw.hit_lock != 0 || cw.air_action_flag != 0 || cw.stocks <= 0 ||
        cw.stock_cancel_timer != 0)
        return false;
    Start_Stock_Cancel(row, false);
    return true;
}

// Does not end the frame, so the decision that follows sees the row as Start_Back_Step left it.
void Check_Downed_Back_Step(int row)
{
    const Char_Work &cw = g_Char_Work[row];
    if (Cpu_Distance(row) <= DOWNED_BACK_STEP_RANGE && Is_Knocked_Down(g_Char_Work[Opponent_Of(row)]) &&
        g_Difficulty >= 2 && (cw.state == STAND || cw.state == WALK || cw.state == SIT))
        Start_Back_Step(row, BACK_STEP_RISE);
}

// The counter wraps at the low difficulties; 1 when this frame decides.
bool Think_Now(int row)
{
    // At difficulty 0 the count runs 1, 2 and so on to 25, then 26 wraps to 0 and that frame
    // decides: once in 26 frames. At difficulty 1 it is once in 4.
    int &count = g_Cpu_Think_Count[row];
    count++;
    if (g_Difficulty == 0 && count > THINK_WRAP_EASY)
        count = 0;
    else if (g_Difficulty == 1 && count > THINK_WRAP_NORMAL)
        count = 0;
    // A walking row decides on every frame at any difficulty, so a walk can be broken off at once.
    return g_Char_Work[row].state == WALK || g_Difficulty > 1 || count == 0;
}

bool Is_Cpu_Walking(const Char_Work &cw)
{
    return cw.state == WALK || (cw.state == BLEND && cw.sub_state == BLEND_TO_WALK);
}

// Walks go the way chosen at their start; runs go the way the row faces.
void Move_Cpu(int row)
{
    Char_Work &cw = g_Char_Work[row];
    // A freeze on either fighter holds this row too.
    if (g_Hit_Stop > 0 || g_Char_Work[0].freeze > 0 || g_Char_Work[1].freeze > 0)
        return;
    // With yaw at -90 degrees times the facing, as Counter_Throw sets it, theta comes to 90
    // degrees for both facings. The sine is then 1, so the direction has to come from s for a walk
    // and from the facing branch for a run.
    const float theta = -(static_cast<float>(cw.facing) * cw.yaw);
    if (Is_Cpu_Walking(cw)) {
        const float s = static_cast<float>(g_Cpu_Walk_Dir[row]);
        // The step is offered with its sign first; pos_x and pos_z are advanced here only on
        // MOVE_FREE.
        if (Move_Char_X_Basic(row, s * cw.walk_speed) == MOVE_FREE) {
            cw.pos_x += std::sin(theta) * cw.walk_speed * s;
            cw.pos_z += std::cos(theta) * cw.walk_speed * s;
        }
    } else if (cw.state == DASH) {
        const float v = cw.walk_speed * Get_Dash_Speed(cw.char_id) * RUN_SCALE;
        if (cw.facing == 1) {
            if (Move_Char_X_Basic(row, std::sin(-cw.yaw) * v) == MOVE_FREE) {
                cw.pos_x += std::sin(theta) * v;
                cw.pos_z += std::cos(theta) * v;
            }
        } else if (Move_Char_X_Basic(row, -std::sin(theta) * v) == MOVE_FREE) {
            cw.pos_x -= std::sin(theta) * v;
            cw.pos_z -= std::cos(theta) * v;
        }
    }
}

}  // namespace

// Whole units, fraction dropped: 500.9 apart gives 500 and still passes a test for at most 500.
int Cpu_Distance(int row)
{
    return static_cast<int>(std::fabs(g_Char_Work[row].pos_x - g_Char_Work[Opponent_Of(row)].pos_x));
}

// Height of the opponent's ROOT joint, so the row passed in is the one asking, not the one
// measured.
float Cpu_Joint_Height(int row)
{
    float x = 0.0f;
    float y = 0.0f;
    Get_Joint_Point(Opponent_Of(row), ROOT, x, y);
    return y;
}

// A negative air_kind asks for a random direction: of the draws 0 to 4, 4 goes back, 3 forward and
// the rest straight up. The jump speed is set already, while the row still shows the squat blend.
// Nothing is tested here; the decision code checks May_Hop before calling.
void Start_Cpu_Jump(int row, int air_kind)
{
    Char_Work &cw = g_Char_Work[row];
    cw.vel_y = cw.jump_power * JUMP_SCALE;
    Play_Se(SE_SWING40_D, SE_VOLUME_ARG);
    cw.jump_lock = CPU_JUMP_LOCK;
    Rekey_Motion(row, BLEND, {STAND, 0.0f}, {SIT, 0.0f});
    cw.jumps_left -= 1;
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.state = BLEND;
    cw.sub_state = BLEND_JUMP_SQUAT;
    cw.in_combo = 0;
    cw.invulnerable = 0;
    cw.downed = 0;
    cw.hit_immune = 0;
    cw.air_phase = 0;
    cw.dash_latch = 0;
    cw.jump_start_timer = JUMP_START_FRAMES;
    if (air_kind < 0) {
        const int r = Random(5);
        air_kind = r == 4 ? AIR_JUMP_BACK : r == 3 ? AIR_JUMP_FORWARD : AIR_JUMP_UP;
    }
    cw.air_kind = air_kind;
}

void Blend_Cpu_To(int row, int target, float t, int sub_state)
{
    Char_Work &cw = g_Char_Work[row];
    // The blend starts from the current state and clock, so it is keyed before both are
    // overwritten.
    Rekey_Motion(row, BLEND, {cw.state, cw.clock}, {target, t});
    cw.clock = 0.0f;
    cw.clock_speed = 0.0f;
    cw.phase = 0;
    cw.air_phase = 0;
    cw.state = BLEND;
    cw.sub_state = sub_state;
}

// Clearing the timer and the active flag is what lets Choose_Movement pick again once the row is
// back in STAND.
void Return_Cpu_To_Stand(int row)
{
    Char_Work &cw = g_Char_Work[row];
    cw.attack_armed = 0;
    cw.busy_a = 0;
    cw.busy_b = 0;
    Blend_Cpu_To(row, STAND, 0.0f, BLEND_TO_STAND);
    g_Cpu_Move_Timer[row] = 0;
    g_Cpu_Move_Active[row] = 0;
}

int Update_Cpu_Player(int row)
{
    if (row < 0 || row >= FIGHTER_ROWS)
        return 0;
    Char_Work &cw = g_Char_Work[row];
    // Counted down ahead of the early returns, so a movement's time also runs out while the row is
    // being hit.
    if (g_Cpu_Move_Timer[row] > 0)
        g_Cpu_Move_Timer[row]--;
    int result = 0;
    if (Check_Cpu_Air_Recovery(row, result))
        return result;
    Check_Cpu_Burst(row);
    if (Check_Cpu_Stock_Cancel(row))
        return 1;
    Check_Downed_Back_Step(row);
    // Placed after the burst check, so a row held in a hit can still burst but neither thinks nor
    // walks.
    if (cw.hit_lock != 0 || cw.air_hits >= 2)
        return 1;
    // On a frame without a decision, or when the answer is CPU_GO_ON, control falls through to the
    // movement below, so a walk stays smooth between decisions. Another answer is passed straight
    // back.
    if (Think_Now(row)) {
        result = Decide_Cpu_Action(row);
        if (result != CPU_GO_ON)
            return result;
    }
    if ((Is_Cpu_Walking(cw) || cw.state == DASH) && g_Cpu_Move_Active[row] == 1) {
        Move_Cpu(row);
        // Tested after the move, so the frame on which the timer reaches 0 still takes its step.
        if (g_Cpu_Move_Timer[row] < 1)
            Return_Cpu_To_Stand(row);
    }
    // Once the fighters have crossed, a run the old way round is a back step.
    if (cw.state == DASH && ((cw.facing == -1 && g_Cpu_Walk_Dir[row] == 1 && cw.char_id != CHAR_NO_BACK_STEP) ||
                             (cw.facing == 1 && g_Cpu_Walk_Dir[row] == -1)))
        Start_Back_Step(row, BACK_STEP_RISE);
    return 0;
}
