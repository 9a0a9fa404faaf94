// char_script_scenario_test.cpp -- the moves of characters 0-3, 5-9 and 11-14 frame by frame: when a
// window opens and how often, when and where a shot leaves, and how and when the move ends
#include "tests/moves/char_script_fixture.h"

#include <cmath>
#include <ostream>
#include <string>

namespace {

using char_script_test::Char_Script_Test;
using script_sweep::Is_Script_State;
using Run_Sweep_Frame_Fn = void (*)();
constexpr Run_Sweep_Frame_Fn Run_Sweep_Frame = script_sweep::Run_Script_Frame;

constexpr float FAR_AWAY = 3000.0f;   // no strike reaches: windows open and close on the clock alone
constexpr float NO_CHECK = -99999.0f;
constexpr int SCENARIO_FRAME_LIMIT = 400;

struct Scenario {
    const char *name;
    int char_id;
    int action;
    float distance;
    int window_frame;       // first frame with a window open; 0: none; -1: not checked (a super's freeze)
    int windows;            // windows opened in the whole move
    int shot_frame;         // first frame the shot is live; 0: no shot
    int slot;
    float shot_ahead;       // shot x minus my x, along my facing, as spawned; NO_CHECK: from a joint
    float shot_y;           // NO_CHECK: from a joint
    float shot_speed;
    int end_frame;          // first frame out of the move; 0: not checked (supers wait out a freeze)
    int end_state;
};

void PrintTo(const Scenario &c, std::ostream *os)
{
    *os << c.name;
}

// Frames as the clock arithmetic of each move gives them: a phase "r / a -> e"
// adds speed + r and then a to the speed, in single precision.
const Scenario SCENARIOS[] = {
    // A wave 100 in front at height 550; SP_2's flies twice as fast.
    {"C0WaveSlow", 0, SP_1, FAR_AWAY, 0, 0, 16, 0, 100.0f, 550.0f, 30.0f, 43, STAND},
    {"C0WaveFast", 0, SP_2, FAR_AWAY, 0, 0, 16, 0, 100.0f, 550.0f, 60.0f, 43, STAND},
    {"C1Ring", 1, SP_1, FAR_AWAY, 0, 0, 15, 0, 300.0f, 50.0f, 40.0f, 38, STAND},
    {"C1RingFast", 1, SP_2, FAR_AWAY, 0, 0, 15, 0, 300.0f, 50.0f, 70.0f, 38, STAND},
    // The wind-up holds the clock at 2 for 9 frames before the shot leaves.
    {"C2GroundShot", 2, SP_3, FAR_AWAY, 0, 0, 30, 0, NO_CHECK, NO_CHECK, 320.0f, 62, STAND},
    {"C3HammerRush", 3, SP_1, FAR_AWAY, 13, 1, 0, 0, 0.0f, 0.0f, 0.0f, 38, STAND},
    {"C7Strike", 7, SP_1, FAR_AWAY, 13, 1, 0, 0, 0.0f, 0.0f, 0.0f, 37, STAND},
    {"C7StrikeLongRecovery", 7, SP_3, FAR_AWAY, 13, 1, 0, 0, 0.0f, 0.0f, 0.0f, 40, STAND},
    // SP_3 strikes twice; SP_4 goes back to 3.1 and strikes a third time.
    {"C9SwingTwice", 9, SP_3, FAR_AWAY, 16, 2, 0, 0, 0.0f, 0.0f, 0.0f, 0, STAND},
    {"C9SwingThrice", 9, SP_4, FAR_AWAY, 16, 3, 0, 0, 0.0f, 0.0f, 0.0f, 0, STAND},
    // The shot leaves in the frame after the wind-up ends.
    {"C11ThrowShot", 11, SP_1, FAR_AWAY, 0, 0, 10, 0, NO_CHECK, NO_CHECK, 80.0f, 30, STAND},
    {"C11ThrowSlowShot", 11, SP_3, FAR_AWAY, 0, 0, 10, 2, NO_CHECK, NO_CHECK, 30.0f, 30, STAND},
    // The second blow re-arms at clock 2.1 exactly.
    {"C11TwoBlows", 11, O_D_1, FAR_AWAY, -1, 2, 0, 0, 0.0f, 0.0f, 0.0f, 0, STAND},
    {"C12Beam", 12, SP_1, FAR_AWAY, 0, 0, 8, 0, NO_CHECK, NO_CHECK, 0.0f, 36, STAND},
    {"C13Thrust", 13, SP_1, FAR_AWAY, 0, 0, 13, 0, NO_CHECK, NO_CHECK, 0.0f, 30, STAND},
};

struct Seen {
    int window_frame = 0;
    int windows = 0;
    int shot_frame = 0;
    float shot_ahead = 0.0f;
    float shot_y = 0.0f;
    float shot_speed = 0.0f;
    int end_frame = 0;
};

Seen Play_Move(int action, int slot)
{
    Seen seen;
    const Char_Work &me = g_Char_Work[0];
    int was_open = 0;
    for (int frame = 1; frame <= SCENARIO_FRAME_LIMIT; frame++) {
        Run_Sweep_Frame();
        const int open = me.attack_state == 2;
        if (open && !was_open) {
            seen.windows++;
            if (seen.window_frame == 0)
                seen.window_frame = frame;
        }
        was_open = open;
        const Obj_Work &shot = g_Shot[0][static_cast<size_t>(slot)];
        if (seen.shot_frame == 0 && shot.state == SHOT_LIVE) {
            seen.shot_frame = frame;
            const float flown = shot.straight == 1 ? static_cast<float>(shot.dir) * shot.speed : 0.0f;
            seen.shot_ahead = static_cast<float>(me.facing) * (shot.pos_x - flown - me.pos_x);
            seen.shot_y = shot.pos_y;
            seen.shot_speed = shot.speed;
        }
        if (!Is_Script_State(me.state)) {
            seen.end_frame = frame;
            break;
        }
    }
    return seen;
}

class CharScriptScenario : public Char_Script_Test, public testing::WithParamInterface<Scenario> {};

TEST_P(CharScriptScenario, WindowShotAndEnding)
{
    const Scenario &c = GetParam();
    Face_Off(c.char_id, 0, c.distance);
    ASSERT_EQ(Set_Char_Action(0, c.action, BUTTON_SPECIAL), 1);
    const Seen seen = Play_Move(c.action, c.slot);
    if (c.window_frame >= 0) {
        EXPECT_EQ(seen.window_frame, c.window_frame);
    }
    EXPECT_EQ(seen.windows, c.windows);
    EXPECT_EQ(seen.shot_frame, c.shot_frame);
    if (c.shot_frame > 0) {
        EXPECT_FLOAT_EQ(seen.shot_speed, c.shot_speed);
        if (c.shot_ahead != NO_CHECK) {
            EXPECT_NEAR(seen.shot_ahead, c.shot_ahead, 0.01f);
        }
        if (c.shot_y != NO_CHECK) {
            EXPECT_FLOAT_EQ(seen.shot_y, c.shot_y);
        }
    }
    EXPECT_GT(seen.end_frame, 0);
    if (c.end_frame > 0) {
        EXPECT_EQ(seen.end_frame, c.end_frame);
    }
    EXPECT_EQ(g_Char_Work[0].state, c.end_state);
}

INSTANTIATE_TEST_SUITE_P(Moves, CharScriptScenario, testing::ValuesIn(SCENARIOS),
                         [](const auto &i) { return std::string(i.param.name); });

// The beam of SP_1 points 30 degrees down in front of the fighter, by the
// game's own degree factor; facing the other way it points down behind.
TEST_F(Char_Script_Test, BeamAngleFollowsTheFacing)
{
    const float expected[2] = {-0.523333f, 3.66493f};
    for (int side = 0; side < 2; side++) {
        Face_Off(12, 0, side == 0 ? FAR_AWAY : -FAR_AWAY);
        ASSERT_EQ(Set_Char_Action(0, SP_1, BUTTON_SPECIAL), 1);
        for (int frame = 0; frame < 8; frame++)
            Run_Sweep_Frame();
        const Obj_Work &beam = g_Shot[0][0];
        EXPECT_EQ(beam.beam, 1) << side;
        EXPECT_EQ(beam.origin_bone, 23) << side;
        EXPECT_FLOAT_EQ(beam.angle, expected[side]) << side;
        EXPECT_EQ(beam.dir, side == 0 ? 1 : -1);
    }
}

// The thrust keeps the durability its slot's last shot left there.
TEST_F(Char_Script_Test, ThrustKeepsTheSlotsDurability)
{
    Face_Off(13, 0, FAR_AWAY);
    g_Shot[0][0].durability = 2.5;
    ASSERT_EQ(Set_Char_Action(0, SP_1, BUTTON_SPECIAL), 1);
    for (int frame = 0; frame < 13; frame++)
        Run_Sweep_Frame();
    EXPECT_EQ(g_Shot[0][0].state, SHOT_LIVE);
    EXPECT_EQ(g_Shot[0][0].durability, 2.5);
    EXPECT_EQ(g_Shot[0][0].damage, 45.0f);
}

// The leap of 1 degree climbs almost straight up at walk_speed x 3.5 a frame
// for 13 frames, then the jump code takes the row over.
TEST_F(Char_Script_Test, LeapHandsOverToTheJumpCode)
{
    Face_Off(14, 0, FAR_AWAY);
    Char_Work &me = g_Char_Work[0];
    me.walk_speed = 31.0f;
    ASSERT_EQ(Set_Char_Action(0, SP_5, BUTTON_SPECIAL), 1);
    for (int frame = 1; frame <= 12; frame++) {
        Run_Sweep_Frame();
        EXPECT_EQ(me.air_kind, AIR_SCRIPT) << frame;
    }
    EXPECT_NEAR(me.pos_y, 1.0f + 12.0f * 108.5f * std::cos(DEG_TO_RAD), 0.5f);
    Run_Sweep_Frame();
    EXPECT_EQ(me.phase, 1);
    EXPECT_EQ(me.leap_dir, SP_5 - SP_1);
    EXPECT_NE(me.air_kind, AIR_SCRIPT);

    // Started on the ground, the dive of 179 degrees lands at once.
    Face_Off(14, 0, FAR_AWAY);
    ASSERT_EQ(Set_Char_Action(0, SP_1, BUTTON_SPECIAL), 1);
    Run_Sweep_Frame();
    EXPECT_EQ(me.state, BLEND);
    EXPECT_EQ(me.pos_y, 0.0f);
}

}  // namespace
