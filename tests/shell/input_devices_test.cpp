// input_devices_test.cpp -- the keyboard and controllers: set-up by configured position, polling, stick directions
#include "shell_fixture.h"

#include <string>

namespace {

// Scan codes of the keys the tests use.
constexpr int SC_A = 30;
constexpr int SC_D = 32;
constexpr int SC_W = 17;
constexpr int SC_S = 31;

class ShellInput : public ShellTest {
protected:
    void Use_Wasd(int player)
    {
        g_Key_Up[player] = SC_W;
        g_Key_Down[player] = SC_S;
        g_Key_Left[player] = SC_A;
        g_Key_Right[player] = SC_D;
    }

    // Each attached pad k reads x = 100 (k + 1), so a state tells which pad it came from.
    void Attach_Marked_Pads(int n)
    {
        Test_Attach_Pads(n);
        for (int k = 0; k < n; k++) {
            Pad_Input p{};
            p.pov = -1;
            p.axis[0] = 100 * (k + 1);
            Test_Set_Pad(k, p);
        }
    }
};

// ---------------------------------------------------------------------------
// Read_Held_Directions

struct Stick_Case {
    const char *name;
    int lx, ly;
    int keys[4];          // scan codes held (0: none)
    int up, down, left, right;
    int cleared_key;      // a key whose byte the cancel cleared (0: none)
};

const Stick_Case STICK_CASES[] = {
    {"Centred", 0, 0, {}, 0, 0, 0, 0, 0},
    {"UpRightDiagonal", 500, -500, {}, 1, 0, 0, 1, 0},
    {"BelowThreshold", 400, -400, {}, 0, 0, 0, 0, 0},
    {"AtThreshold", 450, 450, {}, 0, 1, 0, 1, 0},
    {"JustShortOfThreshold", -449, 449, {}, 0, 0, 0, 0, 0},
    {"FullLeft", -1000, 0, {}, 0, 0, 1, 0, 0},
    {"LeftAndRightKeys", 0, 0, {SC_A, SC_D}, 0, 0, 0, 0, SC_D},
    {"UpAndDownKeys", 0, 0, {SC_W, SC_S}, 0, 0, 0, 0, SC_S},
    {"StickLeftWithRightKey", -800, 0, {SC_D}, 0, 0, 1, 0, SC_D},
    {"StickRightWithLeftKey", 800, 0, {SC_A}, 0, 0, 0, 0, 0},
    {"StickDownWithUpKey", 0, 900, {SC_W}, 0, 0, 0, 0, 0},
    {"StickUpWithDownKey", 0, -900, {SC_S}, 1, 0, 0, 0, SC_S},
    {"RightKeyAlone", 0, 0, {SC_D}, 0, 0, 0, 0, 0},
};

class ReadStickDir : public ShellInput, public testing::WithParamInterface<Stick_Case> {};

TEST_P(ReadStickDir, SetsFlagsAndCancelsOpposites)
{
    const Stick_Case &c = GetParam();
    Use_Wasd(0);
    g_Pad_State[0].lX = c.lx;
    g_Pad_State[0].lY = c.ly;
    for (int key : c.keys)
        if (key)
            g_Key_State[key] = KEY_HELD_BIT;
    g_Stick_Dir[0][STICK_UP] = 1;   // left over from an earlier frame

    Read_Held_Directions(0);

    EXPECT_EQ(g_Stick_Dir[0][STICK_UP], c.up);
    EXPECT_EQ(g_Stick_Dir[0][STICK_DOWN], c.down);
    EXPECT_EQ(g_Stick_Dir[0][STICK_LEFT], c.left);
    EXPECT_EQ(g_Stick_Dir[0][STICK_RIGHT], c.right);
    for (int key : c.keys) {
        if (key) {
            EXPECT_EQ(g_Key_State[key], key == c.cleared_key ? 0 : KEY_HELD_BIT) << "key " << key;
        }
    }
    for (int flag : g_Stick_Dir[1])
        EXPECT_EQ(flag, 0);   // the other player is left alone
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadStickDir, testing::ValuesIn(STICK_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ShellInput, KeyCodesOutsideTheStateAreNeverHeld)
{
    std::memset(g_Key_State, KEY_HELD_BIT, sizeof g_Key_State);
    const int bad[] = {-1, -100000, KEYBOARD_STATE_SIZE, 99999};
    for (int code : bad) {
        g_Key_Up[1] = g_Key_Down[1] = g_Key_Left[1] = g_Key_Right[1] = code;
        Read_Held_Directions(1);
        for (int flag : g_Stick_Dir[1])
            EXPECT_EQ(flag, 0);
        EXPECT_EQ(Is_Key_Held(code), 0);
        Clear_Key_State(code);
    }
    EXPECT_EQ(Is_Pad_Button_Held(0, -1), 0);
    EXPECT_EQ(Is_Pad_Button_Held(0, PAD_BUTTON_MAX), 0);
    EXPECT_EQ(Is_Pad_Button_Held(2, 0), 0);
    Read_Held_Directions(-1);   // no such player: nothing happens
    Read_Held_Directions(2);
}

TEST_F(ShellInput, NetworkPlayReadsTheMessageSlots)
{
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    g_Pad_State[1].lY = -1000;   // the device is not read in network play
    std::snprintf(g_Net_Input[1][NET_SLOT_STICK_X], NET_INPUT_SLOT_SIZE, "-700");
    std::snprintf(g_Net_Input[1][NET_SLOT_KEY_UP], NET_INPUT_SLOT_SIZE, "128");
    std::snprintf(g_Net_Input[1][NET_SLOT_KEY_DOWN], NET_INPUT_SLOT_SIZE, "128");
    std::memset(g_Net_Input[1][NET_SLOT_STICK_Y], '9', NET_INPUT_SLOT_SIZE);   // no terminator, too large
    Read_Held_Directions(1);
    EXPECT_EQ(g_Stick_Dir[1][STICK_LEFT], 1);
    EXPECT_EQ(g_Stick_Dir[1][STICK_UP], 0);   // the key counts, not the flag
    EXPECT_EQ(g_Stick_Dir[1][STICK_DOWN], 0);
    EXPECT_EQ(std::string(g_Net_Input[1][NET_SLOT_KEY_DOWN]), "0");
    EXPECT_EQ(std::string(g_Net_Input[1][NET_SLOT_KEY_UP]), "128");
    EXPECT_EQ(Poll_Input(), 1);   // the devices are not polled
}

struct Net_Slot_Case {
    const char *name;
    const char *text;   // at most 12 bytes, copied without a terminator when 12
    int value;
};

const Net_Slot_Case NET_SLOT_CASES[] = {
    {"Number", "-700", -700},
    {"Pressed", "128", 128},
    {"Empty", "", 0},
    {"LeadingBlanksAndPlus", "  +42", 0},      // not a number as the peer writes one
    {"TrailingText", "128abc", 0},
    {"NotANumber", "abc", 0},
    {"LoneSign", "-", 0},
    {"LargestInt", "2147483647", 2147483647},
    {"SmallestInt", "-2147483648", -2147483647 - 1},
    {"AboveIntRange", "2147483648", 0},
    {"BelowIntRange", "-2147483649", 0},
    {"TwelveDigitsNoTerminator", "999999999999", 0},
    {"TwelveBlanksNoTerminator", "            ", 0},
};

class GetNetSlotValue : public ShellInput, public testing::WithParamInterface<Net_Slot_Case> {};

TEST_P(GetNetSlotValue, ReadsWithinTheSlotAndNeverOverflows)
{
    const Net_Slot_Case &c = GetParam();
    std::memcpy(g_Net_Input[1][NET_SLOT_STICK_X], c.text, std::strlen(c.text));
    std::memset(g_Net_Input[1][NET_SLOT_STICK_X + 1], '7', NET_INPUT_SLOT_SIZE);   // the next slot: never read along
    EXPECT_EQ(Get_Net_Slot_Value(1, NET_SLOT_STICK_X), c.value);
    EXPECT_EQ(Is_Net_Slot_Held(1, NET_SLOT_STICK_X), (c.value & KEY_HELD_BIT) != 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, GetNetSlotValue, testing::ValuesIn(NET_SLOT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(ShellInput, NetSlotsOutsideTheMessageReadZero)
{
    std::memset(g_Net_Input, 0, sizeof g_Net_Input);
    for (auto &player : g_Net_Input)
        for (auto &slot : player)
            std::memcpy(slot, "128", 3);
    const int bad[][2] = {{-1, 0}, {2, 0}, {0, -1}, {0, NET_INPUT_SLOTS}, {1, 1000000}};
    for (const auto &b : bad) {
        EXPECT_EQ(Get_Net_Slot_Value(b[0], b[1]), 0) << b[0] << ", " << b[1];
        EXPECT_EQ(Is_Net_Slot_Held(b[0], b[1]), 0) << b[0] << ", " << b[1];
    }
    EXPECT_EQ(Get_Net_Slot_Value(1, NET_INPUT_SLOTS - 1), 128);
}

// ---------------------------------------------------------------------------
// Init_Dx_Input: which controller each player gets

struct Enum_Case {
    const char *name;
    int attached;
    int index0, index1;
    int pad0, pad1;      // which attached pad each player reads (-1: none)
    bool result;
};

const Enum_Case ENUM_CASES[] = {
    {"NoPads", 0, 0, 1, -1, -1, false},
    {"OnePadForPlayerOne", 1, 0, 1, 0, -1, false},
    {"TwoPads", 2, 0, 1, 0, 1, true},
    {"TwoPadsSwapped", 2, 1, 0, 1, 0, true},
    {"ThreePadsLaterPositions", 3, 2, 1, 2, 1, true},
    // Player 1's controller missing: player 2's is not looked for.
    {"PlayerOnePositionMissing", 1, 1, 0, -1, -1, false},
    {"SamePosition", 2, 0, 0, 0, -1, false},
    {"NegativePosition", 2, -15, 1, -1, -1, false},
    {"PositionPastTheList", 2, 10, 0, -1, -1, false},
};

class InitDxInput : public ShellInput, public testing::WithParamInterface<Enum_Case> {};

TEST_P(InitDxInput, AssignsTheControllersAtTheConfiguredPositions)
{
    const Enum_Case &c = GetParam();
    Attach_Marked_Pads(c.attached);
    g_Pad_Index[0] = c.index0;
    g_Pad_Index[1] = c.index1;
    g_Pad_State[0].lX = g_Pad_State[1].lX = 777;

    EXPECT_EQ(Init_Dx_Input(), c.result);
    ASSERT_NE(g_Keyboard_Device, nullptr);
    EXPECT_EQ(g_Pad_Device[0] != nullptr, c.pad0 >= 0);
    EXPECT_EQ(g_Pad_Device[1] != nullptr, c.pad1 >= 0);
    if (c.result) {
        EXPECT_EQ(g_Pad_Enum_Player, 2);
    }

    Poll_Input();
    const int wanted[2] = {c.pad0, c.pad1};
    for (int p = 0; p < 2; p++)
        EXPECT_EQ(g_Pad_State[p].lX, wanted[p] >= 0 ? 100 * (wanted[p] + 1) : 0) << "player " << p;
}

INSTANTIATE_TEST_SUITE_P(Rows, InitDxInput, testing::ValuesIn(ENUM_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Poll_Input

TEST_F(ShellInput, MissingPadReadsCentredButKeepsThePauseButton)
{
    Attach_Marked_Pads(1);
    Init_Dx_Input();
    ASSERT_EQ(g_Pad_Device[1], nullptr);
    g_Pad_State[1].lX = 700;
    g_Pad_State[1].lY = -700;
    for (int b = 0; b < 10; b++)
        g_Pad_State[1].rgbButtons[b] = KEY_HELD_BIT;

    EXPECT_EQ(Poll_Input(), 1);   // player 1's pad was the last read
    EXPECT_EQ(g_Pad_State[1].lX, 0);
    EXPECT_EQ(g_Pad_State[1].lY, 0);
    for (int b = 0; b < PAD_PAUSE_BUTTON; b++)
        EXPECT_EQ(g_Pad_State[1].rgbButtons[b], 0) << "button " << b + 1;
    EXPECT_EQ(g_Pad_State[1].rgbButtons[PAD_PAUSE_BUTTON], KEY_HELD_BIT);
    EXPECT_EQ(g_Pad_State[1].rgbButtons[8], KEY_HELD_BIT);
}

TEST_F(ShellInput, NoKeyboardSkipsTheWholeStep)
{
    g_Key_State[SC_A] = KEY_HELD_BIT;
    EXPECT_EQ(Poll_Input(), 0);
    EXPECT_EQ(g_Key_State[SC_A], KEY_HELD_BIT);
}

TEST_F(ShellInput, UnpluggedPadFailsEachFrameWithoutHanging)
{
    Attach_Marked_Pads(2);
    ASSERT_TRUE(Init_Dx_Input());
    EXPECT_EQ(Poll_Input(), 1);
    Test_Detach_Pad(1);
    for (int frame = 0; frame < 1000; frame++)
        ASSERT_EQ(Poll_Input(), 0) << "frame " << frame;
    EXPECT_EQ(g_Pad_State[1].lX, 0);         // reads as a missing pad
    EXPECT_EQ(g_Pad_State[0].lX, 100);       // player 1's pad still reads
}

TEST_F(ShellInput, LostFocusFailsUntilTheWindowIsActiveAgain)
{
    Use_Wasd(0);
    Attach_Marked_Pads(1);
    Init_Dx_Input();
    Test_Press_Scan_Code(SC_A);
    EXPECT_EQ(Poll_Input(), 1);
    EXPECT_EQ(Is_Key_Held(SC_A), 1);

    // Another window takes the focus; the key goes up meanwhile.
    Test_Activate_Window(g_Main_Window, 0, 0);
    g_App_Active = 1;
    for (int frame = 0; frame < 100; frame++)
        EXPECT_EQ(Poll_Input(), 0);
    EXPECT_EQ(Is_Key_Held(SC_A), 0);   // a lost keyboard reads as no key held
    Test_Release_Scan_Code(SC_A);

    Test_Activate_Window(g_Main_Window, 1, 0);
    EXPECT_EQ(Poll_Input(), 1);   // the polling acquired the devices again
    EXPECT_EQ(g_Pad_State[0].lX, 100);
}

// ---------------------------------------------------------------------------
// A scripted input file drives both devices frame by frame

TEST_F(ShellInput, ScriptedInputDrivesKeyboardAndPadsFrameByFrame)
{
    Use_Wasd(0);
    std::string error;
    ASSERT_TRUE(Start_Input_Script("pads=2 pad1.x=1000\n"
                                   "key=A pad1.x=1000 pad2.y=-600 pad1.b8\n"
                                   "2 key=D pad1.b8\n"
                                   "1\n"
                                   "key=A key=D\n"
                                   "pad1.b8\n",
                                   error))
        << error;
    ASSERT_TRUE(Init_Dx_Input());

    struct Frame_Expect {
        int p1_right, a_held, d_held, p2_up, pause;
    };
    const Frame_Expect frames[] = {
        {1, 0, 0, 0, 0},   // pad 1 pushed right
        {0, 1, 0, 1, 1},   // the A key cancels the stick; pad 2 up; button 8 pressed
        {0, 0, 1, 0, 0},   // D alone, button 8 still held: no new press
        {0, 0, 1, 0, 0},
        {0, 0, 0, 0, 0},   // nothing held
        {0, 1, 0, 0, 0},   // A and D together: D reads as released for the frame
        {0, 0, 0, 0, 1},   // button 8 pressed again
    };
    for (size_t f = 0; f < std::size(frames); f++) {
        Begin_Platform_Frame();
        ASSERT_EQ(Poll_Input(), 1) << "frame " << f;
        Read_Held_Directions(0);
        Read_Held_Directions(1);
        EXPECT_EQ(g_Stick_Dir[0][STICK_RIGHT], frames[f].p1_right) << "frame " << f;
        EXPECT_EQ(Is_Key_Held(SC_A), frames[f].a_held) << "frame " << f;
        EXPECT_EQ(Is_Key_Held(SC_D), frames[f].d_held) << "frame " << f;
        EXPECT_EQ(g_Stick_Dir[1][STICK_UP], frames[f].p2_up) << "frame " << f;
        EXPECT_EQ(Is_Pause_Pressed(), frames[f].pause != 0) << "frame " << f;
        Store_Pause_Button();
    }
}

}  // namespace
