// input_script_test.cpp -- scripted input: the line format, its errors and its playback
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Global because the window procedure is a plain function with no context of its own. It holds
// message and virtual key in order of arrival, and SetUp empties it for each test.
std::vector<std::pair<unsigned, uintptr_t>> g_keys;   // key messages received

// Notes key messages only and still hands each message to the default procedure, so the window
// behaves as it would without the recording.
intptr_t Key_Proc(Window_Handle w, unsigned msg, uintptr_t wp, intptr_t lp)
{
    if (msg == WM_KEYDOWN || msg == WM_KEYUP)
        g_keys.push_back({msg, wp});
    return Def_Window_Proc(w, msg, wp, lp);
}

// Sets up a window that records its key messages and an acquired foreground keyboard, so a test
// can compare what a script sends as messages with what it shows as device state.
class InputScript : public testing::Test {
protected:
    void SetUp() override
    {
        Test_Reset_Platform();
        Use_Virtual_Clock(1, 0);
        g_keys.clear();
        Window_Class wc{sizeof(Window_Class), CS_CLASSDC, Key_Proc, nullptr, IDC_ARROW, "Script Test"};
        ASSERT_NE(Register_Class_Ex(&wc), 0u);
        window = Create_Window_Ex(0, "Script Test", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        Show_Window(window, SW_SHOWNORMAL);
        ASSERT_EQ(Create_Input_System(nullptr, INPUT_VERSION, &input, nullptr), INPUT_OK);
        ASSERT_EQ(input->Create_Device(GUID_SYS_KEYBOARD, &keyboard, nullptr), INPUT_OK);
        keyboard->Set_Data_Format(INPUT_FORMAT_KEYBOARD);
        keyboard->Set_Cooperative_Level(window, INPUT_SCL_NONEXCLUSIVE | INPUT_SCL_FOREGROUND);
        ASSERT_EQ(keyboard->Acquire(), INPUT_OK);
    }
    void TearDown() override
    {
        keyboard->Release();
        input->Release();
        Test_Reset_Platform();
        Use_Virtual_Clock(0, 0);
    }

    // A failed ASSERT leaves only this helper, not the test that called it; the parser's message
    // is printed with the failure.
    void Start(const char *text)
    {
        std::string error;
        ASSERT_EQ(Start_Input_Script(text, error), 1) << error;
    }

    // One frame of the game loop: the hook, then the messages, then a read.
    void Frame()
    {
        Begin_Platform_Frame();
        Window_Message m{};
        // Empties the queue before the state is read, so g_keys already holds this frame's
        // messages when Frame returns.
        while (Peek_Message(&m, nullptr, 0, 0, PM_REMOVE))
            Dispatch_Message(&m);
        ASSERT_EQ(keyboard->Get_Device_State(sizeof keys, keys), INPUT_OK);
    }

    // Opens the pad at a position counted from 0 (pad2 of a script is 1), reads it once and
    // releases it, so it sees the input of the last frame played. A position with no pad gives an
    // all-zero state.
    Joy_State Read_Pad(int position)
    {
        struct Find {
            static int Call(const Input_Device_Instance *inst, void *context)
            {
                auto *list = static_cast<std::vector<Input_Guid> *>(context);
                list->push_back(inst->guid_instance);
                return INPUT_ENUM_CONTINUE;
            }
        };
        std::vector<Input_Guid> found;
        input->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, Find::Call, &found, 0);
        Joy_State s{};
        if (position >= static_cast<int>(found.size()))
            return s;
        Input_Device *pad = nullptr;
        input->Create_Device(found[position], &pad, nullptr);
        pad->Set_Data_Format(INPUT_FORMAT_JOYSTICK2);
        Input_Prop_Range r{};
        // Object 0 with INPUT_PH_DEVICE sets the range for the whole device in one call, with no
        // need to enumerate the axes.
        r.header = {sizeof r, sizeof r.header, 0, INPUT_PH_DEVICE};
        r.min = -1000;
        r.max = 1000;
        pad->Set_Property(INPUT_PROP_RANGE, &r.header);
        pad->Set_Cooperative_Level(window, INPUT_SCL_NONEXCLUSIVE | INPUT_SCL_FOREGROUND);
        pad->Acquire();
        pad->Get_Device_State(sizeof s, &s);
        pad->Release();
        return s;
    }

    Window_Handle window = nullptr;
    Input_System *input = nullptr;
    Input_Device *keyboard = nullptr;
    uint8_t keys[KEYBOARD_STATE_SIZE] = {};
};

TEST_F(InputScript, LinesHoldKeysAndPadsForTheirFrames)
{
    // The script lasts four frames: two for the line that starts with 2, then one each for the
    // lines without a count. Comments and the blank line take no frame, a carriage return before
    // the line end is accepted, and key= takes a scan code as well as a name, so key=30 is A.
    Start("# comment line\n"
          "\n"
          "2 key=RIGHT key=30   # right and A\n"
          "pad2.x=-1000 pad2.y=450 pad2.b8 pad1.pov=27000\r\n"
          "key=esc\n");
    Frame();
    EXPECT_EQ(keys[205], 0x80);
    EXPECT_EQ(keys[30], 0x80);
    Frame();
    EXPECT_EQ(keys[205], 0x80);

    // The third frame belongs to the pad line. Keys that line does not name are released, without
    // the script having to say so.
    Frame();
    EXPECT_EQ(keys[205], 0);
    EXPECT_EQ(keys[30], 0);
    Joy_State p2 = Read_Pad(1);
    EXPECT_EQ(p2.lX, -1000);
    EXPECT_EQ(p2.lY, 450);
    EXPECT_EQ(p2.rgbButtons[7], 0x80);
    EXPECT_EQ(p2.rgbButtons[0], 0);
    EXPECT_EQ(Read_Pad(0).rgdwPOV[0], 27000u);

    Frame();
    EXPECT_EQ(keys[1], 0x80);
    EXPECT_EQ(Read_Pad(1).lX, 0);          // not named: at rest
    EXPECT_EQ(Read_Pad(1).rgbButtons[7], 0);
    EXPECT_EQ(Is_Input_Script_Running(), 1);

    Frame();                                // past the end: everything released
    EXPECT_EQ(keys[1], 0);
    EXPECT_EQ(Is_Input_Script_Running(), 0);
    // The second frame of the held keys adds no message, and the pad line adds only the two
    // releases. The order matters: RIGHT goes down before A, but A comes up first.
    EXPECT_EQ(g_keys, (std::vector<std::pair<unsigned, uintptr_t>>{
                          {WM_KEYDOWN, VK_RIGHT}, {WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYUP, VK_RIGHT},
                          {WM_KEYDOWN, VK_ESCAPE}, {WM_KEYUP, VK_ESCAPE}}));
}

TEST_F(InputScript, HeldKeysRepeatAfterTheDelayAndLatchAsyncOnce)
{
    Start("100 key=F8\n");
    int downs = 0, pressed = 0;
    for (int frame = 1; frame <= 100; frame++) {
        // Emptied each frame so that the size below counts this frame's messages alone. The key
        // stays held through frame 100 and its release would come in frame 101, so only key-down
        // messages are counted. With a delay of 30 and an interval of 4, for example, the formula
        // below would give 1 + 73 / 4 = 19.
        g_keys.clear();
        Frame();
        downs += static_cast<int>(g_keys.size());
        pressed += Get_Async_Key_State(VK_F8) & 1;
    }
    // One press, then a repeat every interval from the delay on.
    EXPECT_EQ(downs, 1 + (100 - SCRIPT_REPEAT_DELAY + SCRIPT_REPEAT_INTERVAL - 1) / SCRIPT_REPEAT_INTERVAL);
    // The low bit reports a new press once; the repeats sent as messages do not set it again.
    EXPECT_EQ(pressed, 1);
}

TEST_F(InputScript, PadsAreAttachedFromTheStartAndEnumeratedFirst)
{
    // No frame is played before the enumeration, so starting the script must itself attach the
    // pads. The line "5" is a count with no input.
    Start("pads=2\n5\n");
    struct Count {
        static int Call(const Input_Device_Instance *, void *c)
        {
            ++*static_cast<int *>(c);
            return INPUT_ENUM_CONTINUE;
        }
    };
    int n = 0;
    input->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, Count::Call, &n, 0);
    EXPECT_EQ(n, 2);
}

// A pad named anywhere in the script is attached from the first frame, with
// the pads before it; pads= adds pads the script never names.
TEST_F(InputScript, NamingAPadAttachesItFromTheStart)
{
    // The expected number is the larger of pads= and the highest pad named: pads=1 with pad2 gives
    // 2, pads=4 with pad1 gives 4. The last row expects 0, so a new script must also take away the
    // pads of the one before it.
    const struct {
        const char *script;
        int pads;
    } rows[] = {{"5\npad3.b1\n", 3}, {"pads=1\n2\npad2.x=5\n", 2}, {"pads=4 pad1.b2\n", 4}, {"key=A\n", 0}};
    for (const auto &r : rows) {
        Start(r.script);
        int n = 0;
        input->Enum_Devices(
            INPUT_DEVCLASS_GAMECTRL,
            [](const Input_Device_Instance *, void *c) -> int {
                ++*static_cast<int *>(c);
                return INPUT_ENUM_CONTINUE;
            },
            &n, 0);
        EXPECT_EQ(n, r.pads) << r.script;
    }
}

struct Bad_Script {
    const char *name;
    const char *text;
    const char *message;
};

const Bad_Script BAD_SCRIPTS[] = {
    {"UnknownKey", "key=RIGHT\nkey=NOPE\n", "line 2: unknown key in 'key=NOPE'"},
    {"CodeOutOfRange", "key=256\n", "line 1: scan code out of range in 'key=256'"},
    {"EmptyKey", "key=\n", "line 1: unknown key in 'key='"},
    {"ZeroCount", "0 key=A\n", "line 1: frame count must be 1 to 10000000"},
    {"HugeCount", "99999999999999999999\n", "line 1: frame count must be 1 to 10000000"},
    {"PadNumber", "pad5.x=0\n", "line 1: pads are pad1 to pad4, in 'pad5.x=0'"},
    {"PadZero", "pad0.b1\n", "line 1: pads are pad1 to pad4, in 'pad0.b1'"},
    {"AxisRange", "\n\npad1.x=1001\n", "line 3: bad pad input 'pad1.x=1001'"},
    {"AxisName", "pad1.w=0\n", "line 1: bad pad input 'pad1.w=0'"},
    {"ButtonRange", "pad1.b33\n", "line 1: bad pad input 'pad1.b33'"},
    {"ButtonZero", "pad1.b0\n", "line 1: bad pad input 'pad1.b0'"},
    {"PovRange", "pad1.pov=36000\n", "line 1: bad pad input 'pad1.pov=36000'"},
    {"Garbage", "hello\n", "line 1: unknown token 'hello'"},
    {"CountLater", "key=A 5\n", "line 1: unknown token '5'"},
    {"PadCount", "pads=9\n", "line 1: pad count must be 0 to 4 in 'pads=9'"},
};

class InputScriptErrors : public InputScript, public testing::WithParamInterface<Bad_Script> {};

// Z is held for three frames and the bad script arrives after the first. Seeing Z still down in
// the second shows that a text is checked in full before it replaces the running script.
TEST_P(InputScriptErrors, NameTheLineAndKeepTheRunningScript)
{
    Start("3 key=Z\n");
    Frame();
    std::string error;
    EXPECT_EQ(Start_Input_Script(GetParam().text, error), 0);
    EXPECT_EQ(error, GetParam().message);
    Frame();
    EXPECT_EQ(keys[44], 0x80);   // the old script plays on
}

INSTANTIATE_TEST_SUITE_P(Rows, InputScriptErrors, testing::ValuesIn(BAD_SCRIPTS),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(InputScript, LoadReportsAMissingFile)
{
    std::string error;
    EXPECT_EQ(Load_Input_Script("/nonexistent/script.txt", error), 0);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST_F(InputScript, ArbitraryBytesNeverBreakTheParser)
{
    // The fixed seed makes the same 500 texts on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    const std::string alphabet = "key=pad1234.xyrzbovs0-#\n\t =ABCDEFGHIJKLMNOPQRSTUVWXYZ9\r\x80\xff";
    std::string error;
    for (int round = 0; round < 500; round++) {
        std::string text;
        int len = static_cast<int>(rng() % 200);
        // About one byte in four is arbitrary and the rest come from the script's own characters,
        // so that the texts get further into the parser than pure noise would.
        for (int i = 0; i < len; i++)
            text += (rng() % 4 == 0) ? static_cast<char>(rng() & 0xFF) : alphabet[rng() % alphabet.size()];
        // A text that happens to be valid is also played for a few frames, so playback is tried as
        // well as parsing.
        if (Start_Input_Script(text, error)) {
            for (int f = 0; f < 3; f++)
                Begin_Platform_Frame();
        }
    }
    // The last accepted script may still hold keys; stopping has to release them, which the state
    // read next must show as all zero.
    Stop_Input_Script();
    keyboard->Get_Device_State(sizeof keys, keys);
    for (uint8_t k : keys)
        EXPECT_EQ(k, 0);
}

}  // namespace
