// clocked_window_test.cpp -- the hit windows of the scripts of characters 4, 10, 19 and 20-29, measured on
// the real moves: the frame each window opens and the frame attack_state falls back to 0 once the clock
// has left it, with an opponent the hits never touch
#include "tests/moves/char_script_fixture.h"
#include "tests/moves/two_form_fixture.h"

#include <ostream>
#include <string>

namespace {

using char_script_test::Char_Script_Test;

struct Window_Case {
    int char_id;
    int alt;            // 1: the second form
    int action;
    int window;         // the move's nth opening, from 1
    int open_frame;
    int close_frame;    // attack_state 2 -> 0
};

std::string Case_Name(const Window_Case &c)
{
    return "C" + std::to_string(c.char_id) + (c.alt ? "Alt_" : "_") + g_Motion_Name[static_cast<size_t>(c.action)] +
           "_W" + std::to_string(c.window);
}

void PrintTo(const Window_Case &c, std::ostream *os)
{
    *os << Case_Name(c);
}

struct Window_Frames {
    int open = 0;
    int close = 0;
};

/*
Measure_Window

Frames counted from the move's first step (a super's start freeze left
out), run as the scenario tests run a script, the opponent untouchable so
that no hit ends a window early. The close is the first frame after the
window-th opening whose attack_state is 0; a re-arm in between (2 -> 1)
means the clock never closed it, and the move's end without a 0 leaves it 0.
*/
Window_Frames Measure_Window(int window, int action)
{
    Window_Frames w;
    Char_Work &me = g_Char_Work[0];
    if (Get_Move_Data(me.obj_id, action).usable_in == USABLE_AIR) {
        me.state = JUMP;
        me.air_kind = AIR_JUMP_UP_FALL;
        me.air_phase = 1;
        me.pos_y = script_sweep::ATTACKER_AIR_HEIGHT;
        me.vel_y = FALL_START_SPEED;
    }
    g_Char_Work[1].invulnerable = 1;
    EXPECT_EQ(Set_Char_Action(0, action, BUTTON_SPECIAL), 1);
    me.freeze = 0;
    int opened = 0;
    int prev = me.attack_state;
    for (int frame = 1; frame <= action_test::FRAME_LIMIT; frame++) {
        script_sweep::Run_Script_Frame();
        const int now = me.attack_state;
        if (now == 2 && prev != 2 && ++opened == window)
            w.open = frame;
        if (w.open != 0 && prev == 2 && now != 2) {
            if (now == 0)
                w.close = frame;
            break;
        }
        prev = now;
        if (!script_sweep::Is_Script_State(me.state))
            break;
    }
    return w;
}

/*
Window_Test

Row 0 plays the character with its own packs, both forms for characters
4, 10 and 19 (the second in the slot two up), 600 units from the action
tests' character 0.
*/
class Window_Test : public Char_Script_Test, public testing::WithParamInterface<Window_Case> {
protected:
    static void Use_Second_Form(int char_id)
    {
        if (s_alt_loaded == char_id)
            return;
        figure_test::Free_Model_Slot(two_form_test::ALT_SLOT);
        char path[64];
        std::snprintf(path, sizeof path, "Obj_Data_Qv\\Obj_%d\\Motion.mot", two_form_test::Alt_Obj_Id(char_id));
        Load_Char_Motion_Mot(two_form_test::Alt_Obj_Id(char_id), path, two_form_test::ALT_SLOT, false);
        s_alt_loaded = char_id;
    }

    static void TearDownTestSuite()
    {
        s_alt_loaded = -1;
        Char_Script_Test::TearDownTestSuite();
    }

    void Check()
    {
        const Window_Case &c = GetParam();
        Face_Off(c.char_id, 0);
        if (c.alt == 1) {
            Use_Second_Form(c.char_id);
            g_Char_Work[0].alt_form = 1;
            g_Char_Work[0].obj_id = two_form_test::Alt_Obj_Id(c.char_id);
        }
        const Window_Frames w = Measure_Window(c.window, c.action);
        EXPECT_EQ(w.open, c.open_frame);
        EXPECT_EQ(w.close, c.close_frame);
    }

    static inline int s_alt_loaded = -1;
};

// Characters 4, 10 and 19. A window that ends where its phase ends stays
// open into the next phase until a window test there finds the clock past
// it, or the phase closes it; the opening-only rows keep it open.
const Window_Case TWO_FORM_CASES[] = {
    {4, 0, SP_8, 1, 20, 22},     // opening only: open until the landing
    {4, 0, SP_11, 2, 31, 36},    // window 2 [3.2, 3.8]
    {4, 0, SP_12, 1, 10, 17},    // opened in the rise, closed on the descent's first frame
    {4, 0, SP_13, 1, 10, 18},
    {4, 0, SP_14, 1, 10, 20},
    {4, 0, O_D_1, 1, 6, 8},      // its own window, closed past hit 1's until
    {4, 1, SP_1, 1, 16, 19},
    {4, 1, SP_3, 1, 2, 22},      // opening only: open through the rise
    {10, 0, SP_1, 1, 6, 9},      // [0.8, 1.5]
    {10, 0, SP_2, 1, 6, 9},
    {10, 0, SP_3, 1, 6, 9},
    {19, 0, SP_5, 1, 15, 20},
    {19, 0, SP_8, 1, 15, 26},    // no window test in the retreat: its recovery closes it
    {19, 0, SP_11, 1, 20, 24},
    {19, 0, O_D_1, 1, 11, 15},
    {19, 1, SP_1, 1, 13, 16},
};

class TwoFormWindows : public Window_Test {};

TEST_P(TwoFormWindows, CloseByTheClock) { Check(); }

INSTANTIATE_TEST_SUITE_P(Moves, TwoFormWindows, testing::ValuesIn(TWO_FORM_CASES),
                         [](const auto &i) { return Case_Name(i.param); });

// Characters 20-29.
const Window_Case CHAR_20_29_CASES[] = {
    {20, 0, SP_1, 1, 12, 31},    // pinned inside its window until the landing
    {20, 0, SP_4, 2, 26, 29},
    {25, 0, SP_5, 1, 4, 8},
    {25, 0, SP_6, 2, 28, 32},
    {25, 0, O_D_1, 1, 17, 22},   // each lap's window closes before the lap re-arms
    {25, 0, O_D_1, 2, 26, 31},
    {26, 0, SP_4, 1, 4, 14},     // [0.7, 1.8] in the climb
    {26, 0, SP_5, 1, 9, 16},
    {26, 0, SP_5, 2, 28, 35},
    {27, 0, O_D_1, 2, 13, 14},
    {28, 0, SP_1, 2, 30, 33},
    {28, 0, SP_5, 5, 33, 36},    // windows 2-5 only open: the next phase re-arms them
    {28, 0, SP_6, 1, 21, 26},
    {29, 0, SP_1, 1, 10, 13},
    {29, 0, SP_2, 1, 6, 12},     // [1.2, 2.6] in the climb
};

class Char20To29Windows : public Window_Test {};

TEST_P(Char20To29Windows, CloseByTheClock) { Check(); }

INSTANTIATE_TEST_SUITE_P(Moves, Char20To29Windows, testing::ValuesIn(CHAR_20_29_CASES),
                         [](const auto &i) { return Case_Name(i.param); });

}  // namespace
