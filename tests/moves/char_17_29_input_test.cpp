// char_17_29_input_test.cpp -- the scripts that read the devices: character 18's swings repeated by
// presses, character 26's steered leap and character 27's charge held for its reach
#include "tests/moves/char_17_29_fixture.h"
#include "platform/gfx/gfx_math.h"

#include <cmath>
#include <ostream>
#include <string>

namespace {

using char_17_29_test::Char_Script_Test;

// ---------------------------------------------------------------------------
// Character 18: SP_1 swings again after two counted presses, SP_4 after three

// One character a frame from the move's first frame on, after the string
// nothing; a final '+' holds the character before it for good.
//   K  the move's own key byte held (in network play: its key slot)
//   L  the light key held (the wrong button for SP_4)
//   P  the move's own pad byte held (in network play: its pad slot)
//   p  the pad byte at 1: not held, not released either
//   D  the device key held, nothing in the network slots
struct Press_Case {
    const char *name;
    int action;
    const char *input;
    int repeats;            // swings started again before the move ends
    int net = 0;
    int ko_over = 0;        // 1: KO phase with its pause over; 2: KO phase, pause still running
};

void PrintTo(const Press_Case &c, std::ostream *os)
{
    *os << c.name;
}

const Press_Case PRESS_CASES[] = {
    {"OnePressDoesNotRepeat", SP_1, "..K", 0},
    {"TwoPressesRepeatOnce", SP_1, "..K.K", 1},
    {"HeldDownCountsOnce", SP_1, "K+", 0},
    {"DownInTheFirstFrameIsTheFirstPress", SP_1, "K.K", 1},
    {"PadPressesCount", SP_1, "..P.K", 1},
    {"ByteNotBackAtZeroKeepsTheLatch", SP_1, "..PpP", 0},
    {"StrongSwingTwoPressesAreNotEnough", SP_4, "..K.K", 0},
    {"StrongSwingThreePressesRepeat", SP_4, "..K.K.K", 1},
    {"StrongSwingIgnoresTheLightButton", SP_4, "..L.L.L", 0},
    {"NetworkSlotsCount", SP_1, "..K.P", 1, 1},
    {"NetworkIgnoresTheDevices", SP_1, "..D.D", 0, 1},
    {"NoRepeatOnceTheKoPauseIsOver", SP_1, "..K.K", 0, 0, 1},
    {"RepeatDuringTheKoPause", SP_1, "..K.K", 1, 0, 2},
};

class Char18Presses : public Char_Script_Test, public testing::WithParamInterface<Press_Case> {
protected:
    static char Input_At(const char *input, int frame)
    {
        const size_t len = std::strlen(input);
        if (len > 0 && input[len - 1] == '+')
            return static_cast<size_t>(frame) <= len - 1 ? input[frame - 1] : input[len - 2];
        return static_cast<size_t>(frame) <= len ? input[frame - 1] : '.';
    }

    static void Apply(char c, int action, int net)
    {
        Clear_Devices();
        std::memset(g_Net_Input, 0, sizeof g_Net_Input);
        const bool strong = action == SP_4;
        const int key = strong ? g_Key_Strong[0] : g_Key_Light[0];
        const int pad = g_Pad_Button[0][strong ? 2 : 0];
        switch (c) {
        case 'K':
            if (net)
                Set_Net_Slot(0, strong ? 12 : 10, "128");
            else
                g_Key_State[key] = KEY_HELD_BIT;
            break;
        case 'P':
            if (net)
                Set_Net_Slot(0, strong ? 4 : 2, "384");   // the low byte is what counts
            else
                g_Pad_State[0].rgbButtons[pad] = KEY_HELD_BIT;
            break;
        case 'p': g_Pad_State[0].rgbButtons[pad] = 1; break;
        case 'L': g_Key_State[g_Key_Light[0]] = KEY_HELD_BIT; break;
        case 'D': g_Key_State[key] = KEY_HELD_BIT; break;
        default: break;
        }
    }
};

TEST_P(Char18Presses, RepeatsByCountedPresses)
{
    const Press_Case &c = GetParam();
    Place(18);
    Start_Move(c.action);
    g_Net_Mode = c.net ? NET_MODE_WINSOCK : NET_MODE_OFF;
    if (c.ko_over != 0) {
        g_Round_Phase = ROUND_KO;
        g_Ko_Timer = c.ko_over == 1 ? 0 : 200;
        Row(0).end_state = 1;
    }
    int repeats = 0;
    int frame = 1;
    for (; frame <= char_17_29_test::FRAME_LIMIT && Row(0).state == c.action; frame++) {
        Apply(Input_At(c.input, frame), c.action, c.net);
        const int before = Row(0).phase;
        Frame();
        if (before == 4 && Row(0).phase == 1)
            repeats++;
    }
    g_Net_Mode = NET_MODE_OFF;
    EXPECT_EQ(repeats, c.repeats);
    EXPECT_EQ(Row(0).state, STAND) << "still swinging after " << frame << " frames";
}

INSTANTIATE_TEST_SUITE_P(Cases, Char18Presses, testing::ValuesIn(PRESS_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Character 26: the leap turns at its start for a human holding back, and
// the mid-air turn drifts with left and right

struct Steer_Case {
    const char *name;
    int start_left;         // 1: the fighter faces -x as the leap starts
    int cpu;
    int left, right;
    int facing;             // after the first frame
    float yaw;
};

void PrintTo(const Steer_Case &c, std::ostream *os)
{
    *os << c.name;
}


const Steer_Case STEER_CASES[] = {
    {"BackTurnsAround", 0, 0, 1, 0, -1, HALF_PI},
    {"ForwardKeepsTheWay", 0, 0, 0, 1, 1, -HALF_PI},
    {"NothingHeldKeepsTheWay", 0, 0, 0, 0, 1, -HALF_PI},
    {"ComputerNeverTurns", 0, 1, 1, 0, 1, -HALF_PI},
    {"FacingLeftBackTurnsAround", 1, 0, 0, 1, 1, -HALF_PI},
    {"FacingLeftForwardKeepsTheWay", 1, 0, 1, 0, -1, HALF_PI},
};

class Char26Steering : public Char_Script_Test, public testing::WithParamInterface<Steer_Case> {};

TEST_P(Char26Steering, LeapStartsTheWayHeld)
{
    const Steer_Case &c = GetParam();
    Place(26);
    if (c.start_left) {
        std::swap(Row(0).pos_x, Row(1).pos_x);
        Update_Facing_Always(0);
        Update_Facing_Always(1);
        Reset_Facing_Angles();
    }
    g_Cpu_Control[0] = c.cpu;
    g_Stick_Dir[0][STICK_LEFT] = c.left;
    g_Stick_Dir[0][STICK_RIGHT] = c.right;
    Start_Move(SP_1);
    const float x = Row(0).pos_x;
    Frame();
    EXPECT_EQ(Row(0).facing, c.facing);
    EXPECT_EQ(Row(0).yaw, c.yaw);
    EXPECT_EQ(Row(0).pos_x - x, 150.0f * static_cast<float>(c.facing));
    EXPECT_EQ(Row(0).air_kind, AIR_SCRIPT);
}

INSTANTIATE_TEST_SUITE_P(Cases, Char26Steering, testing::ValuesIn(STEER_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

class Char26Turn : public Char_Script_Test {
protected:
    // The leap runs until the camera span turns it: SP_2 at the bound.
    void Leap_To_Turn()
    {
        Place(26);
        Start_Move(SP_1);
        ASSERT_GT(Frames_Until([] { return g_Char_Work[0].state == SP_2; }), 0);
        ASSERT_GT(Row(0).pos_x, Row(1).pos_x);   // the leap passed over the opponent
    }
};

// The turn reverses facing but not the heading; left drifts 50 a frame on
// top of the 55 back along the heading (right would widen the gap past
// the camera span here).
TEST_F(Char26Turn, DriftsWithLeft)
{
    float moved[2] = {};
    const int held[2] = {-1, 0};
    for (int i = 0; i < 2; i++) {
        Leap_To_Turn();
        const float yaw = Row(0).yaw;
        g_Stick_Dir[0][STICK_LEFT] = held[i] < 0;
        g_Stick_Dir[0][STICK_RIGHT] = held[i] > 0;
        const float x = Row(0).pos_x;
        Frame();
        moved[i] = Row(0).pos_x - x;
        EXPECT_EQ(Row(0).facing, -1);
        EXPECT_EQ(Row(0).yaw, yaw);
        Clear_Devices();
    }
    EXPECT_FLOAT_EQ(moved[1], -55.0f);
    EXPECT_FLOAT_EQ(moved[0], -105.0f);
}

// The strong button turns the fall into the dive in the frame it is found
// held; a computer row dives once it is near.
TEST_F(Char26Turn, StrongButtonOrNearnessStartsTheDive)
{
    for (int cpu = 0; cpu <= 1; cpu++) {
        Leap_To_Turn();
        g_Cpu_Control[0] = cpu;
        ASSERT_GT(Frames_Until([] { return g_Char_Work[0].phase == 1; }), 0);
        Frame();
        EXPECT_EQ(Row(0).state, SP_2) << "cpu " << cpu;   // far away, nothing held
        if (cpu == 0) {
            g_Key_State[g_Key_Strong[0]] = KEY_HELD_BIT;
        } else {
            Row(1).pos_x = Row(0).pos_x - 900.0f;
            Row(1).pos_y = Row(0).pos_y;
        }
        const float y = Row(0).pos_y;
        Frame();
        EXPECT_EQ(Row(0).state, SP_3) << "cpu " << cpu;
        EXPECT_LT(Row(0).pos_y, y) << "cpu " << cpu;
        Clear_Devices();
        ASSERT_GT(Frames_To_End(), 0) << "cpu " << cpu;
        EXPECT_EQ(Row(0).state, BLEND) << "cpu " << cpu;   // the landing
        EXPECT_NE(Row(0).attack_state, 2) << "cpu " << cpu;
    }
    g_Cpu_Control[0] = 0;
}

// ---------------------------------------------------------------------------
// Character 27: SP_5 rushes farther the longer the strong button was held

struct Hold_Case {
    int hold;               // the charge frame in which the button is found up; 120: held throughout
    float rush;             // the rush's step a frame
    int immune;
};

void PrintTo(const Hold_Case &c, std::ostream *os)
{
    *os << "held " << c.hold;
}

const Hold_Case HOLD_CASES[] = {
    {1, 50.0f, 0}, {59, 50.0f, 0}, {60, 120.0f, 0}, {119, 120.0f, 0}, {120, 200.0f, 1},
};

class Char27Hold : public Char_Script_Test, public testing::WithParamInterface<Hold_Case> {};

TEST_P(Char27Hold, RushGrowsWithTheHold)
{
    const Hold_Case &c = GetParam();
    Place(27, 2400.0f);
    Start_Move(SP_5);
    int charge_frames = 0;
    for (int frame = 0; frame < char_17_29_test::FRAME_LIMIT && Row(0).phase < 2; frame++) {
        const bool in_charge = Row(0).phase == 1;
        if (in_charge)
            charge_frames++;
        const bool held = c.hold > 1 && (!in_charge || charge_frames < c.hold || c.hold == 120);
        g_Key_State[g_Key_Strong[0]] = held ? KEY_HELD_BIT : 0;
        Frame();
    }
    ASSERT_EQ(Row(0).phase, 2);
    EXPECT_EQ(charge_frames, c.hold);
    const float x = Row(0).pos_x;
    Frame();
    EXPECT_FLOAT_EQ(Row(0).pos_x - x, c.rush);
    EXPECT_EQ(Row(0).hit_immune, c.immune);
    ASSERT_GT(Frames_Until([] { return g_Char_Work[0].phase == 3; }), 0);
    EXPECT_EQ(Row(0).hit_immune, 0);   // the recovery can be hit again
}

INSTANTIATE_TEST_SUITE_P(Cases, Char27Hold, testing::ValuesIn(HOLD_CASES),
                         [](const auto &i) { return "Held" + std::to_string(i.param.hold); });

}  // namespace
