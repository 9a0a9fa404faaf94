// moves_char_04.cpp -- character 4: shots from a stock with its reload, a ground burst, thrown weapons,
// leaping and jumping strikes, a rising super, and the change into the second form with its dash and
// rising strikes
#include "battle/battle.h"
#include "battle/battle_view.h"
#include "moves/moves_script.h"

namespace {

// Per-row values: Counter counts the base form's moves, Alt_Counter the
// second form's form change.

constexpr int STOCK_FULL = 12;
// The state less this value gives 0 to 2, which picks the throwing angle and, added to
// WEAPON_FIRST_SLOT, one of the slots 3 to 5.
constexpr int WEAPON_FIRST_STATE = SP_5;
constexpr int WEAPON_FIRST_SLOT = 3;
constexpr int OD1_PASSES = 5;
constexpr float SHOT_AHEAD = 100.0f;
constexpr float BURST_AHEAD = 600.0f;
constexpr float BURST_HEIGHT = 680.0f;
constexpr float DIVE_DROP = 150.0f;
constexpr float JUMP_LANDING_BLEND = 0.012f;
constexpr Form_Change FORM_CHANGE = {OBJ_ALT_04, 0};

// The heading of a shot: a for a fighter facing right, mirrored otherwise.
float Shot_Angle(const Script_Frame &s, float a)
{
    // Angles are in degrees, so mirroring turns 0 into 180 and 30 into 150, while 90 stays as it
    // is.
    return s.f == 1 ? a : 180.0f - a;
}

// ---------------------------------------------------------------------------
// SP_1, SP_2: two shots, each spending one of the stock

void Fire_Shot(Script_Frame &s, int slot)
{
    Char_Work &me = s.me;
    // With nothing in stock the shot is skipped, sound included, but the move that called this
    // still plays to its end.
    if (me.shot_stock <= 0)
        return;
    me.shot_stock -= 1;
    Play_Twice(SE_GUN24);
    // The second shot takes its x from the other hand, but both take their height from GUN_HAND,
    // so they leave at the level of the gun.
    const Joint_Pos hand = Get_Joint_Pos(s.row, slot == 0 ? GUN_HAND : H_L);
    const Joint_Pos gun = Get_Joint_Pos(s.row, GUN_HAND);
    const float box = slot == 0 ? 160.0f : 130.0f;
    const Shot_Spec spec = {.size = 7.0f, .half_w = box, .half_h = box, .speed = 90.0f, .damage = 20.0f,
                            .guard_damage = 2.0f, .hit_level = HIT_MID, .launcher = 0, .hit_stop_ms = 100,
                            .hit_mark = 0, .launch = 1.8f, .durability = 1.0, .fade = 1.0f,
                            .keep = KEEP_HIT_MARK_KIND | KEEP_STRAIGHT};
    Obj_Work &shot = Spawn_Shot(s, slot, hand.x + F(s) * SHOT_AHEAD, gun.y, 0.0f, spec);
    // SP_1 fires level and SP_2 at 30 degrees; this and the pace of the second phase are what set
    // the two moves apart.
    shot.angle = Shot_Angle(s, me.state == SP_1 ? 0.0f : 30.0f);
    shot.clash_power = 0.5;
}

void Two_Shots(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        // The shot leaves on the frame the phase ends. Clearing attack_state there gives the next
        // shot a fresh start.
        if (Run_Phase(s, 0.08f, 0.005f, 1.0f)) {
            Fire_Shot(s, 0);
            me.attack_state = 0;
        }
        break;
    case 1:
        if (Run_Phase(s, 0.08f, me.state == SP_1 ? 0.005f : 0.01f, 2.0f)) {
            Fire_Shot(s, 1);
            me.attack_state = 0;
        }
        break;
    case 2:
        if (Run_Phase(s, 0.01f, 0.0035f, 4.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_3: a burst out of the ground ahead

void Place_Burst(Script_Frame &s)
{
    const Shot_Spec spec = {.size = 7.0f, .half_w = 0.0f, .half_h = 0.0f, .speed = 0.0f, .damage = 35.0f,
                            .guard_damage = 3.0f, .hit_level = HIT_MID, .launcher = 1, .hit_stop_ms = 100,
                            .hit_mark = 0, .hit_mark_kind = 2, .launch = 1.4f, .straight = 1, .durability = 1.0,
                            .fade = 1.0f};
    // Slot 2 lies between the shots' 0 and 1 and the weapons' 3 to 5, so these moves do not
    // compete for a slot.
    Obj_Work &shot = Spawn_Shot(s, 2, s.me.pos_x + F(s) * BURST_AHEAD, BURST_HEIGHT, 0.0f, spec);
    shot.clash_power = 1.0;
}

void Ground_Burst(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Counter(s) = 6;
        Step_Clock(s, 0.05f, 0.005f);
        // The countdown runs only on frames where the clock has reached its cap, as the && stops
        // short before that. From 6 it goes below 0 on the seventh such frame, which holds the
        // pose before the burst appears.
        if (Cap_Clock(s, 1.0f) && --Counter(s) < 0) {
            Play_Twice(SE_DAN);
            Place_Burst(s);
            g_Camera_Shake = 1;
            me.phase = 1;
        }
        break;
    case 1:
        Close_Window(s);
        Run_Phase(s, 0.1f, 0.005f, 2.0f);
        break;
    case 2:
        if (Run_Phase(s, 0.0f, 0.0025f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_4: the reload

void Reload(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.04f, 0.005f, 1.0f)) {
            me.attack_state = 0;
            // The counter is shared by the moves of this form, so the value left by an earlier one
            // is cleared before phase 1 counts with it.
            Counter(s) = 0;
            Run_On(s);
        }
        break;
    case 1:
        // Counts 1, 2, 3, so the pose is held for three frames before the reload goes on.
        if (++Counter(s) >= 3) {
            me.attack_state = 0;
            me.phase = 2;
        }
        break;
    case 2:
        if (Run_Phase(s, 0.0f, 0.05f, 2.0f)) {
            Play_Script_Se(SE_ON12);
            // The stock is set to full and not added to, so shots left over are not kept on top.
            // It changes only here, at the end of phase 2; a reload broken off earlier gains
            // nothing.
            me.shot_stock = STOCK_FULL;
            me.attack_state = 0;
        }
        break;
    case 3:
        if (Run_Phase(s, 0.01f, 0.0025f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_5-SP_7: the weapon thrown; it flies out, fires from the stock and comes back

void Throw_Weapon(Script_Frame &s)
{
    constexpr float ANGLES[3] = {90.0f, 60.0f, 40.0f};
    // SP_5, SP_6 and SP_7 give 0, 1 and 2, so the angles are 90, 60 and 40 degrees. The array is
    // read without a range check, so this must not be called from another state.
    const int k = s.me.state - WEAPON_FIRST_STATE;
    const Joint_Pos hand = Get_Joint_Pos(s.row, GUN_HAND);
    const Shot_Spec spec = {.size = 7.0f, .half_w = 0.0f, .half_h = 0.0f, .speed = 45.0f, .damage = 20.0f,
                            .guard_damage = 2.0f, .hit_level = HIT_MID, .launcher = 0, .hit_stop_ms = 100,
                            .hit_mark = 0, .launch = 1.8f, .durability = 10000.0, .fade = 1.0f,
                            .keep = KEEP_HIT_MARK_KIND | KEEP_STRAIGHT};
    // The slot depends on the move, so weapons thrown by different moves occupy different slots.
    Obj_Work &w = Spawn_Shot(s, WEAPON_FIRST_SLOT + k, hand.x + F(s) * SHOT_AHEAD, hand.y, 0.0f, spec);
    w.angle = Shot_Angle(s, ANGLES[k]);
    w.spin = 0.0f;
    w.clash_power = 0.5;
    w.clash_class = 1;
    w.no_gauge = 1;
    w.untouchable = 1;
}

void Weapon_Throw(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            Counter(s) = 2;
        Step_Clock(s, 0.08f, 0.005f);
        // From 2 the count falls below 0 on the third frame with the clock at its cap, and only
        // then does the throw itself begin.
        if (Cap_Clock(s, 1.0f) && --Counter(s) < 0) {
            me.attack_state = 0;
            me.phase = 1;
        }
        break;
    case 1:
        // The weapon leaves at clock 1.2, early in the swing; phase 2 plays the rest of it, up to
        // 3, as recovery.
        if (Run_Phase(s, 0.08f, 0.005f, 1.2f)) {
            me.special_lock = 1;
            Throw_Weapon(s);
        }
        break;
    case 2:
        if (Run_Phase(s, 0.08f, 0.005f, 3.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_8-SP_10: a leap that drops onto the opponent

void Leaping_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    // The three moves share this code and differ by k: the take-off speed is 30, 40 or 50 and the
    // step on the way up 10, 30 or 50.
    const int k = me.state - SP_8;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            me.air_kind = AIR_SCRIPT;
        if (Run_Phase(s, 0.2f, 0.0f, 1.0f))
            me.vel_y = 30.0f + 10.0f * static_cast<float>(k);
        break;
    case 1:
        Step_Forward(s, 10.0f + 20.0f * static_cast<float>(k));
        if (Rise(s))
            me.phase = 2;
        Step_Clock(s, k == 0 ? 0.09f : 0.08f, 0.0f);
        Cap_Clock(s, 3.0f);
        break;
    case 2: {
        // For the two longer leaps the probe reaches beyond the move, so SP_9 needs 30 free to
        // advance 20. The drop thus stops advancing a little before it would be blocked.
        constexpr float PROBE[3] = {10.0f, 30.0f, 50.0f};
        constexpr float MOVE[3] = {10.0f, 20.0f, 30.0f};
        if (Test_Step(s, PROBE[k]) == MOVE_FREE)
            Apply_Step(s, MOVE[k]);
        // A fixed drop per frame in place of Fall, so the dive is equally fast from whatever
        // height it begins.
        me.pos_y -= DIVE_DROP;
        Step_Clock(s, 0.08f, 0.15f);
        Cap_Clock(s, 3.0f);
        // Landing returns before the window test, so the frame that touches the ground cannot hit.
        if (me.pos_y < 0.0f) {
            me.attack_state = 0;
            Land(s);
            return;
        }
        Test_Window(s, OPENING_WINDOW_1);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_11: two hits while advancing

void Two_Hit_Advance(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        Step_Forward(s, 15.0f);
        Run_Phase(s, 0.1f, 0.001f, 2.0f);
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 1:
        // Arms the second hit. It has to come before Run_Phase, which moves the clock off 2.0;
        // without it the state left by the first hit would carry over into the second window.
        if (At_Clock(s, 2.0f))
            me.attack_state = 1;
        Step_Forward(s, 15.0f);
        Run_Phase(s, 0.1f, 0.001f, 4.0f);
        Test_Window(s, CLOCKED_WINDOW_2);
        break;
    case 2:
        Close_Window(s);
        if (Run_Phase(s, 0.09f, 0.001f, 5.0f))
            Short_Reset(s);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// SP_12-SP_14: a jumping attack; each probes all three distances and moves by its own

void Jump_Probes(Script_Frame &s)
{
    constexpr float PROBE[3] = {20.0f, 30.0f, 60.0f};
    // The probe stands first in the condition, so all three distances are tested each frame and
    // only the step is tied to the state. SP_13, for example, moves by 30 and ignores the other
    // two answers.
    for (int k = 0; k < 3; k++)
        if (Test_Step(s, PROBE[k]) == MOVE_FREE && s.me.state == SP_12 + k)
            Apply_Step(s, PROBE[k]);
}

void Jump_Attack(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        // The jump is started once, with a speed of 40, 50 or 60 for SP_12, SP_13 and SP_14.
        if (At_Start(s))
            Start_Script_Jump(s, 40.0f + 10.0f * static_cast<float>(me.state - SP_12));
        Jump_Probes(s);
        // The phase may change here, but the clock and the window below are still handled for this
        // frame, so the top of the jump costs no frame of the attack.
        if (Rise(s))
            me.phase = 1;
        Step_Clock(s, 0.08f, 0.005f);
        Cap_Clock(s, 2.0f);
        Test_Window(s, OPENING_WINDOW_1);
        break;
    case 1:
        Jump_Probes(s);
        Fall(s);
        Step_Clock(s, 0.08f, 0.008f);
        Cap_Clock(s, 4.0f);
        // Once landed the move is over, so the return keeps the window from being tested for an
        // attack that has ended.
        if (Land(s, JUMP_LANDING_BLEND))
            return;
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// O_D_1: a rising multi-hit super, re-armed twice a pass, then a leap back

// Window A: from the clock given on, with the hit-1 values; it closes past
// hit 1's until value.
void Window_A(Script_Frame &s, float from)
{
    // The window is opened with CLOSE_NEVER, so closing it is left to this function. On a frame
    // where the test gives 1 it is left open even if the clock is already past the limit.
    if (Test_Window(s, {.span = SPAN_FROM, .from = from, .close = CLOSE_NEVER}) == 1)
        return;
    if (s.me.clock > Move_Entry(s).hit_until)
        Close_Window(s);
}

void Climb(Script_Frame &s, float rearm_at)
{
    // The height is raised directly and not through Rise, so the climb is an even 5 a frame and
    // depends only on how long phases 1 to 3 last.
    s.me.pos_y += 5.0f;
    Step_Forward(s, 5.0f);
    // Relies on the clock standing exactly at the start of the phase, so Climb must run before
    // Run_Phase steps it on.
    if (At_Clock(s, rearm_at))
        s.me.attack_state = 1;
}

void Rising_Super(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.phase) {
    case 0:
        if (At_Start(s))
            me.air_kind = AIR_SCRIPT;
        if (Run_Phase(s, 0.08f, 0.04f, 1.0f)) {
            Play_Twice(SE_GUN24);
            Counter(s) = OD1_PASSES;
        }
        // The same test as Window_A, except that a result of 1 also clears my hit_react, which is
        // why it is written out here.
        if (Test_Window(s, {.span = SPAN_FROM, .from = 1.0f, .close = CLOSE_NEVER}) == 1)
            me.hit_react = 0;
        else if (me.clock > Move_Entry(s).hit_until)
            Close_Window(s);
        break;
    case 1:
        Climb(s, 1.0f);
        if (Run_Phase(s, 0.08f, 0.04f, 2.0f))
            Play_Twice(SE_GUN24);
        Window_A(s, 1.0f);
        break;
    case 2: {
        Climb(s, 2.0f);
        const int ended = Run_Phase(s, 0.08f, 0.04f, 3.0f);
        if (ended) {
            Play_Twice(SE_GUN24);
            // The count starts at 5 and falls at the end of each pass: 4, 3, 2 and 1 lead back to
            // phase 1, and 0 goes on to phase 3. With two arms a pass and one more in phase 3, the
            // attack is armed eleven times.
            if (--Counter(s) <= 0) {
                Pin_Clock(s, 3.0f);
                me.phase = 3;
            } else {
                // Putting the clock back to exactly 1.0 repeats the motion and also lets Climb in
                // phase 1 arm the attack again.
                Pin_Clock(s, 1.0f);
                me.phase = 1;
            }
        }
        Window_A(s, 1.0f);
        break;
    }
    case 3:
        Climb(s, 3.0f);
        if (Run_Phase(s, 0.08f, 0.04f, 5.0f)) {
            Play_Twice(SE_DAN);
            // The upward speed for the leap back; phases 4 and 5 use Rise and Fall, whereas the
            // climb so far did without them.
            Start_Script_Jump(s, 50.0f);
        }
        Window_A(s, 5.0f);
        break;
    case 4:
        // A negative step moves me away from the opponent without turning me round.
        Step_Forward(s, -50.0f);
        Close_Window(s);
        if (Rise(s))
            me.phase = 5;
        Step_Clock(s, 0.05f, 0.0f);
        Cap_Clock(s, 7.0f);
        break;
    case 5:
        Step_Forward(s, -50.0f);
        Close_Window(s);
        Fall(s);
        Step_Clock(s, 0.05f, 0.0f);
        Cap_Clock(s, 7.0f);
        Land(s);
        break;
    default: break;
    }
}

void Char_04_Frame(Script_Frame &s)
{
    Char_Work &me = s.me;
    switch (me.state) {
    case SP_1:
    case SP_2:
        // The computer reloads instead of firing an empty stock.
        if (me.phase == 0 && Is_Computer(s.row) && me.shot_stock <= 0) {
            // Reload is run at once, so no frame is lost on the change, and the break keeps
            // Two_Shots from running on the new state. A player with an empty stock still goes
            // through the shooting motion.
            me.state = SP_4;
            Reload(s);
            break;
        }
        Two_Shots(s);
        break;
    case SP_3: Ground_Burst(s); break;
    case SP_4: Reload(s); break;
    case SP_5:
    case SP_6:
    case SP_7: Weapon_Throw(s); break;
    case SP_8:
    case SP_9:
    case SP_10: Leaping_Strike(s); break;
    case SP_11: Two_Hit_Advance(s); break;
    case SP_12:
    case SP_13:
    case SP_14: Jump_Attack(s); break;
    case SP_15: Run_Form_Change(s, FORM_CHANGE, Counter(s)); break;
    case O_D_1: Rising_Super(s); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// The second form

// SP_1, SP_2: a dash strike; SP_1 stops short when its first probe is refused.
void Dash_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    const bool sp1 = me.state == SP_1;
    switch (me.phase) {
    case 0:
        // SP_1 only probes in the opening and stays where it is; SP_2 already advances by 20 a
        // frame.
        if (Test_Step(s, 20.0f) == MOVE_FREE && !sp1)
            Apply_Step(s, 20.0f);
        if (Run_Phase(s, 0.05f, 0.01f, 1.0f)) {
            Play_Script_Se(SE_WA);
            Play_Script_Se(SE_BU);
        }
        break;
    case 1:
        // SP_1 advances 50 or not at all: if refused it falls to the second branch, where !sp1
        // rules out the step of 80. SP_2 reaches that branch whatever the first probe says, so
        // only the probe of 80 decides for it.
        if (Test_Step(s, 50.0f) == MOVE_FREE && sp1) {
            Apply_Step(s, 50.0f);
        } else if (Test_Step(s, 80.0f) == MOVE_FREE && !sp1) {
            Apply_Step(s, 80.0f);
        }
        Run_Phase(s, 0.04f, 0.05f, 2.0f);
        Test_Window(s, CLOCKED_WINDOW_1);
        break;
    case 2:
        Close_Window(s);
        // SP_1 recovers with the greater clock acceleration, so the shorter dash is also over a
        // little sooner.
        if (Run_Phase(s, 0.0f, sp1 ? 0.006f : 0.005f, 4.0f))
            Reset_Char_Action(s.row);
        break;
    default: break;
    }
}

// SP_3, SP_4: a rising strike; the window opens again high in the rise.
void Rising_Strike(Script_Frame &s)
{
    Char_Work &me = s.me;
    // SP_4 is the larger version: 30 forward a frame against 10, and a jump speed of 80 against
    // 50.
    const float step = me.state == SP_3 ? 10.0f : 30.0f;
    switch (me.phase) {
    case 0:
        if (Run_Phase(s, 0.3f, 0.0f, 1.0f))
            Start_Script_Jump(s, me.state == SP_3 ? 50.0f : 80.0f);
        Test_Window(s, OPENING_WINDOW_1);
        break;
    case 1:
        Step_Forward(s, step);
        Step_Clock(s, 0.04f, 0.08f);
        if (me.clock >= 1.2f) {
            me.clock = 1.2f;   // the speed runs on into phase 2
            me.hit_immune = 0;
            me.phase = 2;
            // Only SP_4 is armed afresh for the second window; SP_3 enters it with whatever state
            // its first hit left.
            if (me.state == SP_4)
                me.attack_state = 1;
        }
        // Comes after the clock test on purpose of order: if the rise ends on the same frame,
        // phase 3 replaces the 2 just set and the second window is passed over.
        if (Rise(s))
            me.phase = 3;
        break;
    case 2:
        Step_Forward(s, step);
        Step_Clock(s, 0.04f, 0.08f);
        Cap_Clock(s, 2.0f);
        if (Rise(s))
            me.phase = 3;
        // Between clock 1.2 and 1.4 there is no test, which separates the two hits. CLOSE_NEVER
        // leaves the window open to the top of the rise, and phase 3 closes it.
        Test_Window(s, {.span = SPAN_FROM, .from = 1.4f, .close = CLOSE_NEVER});
        break;
    case 3:
        Close_Window(s);
        Step_Clock(s, 0.04f, 0.00125f);
        Cap_Clock(s, 3.0f);
        Fall(s);
        Land(s);
        break;
    default: break;
    }
}

void Char_04_Alt_Frame(Script_Frame &s)
{
    switch (s.me.state) {
    case SP_1:
    case SP_2: Dash_Strike(s); break;
    case SP_3:
    case SP_4: Rising_Strike(s); break;
    // The form change counts in Alt_Counter here and in Counter in the base form, so neither form
    // disturbs the other's count.
    case SP_15: Run_Form_Change(s, FORM_CHANGE, Alt_Counter(s)); break;
    default: break;
    }
}

}  // namespace

int Update_Char_Special_04(int row)
{
    // Takes the scripts of both forms, while Update_Char_Special_04_Alt runs the second form's
    // script alone.
    return Run_Two_Form_Script(row, Char_04_Frame, Char_04_Alt_Frame);
}

int Update_Char_Special_04_Alt(int row)
{
    return Run_Script(row, Char_04_Alt_Frame);
}
