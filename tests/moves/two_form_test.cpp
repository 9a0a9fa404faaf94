// two_form_test.cpp -- characters 4, 10 and 19: the form change there and back, its reset at the round
// start, a slot without motions; the win poses; the barrage windows; character 19's grabs; the termination
// sweep over both forms
#include "tests/moves/sweep_coverage.h"
#include "anim/anim.h"
#include "tests/moves/two_form_fixture.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using script_sweep::Run_Script_Sweep;
using script_sweep::Run_Sweep_Frame;
using script_sweep::Sweep_Result;
using two_form_test::ALT_SLOT;
using two_form_test::Alt_Obj_Id;
using two_form_test::Two_Form_Test;

constexpr int FRAME_LIMIT = 400;

int (*g_Real_Alt)(int) = nullptr;
int g_Alt_Calls = 0;

int Counting_Alt(int row)
{
    g_Alt_Calls++;
    return g_Real_Alt(row);
}

// The alternate form's script of a character counted while this lives.
class Counted_Alt {
public:
    explicit Counted_Alt(int char_id)
        : route(g_Char_Special_Route[static_cast<size_t>(char_id)]), saved(route)
    {
        g_Real_Alt = saved.alt.script;
        g_Alt_Calls = 0;
        route.alt.script = Counting_Alt;
    }
    ~Counted_Alt() { route = saved; }
    Counted_Alt(const Counted_Alt &) = delete;
    Counted_Alt &operator=(const Counted_Alt &) = delete;

private:
    Char_Special_Route &route;
    const Char_Special_Route saved;
};

// ---------------------------------------------------------------------------
// The form change

template <int C, int STATE>
class Form_Change_Test : public Two_Form_Test<C> {
protected:
    static constexpr float SPOILED = 123.0f;

    // One change from the current form: frames held at the clamp, the sound,
    // the switch of obj_id, alt_form and slot, key 0 written, and the motion
    // played back by the other form's script into STAND.
    void Change_Once(bool loaded)
    {
        Char_Work &me = this->Row(0);
        const int was_alt = me.alt_form;
        const int target = was_alt == 1 ? 0 : ALT_SLOT;
        Motion &change = this->Slot_Motion(target, STATE);
        const Motion &stand = this->Slot_Motion(target, STAND);
        float *key0 = change.bones[1].rotation_keys;
        key0[0] = key0[1] = key0[2] = SPOILED;
        const int sounds = this->Plays(SE_J_K);
        me.gauge = GAUGE_MAX;
        if (!loaded)
            g_Motion_Set_Loaded[target] = 0;
        ASSERT_EQ(Set_Char_Action(0, STATE, BUTTON_SPECIAL), 1);

        int at_clamp = 0;
        int frame = 0;
        for (; frame < FRAME_LIMIT && me.alt_form == was_alt; frame++) {
            Run_Sweep_Frame();
            if (me.clock == 1.0f)
                at_clamp++;
        }
        g_Motion_Set_Loaded[target] = 1;
        ASSERT_LT(frame, FRAME_LIMIT);
        EXPECT_EQ(at_clamp, 11);
        EXPECT_EQ(me.obj_id, was_alt == 1 ? C : Alt_Obj_Id(C));
        EXPECT_EQ(Get_Model_Slot(0), target);
        EXPECT_EQ(me.lock_timer, FORM_CHANGE_FLASH);
        EXPECT_EQ(me.phase, 1);
        EXPECT_EQ(me.attack_state, 0);
        EXPECT_EQ(this->Plays(SE_J_K), sounds + 1);
        if (loaded) {
            for (int k = 0; k < 3; k++)
                EXPECT_FLOAT_EQ(key0[k], stand.bones[1].rotation_keys[k]) << k;
        } else {
            EXPECT_EQ(key0[0], SPOILED);
        }

        const int alt_calls = g_Alt_Calls;
        float last = me.clock;
        for (frame = 0; frame < FRAME_LIMIT && me.state == STATE; frame++) {
            Run_Sweep_Frame();
            if (me.state == STATE) {
                EXPECT_LT(me.clock, last);
                last = me.clock;
            }
        }
        EXPECT_EQ(me.state, STAND);
        EXPECT_EQ(this->Plays(SE_J_K), sounds + 1);
        EXPECT_EQ(g_Alt_Calls > alt_calls, was_alt == 0);   // the new form's script played it back
    }

    void Round_Trip()
    {
        {
            const Counted_Alt counted(C);
            Change_Once(true);
            Change_Once(true);
        }
        EXPECT_EQ(this->Row(0).alt_form, 0);
        EXPECT_EQ(this->Row(0).obj_id, C);
    }

    // A change in the alternate form, then the round starts again.
    void Reset_At_Round_Start()
    {
        {
            const Counted_Alt counted(C);
            Change_Once(false);
        }
        Char_Work &me = this->Row(0);
        me.camera_mode = 2;
        const Char_Round_Start start = {action_test::TEST_LIFE, action_test::TEST_WALK,
                                        action_test::TEST_JUMP_POWER, 0, 0};
        ASSERT_EQ(Reset_Char_Work_For_Round(0, start), 1);
        EXPECT_EQ(me.alt_form, 0);
        EXPECT_EQ(me.obj_id, C);
        EXPECT_EQ(Get_Model_Slot(0), 0);
        EXPECT_EQ(me.camera_mode, 0);
    }
};

using FormChange04 = Form_Change_Test<4, SP_15>;
using FormChange10 = Form_Change_Test<10, SP_10>;
using FormChange19 = Form_Change_Test<19, SP_15>;

TEST_F(FormChange04, ThereAndBack) { Round_Trip(); }
TEST_F(FormChange10, ThereAndBack) { Round_Trip(); }
TEST_F(FormChange19, ThereAndBack)
{
    Round_Trip();
    // Posed afresh in each new form. The battle frame poses the fighter in the
    // very frame of the change, so the change is run by the script alone here.
    for (int alt : {0, 1}) {
        action_test::Reset_Fighter(0, 19);
        Set_Form(alt);
        Char_Work &me = Row(0);
        me.posed = 1;
        me.gauge = GAUGE_MAX;
        ASSERT_EQ(Set_Char_Action(0, SP_15, BUTTON_SPECIAL), 1) << alt;
        for (int frame = 0; frame < FRAME_LIMIT && me.alt_form == alt; frame++) {
            Clear_Char_Frame_Flags(0);
            Update_Char_Special(19, 0);
        }
        EXPECT_EQ(me.alt_form, 1 - alt);
        EXPECT_EQ(me.posed, 0) << alt;
    }
}
// The slot two up without its motions: the form changes all the same, nothing is written.
TEST_F(FormChange04, SlotNotLoadedAndRoundStart) { Reset_At_Round_Start(); }
TEST_F(FormChange10, SlotNotLoadedAndRoundStart) { Reset_At_Round_Start(); }
TEST_F(FormChange19, SlotNotLoadedAndRoundStart) { Reset_At_Round_Start(); }

// ---------------------------------------------------------------------------
// Win poses

struct Win_Case {
    const char *name;
    int alt;
    float pin;          // the clock the pose holds at
    int face;           // the second face shows at the pin
    int from_pin;       // 1: the hold counts from the first frame at the pin; 0: from phase 1's first frame
};

void PrintTo(const Win_Case &c, std::ostream *os)
{
    *os << c.name;
}

// The pose's frames until end_state 3, counted from the first frame at the
// pin or from the first of phase 1; either way the clock stands at the pin then.
template <int C>
class Win_Pose_Test : public Two_Form_Test<C>, public testing::WithParamInterface<Win_Case> {
protected:
    void Check()
    {
        const Win_Case &c = this->GetParam();
        this->Set_Form(c.alt);
        Char_Work &me = this->Row(0);
        me.state = WIN_0;
        me.end_state = 2;
        int at_pin = 0;
        int in_phase_1 = 0;
        int faces = 0;
        for (int frame = 0; frame < FRAME_LIMIT && me.end_state != 3; frame++) {
            const int phase_before = me.phase;
            Clear_Char_Frame_Flags(0);
            Update_Char_Special(C, 0);
            in_phase_1 += phase_before == 1;
            if (me.phase == 1 && me.clock == c.pin)
                at_pin++;
            faces += me.alt_texture;
        }
        EXPECT_EQ(me.end_state, 3);
        EXPECT_EQ(c.from_pin == 1 ? at_pin : in_phase_1, 94);
        EXPECT_GT(at_pin, 0);
        EXPECT_EQ(me.clock, c.pin);
        EXPECT_EQ(faces, c.face == 1 ? at_pin : 0);
    }
};

using WinPose10 = Win_Pose_Test<10>;
using WinPose19 = Win_Pose_Test<19>;
TEST_P(WinPose10, HoldsThenEnds) { Check(); }
TEST_P(WinPose19, HoldsThenEnds) { Check(); }
INSTANTIATE_TEST_SUITE_P(Forms, WinPose10,
                         testing::Values(Win_Case{"Base", 0, 2.0f, 0, 0}, Win_Case{"Alt", 1, 2.0f, 0, 0}),
                         [](const auto &i) { return std::string(i.param.name); });
INSTANTIATE_TEST_SUITE_P(Forms, WinPose19, testing::Values(Win_Case{"Base", 0, 3.0f, 1, 1}),
                         [](const auto &i) { return std::string(i.param.name); });

// The second form of character 19 has no win pose: it stands in WIN_0 with
// its clock still and leaves end_state to the round end.
using WinPoseNone19 = Two_Form_Test<19>;
TEST_F(WinPoseNone19, SecondFormStandsStill)
{
    Set_Form(1);
    Row(0).state = WIN_0;
    Row(0).end_state = 2;
    for (int frame = 0; frame < 200; frame++)
        Update_Char_Special(19, 0);
    EXPECT_EQ(Row(0).state, WIN_0);
    EXPECT_EQ(Row(0).clock, 0.0f);
    EXPECT_EQ(Row(0).phase, 0);
    EXPECT_EQ(Row(0).end_state, 2);
    EXPECT_EQ(Has_Win_Pose(0), 0);
    Set_Form(0);
    EXPECT_EQ(Has_Win_Pose(0), 1);
}

// ---------------------------------------------------------------------------
// Barrage windows: the phase and clock of every frame a window opened

struct Opening {
    int phase;
    float clock;
    int hit_stop_ms;
};

using Barrage19 = Two_Form_Test<19>;

// With the opponent out of reach every window stays open until the move
// closes it, so each opening shows as attack_state turning 2.
TEST_F(Barrage19, WindowsFromTheirStartsAndOverheadCamera)
{
    Char_Work &me = Row(0);
    Row(1).pos_x = 3000.0f;
    me.gauge = GAUGE_MAX;
    ASSERT_EQ(Set_Char_Action(0, O_D_3, BUTTON_SPECIAL), 1);
    std::vector<Opening> open;
    int frame = 0;
    for (; frame < FRAME_LIMIT && me.state == O_D_3; frame++) {
        const int before = me.attack_state;
        Run_Sweep_Frame();
        if (me.attack_state == 2 && before != 2)
            open.push_back({me.phase, me.clock, me.atk_hit_stop_ms});
        if (me.state == O_D_3 && me.clock > 0.0f) {
            EXPECT_EQ(me.camera_mode, 2) << frame;
        }
    }
    ASSERT_LT(frame, FRAME_LIMIT);
    ASSERT_EQ(open.size(), 5u);
    EXPECT_EQ(open[0].phase, 1);
    for (int k = 1; k <= 3; k++) {
        const float from = static_cast<float>(2 * k + 1) + 0.8f;
        EXPECT_EQ(open[static_cast<size_t>(k)].phase, 2 * k + 1);
        EXPECT_GE(open[static_cast<size_t>(k)].clock, from);
        EXPECT_LT(open[static_cast<size_t>(k)].clock, from + 0.2f);
        EXPECT_NE(open[static_cast<size_t>(k)].hit_stop_ms, 500);
    }
    EXPECT_GE(open[4].clock, 9.6f);
    EXPECT_EQ(open[4].hit_stop_ms, 500);
    Run_Sweep_Frame();
    EXPECT_EQ(me.camera_mode, 0);   // the overhead camera ends with the move
}

// ---------------------------------------------------------------------------
// Character 19's grabs in the second form

struct Grab_Case {
    const char *name;
    int action;
    int op_state;
    int op_air_kind;
    float op_y;
    bool caught;
};

void PrintTo(const Grab_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Grab_Case GRAB_CASES[] = {
    {"GroundStanding", SP_3, STAND, 0, 0.0f, true},
    {"GroundCrouching", SP_3, SIT, AIR_CROUCH, 0.0f, true},
    {"GroundMissesAirborne", SP_3, JUMP, AIR_JUMP_UP, 400.0f, false},
    {"GroundMissesGuard", SP_3, GD, 0, 0.0f, false},
    {"AirCatchesJump", SP_2, JUMP, AIR_JUMP_UP, 900.0f, true},
    {"AirMissesTooHigh", SP_2, JUMP, AIR_JUMP_UP, 1001.0f, false},
    {"AirMissesAirGuard", SP_2, J_GD, AIR_JUMP_UP, 400.0f, false},
    {"AirMissesGrounded", SP_2, STAND, 0, 0.0f, false},
};

class Grab19 : public Two_Form_Test<19>, public testing::WithParamInterface<Grab_Case> {};

TEST_P(Grab19, CatchHoldAndThrow)
{
    const Grab_Case &c = GetParam();
    Char_Work &me = Row(0);
    Char_Work &op = Row(1);
    Set_Form(1);
    me.pos_x = -200.0f;
    op.pos_x = 200.0f;
    Update_Facing_Always(0);
    Update_Facing_Always(1);
    Reset_Facing_Angles();
    ASSERT_EQ(Set_Char_Action(0, c.action, BUTTON_SPECIAL), 1);
    op.state = c.op_state;
    op.air_kind = c.op_air_kind;
    op.pos_y = c.op_y;
    const float life = op.life;
    const int facing = me.facing;
    const int catch_sounds = Plays(8);
    g_Blend_Bone_Count[1] = -1;

    Update_Char_Special(19, 0);   // the request
    EXPECT_EQ(me.grab_pending, 1);
    Update_Char_Special(19, 0);   // the catch test
    EXPECT_EQ(me.grab_pending, 0);
    EXPECT_EQ(me.phase, c.caught ? 1 : 9);
    EXPECT_EQ(Plays(8), catch_sounds + (c.caught ? 1 : 0));
    if (!c.caught) {
        EXPECT_EQ(me.hold_victim, 0);
        EXPECT_EQ(op.in_throw, 0);
        return;
    }
    EXPECT_EQ(me.hold_victim, 1);
    EXPECT_EQ(me.lend_pose, 1);
    EXPECT_EQ(op.borrowed_motion, SP_4);
    EXPECT_EQ(op.in_throw, 1);
    EXPECT_EQ(op.air_kind, 0);
    ASSERT_NE(Get_Script_Motion(0, SP_4), nullptr);
    EXPECT_EQ(g_Blend_Bone_Count[1], Get_Script_Motion(0, SP_4)->bone_count);   // the lent motion's count

    int frame = 0;
    for (; frame < FRAME_LIMIT && me.state == c.action; frame++) {
        Update_Char_Special(19, 0);
        if (me.phase == 8 && op.state == BLEND) {
            EXPECT_EQ(me.hold_victim, 0);
        }
    }
    ASSERT_LT(frame, FRAME_LIMIT);
    EXPECT_EQ(op.state, BLEND);
    EXPECT_EQ(op.sub_state, BLEND_FLOAT_ARMED);
    EXPECT_EQ(op.air_kind, AIR_FLOAT);
    EXPECT_EQ(op.in_throw, 0);
    EXPECT_EQ(me.lend_pose, 0);
    EXPECT_EQ(me.hit_immune, 0);
    EXPECT_EQ(me.facing, -facing);   // turned round on its last frame
    if (c.action == SP_3)
        EXPECT_FLOAT_EQ(op.life, life - 60.0f);
    else
        EXPECT_LT(op.life, life);
}

INSTANTIATE_TEST_SUITE_P(Cases, Grab19, testing::ValuesIn(GRAB_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// The termination sweep: every move of both forms, started every way the
// sweep starts a move, ends with no window open and no hold left; the win
// pose of a form that has one ends its round.

struct Move_List {
    int alt;
    std::vector<int> actions;
};

template <int C>
class Sweep_Test : public Two_Form_Test<C> {
protected:
    // Each form's list holds every move that form has in the move data.
    void Sweep(const std::vector<Move_List> &lists)
    {
        for (const Move_List &l : lists) {
            const std::set<int> swept(l.actions.begin(), l.actions.end());
            EXPECT_EQ(sweep_coverage::Unswept_Moves(l.alt ? Alt_Obj_Id(C) : C, swept), "")
                << (l.alt ? "alt" : "base");
        }
        for (const Move_List &l : lists)
            for (int action : l.actions)
                for (const script_sweep::Sweep_Start_Row &start : script_sweep::SWEEP_STARTS) {
                    action_test::Reset_Fighter(0, C);
                    action_test::Reset_Fighter(1, action_test::ROW1_CHAR);
                    this->Set_Form(l.alt);
                    const Sweep_Result r = Run_Script_Sweep(script_sweep::Sweep_Case_For(action, start));
                    const std::string what = g_Motion_Name[static_cast<size_t>(action)] +
                                             std::string(l.alt ? " alt, " : " base, ") + start.name;
                    EXPECT_EQ(r.started, 1) << what;
                    EXPECT_GT(r.end_frame, 0) << what;
                    EXPECT_EQ(r.window_open, 0) << what;
                    EXPECT_EQ(r.hold_set, 0) << what;
                }
        for (const Move_List &l : lists) {
            action_test::Reset_Fighter(0, C);
            action_test::Reset_Fighter(1, action_test::ROW1_CHAR);
            this->Set_Form(l.alt);
            if (Has_Win_Pose(0) != 1)
                continue;
            EXPECT_GT(script_sweep::Run_Win_Sweep(), 0) << (l.alt ? "alt" : "base");
            EXPECT_EQ(this->Row(0).state, WIN_0) << (l.alt ? "alt" : "base");
        }
    }
};

using Sweep04 = Sweep_Test<4>;
using Sweep10 = Sweep_Test<10>;
using Sweep19 = Sweep_Test<19>;

TEST_F(Sweep04, BothFormsEnd)
{
    Sweep({{0, {SP_1, SP_2, SP_3, SP_4, SP_5, SP_6, SP_7, SP_8, SP_9, SP_10, SP_11, SP_12, SP_13, SP_14, SP_15,
                O_D_1}},
           {1, {SP_1, SP_2, SP_3, SP_4, SP_15}}});
}

TEST_F(Sweep10, BothFormsEnd)
{
    Sweep({{0, {SP_1, SP_2, SP_3, SP_10, O_D_1}}, {1, {SP_1, SP_2, SP_3, SP_10}}});
}

TEST_F(Sweep19, BothFormsEnd)
{
    Sweep({{0, {SP_1, SP_2, SP_3, SP_4, SP_5, SP_6, SP_7, SP_8, SP_9, SP_10, SP_11, SP_15, O_D_1, O_D_2, O_D_3}},
           {1, {SP_1, SP_2, SP_3, SP_15}}});
}

}  // namespace
