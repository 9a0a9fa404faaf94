// menu_input_test.cpp -- the menus' press rule: a held input acts once, latches shared with the battle, network slots
#include "scenes_fixture.h"

#include "net/net.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace scenes_test;

// One frame of one input: the bytes of its sources, what the rule gives.
struct Press_Step {
    uint8_t key;     // the key's state byte
    int stick;       // the stick flag (directions)
    uint8_t pad;     // the pad button's byte (buttons)
    int acts;        // Take_Menu_Press
    int latch;       // the latch after the frame
};

struct Press_Case {
    const char *name;
    int input;
    std::vector<Press_Step> steps;
};

constexpr uint8_t HELD = 0x80;

const Press_Case PRESS_CASES[] = {
    {"HeldKeyActsOnce", MENU_DOWN,
     {{HELD, 0, 0, 1, 1}, {HELD, 0, 0, 0, 1}, {HELD, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {HELD, 0, 0, 1, 1}}},
    // The key and the stick together are one press; the latch waits for both.
    {"KeyWithStickActsOnce", MENU_DOWN,
     {{HELD, 1, 0, 1, 1}, {0, 1, 0, 0, 1}, {HELD, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 1, 0, 1, 1}}},
    {"PadButtonActsOnce", MENU_BUTTON_1,
     {{0, 0, HELD, 1, 1}, {0, 0, HELD, 0, 1}, {HELD, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 0, HELD, 1, 1}}},
    // A byte with only low bits set is neither a press nor a release.
    {"LowBitsAreNeither", MENU_BUTTON_2,
     {{HELD, 0, 0, 1, 1}, {0x01, 0, 0, 0, 1}, {0, 0, 0x40, 0, 1}, {0, 0, 0, 0, 0}, {0x7F, 0, 0, 0, 0}}},
};

class TakeMenuPress : public SceneTest, public testing::WithParamInterface<Press_Case> {};

TEST_P(TakeMenuPress, ActsOncePerPress)
{
    const Press_Case &c = GetParam();
    int *latch = Get_Menu_Latch(0, c.input);
    ASSERT_NE(latch, nullptr);
    const int entry = c.input - MENU_BUTTON_1;
    const int key = c.input == MENU_DOWN ? SC_DOWN : (c.input == MENU_BUTTON_1 ? SC_LIGHT : SC_MEDIUM);
    for (size_t f = 0; f < c.steps.size(); f++) {
        const Press_Step &s = c.steps[f];
        g_Key_State[key] = s.key;
        g_Stick_Dir[0][STICK_DOWN] = s.stick;
        if (entry >= 0)
            g_Pad_State[0].rgbButtons[g_Pad_Button[0][entry]] = s.pad;
        int acts = Take_Menu_Press(0, c.input);
        if (acts)
            Set_Menu_Latch(0, c.input);
        EXPECT_EQ(acts, s.acts) << "frame " << f;
        EXPECT_EQ(*latch, s.latch) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TakeMenuPress, testing::ValuesIn(PRESS_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Each input of player 2 reads its own key and sets its own latch: the
// directions' menu latches, and the buttons' latches of the battle.
TEST_F(SceneTest, EachInputSetsItsOwnLatch)
{
    int *const keys[MENU_INPUT_COUNT] = {g_Key_Up,    g_Key_Down,   g_Key_Left,    g_Key_Right,   g_Key_Light,
                                         g_Key_Medium, g_Key_Strong, g_Key_Special, g_Key_H_Attack};
    int *const latches[MENU_INPUT_COUNT] = {g_Menu_Up_Latch, g_Menu_Down_Latch, g_Menu_Left_Latch,
                                            g_Menu_Right_Latch, g_Button1_Latch, g_Button2_Latch,
                                            g_Button3_Latch, g_Button4_Latch, g_Button5_Latch};
    for (int i = 0; i < MENU_INPUT_COUNT; i++)
        keys[i][1] = 100 + i;
    for (int i = 0; i < MENU_INPUT_COUNT; i++) {
        std::memset(g_Key_State, 0, sizeof g_Key_State);
        g_Key_State[100 + i] = HELD;
        for (int j = 0; j < MENU_INPUT_COUNT; j++)
            EXPECT_EQ(Is_Menu_Input_Pressed(1, j), i == j) << i << " " << j;
        ASSERT_EQ(Take_Menu_Press(1, i), 1) << i;
        Set_Menu_Latch(1, i);
        for (int j = 0; j < MENU_INPUT_COUNT; j++) {
            EXPECT_EQ(latches[j][1], j <= i) << i << " " << j;
            EXPECT_EQ(latches[j][0], 0) << i << " " << j;
        }
    }
}

// The battle's match end sets the button latches, so a button still held
// from the fight does nothing on the next screen until it is let go.
TEST_F(SceneTest, MatchEndLatchesHoldBackAButtonHeldFromTheFight)
{
    g_Button1_Latch[0] = 1;
    g_Key_State[SC_LIGHT] = HELD;
    for (int f = 0; f < 5; f++)
        EXPECT_EQ(Take_Menu_Press(0, MENU_BUTTON_1), 0) << f;
    g_Key_State[SC_LIGHT] = 0;
    EXPECT_EQ(Take_Menu_Press(0, MENU_BUTTON_1), 0);
    EXPECT_EQ(g_Button1_Latch[0], 0);
    g_Key_State[SC_LIGHT] = HELD;
    EXPECT_EQ(Take_Menu_Press(0, MENU_BUTTON_1), 1);
}

TEST_F(SceneTest, OutsideTheTablesNothingIsPressedOrLatched)
{
    for (int player : {-1, 2})
        EXPECT_EQ(Get_Menu_Latch(player, MENU_UP), nullptr);
    for (int input : {-1, static_cast<int>(MENU_INPUT_COUNT)}) {
        EXPECT_EQ(Get_Menu_Latch(0, input), nullptr);
        EXPECT_EQ(Take_Menu_Press(0, input), 0);
        EXPECT_EQ(Is_Menu_Input_Released(0, input), 0);
    }
    // A button assigned no pad button reads only its key.
    g_Pad_Button[0][0] = -1;
    std::memset(g_Pad_State[0].rgbButtons, HELD, sizeof g_Pad_State[0].rgbButtons);
    EXPECT_EQ(Is_Menu_Input_Pressed(0, MENU_BUTTON_1), 0);
}

// In network play the slots of the last message stand in for the devices:
// what the keyboard holds does not count.
struct Net_Case {
    const char *name;
    int input;
    int slot;
};

const Net_Case NET_CASES[] = {
    {"UpKey", MENU_UP, 6},         {"RightKey", MENU_RIGHT, 9},   {"LightPad", MENU_BUTTON_1, 2},
    {"LightKey", MENU_BUTTON_1, 10}, {"SpecialPad", MENU_BUTTON_4, 5}, {"HAttackPad", MENU_BUTTON_5, 6},
    {"HAttackKey", MENU_BUTTON_5, 14},
};

class NetMenuInput : public SceneTest, public testing::WithParamInterface<Net_Case> {};

TEST_P(NetMenuInput, ReadsTheMessageSlots)
{
    const Net_Case &c = GetParam();
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    std::memset(g_Key_State, HELD, sizeof g_Key_State);
    EXPECT_EQ(Is_Menu_Input_Pressed(0, c.input), 0);
    std::snprintf(g_Net_Input[0][c.slot], NET_INPUT_SLOT_SIZE, "128");
    EXPECT_EQ(Is_Menu_Input_Pressed(0, c.input), 1);
    EXPECT_EQ(Is_Menu_Input_Pressed(1, c.input), 0);
    std::snprintf(g_Net_Input[0][c.slot], NET_INPUT_SLOT_SIZE, "0");
    EXPECT_EQ(Is_Menu_Input_Released(0, c.input), 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, NetMenuInput, testing::ValuesIn(NET_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace
