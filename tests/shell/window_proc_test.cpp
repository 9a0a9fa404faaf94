// window_proc_test.cpp -- the window procedure: function keys, activation, closing and the chat line
#include "shell_fixture.h"

#include "sound/sound.h"

#include <string>

namespace {

// Feeds key, focus, close and input-method messages to the game's window procedure and checks the
// shell globals they change. ShellTest makes the window and the device anew and puts the globals
// back to their start values before each test, so a test sets just the words it depends on. Keys
// act when the message queue is pumped, closing is sent straight to the window, and a screen
// switch that was put off shows after a Run_Frame.
class WindowProc : public ShellTest {};

enum Key_Effect : int { IGNORED, CLOSES, RESETS, CYCLES_DUMMY };

// One key press in one state of the game. Rows fill the fields by position, so a field added in
// the middle shifts the values of each row. A pause of 1 means running and -1 paused, as in
// g_Pause.
struct Key_Case {
    const char *name;
    int vk;
    int scene;
    int team, loading, pause, palette, net;
    int effect;
};

// F1 resets a running battle, but not with pause at -1 or net at 2, while Esc closes in both of
// those. In the pre-battle scene Esc and F1 are ignored unless team is 1.
const Key_Case KEY_CASES[] = {
    {"EscInTitle", VK_ESCAPE, SCENE_TITLE, 0, 0, 1, 0, 0, CLOSES},
    {"EscInPausedBattle", VK_ESCAPE, SCENE_BATTLE, 0, 0, -1, 0, 0, CLOSES},
    {"EscInPreBattle", VK_ESCAPE, SCENE_PRE_BATTLE, 0, 0, 1, 0, 0, IGNORED},
    {"EscInTeamPreBattle", VK_ESCAPE, SCENE_PRE_BATTLE, 1, 0, 1, 0, 0, CLOSES},
    {"EscWhileLoading", VK_ESCAPE, SCENE_SELECT, 0, 1, 1, 0, 0, IGNORED},
    {"EscInNetworkPlay", VK_ESCAPE, SCENE_BATTLE, 0, 0, 1, 0, 2, CLOSES},
    {"F1InBattle", VK_F1, SCENE_BATTLE, 0, 0, 1, 0, 0, RESETS},
    {"F1InTeamPreBattle", VK_F1, SCENE_PRE_BATTLE, 1, 0, 1, 0, 0, RESETS},
    {"F1WhilePaused", VK_F1, SCENE_BATTLE, 0, 0, -1, 0, 0, IGNORED},
    {"F1InPreBattle", VK_F1, SCENE_PRE_BATTLE, 0, 0, 1, 0, 0, IGNORED},
    {"F1WhileLoading", VK_F1, SCENE_SELECT, 0, 1, 1, 0, 0, IGNORED},
    {"F1InPaletteMode", VK_F1, SCENE_PALETTE, 0, 0, 1, 1, 0, IGNORED},
    {"F1InNetworkPlay", VK_F1, SCENE_BATTLE, 0, 0, 1, 0, 2, IGNORED},
    {"F2InBattle", VK_F2, SCENE_BATTLE, 0, 0, 1, 0, 0, CYCLES_DUMMY},
    {"F2WhilePausedAndLoading", VK_F2, SCENE_PRE_BATTLE, 0, 1, -1, 0, 0, CYCLES_DUMMY},
    {"F2InPaletteMode", VK_F2, SCENE_PALETTE, 0, 0, 1, 1, 0, IGNORED},
    {"OtherKey", 'A', SCENE_BATTLE, 0, 0, 1, 0, 0, IGNORED},
};

class FunctionKeys : public ShellTest, public testing::WithParamInterface<Key_Case> {};

TEST_P(FunctionKeys, ActOrAreIgnored)
{
    const Key_Case &c = GetParam();
    g_Scene = c.scene;
    g_Team_Mode = c.team;
    g_Loading_Busy = c.loading;
    g_Pause = c.pause;
    g_Palette_Mode = c.palette;
    g_Net_Mode = c.net;
    // Ids 7 and 9 differ from the 0 and 1 a reset writes, and the words it clears start at 1, so
    // both a reset and its absence can be seen.
    g_Char_Work[0].char_id = 7;
    g_Char_Work[1].char_id = 9;
    g_Char_Work[0].hit_react = 1;
    g_Pre_Battle_Entered = 1;
    g_Menu_Left_Latch[1] = 1;
    g_Button4_Latch[0] = 1;
    g_Button5_Latch[0] = 1;

    Tap_Key(c.vk);

    // Tap_Key pumps key messages and nothing else, so a WM_CLOSE posted by the procedure stays in
    // the queue, where this looks without removing it.
    EXPECT_EQ(Close_Is_Queued(), c.effect == CLOSES);
    EXPECT_TRUE(Is_Window(g_Main_Window));   // closing goes through the queued WM_CLOSE
    EXPECT_EQ(g_Dummy_Mode, c.effect == CYCLES_DUMMY ? 1 : 0);
    if (c.effect == RESETS) {
        EXPECT_EQ(g_Scene, SCENE_RESET);
        EXPECT_EQ(g_Char_Work[0].char_id, 0);
        EXPECT_EQ(g_Char_Work[1].char_id, 1);
        EXPECT_EQ(g_Char_Work[0].hit_react, 0);
        EXPECT_EQ(g_Pre_Battle_Entered, 0);
        EXPECT_EQ(g_Menu_Left_Latch[1], 0);
        EXPECT_EQ(g_Button4_Latch[0], 0);
        EXPECT_EQ(g_Button5_Latch[0], 1);   // the H-attack latch is not one the reset clears
    } else {
        EXPECT_EQ(g_Scene, c.scene);
        EXPECT_EQ(g_Char_Work[0].char_id, 7);
        EXPECT_EQ(g_Pre_Battle_Entered, 1);
        EXPECT_EQ(g_Button4_Latch[0], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FunctionKeys, testing::ValuesIn(KEY_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(WindowProc, VolumeKeysStopAtTheirLimitsAndShowThePopup)
{
    g_Loading_Busy = 1;   // the volume keys work in every state
    g_Pause = -1;
    // The volume starts at 0.1 and a step is 0.01, so 190 presses reach 2.0 and the last ten press
    // against the limit.
    for (int i = 0; i < 200; i++)
        Tap_Key(VK_F8);
    EXPECT_FLOAT_EQ(g_Master_Volume, 2.0f);
    EXPECT_FLOAT_EQ(g_Master_Volume_Saved, 2.0f);
    EXPECT_FLOAT_EQ(g_Play_Volume, 2.0f);
    EXPECT_EQ(g_Volume_Popup_Timer, VOLUME_POPUP_FRAMES);

    g_Volume_Popup_Timer = 3;
    Tap_Key(VK_F7);
    EXPECT_NEAR(g_Master_Volume, 1.99f, 1e-5);
    EXPECT_EQ(g_Volume_Popup_Timer, VOLUME_POPUP_FRAMES);
    // From 1.99 the volume needs 199 steps down; the other 101 must leave it at exactly 0, with no
    // rounding rest or negative value.
    for (int i = 0; i < 300; i++)
        Tap_Key(VK_F7);
    EXPECT_EQ(g_Master_Volume, 0.0f);
    EXPECT_EQ(g_Master_Volume_Saved, 0.0f);
}

TEST_F(WindowProc, HeldVolumeKeyRepeatsItsStep)
{
    // Three key-downs without a release give three steps, 0.1 to 0.13: the step belongs to the
    // press, so holding the key goes on changing the volume.
    Test_Press_Key(VK_F8);
    Test_Press_Key(VK_F8);   // an auto-repeat
    Test_Press_Key(VK_F8);
    Pump_Key_Messages();
    EXPECT_NEAR(g_Master_Volume, 0.13f, 1e-5);
}

TEST_F(WindowProc, BrightnessStopsAtTenEitherWay)
{
    for (int i = 0; i < 15; i++)
        Tap_Key(VK_F11);
    EXPECT_EQ(g_Brightness, BRIGHTNESS_MIN);
    for (int i = 0; i < 25; i++)
        Tap_Key(VK_F12);
    EXPECT_EQ(g_Brightness, BRIGHTNESS_MAX);
    // One press back moves the value at once, so the presses beyond the limit were not counted up.
    Tap_Key(VK_F11);
    EXPECT_EQ(g_Brightness, BRIGHTNESS_MAX - 1);
}

TEST_F(WindowProc, F5TogglesTheDebugDisplayOnRelease)
{
    // The press alone changes nothing, so a held key that auto-repeats cannot make the display
    // flicker; the release flips the word between -1 and 1.
    Test_Press_Key(VK_F5);
    Pump_Key_Messages();
    EXPECT_EQ(g_Debug_Display, -1);
    Test_Release_Key(VK_F5);
    Pump_Key_Messages();
    EXPECT_EQ(g_Debug_Display, 1);
    Tap_Key(VK_F5);
    EXPECT_EQ(g_Debug_Display, -1);
}

TEST_F(WindowProc, F2CyclesTheDummyModeBackToZero)
{
    const int expected[] = {1, 2, 3, 0, 1};
    for (int mode : expected) {
        Tap_Key(VK_F2);
        EXPECT_EQ(g_Dummy_Mode, mode);
    }
}

TEST_F(WindowProc, LCyclesTheLightPresetOnlyInPaletteMode)
{
    // Outside palette mode the tap is dropped, not kept: the first tap inside it gives 1, and the
    // third wraps back to 0.
    Tap_Key('L');
    EXPECT_EQ(g_Palette_Light_Preset, 0);
    g_Palette_Mode = 1;
    const int expected[] = {1, 2, 0};
    for (int preset : expected) {
        Tap_Key('L');
        EXPECT_EQ(g_Palette_Light_Preset, preset);
    }
}

// ---------------------------------------------------------------------------
// Activation

TEST_F(WindowProc, FullscreenGameBecomesWindowedWhenLeftAndStaysSo)
{
    g_Display_Mode = DISPLAY_FULLSCREEN;
    g_Scene = SCENE_TITLE;
    // The second argument says whether the window is active, the third whether it is minimised.
    // Losing the focus alone is enough to leave fullscreen.
    Test_Activate_Window(g_Main_Window, 0, 0);
    EXPECT_EQ(g_Display_Mode, DISPLAY_WINDOWED);
    EXPECT_EQ(g_App_Active, 1);   // not minimised
    Test_Activate_Window(g_Main_Window, 1, 0);
    EXPECT_EQ(g_Display_Mode, DISPLAY_WINDOWED);
}

TEST_F(WindowProc, ActivationBeforeTheFirstSceneKeepsFullscreen)
{
    g_Display_Mode = DISPLAY_FULLSCREEN;
    g_Scene = SCENE_NONE;
    Test_Activate_Window(g_Main_Window, 0, 0);
    EXPECT_EQ(g_Display_Mode, DISPLAY_FULLSCREEN);
}

TEST_F(WindowProc, MinimisingClearsTheActiveFlag)
{
    EXPECT_EQ(g_App_Active, 1);   // the first show activated the window
    Test_Activate_Window(g_Main_Window, 0, 1);
    EXPECT_EQ(g_App_Active, 0);
    Test_Activate_Window(g_Main_Window, 1, 0);
    EXPECT_EQ(g_App_Active, 1);
}

TEST_F(WindowProc, ActivationWhileLoadingDefersTheSwitchToTheNextFrame)
{
    g_Display_Mode = DISPLAY_FULLSCREEN;
    g_Scene = SCENE_SELECT;
    g_Loading_Busy = 1;
    // A loader's message box takes the focus: this must return at once.
    Test_Activate_Window(g_Main_Window, 0, 0);
    EXPECT_EQ(g_Display_Mode, DISPLAY_FULLSCREEN);
    // The procedure only notes the switch here; Run_Frame carries it out once the loader is done.
    EXPECT_EQ(g_Screen_Switch_Pending, 1);

    EXPECT_EQ(Run_Frame(), 1);   // still loading: the switch waits
    EXPECT_EQ(g_Display_Mode, DISPLAY_FULLSCREEN);

    g_Loading_Busy = 0;
    int presents = Presents();
    EXPECT_EQ(Run_Frame(), 1);
    EXPECT_EQ(g_Display_Mode, DISPLAY_WINDOWED);
    EXPECT_EQ(g_Screen_Switch_Pending, 0);
    EXPECT_EQ(Presents(), presents);   // the switch took the frame
    // The window was made as WS_POPUP, so this shows that the window itself changed and not just
    // the mode word.
    EXPECT_EQ(Get_Window_Long(g_Main_Window, GWL_STYLE), uint32_t(WS_VISIBLE | WS_OVERLAPPEDWINDOW));
}

TEST_F(WindowProc, ActivationInNetworkPlayLeavesTheSwitchToTheFrameThread)
{
    g_Display_Mode = DISPLAY_FULLSCREEN;
    g_Scene = SCENE_TITLE;
    g_Loop_Mode = 0;   // the game thread runs the frames and owns the device
    Test_Activate_Window(g_Main_Window, 0, 0);
    EXPECT_EQ(g_Display_Mode, DISPLAY_FULLSCREEN);
    EXPECT_EQ(g_Screen_Switch_Pending, 1);

    EXPECT_EQ(Run_Frame(), 1);   // the frame thread's next frame switches
    EXPECT_EQ(g_Display_Mode, DISPLAY_WINDOWED);
    EXPECT_EQ(g_Screen_Switch_Pending, 0);
    g_Loop_Mode = 1;
}

TEST_F(WindowProc, ActivationAcquiresTheKeyboardInWindowedMode)
{
    Init_Dx_Input();
    ASSERT_NE(g_Keyboard_Device, nullptr);
    Test_Activate_Window(g_Main_Window, 0, 0);
    Test_Press_Scan_Code(30);
    EXPECT_EQ(Poll_Input(), 0);
    Test_Activate_Window(g_Main_Window, 1, 0);
    // The activation acquired it again: the next read works without a retry.
    EXPECT_EQ(g_Keyboard_Device->Get_Device_State(KEYBOARD_STATE_SIZE, g_Key_State), INPUT_OK);
    // The key went down while the window was inactive and was never released, so the fresh read
    // reports it as held.
    EXPECT_EQ(Is_Key_Held(30), 1);
}

// ---------------------------------------------------------------------------
// Closing

TEST_F(WindowProc, CloseEndsTheSceneAndDestroysTheWindow)
{
    g_Scene = SCENE_BATTLE;
    Send_Message(g_Main_Window, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_Scene, SCENE_NONE);
    EXPECT_FALSE(Is_Window(g_Main_Window));
    Window_Message m{};
    // The window no longer exists, so the quit message is read with a null window; Get_Message
    // answers it with 0.
    EXPECT_EQ(Get_Message(&m, nullptr, 0, 0), 0);   // WM_QUIT
    EXPECT_EQ(m.wparam, 0u);
}

TEST_F(WindowProc, DirectPlayIgnoresCloseUntilTheSessionExists)
{
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    g_Scene = SCENE_TITLE;
    g_Loop_Mode = 1;
    Send_Message(g_Main_Window, WM_CLOSE, 0, 0);
    EXPECT_EQ(g_Scene, SCENE_TITLE);
    EXPECT_TRUE(Is_Window(g_Main_Window));
    // Nothing else changes between the two sends, so this word alone lets the close through.
    g_Net_Close_Allowed = 1;
    Send_Message(g_Main_Window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(Is_Window(g_Main_Window));
}

// ---------------------------------------------------------------------------
// The chat line of network play

TEST_F(WindowProc, ChatLineIsTakenOnlyInTheStatesThatAllowIt)
{
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    g_Scene = SCENE_BATTLE;
    Test_Compose_Text("こんにちは", 5);
    Test_Commit_Text("こんにちは");
    Window_Message m{};
    while (Peek_Message(&m, nullptr, 0, 0, PM_REMOVE))
        Dispatch_Message(&m);
    EXPECT_EQ(g_Net_Chat_Pending, 0);

    g_Loading_Busy = 1;
    Test_Compose_Text("こんにちは", 5);
    Test_Commit_Text("こんにちは");
    while (Peek_Message(&m, nullptr, 0, 0, PM_REMOVE))
        Dispatch_Message(&m);
    EXPECT_EQ(g_Net_Chat_Pending, 1);
    EXPECT_EQ(g_Chat_Out_Timer, CHAT_OUT_TIMER_FRAMES);
    EXPECT_EQ(std::string(g_Chat_Out), "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd");   // Shift-JIS
}

TEST_F(WindowProc, LongChatLineIsCutToItsCapacityOnACharacterBoundary)
{
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    g_Loading_Busy = 1;
    std::string text;
    for (int i = 0; i < 200; i++)
        text += "あ";   // 400 bytes of Shift-JIS
    Test_Compose_Text(text.c_str(), 200);
    Test_Commit_Text(text.c_str());
    Window_Message m{};
    while (Peek_Message(&m, nullptr, 0, 0, PM_REMOVE))
        Dispatch_Message(&m);
    // One byte of the 255 stays unused, since half a character there would leave a broken text; a
    // cut by bytes alone would give 255.
    EXPECT_EQ(std::string(g_Chat_Out).size(), 254u);   // 127 whole characters in 255 bytes
}

TEST_F(WindowProc, UnreadableInputMethodGivesAnEmptyChatLine)
{
    g_Net_Mode = NET_MODE_DIRECTPLAY;
    g_Loading_Busy = 1;
    // Old text is put in first, so that an empty line shows it was cleared and not just never
    // written.
    std::snprintf(g_Chat_Out, sizeof g_Chat_Out, "old line");
    // No window, so no input context: the input method answers with a negative length.
    Handle_Window_Message(nullptr, WM_IME_ENDCOMPOSITION, 0, 0);
    EXPECT_EQ(std::string(g_Chat_Out), "");
    EXPECT_EQ(g_Net_Chat_Pending, 1);
}

}  // namespace
