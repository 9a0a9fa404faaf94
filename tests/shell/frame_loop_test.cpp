// frame_loop_test.cpp -- pacing of the frame loop on the virtual clock, the frame step and the battle frame
#include "shell_fixture.h"

#include <climits>
#include <string>
#include <vector>

namespace {

class FrameLoop : public ShellTest {
protected:
    // Runs the loop until n frames ran; the start time of each.
    std::vector<uint64_t> Run_Frames(int n, uint64_t late_ms_after_first = 0)
    {
        std::vector<uint64_t> starts;
        for (int guard = 0; static_cast<int>(starts.size()) < n && guard < 100000; guard++) {
            int step = Step_Frame_Loop();
            EXPECT_NE(step, LOOP_QUIT);
            if (step != LOOP_FRAME)
                continue;
            starts.push_back(g_Frame_Start_Ms);
            if (starts.size() == 1 && late_ms_after_first)
                Advance_Virtual_Clock(late_ms_after_first);   // the first frame took that long
        }
        return starts;
    }
};

struct Pace_Case {
    const char *name;
    int scene;        // at the start
    int game_speed;
    int gaps[3];      // between the starts of frames 1-2, 2-3 and 3-4
};

// The period follows the scene in which a frame ended.
const Pace_Case PACE_CASES[] = {
    {"Title", SCENE_TITLE, 3, {16, 16, 16}},
    {"BattleSpeed0", SCENE_BATTLE, 0, {16, 16, 16}},
    {"BattleSpeed1", SCENE_BATTLE, 1, {20, 20, 20}},
    {"BattleSpeed2", SCENE_BATTLE, 2, {25, 25, 25}},
    {"BattleSpeed3", SCENE_BATTLE, 3, {12, 12, 12}},
    {"BattleSpeedOutOfRange", SCENE_BATTLE, 7, {16, 16, 16}},
    {"BattleStartSpeed3", SCENE_BATTLE_START, 3, {12, 12, 12}},
    {"PreBattleSpeed2", SCENE_PRE_BATTLE, 2, {16, 25, 25}},
    {"OptionsSpeed1", SCENE_OPTIONS, 1, {16, 16, 16}},
};

class FramePacing : public FrameLoop, public testing::WithParamInterface<Pace_Case> {};

TEST_P(FramePacing, FramesStartOnePeriodApart)
{
    const Pace_Case &c = GetParam();
    g_Scene = c.scene;
    if (c.scene == SCENE_PRE_BATTLE) {
        // The finished screen on its last frame held: the first frame leaves
        // it for the battle start, which the next frame leaves for the battle.
        g_Pre_Battle_Fade = 255;
        g_Pre_Battle_Hold = 1;
    }
    g_Game_Speed = c.game_speed;
    std::vector<uint64_t> starts = Run_Frames(4);
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[0], TEST_CLOCK_START_MS);   // the first frame is due at once
    for (size_t i = 1; i < starts.size(); i++)
        EXPECT_EQ(starts[i] - starts[i - 1], static_cast<uint64_t>(c.gaps[i - 1])) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Rows, FramePacing, testing::ValuesIn(PACE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(FrameLoop, LateFrameIsNotCaughtUp)
{
    g_Scene = SCENE_TITLE;
    std::vector<uint64_t> starts = Run_Frames(4, 50);
    ASSERT_EQ(starts.size(), 4u);
    // The first frame overran by 34 ms: the second starts at once, and the
    // ones after it keep the period from there.
    EXPECT_EQ(starts[1], TEST_CLOCK_START_MS + 50);
    EXPECT_EQ(starts[2], starts[1] + 16);
    EXPECT_EQ(starts[3], starts[2] + 16);
}

TEST_F(FrameLoop, PacesAcrossTheWrapOfA32BitMillisecondCounter)
{
    constexpr uint64_t NEAR_WRAP = 0xFFFFFFFFull - 40;
    Use_Virtual_Clock(1, NEAR_WRAP);
    g_Scene = SCENE_TITLE;
    std::vector<uint64_t> starts = Run_Frames(8);
    ASSERT_EQ(starts.size(), 8u);
    EXPECT_GT(starts.back(), 0xFFFFFFFFull);
    for (size_t i = 1; i < starts.size(); i++)
        EXPECT_EQ(starts[i] - starts[i - 1], 16u);
}

TEST_F(FrameLoop, SamplesTheFrameRateOnceASecond)
{
    g_Scene = SCENE_TITLE;
    Run_Frames(1);
    EXPECT_EQ(g_Fps, 0);   // the first pass samples at once, before any frame
    // Frames at 0, 16, ..., 992 ms fall into the first second: 63 of them.
    Run_Frames(63);
    EXPECT_EQ(g_Frame_Start_Ms, TEST_CLOCK_START_MS + 63 * 16);
    EXPECT_EQ(g_Fps, 63);
    EXPECT_EQ(g_Next_Fps_Sample_Ms, TEST_CLOCK_START_MS + 2000);
}

TEST_F(FrameLoop, MinimisedWindowRunsNoFrames)
{
    g_Scene = SCENE_TITLE;
    Test_Activate_Window(g_Main_Window, 0, 1);
    ASSERT_EQ(g_App_Active, 0);
    for (int i = 0; i < 50; i++)
        EXPECT_NE(Step_Frame_Loop(), LOOP_FRAME);
    EXPECT_EQ(Presents(), 0);
    Test_Activate_Window(g_Main_Window, 1, 0);
    EXPECT_EQ(Run_Frames(1).size(), 1u);
}

TEST_F(FrameLoop, CloseEndsTheLoopWithTheQuitCode)
{
    g_Scene = SCENE_TITLE;
    Run_Frames(2);
    Test_Close_Window(g_Main_Window);
    int step = LOOP_WAITED;
    for (int guard = 0; guard < 100 && step != LOOP_QUIT; guard++)
        step = Step_Frame_Loop();
    EXPECT_EQ(step, LOOP_QUIT);
    EXPECT_EQ(Get_Last_Message_Param(), 0u);
    EXPECT_EQ(g_Scene, SCENE_NONE);
    EXPECT_FALSE(Is_Window(g_Main_Window));
}

TEST_F(FrameLoop, QuitRequestEndsTheLoopAfterTheNextMessage)
{
    g_Scene = SCENE_TITLE;
    Run_Frames(1);
    g_Quit_Request = 1;
    Post_Message(g_Main_Window, WM_USER, 0, 0);
    int step = LOOP_WAITED;
    for (int guard = 0; guard < 100 && step != LOOP_QUIT; guard++)
        step = Step_Frame_Loop();
    EXPECT_EQ(step, LOOP_QUIT);
    EXPECT_TRUE(Is_Window(g_Main_Window));   // shutdown closes it later
}

// ---------------------------------------------------------------------------
// Run_Frame: the device check, F4 and the dispatcher

class RunFrame : public ShellTest {};

struct Device_Case {
    const char *name;
    int no_d3d, no_device, no_sprite, busy;
};

const Device_Case DEVICE_CASES[] = {
    {"NoDirect3D", 1, 0, 0, 0},
    {"NoDevice", 0, 1, 0, 0},
    {"NoSprite", 0, 0, 1, 0},
    {"DeviceBusy", 0, 0, 0, 1},
};

class RunFrameDevice : public ShellTest, public testing::WithParamInterface<Device_Case> {};

TEST_P(RunFrameDevice, SkipsTheWholeFrame)
{
    const Device_Case &c = GetParam();
    if (c.no_d3d) {
        g_D3d->Release();
        g_D3d = nullptr;
    }
    if (c.no_device) {
        g_Device->Release();
        g_Device = nullptr;
    }
    if (c.no_sprite) {
        g_Sprite->Release();
        g_Sprite = nullptr;
    }
    g_Device_Busy = static_cast<uint8_t>(c.busy);
    g_Scene = SCENE_RESET;
    g_Pad_State[0].rgbButtons[PAD_PAUSE_BUTTON] = KEY_HELD_BIT;
    EXPECT_EQ(Run_Frame(), 0);
    EXPECT_EQ(g_Scene, SCENE_RESET);
    EXPECT_EQ(g_Pause_Button_Prev, 0);   // not even the pause button is stored
    EXPECT_EQ(g_Frames_Drawn, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, RunFrameDevice, testing::ValuesIn(DEVICE_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// A sprite object that only counts the device notifications.
class Counting_Sprite : public Gfx_Sprite {
public:
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override
    {
        uint32_t left = --refs;
        if (left == 0)
            delete this;
        return left;
    }
    Gfx_Result GetDevice(Gfx_Device **device) override
    {
        *device = nullptr;
        return GFX_ERR_INVALID_CALL;
    }
    Gfx_Result SetTransform(const Gfx_Matrix *) override { return GFX_OK; }
    Gfx_Result GetTransform(Gfx_Matrix *) override { return GFX_OK; }
    Gfx_Result Begin(uint32_t) override { return GFX_OK; }
    Gfx_Result Draw(Gfx_Texture *, const Gfx_Rect *, const Gfx_Vector3 *, const Gfx_Vector3 *, uint32_t) override
    {
        return GFX_OK;
    }
    Gfx_Result Flush() override { return GFX_OK; }
    Gfx_Result End() override { return GFX_OK; }
    Gfx_Result OnLostDevice() override
    {
        lost++;
        return GFX_OK;
    }
    Gfx_Result OnResetDevice() override
    {
        reset++;
        return GFX_OK;
    }

    uint32_t refs = 1;
    int lost = 0;
    int reset = 0;
};

TEST_F(RunFrame, TellsTheSpriteWhenTheDeviceNeedsAReset)
{
    g_Sprite->Release();
    auto *sprite = new Counting_Sprite;
    g_Sprite = sprite;
    Gfx_Core_Device *core = Get_Record_Device(g_Device);
    ASSERT_NE(core, nullptr);
    core->Set_Lost_State(GFX_ERR_DEVICE_NOT_RESET);
    g_Scene = SCENE_RESET;
    EXPECT_EQ(Run_Frame(), 1);
    EXPECT_EQ(sprite->lost, 1);
    EXPECT_EQ(sprite->reset, 1);
    EXPECT_EQ(g_Scene, SCENE_TITLE);   // the frame goes on

    core->Set_Lost_State(GFX_ERR_DEVICE_LOST);
    Run_Frame();
    EXPECT_EQ(sprite->lost, 1);
    core->Set_Lost_State(GFX_OK);
}

/*
F4 on the title finds the device lost: the switch leaves it busy and lost.
Every frame after that looks at the device again and is skipped whole
while the device stays lost; the first frame that finds it ready for a
reset resets it and runs, and so do the frames after it.
*/
TEST_F(RunFrame, ResetsADeviceTheScreenSwitchLeftLostOnceItCanBeReset)
{
    Gfx_Core_Device *core = Get_Record_Device(g_Device);
    ASSERT_NE(core, nullptr);
    g_Scene = SCENE_TITLE;
    core->Set_Lost_State(GFX_ERR_DEVICE_LOST);
    Test_Press_Key(VK_F4);
    EXPECT_EQ(Run_Frame(), 1);
    Test_Release_Key(VK_F4);
    ASSERT_EQ(g_Device_Lost, 1);
    ASSERT_EQ(g_Device_Busy, 1);

    g_Pad_State[0].rgbButtons[PAD_PAUSE_BUTTON] = KEY_HELD_BIT;
    for (int frame = 0; frame < 3; frame++) {
        EXPECT_EQ(Run_Frame(), 0) << "frame " << frame;
        EXPECT_EQ(g_Device_Lost, 1);
    }
    EXPECT_EQ(Presents(), 0u);
    EXPECT_EQ(g_Pause_Button_Prev, 0);   // nothing of the skipped frames ran
    EXPECT_EQ(core->Stats().resets, 0u);

    core->Set_Lost_State(GFX_ERR_DEVICE_NOT_RESET);
    EXPECT_EQ(Run_Frame(), 1);
    EXPECT_EQ(core->Stats().resets, 1u);
    EXPECT_EQ(core->TestCooperativeLevel(), GFX_OK);
    EXPECT_EQ(g_Device_Lost, 0);
    EXPECT_EQ(g_Device_Busy, 0);
    EXPECT_EQ(g_Display_Mode, DISPLAY_FULLSCREEN);   // the mode the switch went to
    EXPECT_EQ(g_Pause_Button_Prev, 1);
    const uint32_t presents = Presents();
    EXPECT_GT(presents, 0u);
    EXPECT_EQ(Run_Frame(), 1);
    EXPECT_EQ(Presents(), presents + 1);
    EXPECT_EQ(core->Stats().resets, 1u);   // no second reset
}

TEST_F(RunFrame, EntersTheTitleAndCountsDrawnFrames)
{
    g_Scene = SCENE_RESET;
    EXPECT_EQ(Run_Frame(), 1);
    EXPECT_EQ(g_Scene, SCENE_TITLE);
    EXPECT_EQ(Presents(), 0);   // the entry step draws nothing
    Run_Frame();
    EXPECT_EQ(Presents(), 1);
    EXPECT_EQ(g_Frames_Drawn, 2);
}

TEST_F(RunFrame, WithNoSceneOnlyStoresThePauseButton)
{
    g_Pad_State[0].rgbButtons[PAD_PAUSE_BUTTON] = KEY_HELD_BIT;
    EXPECT_EQ(Run_Frame(), 1);
    EXPECT_EQ(g_Scene, SCENE_NONE);
    EXPECT_EQ(Presents(), 0);
    EXPECT_EQ(g_Pause_Button_Prev, 1);
}

struct F4_Case {
    const char *name;
    int scene, team, loading, palette;
    int switches;
};

const F4_Case F4_CASES[] = {
    {"Title", SCENE_TITLE, 0, 0, 0, 1},
    {"Battle", SCENE_BATTLE, 0, 0, 0, 1},
    {"PreBattleTeam", SCENE_PRE_BATTLE, 1, 0, 0, 1},
    {"PreBattleNoTeam", SCENE_PRE_BATTLE, 0, 0, 0, 0},
    {"Loading", SCENE_SELECT, 0, 1, 0, 0},
    {"PaletteMode", SCENE_PALETTE, 0, 0, 1, 0},
};

class RunFrameF4 : public ShellTest, public testing::WithParamInterface<F4_Case> {};

TEST_P(RunFrameF4, SwitchesOrFreezesTheFrame)
{
    const F4_Case &c = GetParam();
    g_Scene = c.scene;
    g_Team_Mode = c.team;
    g_Loading_Busy = c.loading;
    g_Palette_Mode = c.palette;
    g_Pad_State[0].rgbButtons[PAD_PAUSE_BUTTON] = KEY_HELD_BIT;
    Test_Press_Key(VK_F4);
    // While F4 stays down every frame switches again (or, refused, does nothing).
    const int modes[2] = {c.switches ? DISPLAY_FULLSCREEN : DISPLAY_WINDOWED, DISPLAY_WINDOWED};
    for (int mode : modes) {
        EXPECT_EQ(Run_Frame(), 1);
        EXPECT_EQ(g_Display_Mode, mode);
        EXPECT_EQ(g_Scene, c.scene);   // the frame does nothing else
        EXPECT_EQ(g_Screen_Toggle_Busy, 0);
    }
    EXPECT_EQ(Presents(), 0);
    EXPECT_EQ(g_Pause_Button_Prev, 0);
    EXPECT_EQ(Test_Is_Fullscreen(g_Main_Window), 0);
    Test_Release_Key(VK_F4);
    Run_Frame();
    EXPECT_EQ(g_Pause_Button_Prev, 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, RunFrameF4, testing::ValuesIn(F4_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(RunFrame, NetworkGateHoldsScenesTwoToSixUntilFramesAreReleased)
{
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    g_Scene = SCENE_BATTLE_START;
    Run_Frame();
    EXPECT_EQ(g_Scene, SCENE_BATTLE_START);
    EXPECT_EQ(g_Net_Frame_Count, 1);
    g_Net_Started = 1;
    Run_Frame();
    EXPECT_EQ(g_Scene, SCENE_BATTLE_START);   // no frames released yet
    g_Net_Frames_To_Run = 1;
    Run_Frame();
    EXPECT_EQ(g_Scene, SCENE_BATTLE);
    // The title is not gated.
    g_Net_Frames_To_Run = 0;
    g_Scene = SCENE_RESET;
    Run_Frame();
    EXPECT_EQ(g_Scene, SCENE_TITLE);
    // The frame count, sent in every message, starts again rather than overflow.
    g_Net_Frame_Count = INT_MAX;
    Run_Frame();
    EXPECT_EQ(g_Net_Frame_Count, 0);
}

// ---------------------------------------------------------------------------
// The battle frame, followed through its presents

class BattleFrame : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        g_Game_Mode = GAME_MODE_VERSUS;
        g_Scene = SCENE_BATTLE_START;
        Run_Frame();
        EXPECT_EQ(g_Scene, SCENE_BATTLE);
        EXPECT_EQ(g_Round_Index, 1);   // the battle start set up the first round
        EXPECT_EQ(g_Round_Phase, ROUND_INTRO);
        // Past the intro banners and the round's opening pause.
        g_Round_Phase = ROUND_FIGHT;
        g_Ko_Timer = 0;
    }

    // "Draw_Battle" when the frame was drawn (the battle drawing presents
    // exactly once per drawn frame), else empty.
    std::string Frame()
    {
        const uint32_t presents = Presents();
        Run_Frame();
        return Presents() == presents + 1 ? "Draw_Battle" : "";
    }
};

// Update_Input and the controls are real steps and note no call: a paused
// frame runs the input step alone, so no stand-in shows up.
constexpr const char *FULL_FRAME = "Draw_Battle";
constexpr const char *INPUT_ONLY = "";

TEST_F(BattleFrame, RunsItsStepsInOrder)
{
    EXPECT_EQ(g_Scene, SCENE_BATTLE);
    EXPECT_EQ(Frame(), FULL_FRAME);
    EXPECT_EQ(Presents(), 1);
}

TEST_F(BattleFrame, SpaceTogglesThePauseAndThePauseFrameRunsInFull)
{
    Test_Press_Key(VK_SPACE);
    Test_Release_Key(VK_SPACE);
    EXPECT_EQ(Frame(), FULL_FRAME);
    EXPECT_EQ(g_Pause, -1);
    EXPECT_EQ(Frame(), INPUT_ONLY);
    EXPECT_EQ(Frame(), INPUT_ONLY);
    int presents = Presents();
    Test_Press_Key(VK_SPACE);
    EXPECT_EQ(Frame(), FULL_FRAME);
    EXPECT_EQ(g_Pause, 1);
    EXPECT_EQ(Presents(), presents + 1);
    // Held down, the key reported its press once.
    EXPECT_EQ(Frame(), FULL_FRAME);
    EXPECT_EQ(g_Pause, 1);
}

TEST_F(BattleFrame, PadButtonEightTogglesOncePerPress)
{
    Test_Attach_Pads(1);
    Init_Dx_Input();
    ASSERT_NE(g_Pad_Device[0], nullptr);
    Pad_Input pad{};
    pad.pov = -1;
    pad.button[PAD_PAUSE_BUTTON] = 1;
    Test_Set_Pad(0, pad);
    EXPECT_EQ(Frame(), FULL_FRAME);
    EXPECT_EQ(g_Pause, -1);
    EXPECT_EQ(Frame(), INPUT_ONLY);   // still held: no second toggle
    pad.button[PAD_PAUSE_BUTTON] = 0;
    pad.axis[0] = 1000;               // the input step still reads the stick while paused
    Test_Set_Pad(0, pad);
    EXPECT_EQ(Frame(), INPUT_ONLY);
    EXPECT_EQ(g_Char_Work[0].dir_history[0], 6);
    pad.button[PAD_PAUSE_BUTTON] = 1;
    Test_Set_Pad(0, pad);
    EXPECT_EQ(Frame(), FULL_FRAME);
    EXPECT_EQ(g_Pause, 1);
}

TEST_F(BattleFrame, NetworkPlayIgnoresThePause)
{
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    g_Net_Started = 1;
    g_Net_Frames_To_Run = 5;
    Test_Press_Key(VK_SPACE);
    EXPECT_EQ(Frame(), FULL_FRAME);
    EXPECT_EQ(g_Pause, 1);
}

TEST_F(BattleFrame, HitStopSkipsTheUpdateButStillDraws)
{
    g_Hit_Stop = 3;
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(Frame(), "Draw_Battle") << "frame " << i;
    EXPECT_EQ(g_Hit_Stop, 0);
    EXPECT_EQ(Frame(), FULL_FRAME);
}

TEST_F(BattleFrame, FreezeOfEitherFighterSkipsTheUpdate)
{
    for (int row = 0; row < 2; row++) {
        g_Char_Work[row].freeze = 2;
        EXPECT_EQ(Frame(), "Draw_Battle");
        g_Char_Work[row].freeze = 0;
    }
    EXPECT_EQ(Frame(), FULL_FRAME);
}

TEST_F(BattleFrame, IntroRunsTheIntroInputInsteadOfTheControls)
{
    g_Round_Phase = ROUND_INTRO;
    const int cycle = g_Frame_Cycle3;
    EXPECT_EQ(Frame(), FULL_FRAME);
    EXPECT_EQ(g_Frame_Cycle3, (cycle + 1) % 3);
}

struct Cpu_Case {
    const char *name;
    int game_mode, cpu0, cpu1, dummy_mode, in_throw1, lock1;
    int cpu0_runs, cpu1_runs;   // the computer played the row this frame
};

const Cpu_Case CPU_CASES[] = {
    {"ArcadeRowOne", GAME_MODE_ARCADE, 0, 1, 0, 0, 0, 0, 1},
    {"ArcadeBothRows", GAME_MODE_ARCADE, 1, 1, 0, 0, 0, 1, 1},
    {"ArcadeRowInThrow", GAME_MODE_ARCADE, 0, 1, 0, 1, 0, 0, 0},
    {"ArcadeRowLocked", GAME_MODE_ARCADE, 0, 1, 0, 0, 5, 0, 0},
    {"VersusIgnoresCpuControl", GAME_MODE_VERSUS, 0, 1, 0, 0, 0, 0, 0},
    {"TrainingDummyMode2", GAME_MODE_TRAINING, 0, 0, 2, 0, 0, 0, 1},
    {"TrainingDummyMode1", GAME_MODE_TRAINING, 0, 1, 1, 0, 0, 0, 0},
    {"TrainingDummyLocked", GAME_MODE_TRAINING, 0, 0, 2, 0, 3, 0, 0},
};

class BattleFrameCpu : public BattleFrame, public testing::WithParamInterface<Cpu_Case> {};

TEST_P(BattleFrameCpu, RunsTheComputerPlayersThatMayAct)
{
    const Cpu_Case &c = GetParam();
    g_Game_Mode = c.game_mode;
    g_Cpu_Control[0] = c.cpu0;
    g_Cpu_Control[1] = c.cpu1;
    g_Dummy_Mode = c.dummy_mode;
    g_Char_Work[1].in_throw = c.in_throw1;
    g_Char_Work[1].lock_timer = c.lock1;
    // The computer's first step counts its decision timer down: seen only
    // on a row it played.
    const int timer = 5;
    g_Cpu_Move_Timer[0] = g_Cpu_Move_Timer[1] = timer;
    EXPECT_EQ(Frame(), FULL_FRAME);
    EXPECT_EQ(g_Cpu_Move_Timer[0], timer - c.cpu0_runs);
    EXPECT_EQ(g_Cpu_Move_Timer[1], timer - c.cpu1_runs);
}

INSTANTIATE_TEST_SUITE_P(Rows, BattleFrameCpu, testing::ValuesIn(CPU_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

}  // namespace

// ---------------------------------------------------------------------------
// The game thread of network play

struct Wait_Case {
    const char *name;
    uint64_t start, now;
    int period, directplay;
    int wait;
};

const Wait_Case WAIT_CASES[] = {
    {"OnTime", 1000, 1004, 16, 0, 12},
    {"OnTimeDirectPlay", 1000, 1004, 16, 1, 11},
    {"ExactlyDue", 1000, 1016, 16, 0, 0},
    {"OneMsLeftDirectPlay", 1000, 1015, 16, 1, 0},
    {"Late", 1000, 1100, 16, 0, 0},
    {"LateDirectPlay", 1000, 1100, 25, 1, 0},
    {"AcrossA32BitWrap", 0xFFFFFFF8ull, 0x100000002ull, 16, 0, 6},
    {"ClockBehindTheStart", 5000, 10, 16, 0, 16},
};

class FrameWait : public testing::TestWithParam<Wait_Case> {};

TEST_P(FrameWait, IsNeverNegativeNorHuge)
{
    const Wait_Case &c = GetParam();
    EXPECT_EQ(Get_Frame_Wait_Ms(c.start, c.period, c.now, c.directplay), c.wait);
}

INSTANTIATE_TEST_SUITE_P(Rows, FrameWait, testing::ValuesIn(WAIT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(RunFrame, GameThreadRunsFramesUntilTheWindowClosesIt)
{
    g_Loop_Mode = 0;
    g_Scene = SCENE_TITLE;
    g_Thread_Handle = new std::thread(Run_Game_Thread, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Send_Message(g_Main_Window, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_Game_Thread_State, GAME_THREAD_STOPPED);
    EXPECT_EQ(g_Thread_Handle, nullptr);   // joined and forgotten
    EXPECT_EQ(g_Scene, SCENE_NONE);
    EXPECT_FALSE(Is_Window(g_Main_Window));
    EXPECT_GT(Presents(), 0);
}
