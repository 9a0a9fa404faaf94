// scenes_fixture.h -- the game window with its devices, player 1's demo keys, the menu sounds
// on the null audio device, and frames run through the real frame step from a script
#pragma once

#include "shell/shell_fixture.h"

#include "scenes/scenes_local.h"
#include "sound/sound.h"
#include "sound/sound_fixtures.h"
#include "support/se_plays.h"
#include "support/work_dir.h"

#include <memory>
#include <string>

namespace scenes_test {

// Player 1's keys of the demo layout, by scan code.
constexpr int SC_UP = 19;       // R
constexpr int SC_DOWN = 33;     // F
constexpr int SC_LEFT = 32;     // D
constexpr int SC_RIGHT = 34;    // G
constexpr int SC_LIGHT = 28;    // Return
constexpr int SC_MEDIUM = 37;   // K
constexpr int SC_STRONG = 38;   // L
constexpr int SC_SPECIAL = 22;  // U
constexpr int SC_H = 23;        // I

// Frees every fighter slot's motion set and model, as a test leaves them.
inline void Free_Model_Slots()
{
    for (int s = 0; s < MODEL_SLOT_MAX; s++) {
        delete g_Motion_Set[s];
        g_Motion_Set[s] = nullptr;
        g_Motion_Set_Loaded[s] = 0;
        Delete_Model(g_Model_Work[s]);
        g_Model_Work_Loaded[s] = 0;
    }
}

// The words of the front end and of the match end, as after start-up.
inline void Reset_Scene_State()
{
    g_Title_Trail_Ready = 0;
    for (float &t : g_Title_Trail)
        t = 0.0f;
    g_Continue_Wait = 0;
    g_Continue_Count = 0;
    g_Arcade_End_Fade = 0;
    g_Arcade_Stage = 0;
    g_Player_Lost = 0;
    g_Match_Wins[0] = g_Match_Wins[1] = 0;
    g_Won_Last_Round[0] = g_Won_Last_Round[1] = 0;
    g_Round_Index = 0;
    g_Round_Count = g_Round_Count_Saved = 3;
    g_Difficulty = 2;
    g_Skill_Count = 3;
    g_Voice_Lines = 0;
    g_Render_Type = 0;
    g_Mirror_Mode = g_Mirror_Mode_Saved = 0;
    g_Aspect_Fixed = 0;
    g_Resolution_Index = 2;
    g_Wide_Screen = 0;
    g_Text_Scale_X = g_Text_Scale_Y = 1.0f;
    g_Pass_Values[0] = g_Pass_Values[1] = g_Pass_Values[2] = g_Pass_Values[3] = 0;
}

/*
SceneTest

The shell's test window and device, player 1's keys and pad buttons, the
audio engine on the null device with the cursor (5) and confirm (9) sounds
loaded, and the scene state as at start-up. Run() plays a script through
the frame step, one line per frame, so the scenes read their input the way
the game does.
*/
class SceneTest : public ShellTest {
protected:
    void SetUp() override
    {
        // The device writes its log into the working folder: a fresh one.
        dir_ = std::make_unique<Scoped_Work_Dir>();
        ShellTest::SetUp();
        Reset_Scene_State();
        const int keys[9] = {SC_UP, SC_DOWN, SC_LEFT, SC_RIGHT, SC_LIGHT, SC_MEDIUM, SC_STRONG, SC_SPECIAL, SC_H};
        int *const tables[9] = {g_Key_Up,    g_Key_Down,   g_Key_Left,    g_Key_Right,   g_Key_Light,
                                g_Key_Medium, g_Key_Strong, g_Key_Special, g_Key_H_Attack};
        for (int i = 0; i < 9; i++)
            tables[i][0] = keys[i];
        for (int b = 0; b < 5; b++)
            g_Pad_Button[0][b] = g_Pad_Button[1][b] = b;
        ASSERT_TRUE(g_Sound.Init_Dx_Audio());
        const std::string wav = sound_test::Make_Wav16(22050, 2000, [](int k) { return static_cast<int16_t>(k); });
        dir_->write("se.wav", wav);
        for (int slot : {SE_GD, SE_KINN})
            ASSERT_TRUE(g_Sound.Load_Se("se.wav", slot));
    }

    void TearDown() override
    {
        Stop_Input_Script();
        g_Sound.Release_Dx_Audio();
        g_Play_Volume = 0.0f;
        ShellTest::TearDown();
        Reset_Scene_State();
        dir_.reset();
    }

    // Starts a script and the input devices that read it ("pads=1" attaches player 1's pad).
    void Start(const std::string &script)
    {
        std::string error;
        ASSERT_TRUE(Start_Input_Script(script, error)) << error;
        if (!g_Keyboard_Device)
            Init_Dx_Input();
        ASSERT_NE(g_Keyboard_Device, nullptr);
    }

    // One frame of the main loop: the script moves on, then the frame step.
    void Frame()
    {
        Begin_Platform_Frame();
        Pump_Key_Messages();
        Run_Frame();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; i++)
            Frame();
    }

    // The title reset and its first frame, as the game reaches the title.
    void Enter_Title()
    {
        g_Scene = SCENE_RESET;
        Frame();
        ASSERT_EQ(g_Scene, SCENE_TITLE);
    }

    // How often the slot's sound was started since the audio engine began
    // (nothing is mixed, so every start stays queued).
    static int Plays(int slot) { return Count_Se_Plays(slot); }

    std::unique_ptr<Scoped_Work_Dir> dir_;
};

}  // namespace scenes_test
