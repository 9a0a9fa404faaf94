// char_17_29_script_test.cpp -- scenarios of the characters 17, 18 and 20-29: rests, holds, repeats,
// continuations, shots and landings, and the faults their scripts must not have
#include "tests/moves/char_17_29_fixture.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace {

using char_17_29_test::Char_Script_Test;

Char_Work &Me()
{
    return g_Char_Work[0];
}

Obj_Work &Shot(int slot)
{
    return g_Shot[0][static_cast<size_t>(slot)];
}

// Frames, from the current one on, after which what() holds, counted until
// until() holds (or the limit).
int Count_Frames(bool (*what)(), bool (*until)(), int limit = char_17_29_test::FRAME_LIMIT)
{
    int n = 0;
    for (int frame = 0; frame < limit && !until(); frame++) {
        script_sweep::Run_Script_Frame();
        if (what())
            n++;
    }
    return n;
}

// ---------------------------------------------------------------------------
// Scenarios: a move started from a placed fighter, and one number it shows

struct Scenario {
    const char *name;
    int char_id;
    int action;
    float distance;
    void (*setup)();        // after the start; may be nullptr
    int (*measure)();
    int expected;
};

void PrintTo(const Scenario &c, std::ostream *os)
{
    *os << c.name;
}

bool Out_Of_Move()
{
    return Me().state < SP_1 || Me().state > O_D_5;
}

const Scenario SCENARIOS[] = {
    // Character 27's wound-up strike rests 11 frames at clock 1.
    {"Char27WindUpRestsElevenFrames", 27, SP_4, 600.0f, nullptr,
     [] { return Count_Frames([] { return Me().clock == 1.0f; }, [] { return Me().clock > 1.0f; }); }, 11},
    // Character 28's stance holds 14 frames at clock 1 before winding back.
    {"Char28StanceHoldsFourteenFrames", 28, SP_3, 600.0f, nullptr,
     [] { return Count_Frames([] { return Me().phase == 1; }, Out_Of_Move); }, 14},
    // The stance ends standing on the ground, without the landing blend.
    {"Char28StanceEndsStanding", 28, SP_4, 600.0f, nullptr,
     [] {
         Count_Frames([] { return false; }, Out_Of_Move);
         return Me().state * 10 + Me().air_kind;
     },
     STAND * 10 + AIR_STAND},
    // Character 24's pillar rises 8 frames after the clock reaches 1.
    {"Char24PillarRisesEightFramesLater", 24, SP_1, 600.0f, nullptr,
     [] {
         Count_Frames([] { return false; }, [] { return Me().phase == 1; });
         return Count_Frames([] { return true; }, [] { return Shot(0).state == SHOT_LIVE; });
     },
     8},
    {"Char24MediumPillarAt1400", 24, SP_2, 600.0f, nullptr,
     [] {
         const float x = Me().pos_x;
         Count_Frames([] { return false; }, [] { return Shot(0).state == SHOT_LIVE; });
         return static_cast<int>(Shot(0).pos_x - x);
     },
     1400},
    // Character 23's flame stays 550 in front for its 21 frames at the pin.
    {"Char23FlameLiveTwentyFramesThenFades", 23, SP_1, 600.0f, nullptr,
     [] {
         const int live = Count_Frames([] { return Shot(0).state == SHOT_LIVE; }, [] { return Me().phase == 2; });
         return Shot(0).state == SHOT_VANISH ? live : -1;
     },
     20},
    {"Char23FlameFollowsTheFighter", 23, SP_1, 600.0f, nullptr,
     [] {
         float worst = 0.0f;
         for (int frame = 0; frame < 200 && Me().phase < 2; frame++) {
             Me().pos_x -= 7.0f;   // pushed about
             script_sweep::Run_Script_Frame();
             if (Shot(0).state == SHOT_LIVE)
                 worst = std::max(worst, std::fabs(Shot(0).pos_x - (Me().pos_x + 550.0f)));
         }
         return static_cast<int>(worst);
     },
     0},
    // Character 22's hover with no air action left falls at once from clock 3.
    {"Char22HoverWithoutAirActionFalls", 22, SP_4, 600.0f, [] { Me().jumps_left = 0; },
     [] { return Count_Frames([] { return Me().phase == 1; }, Out_Of_Move); }, 0},
    // Character 20's two-hit strike plays its pass 1, 2 and 3 times.
    {"Char20StrikePlaysOnce", 20, SP_4, 2000.0f, nullptr,
     [] { return Count_Frames([] { return Me().clock == 0.01f; }, Out_Of_Move); }, 0},
    {"Char20StrikePlaysThreeTimes", 20, SP_6, 2000.0f, nullptr,
     [] { return Count_Frames([] { return Me().clock == 0.01f; }, Out_Of_Move); }, 2},
    // Character 25's super started on the ground ends in the first frame of its fall.
    {"Char25SuperOnTheGroundLandsAtOnce", 25, O_D_1, 2000.0f, nullptr,
     [] {
         Count_Frames([] { return false; }, [] { return Me().phase == 3; });
         return Count_Frames([] { return true; }, Out_Of_Move);
     },
     1},
    // Character 29's super on the ground never falls: it ends standing.
    {"Char29SuperOnTheGroundEndsStanding", 29, O_D_1, 2000.0f, nullptr,
     [] {
         Count_Frames([] { return false; }, Out_Of_Move);
         return Me().state;
     },
     STAND},
    // Character 17's grab: four hits of 10 and a release of 15.
    {"Char17GrabDeals55", 17, SP_14, 400.0f, nullptr,
     [] {
         const float life = g_Char_Work[1].life;
         Count_Frames([] { return false; }, Out_Of_Move);
         return static_cast<int>(life - g_Char_Work[1].life);
     },
     55},
    {"Char17GrabMissesFartherAhead", 17, SP_14, 501.0f, nullptr,
     [] {
         const float life = g_Char_Work[1].life;
         Count_Frames([] { return false; }, Out_Of_Move);
         return static_cast<int>(life - g_Char_Work[1].life);
     },
     0},
    // The release clears the victim's reaction flags, as every grab's does.
    {"Char17GrabReleaseClearsTheVictimsFlags", 17, SP_14, 400.0f,
     [] {
         Char_Work &op = g_Char_Work[1];
         op.start_flag_b = op.action_flag_a = op.action_flag_b = 1;
     },
     [] {
         Count_Frames([] { return false; }, Out_Of_Move);
         const Char_Work &op = g_Char_Work[1];
         return op.start_flag_b + op.action_flag_a + op.action_flag_b;
     },
     0},
    {"Char17GrabCatchesBehindAtAnyDistance", 17, SP_14, 1500.0f,
     [] {
         Me().pos_x = g_Char_Work[1].pos_x + 1000.0f;   // the opponent behind, still facing +x
     },
     [] {
         const float life = g_Char_Work[1].life;
         Count_Frames([] { return false; }, Out_Of_Move);
         return static_cast<int>(life - g_Char_Work[1].life);
     },
     55},
};

class CharScenario : public Char_Script_Test, public testing::WithParamInterface<Scenario> {};

TEST_P(CharScenario, Measures)
{
    const Scenario &c = GetParam();
    Place(c.char_id, c.distance);
    Start_Move(c.action);
    if (c.setup)
        c.setup();
    EXPECT_EQ(c.measure(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, CharScenario, testing::ValuesIn(SCENARIOS),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Moves put straight into a phase: what one frame does with a landed hit

struct Phase_Case {
    const char *name;
    int char_id;
    int state, phase;
    float clock;
    int attack_state;
    int state_after, phase_after;
    int hit_lock = 0;       // 1: inside the automatic chain
    int repeat_flag = 0;
};

void PrintTo(const Phase_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Phase_Case PHASE_CASES[] = {
    // A landed hit springs back: phase 3 from clock 2.
    {"Char20LeapSpringsBack", 20, SP_1, 1, 1.6f, 4, SP_1, 3},
    {"Char18RisingKickRecoils", 18, O_D_2, 2, 1.8f, 4, O_D_2, 3},
    // Character 17's rush connecting starts the automatic chain.
    {"Char17RushStartsTheChain", 17, O_D_1, 1, 1.0f, 4, S_ATT_1, 0},
    // Character 28's super chains on only when its last window landed.
    {"Char28SuperChainsWhenLanded", 28, O_D_1, 14, 0.0f, 4, O_D_2, 0},
    {"Char28SuperEndsWhenMissed", 28, O_D_1, 14, 0.0f, 2, STAND, 0},
    {"Char28SuperEndsWhenLastWindowNeverOpened", 28, O_D_1, 14, 0.0f, 1, STAND, 0},
    // Character 17's flying dash in the chain: once again, then on into SP_12.
    {"Char17DashRepeatsOnceInTheChain", 17, SP_11, 2, 2.0f, 0, SP_11, 0, 1, 0},
    {"Char17DashThenGoesOn", 17, SP_11, 2, 2.0f, 0, SP_12, 0, 1, 1},
    {"Char17DashOutsideTheChainFalls", 17, SP_11, 2, 2.0f, 0, SP_11, 2, 0, 0},
};

class CharPhase : public Char_Script_Test, public testing::WithParamInterface<Phase_Case> {};

TEST_P(CharPhase, OneFrame)
{
    const Phase_Case &c = GetParam();
    Place(c.char_id, 2000.0f);
    Start_Move(c.state);
    Me().phase = c.phase;
    Me().clock = c.clock;
    Me().attack_state = c.attack_state;
    Me().script_timer = 20;
    Me().hit_lock = c.hit_lock;
    Me().repeat_flag = c.repeat_flag;
    Me().air_kind = AIR_SCRIPT;
    Me().pos_y = 500.0f;
    Me().vel_y = 20.0f;
    Frame();
    EXPECT_EQ(Me().state, c.state_after);
    EXPECT_EQ(Me().phase, c.phase_after);
    if (c.state == SP_11 && c.hit_lock == 1) {
        EXPECT_EQ(Me().repeat_flag, 1);
    }
    if (c.phase_after == 3) {
        EXPECT_EQ(Me().clock, 2.0f);
        EXPECT_EQ(Me().vel_y, 50.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CharPhase, testing::ValuesIn(PHASE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Faults the scripts must not have

class CharScriptFaults : public Char_Script_Test {};

// Character 26's rising kick comes down on the floor, not below it, and
// finishes standing there.
TEST_F(CharScriptFaults, Char26RisingKickLandsOnTheFloor)
{
    Place(26, 2000.0f);
    Start_Move(SP_4);
    ASSERT_GT(Frames_Until([] { return Me().phase == 3; }), 0);
    EXPECT_EQ(Me().pos_y, 0.0f);
    EXPECT_EQ(Me().air_kind, AIR_STAND);
    ASSERT_GT(Frames_To_End(), 0);
    EXPECT_EQ(Me().state, STAND);
    EXPECT_EQ(Me().pos_y, 0.0f);
}

// Character 26's dive started on the floor has nothing to fall through:
// it strikes, and comes down into the landing in the frame its clock runs
// out at 2 (its tenth), on the floor.
TEST_F(CharScriptFaults, Char26DiveOnTheFloorEnds)
{
    Place(26, 2000.0f);
    Start_Move(SP_3);
    bool opened = false;
    const int frames = Frames_Until([&] {
        opened = opened || Me().attack_state == 2;
        return Me().state != SP_3;
    });
    EXPECT_EQ(frames, 10);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Me().state, BLEND);
    EXPECT_EQ(Me().sub_state, BLEND_SCRIPT_LANDING);
    EXPECT_EQ(Me().pos_y, 0.0f);
    EXPECT_EQ(Me().attack_state, 0);
}

/*
Char20SuperWindowOpenedAtItsTest

A first window that opens only in the frame whose phase end also tests
it has not been tried by the battle frame yet: the super waits a frame,
goes on when the hit lands and winds back when it misses.
*/
TEST_F(CharScriptFaults, Char20SuperWindowOpenedAtItsTest)
{
    for (const float distance : {300.0f, 2000.0f}) {
        Place(20, distance);
        action_test::Test_Move_Entry(20, O_D_1).hit_from = 1.8f;   // reached only by the pin at 2
        Start_Move(O_D_1);
        ASSERT_GT(Frames_Until([] { return Me().phase >= 3; }), 0) << distance;
        EXPECT_EQ(Me().phase, distance < 1000.0f ? 3 : 5) << distance;
        ASSERT_GT(Frames_To_End(), 0);
    }
}

// The super that lands its first hit plays eleven passes; one that misses
// winds back without a second.
TEST_F(CharScriptFaults, Char20SuperPassesByItsFirstHit)
{
    for (const float distance : {300.0f, 2000.0f}) {
        Place(20, distance);
        Start_Move(O_D_1);
        const int repeats = Count_Frames([] { return Me().clock == 0.01f; }, Out_Of_Move);
        EXPECT_EQ(repeats, distance < 1000.0f ? 10 : 0) << distance;
    }
}

/*
Char28SuperGoesOnByItsSeventhHit

The super's seventh window opens only in the frame whose phase end runs
on into the judgement of phase 14, before the battle frame has tried it.
The opponent is kept out of the first six windows; for the seventh it
stands in front, or away. Whole battle frames: the battle's own hit test
decides.
*/
TEST_F(CharScriptFaults, Char28SuperGoesOnByItsSeventhHit)
{
    struct Seventh_Case {
        const char *name;
        float gap;          // the opponent's distance ahead once phase 13 starts
        int state_after;    // the row's state once O_D_1 is over
    };
    const Seventh_Case cases[] = {
        {"lands on a standing opponent", 250.0f, O_D_2},
        {"misses", 1500.0f, STAND},
    };
    const auto in_phase_13 = [] { return Me().state == O_D_1 && Me().phase == 13; };
    for (const Seventh_Case &c : cases) {
        Place(28, 2000.0f);
        Row(1).invulnerable = 1;
        Start_Move(O_D_1);
        int frame = 0;
        while (!in_phase_13() && frame++ < char_17_29_test::FRAME_LIMIT)
            script_sweep::Run_Sweep_Frame();
        ASSERT_TRUE(in_phase_13()) << c.name;
        ASSERT_EQ(Row(1).state, STAND) << c.name;
        Row(1).invulnerable = 0;
        Row(1).pos_x = Me().pos_x + static_cast<float>(Me().facing) * c.gap;
        script_sweep::Pose_Row(1);
        const float life = Row(1).life;
        while (Me().state == O_D_1 && frame++ < char_17_29_test::FRAME_LIMIT)
            script_sweep::Run_Sweep_Frame();
        EXPECT_EQ(Me().state, c.state_after) << c.name;
        if (c.state_after == O_D_2) {
            EXPECT_LT(Row(1).life, life) << c.name;
        } else {
            EXPECT_EQ(Row(1).life, life) << c.name;
            EXPECT_EQ(Me().attack_state, 0) << c.name;
        }
    }
}

// The launch flag lives for the battle frame that opened the window: the
// next frame's clear takes it away, and nothing keeps it past the move.
TEST_F(CharScriptFaults, Char25LaunchFlagLastsOneFrame)
{
    Place(25, 2000.0f);
    Start_Move(SP_6);
    ASSERT_GT(Frames_Until([] { return Me().force_launch == 1; }), 0);
    EXPECT_GE(Me().phase, 4);
    Frame();
    EXPECT_EQ(Me().force_launch, 0);
    ASSERT_GT(Frames_To_End(), 0);
    EXPECT_EQ(Me().force_launch, 0);
}

// Of character 29's shots only the one in record 0 flies; the super's shot
// in record 1 stays where it was planted until the script fades it.
TEST_F(CharScriptFaults, Char29OnlyRecordZeroFlies)
{
    Place(29, 2000.0f);
    Start_Move(SP_4);
    ASSERT_GT(Frames_Until([] { return Shot(0).state == SHOT_LIVE; }), 0);
    float x = Shot(0).pos_x;
    const float y = Shot(0).pos_y;
    Frame();
    EXPECT_FLOAT_EQ(Shot(0).pos_x - x, 200.0f * 0.85f);
    EXPECT_EQ(Shot(0).pos_y, y);   // SP_4 flies level
    EXPECT_EQ(Shot(0).spin, 1.0f);

    Place(29, 2000.0f);
    Clear_Battle_Objects();
    // The planted shot would strike the opponent: kept out of it, the script runs to its fade.
    g_Char_Work[1].invulnerable = 1;
    Start_Move(O_D_1);
    ASSERT_GT(Frames_Until([] { return Shot(1).state == SHOT_LIVE; }), 0);
    x = Shot(1).pos_x;
    int live_frames = 0;
    while (Shot(1).state == SHOT_LIVE && live_frames < 100) {
        Frame();
        EXPECT_EQ(Shot(1).pos_x, x);
        live_frames++;
    }
    EXPECT_EQ(Me().phase, 3);
    EXPECT_EQ(Shot(1).state, SHOT_VANISH);
}

// SP_3, SP_4 and SP_5 differ only in the shot's course (its spin 0, 1, 2:
// climbing, level, sinking) from the same start; the first frame of flight
// is in the spawning frame.
TEST_F(CharScriptFaults, Char29SwoopCourses)
{
    float y[3] = {};
    for (int i = 0; i < 3; i++) {
        Place(29, 2000.0f);
        Clear_Battle_Objects();
        Start_Move(SP_3 + i);
        ASSERT_GT(Frames_Until([] { return Shot(0).state == SHOT_LIVE; }), 0);
        y[i] = Shot(0).pos_y;
        EXPECT_EQ(Shot(0).spin, static_cast<float>(i));
        Frame();
        if (i == 1) {
            EXPECT_EQ(Shot(0).pos_y, y[1]);
        }
    }
    EXPECT_NE(y[0], y[1]);
    EXPECT_GT(y[1], y[2]);
}

// Character 18's win pose counts 93 frames at clock 7 and is then done.
TEST_F(CharScriptFaults, Char18WinPoseEndsAfterItsHold)
{
    Place(18);
    Me().state = WIN_0;
    Me().end_state = 2;
    ASSERT_GT(Frames_Until([] { return Me().clock == 7.0f; }), 0);
    const int frames = 1 + Count_Frames([] { return true; }, [] { return Me().end_state == 3; });
    EXPECT_EQ(frames, 94);
    EXPECT_EQ(Me().state, WIN_0);
}

}  // namespace
