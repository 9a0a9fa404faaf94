// fighter_fixture.h -- two fighters at their round-start places, for the movement, flight and gauge tests
#pragma once

#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"
#include "movedata/movedata.h"
#include "render/render.h"
#include "shell/shell.h"

#include <gtest/gtest.h>

namespace fighter_test {

// Character 0 flies with the common factors: drift 1.5 x walk, rise 1.1, dash 1.0.
inline constexpr int TEST_CHAR = 0;
inline constexpr float TEST_WALK = 10.0f;

// Both fighter rows as a fresh battle's first round leaves them (row 0 at
// -560 facing +x, row 1 at +560 facing -x), with the shared words the
// movement reads at their resting values and no input held.
inline void Reset_Fighters()
{
    Set_Random_Seed(1);
    const Char_Round_Start start = {1000.0f, TEST_WALK, 50.0f, 0, 0};
    for (Char_Work &cw : g_Char_Work)   // rows 2-7 too: earlier tests leave them as they were
        cw = Char_Work{};
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        g_Char_Work[row] = Char_Work{};
        g_Char_Work[row].char_id = TEST_CHAR;
        Reset_Char_Work_For_Battle(row);
        Reset_Char_Work_For_Round(row, start);
    }
    g_Camera_Span = CAMERA_SPAN_REST;
    g_Landing_Dust = {};
    Clear_Battle_Objects();
    g_Hit_Stop = 0;
    for (auto &dirs : g_Stick_Dir)
        for (int &d : dirs)
            d = 0;
    for (uint8_t &key : g_Key_State)
        key = 0;
}

class Fighters : public testing::Test {
protected:
    static void SetUpTestSuite() { Init_Move_Data(); }
    void SetUp() override { Reset_Fighters(); }
};

}  // namespace fighter_test
