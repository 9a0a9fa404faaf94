// battle_match_test.cpp -- whole battle frames on generated fighters: a match played to its end, the same on every
// run; the winner's pose and what ends it; the push-apart; what a round start resets; no knock-out in training
#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"
#include "battle/battle_local.h"
#include "movedata/movedata.h"
#include "moves/moves.h"
#include "platform/gfx_test_device.h"
#include "platform/msgbox.h"
#include "platform/record/record_gfx.h"
#include "render/render.h"
#include "scenes/scenes.h"
#include "shell/shell.h"
#include "support/demo_data_suite.h"
#include "tests/battle/battle_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int MATCH_FRAME_LIMIT = 40000;
constexpr float STRIKE_DISTANCE = 450.0f;

/*
Battle_Match

The demo set's fighters 0 and 1 loaded as the battle loads them, on the
recording device, both played by the computer and steered by the test
(walk in, then a normal by a fixed rotation).
*/
class Battle_Match : public Demo_Data_Suite {
protected:
    static void SetUpTestSuite()
    {
        Demo_Data_Suite::SetUpTestSuite();
        if (!Demo_Data_Ready())
            return;
        Reset_Record_Gfx_Adapter();
        Set_Message_Box_Script("");
        g_Custom = {};
        g_Custom.stage_objects = 1;
        g_Motion_Key = MOTION_KEY_FIRST;
        g_Image_Key = IMAGE_KEY_FIRST;
        g_D3d = Create_Record_Direct3D();
        Gfx_Present_Params p = Windowed_Params(GFX_FMT_D24S8);
        if (!g_D3d || g_D3d->CreateDevice(0, GFX_DEVTYPE_HAL, nullptr, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p,
                                          &g_Device) != GFX_OK)
            return;
        Init_Move_Data();
        Init_Char_Tables();
    }

    static void TearDownTestSuite()
    {
        Release_Char_Models();
        for (int mob = 0; mob < MOB_MAX; mob++) {
            Delete_Model(g_Mob_Model[mob]);
            Delete_Motion(g_Mob_Motion[mob]);
        }
        if (g_Device)
            g_Device->Release();
        g_Device = nullptr;
        if (g_D3d)
            g_D3d->Release();
        g_D3d = nullptr;
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        g_Cpu_Control[0] = g_Cpu_Control[1] = 0;
        g_Scene = SCENE_NONE;
        Demo_Data_Suite::TearDownTestSuite();
    }

    void SetUp() override
    {
        ASSERT_TRUE(Demo_Data_Ready());
        ASSERT_NE(g_Device, nullptr);
        Reset_World();
    }

    // Everything a battle reads, as a fresh run of the game leaves it.
    static void Reset_World()
    {
        for (Char_Work &cw : g_Char_Work)
            cw = {};
        Reset_Battle_Words();
        g_Landing_Dust = {};
        g_Char_Bone_Matrix = {};
        g_Char_Bone_Matrix_Prev = {};
        g_Prev_State = {};
        g_Prev_Sub_State = {};
        g_Dummy_Guard_Timer = 0;
        g_Cpu_Guard_Mod = 10;
        g_Cpu_Guard_Threshold = 1;
        g_Ko_Banner_Frames = 0;
        g_Ko_Banner_Grow = 0.0f;
        g_Match_Wins[0] = g_Match_Wins[1] = 0;
        for (auto &dirs : g_Stick_Dir)
            for (int &d : dirs)
                d = 0;
        for (uint8_t &key : g_Key_State)
            key = 0;
        g_Game_Mode = GAME_MODE_ARCADE;
        g_Team_Mode = 0;
        g_Round_Count = 3;
        g_Difficulty = 1;
        g_Skill_Count = 0;
        g_Arcade_Stage = 1;
        g_Player_Lost = 0;
        g_Stage_Type = 4;
        g_Draw_Frame = 1;
        g_Cpu_Control[0] = g_Cpu_Control[1] = 1;
    }

    static void Load_Fighters()
    {
        Release_Char_Models();
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            g_Char_Work[static_cast<size_t>(row)].char_id = row;
            g_Char_Work[static_cast<size_t>(row)].costume_state = -1;
            Load_Char_Models(row);
        }
    }

    // The test's stand-in for the computer: close in, then strike.
    static void Steer(int row, int frame)
    {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        const Char_Work &o = g_Char_Work[static_cast<size_t>(1 - row)];
        if (g_Round_Phase != ROUND_FIGHT || (cw.state != STAND && cw.state != WALK && cw.state != SIT) || cw.busy_a != 0)
            return;
        if (std::fabs(o.pos_x - cw.pos_x) > STRIKE_DISTANCE) {
            const float dx = static_cast<float>(cw.facing) * cw.walk_speed;
            if (Move_Char_X(row, dx) == MOVE_FREE)
                cw.pos_x += dx;
            return;
        }
        constexpr int NORMALS[] = {S_ATT_1, D_ATT_1, S_ATT_1, D_ATT_2};
        Queue_Char_Action(row, NORMALS[(frame / 5 + row) % 4], BUTTON_LIGHT);
    }

    // Steer, with a super from row 0 whenever it is free in the second half of
    // every 400 frames: the super's flash is drawn with a random turn.
    static void Steer_With_Supers(int row, int frame)
    {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        if (row == 0 && frame % 400 >= 200 && g_Round_Phase == ROUND_FIGHT && cw.busy_a == 0 &&
            (cw.state == STAND || cw.state == WALK || cw.state == SIT)) {
            cw.gauge = GAUGE_MAX;
            Queue_Char_Action(row, O_D_1, BUTTON_LIGHT);
            return;
        }
        Steer(row, frame);
    }

    // How a run draws its frames: not at all, with no device at all, once on
    // the recording device as the game does, or twice in one frame.
    enum class Drawing { None, No_Device, Once, Twice };

    static int Draw_Battle_Twice()
    {
        Draw_Battle();
        return Draw_Battle();
    }

    // One frame in the frame step's order, without the drawing.
    static void Battle_Frame(int frame, Drawing drawing = Drawing::None, bool supers = false)
    {
        for (int row = 0; row < FIGHTER_ROWS; row++)
            supers ? Steer_With_Supers(row, frame) : Steer(row, frame);
        if (g_Hit_Stop > 0)
            g_Hit_Stop--;
        else if (g_Char_Work[0].freeze <= 0 && g_Char_Work[1].freeze <= 0)
            Update_Battle();
        if (g_Scene == SCENE_BATTLE)
            Present_Battle_Frame(drawing == Drawing::Once    ? Draw_Battle
                                 : drawing == Drawing::Twice ? Draw_Battle_Twice
                                                             : nullptr);
    }

    struct Match_Result {
        int frames = 0;
        int rounds = 0;
        int kos = 0;
        uint64_t checksum = 0;
    };

    static Match_Result Play_Match()
    {
        Match_Result r;
        Reset_World();
        Load_Fighters();
        g_Scene = SCENE_BATTLE;
        Start_Battle();
        int last_phase = g_Round_Phase;
        for (int frame = 1; frame <= MATCH_FRAME_LIMIT && g_Scene == SCENE_BATTLE; frame++) {
            Battle_Frame(frame);
            if (g_Round_Phase == ROUND_KO && last_phase != ROUND_KO)
                r.kos++;
            last_phase = g_Round_Phase;
            r.frames = frame;
        }
        r.rounds = g_Round_Index;
        r.checksum = Battle_State_Checksum();
        return r;
    }
};

TEST_F(Battle_Match, PlaysEveryRoundToItsKnockOutAndEndsTheMatch)
{
    const Match_Result first = Play_Match();
    ASSERT_NE(g_Scene, SCENE_BATTLE) << "no end after " << first.frames << " frames, round " << g_Round_Index
                                     << " phase " << g_Round_Phase << " lives " << g_Char_Work[0].life << " "
                                     << g_Char_Work[1].life << " states " << g_Char_Work[0].state << " "
                                     << g_Char_Work[1].state << " x " << g_Char_Work[0].pos_x << " "
                                     << g_Char_Work[1].pos_x << " end " << g_Char_Work[0].end_state << " "
                                     << g_Char_Work[1].end_state << " kos " << first.kos << " clocks " << g_Char_Work[0].clock << " "
                                     << g_Char_Work[1].clock << " stop " << g_Hit_Stop << " freeze "
                                     << g_Char_Work[0].freeze << " " << g_Char_Work[1].freeze << " as "
                                     << g_Char_Work[0].attack_state << " hold " << g_Char_Work[1].hold_frames
                                     << " phase " << g_Char_Work[0].phase << " " << g_Char_Work[1].phase;
    EXPECT_EQ(g_Scene, SCENE_RESULT);
    const int need = Get_Wins_Needed();
    const Char_Work &p1 = g_Char_Work[0];
    const Char_Work &p2 = g_Char_Work[1];
    EXPECT_TRUE(p1.round_wins == need || p2.round_wins == need);
    EXPECT_EQ(first.kos, first.rounds);   // every round ended by a knock-out
    EXPECT_EQ(p1.round_wins + p2.round_wins >= first.rounds, true);
    if (p2.round_wins == need) {
        EXPECT_EQ(g_Player_Lost, 1);
        EXPECT_EQ(g_Arcade_Stage, 1);
    } else {
        EXPECT_EQ(g_Player_Lost, 0);
        EXPECT_EQ(g_Arcade_Stage, 2);
    }
    EXPECT_EQ(g_Stage_Type, 0);

    const Match_Result second = Play_Match();
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.rounds, first.rounds);
    EXPECT_EQ(second.checksum, first.checksum);
}

// ---------------------------------------------------------------------------
// The winner's pose: a pose the script ends, one only a button ends, and the
// wait where nobody can press

struct Win_Pose_Case {
    const char *name;
    int winner_char;        // row 0's; row 1 is character 0 and loses
    int alt_form;           // character 19 only: its second form
    int unattended;         // 1: row 0 played by the computer too
    int press_row;          // -1: nothing pressed
    int press_button;       // 1 light, 2 medium, held for one frame
    int press_frame;
    int no_win_motion;      // the winner's WIN_0 motion not loaded
    int double_ko;
    int blend_frame;        // the win blend's first frame, 0 none
    int over_frame;         // the frame the round is over, 0 still waiting
};

// Frames count from the knock-out (frame 1); 19 frames of hit-stop and the
// 125 of the knock-out pause end on frame 143, when the winner stands.
constexpr int WIN_RUN_FRAMES = 400;
const Win_Pose_Case WIN_POSE_CASES[] = {
    {"ScriptedPoseEndsItself", 0, 0, 0, -1, 0, 0, 0, 0, 143, 262},
    {"WithoutAPoseWaits", 1, 0, 0, -1, 0, 0, 0, 0, 143, 0},
    {"SkippedByButton1", 1, 0, 0, 0, 1, 200, 0, 0, 143, 200},
    {"SkippedByButton2", 3, 0, 0, 0, 2, 180, 0, 0, 143, 180},
    {"SkippedByTheLoser", 12, 0, 0, 1, 1, 300, 0, 0, 143, 300},
    {"Char17Skipped", 17, 0, 0, 0, 2, 151, 0, 0, 143, 151},
    {"Char26Skipped", 26, 0, 0, 1, 2, 250, 0, 0, 143, 250},
    {"Char28Skipped", 28, 0, 0, 0, 1, 144, 0, 0, 143, 144},
    {"Char19SecondFormSkipped", 19, 1, 0, 0, 1, 220, 0, 0, 143, 220},
    // The skip is looked for only once the knock-out pause is over.
    {"PressDuringThePause", 1, 0, 0, 0, 1, 100, 0, 0, 143, 0},
    {"NoWinMotion", 0, 0, 0, -1, 0, 0, 1, 0, 0, 143},
    {"DoubleKo", 1, 0, 0, -1, 0, 0, 0, 1, 0, 143},
    {"UnattendedWaitIsBounded", 1, 0, 1, -1, 0, 0, 0, 0, 143, 143 + UNATTENDED_WIN_FRAMES},
    {"UnattendedSecondForm", 19, 1, 1, -1, 0, 0, 0, 0, 143, 143 + UNATTENDED_WIN_FRAMES},
    {"UnattendedScriptedPose", 0, 0, 1, -1, 0, 0, 0, 0, 143, 262},
};

void PrintTo(const Win_Pose_Case &c, std::ostream *os)
{
    *os << c.name;
}

constexpr int WIN_KEYS[FIGHTER_ROWS][2] = {{0x24, 0x25}, {0x4F, 0x50}};   // light, medium

class WinPoseEnd : public Battle_Match, public testing::WithParamInterface<Win_Pose_Case> {
protected:
    void SetUp() override
    {
        Battle_Match::SetUp();
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            saved_keys[row][0] = g_Key_Light[row];
            saved_keys[row][1] = g_Key_Medium[row];
            g_Key_Light[row] = WIN_KEYS[row][0];
            g_Key_Medium[row] = WIN_KEYS[row][1];
        }
    }
    void TearDown() override
    {
        for (int row = 0; row < FIGHTER_ROWS; row++) {
            g_Key_Light[row] = saved_keys[row][0];
            g_Key_Medium[row] = saved_keys[row][1];
        }
        for (uint8_t &key : g_Key_State)
            key = 0;
        g_Scene = SCENE_NONE;
    }
    int saved_keys[FIGHTER_ROWS][2] = {};
};

TEST_P(WinPoseEnd, BlendsAndWaitsForTheEndOfThePose)
{
    const Win_Pose_Case &c = GetParam();
    Release_Char_Models();
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        cw.char_id = row == 0 ? c.winner_char : 0;
        cw.costume_state = -1;
        ASSERT_EQ(Load_Char_Models(row), 1);
    }
    g_Cpu_Control[0] = c.unattended;
    g_Scene = SCENE_BATTLE;
    Start_Battle();
    g_Round_Phase = ROUND_FIGHT;
    g_Ko_Timer = 0;
    Char_Work &w = g_Char_Work[0];
    if (c.alt_form) {
        w.alt_form = 1;
        w.obj_id = OBJ_ALT_19;
    }
    if (c.no_win_motion)
        g_Motion_Set[static_cast<size_t>(Get_Model_Slot(0))]->motions[WIN_0].loaded = 0;
    g_Char_Work[1].life = -1.0f;
    if (c.double_ko)
        w.life = -1.0f;

    const int round = g_Round_Index;
    int blend = 0, over = 0;
    bool clock_still = true;
    for (int frame = 1; frame <= WIN_RUN_FRAMES && over == 0; frame++) {
        for (uint8_t &key : g_Key_State)
            key = 0;
        if (frame == c.press_frame)
            g_Key_State[static_cast<size_t>(WIN_KEYS[c.press_row][c.press_button - 1])] = 0x80;
        if (g_Hit_Stop > 0)
            g_Hit_Stop--;
        else
            Update_Battle();
        if (g_Round_Index != round || g_Scene != SCENE_BATTLE) {
            over = frame;
            break;
        }
        if (blend == 0 && w.state == BLEND && w.sub_state == BLEND_TO_WIN)
            blend = frame;
        if (w.state == WIN_0 && Has_Win_Pose(0) == 0)
            clock_still = clock_still && w.clock == 0.0f && w.phase == 0 && w.end_state == 2;
    }
    EXPECT_EQ(blend, c.blend_frame);
    EXPECT_EQ(over, c.over_frame);
    EXPECT_TRUE(clock_still);
    if (c.over_frame == 0) {
        EXPECT_EQ(w.state, WIN_0);
        EXPECT_EQ(w.end_state, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WinPoseEnd, testing::ValuesIn(WIN_POSE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Single frames

TEST_F(Battle_Match, RoundStartEndsTheAlternateFormAndTheOverheadCamera)
{
    Load_Fighters();
    g_Game_Mode = GAME_MODE_VERSUS;
    Start_Battle();
    for (Char_Work &cw : std::span(g_Char_Work).first(FIGHTER_ROWS)) {
        cw.alt_form = 1;
        cw.obj_id = 100;
        cw.camera_mode = 2;
        cw.life = -5.0f;
    }
    g_Balance_Meter = 40.0f;
    g_Round_Phase = ROUND_OVER;
    Init_Round();
    for (const Char_Work &cw : std::span(g_Char_Work).first(FIGHTER_ROWS)) {
        EXPECT_EQ(cw.alt_form, 0);
        EXPECT_EQ(cw.obj_id, cw.char_id);
        EXPECT_EQ(cw.camera_mode, 0);
        EXPECT_EQ(cw.life, g_Life_Max_Table[static_cast<size_t>(cw.char_id)]);
    }
    EXPECT_EQ(g_Round_Index, 2);
    EXPECT_EQ(g_Round_Phase, ROUND_INTRO);
    EXPECT_EQ(g_Ko_Timer, Ms_To_Frames(2000));
    EXPECT_EQ(g_Balance_Meter, 0.0f);
    EXPECT_EQ(g_Round_Banner_Zoom, ROUND_BANNER_ZOOM_START);
}

TEST_F(Battle_Match, TrainingHasNoKnockOut)
{
    Load_Fighters();
    g_Game_Mode = GAME_MODE_TRAINING;
    Start_Battle();
    g_Round_Phase = ROUND_FIGHT;
    g_Ko_Timer = 0;
    g_Char_Work[1].life = -50.0f;
    Update_Battle();
    EXPECT_EQ(g_Char_Work[1].ko, 0);
    EXPECT_EQ(g_Round_Phase, ROUND_FIGHT);
    EXPECT_EQ(g_Char_Work[0].gauge, 100.0f);
}

struct Push_Case {
    const char *name;
    float x0, x1;
    float expected0, expected1;
};

// Row 0 faces +x and row 1 -x; one walking step is 10.
const Push_Case PUSH_CASES[] = {
    {"ApartNearTheEdge", 1000.0f, 3995.0f, 1000.0f, 3995.0f},
    {"OverlapInTheMiddle", 0.0f, 100.0f, -230.0f, 100.0f},
    {"OverlapInTheCorner", 3800.0f, 3900.0f, 3570.0f, 3900.0f},
    {"JustApart", -165.0f, 165.0f, -165.0f, 165.0f},
};

class PushApart : public Battle_Match, public testing::WithParamInterface<Push_Case> {};

TEST_P(PushApart, ActsOnlyWhileTheBodiesOverlap)
{
    const Push_Case &c = GetParam();
    Load_Fighters();
    g_Game_Mode = GAME_MODE_VERSUS;
    g_Cpu_Control[0] = g_Cpu_Control[1] = 0;
    Start_Battle();
    g_Round_Phase = ROUND_FIGHT;
    g_Ko_Timer = 0;
    g_Camera_Span = 5000.0f;
    for (Char_Work &cw : std::span(g_Char_Work).first(FIGHTER_ROWS))
        cw.walk_speed = 10.0f;
    g_Char_Work[0].pos_x = c.x0;
    g_Char_Work[1].pos_x = c.x1;
    Update_Battle();
    EXPECT_FLOAT_EQ(g_Char_Work[0].pos_x, c.expected0);
    EXPECT_FLOAT_EQ(g_Char_Work[1].pos_x, c.expected1);
}

INSTANTIATE_TEST_SUITE_P(Rows, PushApart, testing::ValuesIn(PUSH_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

/*
The drawing changes nothing the next battle frame reads: one match played
without drawing, with no device at all, drawn once a frame on the recording
device and drawn twice a frame gives the same battle state after every frame.
The computer's picks, the hits' sparks and the supers' flashes, drawn with a
random turn, all happen in it.
*/
TEST_F(Battle_Match, DrawingLeavesEveryFrameOfTheBattleAlone)
{
    struct Run {
        const char *name;
        Drawing drawing;
    };
    const Run RUNS[] = {{"undrawn", Drawing::None},
                        {"no device", Drawing::No_Device},
                        {"drawn", Drawing::Once},
                        {"drawn twice", Drawing::Twice}};
    std::vector<uint64_t> reference;
    for (const Run &run : RUNS) {
        Reset_World();
        Load_Fighters();
        Set_Random_Seed(7);
        g_Scene = SCENE_BATTLE;
        Gfx_Device *device = g_Device;
        if (run.drawing == Drawing::No_Device)
            g_Device = nullptr;
        Start_Battle();
        std::vector<uint64_t> sums;
        for (int frame = 1; frame <= 3000 && g_Scene == SCENE_BATTLE; frame++) {
            Battle_Frame(frame, run.drawing, true);
            sums.push_back(Battle_State_Checksum());
        }
        g_Device = device;
        if (reference.empty()) {
            reference = sums;
            continue;
        }
        ASSERT_EQ(sums.size(), reference.size()) << run.name;
        for (size_t i = 0; i < sums.size(); i++)
            ASSERT_EQ(sums[i], reference[i]) << run.name << " parts from the undrawn run at frame " << i + 1;
    }
}

/*
Nothing posed before a battle reaches it: the select screen poses its
previews through the battle's own pose records, as often and at whatever
clocks its frames, the machine's graphics settings and the end of each
preview's load make it, so the two machines of a network battle leave
different poses behind. The battle's first frame is the same all the same.
*/
TEST_F(Battle_Match, StartsTheSameWhateverWasPosedBefore)
{
    std::vector<Checksum_Part> first;
    for (float clock : {-1.0f, 0.0f, 17.0f}) {   // -1: nothing posed
        Reset_World();
        Load_Fighters();
        Set_Random_Seed(7);
        for (int row = 0; row < FIGHTER_ROWS && clock >= 0.0f; row++) {
            Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
            cw.clock = clock;
            ASSERT_EQ(Char_Math(&g_Motion_Set[row]->motions[STAND], row, clock, row, g_Model_Work[row], 0), 1);
        }
        g_Scene = SCENE_BATTLE;
        Start_Battle();
        const std::vector<Checksum_Part> parts = Get_Checksum_Parts();
        if (first.empty()) {
            first = parts;
            continue;
        }
        ASSERT_EQ(parts.size(), first.size());
        for (size_t i = 0; i < parts.size(); i++)
            EXPECT_EQ(parts[i].sum, first[i].sum) << parts[i].name << " after a pose at clock " << clock;
    }
}

// The battle frame does not need a graphics device: without one it runs
// and steps its clocks as with one.
TEST_F(Battle_Match, RunsWithoutAGraphicsDevice)
{
    Gfx_Device *device = g_Device;
    g_Device = nullptr;
    const float phase = g_Anim_Phase;
    Update_Battle();
    EXPECT_NE(g_Anim_Phase, phase);
    g_Device = device;
}

}  // namespace
