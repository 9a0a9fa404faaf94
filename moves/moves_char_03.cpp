// moves_char_03.cpp -- character 3: a hammer rush, a strike that turns into a throw, a command grab, a
// counter stance, an air grab and a dash that carries the opponent into the wall
#include "battle/battle_view.h"
#include "moves/moves_script.h"

#include <cmath>

namespace {

// Per-row values: n[0] the super's dash frames, n[1] the counter stance's
// frames, n[2] how far below my hand the air grab holds its victim, n[3]
// the frames the carry has run.
struct Char_03_Vars {
    // Held by reference, so the wrapper can be returned by value while its accessors still write
    // to the row's own storage, where the counts last from one frame to the next.
    Char_Special_Statics &v;
    int &dash() { return v.n[0]; }
    int &stance() { return v.n[1]; }
    int &hold_depth() { return v.n[2]; }
    int &carry() { return v.n[3]; }
};

Char_03_Vars Vars(Script_Frame &s)
{
    return {Script_Vars(s)};
}

// Used both as the farthest gap at which the strike may become a throw and as the exact gap the
// two fighters are set to when it does.
constexpr float THROW_DISTANCE = 400.0f;
constexpr int SUPER_DASH_FRAMES = 8;
constexpr int STANCE_FRAMES = 14;
constexpr int AIR_HOLD_DEPTH = 700;

// A veto for Can_Throw_After_Strike: an opponent in one of these states cannot be taken out of it
// by the strike's throw.
bool Is_Reacting(int state)
{
    switch (state) {
    case DAM:
    case S_DAM:
    case GD:
    case S_GD:
    case DOWN:
    case BOUND: return true;
    default: return false;
    }
}

void Smash_Effect(Script_Frame &s, int amount, bool scaled)
{
    Play_Script_Se(SE_HIT81);
    Play_Script_Se(SE_HIT81);
    // 1 - s.row is the other of the two rows, so the damage lands at the opponent's chest and not
    // at mine.
    const Joint_Pos j = Get_Joint_Pos(1 - s.row, CHEST);
    Deal_Direct_Damage(s, j.x, j.y, amount, scaled);
}

// SP_1: a hammer rush.
void Hammer_Rush(Script_Frame &s)
{
    // No case writes the phase number; Run_Phase moves it on when it reports that the clock has
    // reached its last argument, so each case starts where the one before stopped.
    switch (s.me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.02f, 1.0f))
            Play_Script_Se(SE_DAN);
        break;
    case 1:
        Step_Forward(s, 120.0f);
        Spawn_Trail(s);
        if (Run_Phase(s, 0.04f, 0.075f, 2.0f)) {
            Play_Script_Se(SE_DAN);
            g_Camera_Shake = CAMERA_JOLT;
        }
        // Tested after the clock has been stepped, so the window is judged against this frame's
        // clock and not the last one's.
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        Close_Window(s);
        if (Run_Decelerating(s, 0.008f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_2: a strike that turns into a throw once it connects

bool Can_Throw_After_Strike(const Script_Frame &s)
{
    // attack_state 4 is the value that both this test and Wall_Dash wait for before they seize the
    // opponent. The rest rules out an opponent who is airborne, reacting, waking up or already in
    // a counter stance.
    const Char_Work &op = s.op;
    if (s.me.attack_state != 4 || Is_Throwable(s.row) != 1 || op.stance_move != 0 || op.hit_react != 0 ||
        s.me.air_kind != 0 || op.air_kind >= 1 || Is_Reacting(op.state) || op.wake_timer >= 1 || op.state == BURST)
        return false;
    // During a blend the state says only BLEND, so the guard that is being left has to be
    // recognised by its sub_state.
    if (op.state == BLEND && (op.sub_state == BLEND_GUARD_END || op.sub_state == BLEND_CROUCH_GUARD_END))
        return false;
    // Multiplying by my facing makes the gap positive in front of me. Facing left at x 500 with
    // the opponent at 200 gives -1 * (200 - 500) = 300, which is in reach; an opponent behind me
    // gives a negative gap and is refused.
    const float ahead = F(s) * (op.pos_x - s.me.pos_x);
    return ahead >= 0.0f && ahead <= THROW_DISTANCE;
}

// Covers both the stance states themselves and the blends that lead out of them, so an opponent
// caught just after dropping a stance still counts.
bool Is_Stance_Or_Guard_End(const Char_Work &op)
{
    if (op.state == ST_BG || op.state == D_BG || op.state == J_BG)
        return true;
    return op.state == BLEND && (op.sub_state == BLEND_STANCE_END || op.sub_state == BLEND_CROUCH_STANCE_END ||
                                 op.sub_state == BLEND_AIR_STANCE_END);
}

void Start_Strike_Throw(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Work &op = s.op;
    if (F(s) * (op.pos_x - me.pos_x) <= THROW_DISTANCE)
        me.pos_x = op.pos_x - F(s) * THROW_DISTANCE;
    Play_Script_Se(SE_GASHI);
    // Has to be read before op.state becomes STAND below; after that the stance could no longer be
    // seen and the throw would not be marked strong.
    me.throw_strong = Is_Stance_Or_Guard_End(op) ? 1 : 0;
    me.dir_history.fill(0);
    me.clock = 0.0f;
    me.clock_speed = 0.0f;
    me.attack_state = 1;
    // Char_03_Frame has no case for Throw, so from the next frame Strike_Throw no longer runs and
    // the phase set here belongs to the throw.
    me.state = Throw;
    me.phase = 0;
    op.state = STAND;
    op.busy_a = op.busy_b = op.attack_armed = 1;
    op.attack_state = 0;
    op.hit_react = 0;
    for (Char_Work *cw : {&me, &op}) {
        cw->in_throw = 1;
        cw->invulnerable = 1;
        cw->slide_mode = 0;
    }
    me.attack_armed = me.busy_a = me.busy_b = 1;
    me.throw_escape_window = 7;
    me.escape_latch = 1;
    Reset_Facing_Angles();
    Raise_Hit_Stop(200);
}

void Strike_Throw(Script_Frame &s)
{
    switch (s.me.phase) {
    case 0:
        Step_Forward(s, 30.0f);
        Run_Phase(s, 0.06f, 0.08f, 1.0f);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 1:
        Close_Window(s);
        Step_Forward(s, 25.0f);
        // The strike has no recovery motion of its own: the clock runs backwards from the strike's
        // end, and the move is over when it reaches 0.
        Step_Clock_Back(s, 0.04f, 0.0f);
        // Check_Throw_Counter is asked only after the distance and state tests pass, and anything
        // but 1 leaves the strike to finish as a plain one.
        if (Can_Throw_After_Strike(s) && Check_Throw_Counter(s.row) == 1) {
            Start_Strike_Throw(s);
            return;
        }
        // The state is checked again so that a change made by the calls above is not overwritten
        // by the reset.
        if (s.me.state == SP_2 && s.me.clock <= 0.0f)
            Short_Reset(s);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_3: the command grab, also the last step of the automatic chain

void Hold_At_Hand(Script_Frame &s, float dx)
{
    Hold_Victim_At(s, H_L, dx, -700.0f);
}

// The victim held up by the hand, passive, with the motion it plays lent
// from mine.
void Lift_Victim(Script_Frame &s, int victim_motion)
{
    // Shared by the command grab and the super's carry, which differ only in the motion lent. The
    // victim's clock goes back to 0 so that the lent motion plays from its beginning.
    s.me.hit_immune = 1;
    Catch_Victim(s, SE_GASHI);
    Hold_At_Hand(s, 50.0f);
    Lend_Motion(s, victim_motion, 1);
    s.op.clock = 0.0f;
}

void Release_Command_Grab(Script_Frame &s)
{
    // Copied first because hit_lock is cleared further down. As part of the chain the throw does
    // 50, scaled; on its own it does 65, unscaled.
    const bool chained = s.me.hit_lock == 1;
    Play_Script_Se(SE_HIT81);
    Play_Script_Se(SE_HIT81);
    const Joint_Pos j = Get_Joint_Pos(1 - s.row, CHEST);
    g_Hit_Pos = {j.x, j.y};
    Spawn_Hit_Effect(s.row, DIRECT_HIT_EFFECT);
    Clear_Victim_Script_Flags(s);
    Release_Victim(s, {.victim_motion = SP_4, .release_time = 2.0f, .reaction = J_DAM,
                       .sub_state = BLEND_FLOAT_ARMED, .launch = 2.0f, .vel_y = 50.0f, .air_kind = AIR_FLOAT,
                       .damage = chained ? 50 : 65, .scaled = chained});
    s.me.hit_lock = 0;
    s.op.in_combo = 0;
}

int Catch_Command_Grab(Script_Frame &s)
{
    // hit_lock 1 marks the grab as the chain's last step and selects its own catch conditions;
    // Release_Command_Grab reads the same flag to pick the damage.
    if (s.me.hit_lock == 1)
        return Test_Catch(s, {.air = -1, .thrown = 0, .lock = 0, .states = 0});
    return Test_Catch(s, {.thrown = 0, .lock = 0, .air_guard = 0});
}

void Command_Grab(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
    case 9:
    case 10:
        if (Run_Grab_Start(s, Catch_Command_Grab, 20.0f)) {
            Lift_Victim(s, SP_4);
            // The grab's command is spent; the carry of the super leaves the history alone.
            me.dir_history[0] = 0;
            // Pinned to the end of the reach, so the hold starts from clock 1 at no speed whatever
            // frame the catch was made on.
            me.clock_speed = 0.0f;
            me.clock = 1.0f;
            me.phase = 1;
        }
        break;
    case 1:
    case 2:
    case 7: {
        // The result is kept until the victim has been placed at the hand once more, so that on
        // the last frame the release starts from the hand's present position.
        const int thrown = Run_Grab_Hold(s);
        Hold_At_Hand(s, 50.0f);
        if (thrown)
            Release_Command_Grab(s);
        break;
    }
    case 8:
        me.hit_immune = 0;
        if (Run_Phase(s, 0.02f, 0.0f, 4.0f)) {
            me.facing = -me.facing;
            me.yaw = Facing_Yaw(me.facing);
            me.model_yaw = me.yaw;
            Reset_Char_Action(s.row);
        }
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_5: the counter stance; phases 6-8 follow a throw it countered

void Spin_Thrower(Script_Frame &s)
{
    const float tilt = F(s) * g_Anim_Phase * -3.0f;
    s.op.tilt = tilt;
    s.op.model_tilt = tilt;
    s.op.clock += 0.04f;
    if (s.op.clock > 1.0f)
        s.op.clock = 1.0f;
}

void Release_Countered(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Work &op = s.op;
    // The tilt given by Spin_Thrower is absolute and stays until written again, so it is cleared
    // here before the victim flies off.
    for (Char_Work *cw : {&me, &op}) {
        cw->in_throw = 0;
        cw->tilt = 0.0f;
        cw->model_tilt = 0.0f;
    }
    me.pos_y = 0.0f;
    op.air_phase = 0;
    op.air_kind = AIR_LAUNCHED;
    op.launch = 2.5f;
    op.state = J_DAM;
    op.phase = 0;
    op.vel_y = 80.0f;
    op.clock_speed = 0.0f;
    op.clock = 0.0f;
    op.damage_divisor = 1.2f;
    Apply_Damage(s.row, 80, false, 0.0f);
    op.launch_lock = 1;
    // Mine lasts through the recovery; phase 8 of Counter_Stance clears it when its clock runs
    // out.
    me.invulnerable = 1;
    op.invulnerable = 1;
    op.thrown = 1;
    Clear_Victim_Script_Flags(s);
    me.hold_victim = 0;
    me.hold_no_push = 0;
    g_Refill_Delay = REFILL_DELAY_FRAMES;
}

void Counter_Stance(Script_Frame &s)
{
    Char_Work &me = s.me;
    // A stance that meets nothing runs 0, 1, 2 and resets. Phases 6 to 8 are a separate run, and
    // no case here leads into it.
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.05f, 1.0f))
            Vars(s).stance() = STANCE_FRAMES;
        break;
    case 1:
        // The count starts at 14 and falls before it is tested, so the fourteenth frame brings it
        // to 0 and ends the stance. The clock is then pinned to 1 because phase 2 plays the
        // opening backwards from there to 0.
        if (--Vars(s).stance() < 1) {
            Pin_Clock(s, 1.0f);
            me.phase = 2;
        }
        break;
    case 2:
        if (Run_Phase_Back(s, 0.04f, 0.0001f, 0.0f, 2))
            Short_Reset(s);
        break;
    case 6:
        Spin_Thrower(s);
        s.op.pos_x = me.pos_x + F(s) * 300.0f;
        s.op.pos_y = me.pos_y - 100.0f;
        s.op.pos_z = me.pos_z;
        if (Run_Phase(s, 0.04f, 0.005f, 2.0f))
            Run_On(s);
        break;
    case 7:
        Spin_Thrower(s);
        s.op.pos_y += 50.0f;
        if (Move_Char_X(s.row, F(s) * 100.0f) == MOVE_FREE)
            s.op.pos_x += F(s) * 100.0f;
        if (Run_Phase(s, 0.04f, 0.005f, 3.0f))
            Release_Countered(s);
        break;
    case 8:
        Close_Window(s);
        me.hit_immune = 0;
        if (Run_Phase(s, 0.04f, 0.0025f, 4.0f)) {
            me.invulnerable = 0;
            me.air_kind = 0;
            Short_Reset(s);
        }
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_6: the air grab

bool Catch_In_Air(Script_Frame &s)
{
    const Char_Work &op = s.op;
    if (op.char_id == 0 && op.state == SP_6 && op.phase == 0)
        return false;
    // The limit works both ways: an opponent more than 500 above or below me is out of reach.
    if (std::fabs(s.me.pos_y - op.pos_y) > 500.0f)
        return false;
    return Test_Catch(s, {.air = 1, .front = 1, .counter = 0}) == CATCH_MADE;
}

void Blend_Air_Victim(Script_Frame &s, float from, float to)
{
    // Both keys come from my own SP_7 motion, though it is the victim that is posed between them.
    // The victim's clock then runs from 0 at the first key to 1 at the second.
    Motion *mine = Get_Script_Motion(s.row, SP_7);
    Blend_Victim_Keys(s, mine, from, mine, to, 1);
    s.op.clock = 0.0f;
    s.op.state = BLEND;
    s.op.sub_state = BLEND_HELD;
}

void Grab_In_Air(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Work &op = s.op;
    Vars(s).hold_depth() = AIR_HOLD_DEPTH;
    // The later writes adjust this position, so the victim ends up 300 ahead of me and 100 above
    // my height: from 1000, facing right, x goes to 1350 and then back to 1300.
    op.pos_x = me.pos_x + F(s) * 350.0f;
    op.pos_y = 0.0f;
    op.pos_z = 0.0f;
    Play_Script_Se(SE_GASHI);
    Pin_Clock(s, 2.0f);
    me.phase = 2;
    op.clock = 0.8f;
    op.clock_speed = 0.0f;
    op.slide_mode = 0;
    // Holds only until Blend_Air_Victim below puts the victim into BLEND.
    op.state = DAM;
    op.busy_a = op.busy_b = op.attack_armed = 1;
    op.attack_state = 4;
    op.pass_through = 0;
    op.air_kind = AIR_SCRIPT;
    op.pos_y = me.pos_y;
    op.slide_speed = 0.0f;
    for (int i = 0; i < 6; i++)
        op.chain_used[static_cast<size_t>(i)] = 1;
    Blend_Air_Victim(s, 0.0f, 1.0f);
    op.hit_react = 0;
    for (Char_Work *cw : {&me, &op}) {
        cw->in_throw = 1;
        cw->invulnerable = 1;
        cw->slide_mode = 0;
    }
    Reset_Facing_Angles();
    // Assigned outright, so a hit stop already running is replaced, whether it was longer or
    // shorter.
    g_Hit_Stop = Ms_To_Frames(200);
    me.hold_no_push = 1;
    op.facing = -s.f;
    op.pos_x -= F(s) * 50.0f;
    op.pos_y += 100.0f;
    op.pos_z = 0.0f;
}

void Hold_In_Air(Script_Frame &s, float behind)
{
    const Joint_Pos j = Get_Joint_Pos(s.row, H_L);
    s.op.pos_x = j.x;
    s.op.pos_y = j.y - static_cast<float>(Vars(s).hold_depth());
    s.op.pos_z = 0.0f;
    // The victim follows my clock less the start of the current phase: at 2.5 in phase 2 or 3.5 in
    // phase 3 it stands at 0.5, halfway between its two keys.
    s.op.clock = s.me.clock - behind;
}

void Release_Air_Victim(Script_Frame &s)
{
    s.me.vel_y = 10.0f;
    s.op.invulnerable = 0;
    Clear_Victim_Script_Flags(s);
    Release_Victim(s, {.victim_motion = SP_7, .release_time = 2.0f, .reaction = J_DAM, .sub_state = BLEND_FLOAT,
                       .launch = 2.5f, .vel_y = 10.0f, .air_kind = AIR_FLOAT, .damage = 45, .scaled = true});
}

void Air_Grab(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Start_Script_Jump(s, 50.0f);
        Step_Clock(s, 0.04f, 0.04f);
        Cap_Clock(s, 1.0f);
        Step_Forward(s, 60.0f);
        if (Rise(s)) {
            Pin_Clock(s, 1.0f);
            me.phase = 1;
        }
        // Rise may have ended the climb just above; testing the phase again rules out a grab on
        // that frame, so a victim can be caught on the way up only.
        if (me.phase == 0 && Catch_In_Air(s))
            Grab_In_Air(s);
        break;
    case 1:
        Step_Forward(s, 40.0f);
        Step_Clock(s, 0.06f, 0.0f);
        Cap_Clock(s, 2.0f);
        Fall(s);
        if (me.pos_y < 0.0f)
            Start_Landing_Blend(s.row, 0.01f);
        break;
    case 2: {
        // The end is acted on after Hold_In_Air. Were the new keys set first, Hold_In_Air would
        // overwrite their clock of 0 with about 1, and the victim would jump to the end of the
        // second blend.
        const int ended = Run_Phase(s, 0.08f, 0.001f, 3.0f);
        Hold_In_Air(s, 2.0f);
        if (ended)
            Blend_Air_Victim(s, 1.0f, 2.0f);
        break;
    }
    case 3: {
        const int ended = Run_Phase(s, 0.08f, 0.001f, 4.0f);
        Hold_In_Air(s, 3.0f);
        if (ended)
            Release_Air_Victim(s);
        break;
    }
    case 4:
        Step_Forward(s, 10.0f);
        Fall(s);
        Step_Clock(s, 0.04f, 0.0f);
        Cap_Clock(s, 5.0f);
        if (me.pos_y < 0.0f) {
            me.facing = -me.facing;
            me.yaw = Facing_Yaw(me.facing);
            me.model_yaw = me.yaw;
            Start_Landing_Blend(s.row, 0.01f);
        }
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// O_D_1: a dash that carries the opponent into the wall, then the automatic chain

void Start_Carry(Script_Frame &s)
{
    s.op.in_combo = 1;
    Lift_Victim(s, SP_9);
    s.op.air_kind = 0;
    // Clears the 4 that brought the dash here, so the hit that started the carry is not read a
    // second time.
    s.me.attack_state = 0;
    s.me.clock = 1.0f;
    s.me.phase = 4;
    Vars(s).carry() = 0;
}

void Carry(Script_Frame &s)
{
    Char_Work &op = s.op;
    Hold_At_Hand(s, 200.0f);
    // Being refused is not enough to end the carry: away from the edge it goes on in place until
    // the frame limit.
    const bool refused = Step_Forward(s, 200.0f) != MOVE_FREE;
    const bool at_edge = refused && Is_Near_Edge_Ahead(s);
    // The lent motion speeds up, as the speed added to the fixed 0.04 itself grows by 0.008 a
    // frame, and then waits at 1 until the smash.
    op.clock += op.clock_speed + 0.04f;
    op.clock_speed += 0.008f;
    if (op.clock > 1.0f)
        op.clock = 1.0f;
    if (!at_edge && ++Vars(s).carry() < CARRY_FRAMES_MAX)
        return;
    if (at_edge)
        s.me.pos_x = static_cast<float>(s.f) * (g_Stage_Edge - EDGE_ROOM);
    s.me.phase = 5;
    Smash_Effect(s, 20, true);
    s.me.invulnerable = 0;
    Lend_Motion(s, SP_9, 1);
}

void Drop_Into_Chain(Script_Frame &s)
{
    Char_Work &me = s.me;
    Char_Work &op = s.op;
    // The hold has to be undone in full before the chain starts, or its hits would meet a victim
    // still marked as thrown and invulnerable.
    me.hold_no_push = 0;
    me.hold_victim = 0;
    me.lend_pose = 0;
    for (Char_Work *cw : {&me, &op}) {
        cw->in_throw = 0;
        cw->invulnerable = 0;
    }
    me.hit_immune = 0;
    me.air_kind = 0;
    op.clock_speed = 0.0f;
    op.pos_y = 0.0f;
    op.air_kind = 0;
    op.launch_lock = 0;
    op.clock = 2.0f;
    me.script_timer = 0;
    Start_Auto_Chain(s);
}

void Wall_Dash(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Vars(s).dash() = SUPER_DASH_FRAMES;
        if (Run_Phase(s, 0.04f, 0.02f, 0.5f))
            Play_Script_Se(SE_DAN);
        break;
    case 1:
        me.hit_react = 0;
        Run_Phase(s, 0.04f, 0.1f, 1.0f);
        Test_Window(s, {.close = CLOSE_AFTER});
        break;
    case 2:
        Step_Forward(s, 150.0f);
        // The hit is looked at before the countdown, so one on the last frame still starts the
        // carry. From 8 the count drops below 0 on the ninth frame without a hit, after nine steps
        // of up to 150.
        if (me.attack_state == 4) {
            Start_Carry(s);
        } else if (--Vars(s).dash() < 0) {
            Pin_Clock(s, 1.0f);
            me.attack_state = 0;
            me.phase = 3;
        }
        break;
    case 3:
        Close_Window(s);
        if (Run_Decelerating(s, 0.008f))
            Reset_Char_Action(s.row);
        break;
    case 4: Carry(s); break;
    case 5:
        Close_Window(s);
        // Only x follows the hand here; the victim's height stays as the carry left it until
        // Drop_Into_Chain sets it to 0.
        s.op.pos_x = Get_Joint_Pos(s.row, H_L).x + F(s) * 200.0f;
        s.op.clock += s.op.clock_speed;
        s.op.clock_speed += 0.008f;
        if (s.op.clock >= 2.0f)
            Drop_Into_Chain(s);
        break;
    default: break;
    }
}

void Char_03_Frame(Script_Frame &s)
{
    // SP_4 and SP_7 have no case because this script uses them as motions: SP_4 for the victim of
    // the command grab, SP_7 for that of the air grab.
    switch (s.me.state) {
    case SP_1: Hammer_Rush(s); break;
    case SP_2: Strike_Throw(s); break;
    case SP_3: Command_Grab(s); break;
    case SP_5: Counter_Stance(s); break;
    case SP_6: Air_Grab(s); break;
    case O_D_1: Wall_Dash(s); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_03(int row)
{
    return Run_Script(row, Char_03_Frame);
}
