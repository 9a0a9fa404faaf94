// platform_input_bench.cpp -- the per-frame cost of the input and message services
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/test/test_backend.h"
#include "platform/window.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A shown window, the keyboard and one acquired pad, as the game has them.
struct Bench_Setup {
    Window_Handle window = nullptr;
    Input_System *input = nullptr;
    Input_Device *keyboard = nullptr;
    Input_Device *pad = nullptr;

    Bench_Setup()
    {
        Test_Reset_Platform();
        Use_Virtual_Clock(1, 0);
        Window_Class wc{sizeof(Window_Class), CS_CLASSDC, Def_Window_Proc, nullptr, IDC_ARROW, "Bench"};
        Register_Class_Ex(&wc);
        window = Create_Window_Ex(0, "Bench", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        Show_Window(window, SW_SHOWNORMAL);
        Set_Timer(window, 1, 0, nullptr);
        Create_Input_System(nullptr, INPUT_VERSION, &input, nullptr);
        input->Create_Device(GUID_SYS_KEYBOARD, &keyboard, nullptr);
        keyboard->Set_Data_Format(INPUT_FORMAT_KEYBOARD);
        keyboard->Set_Cooperative_Level(window, INPUT_SCL_NONEXCLUSIVE | INPUT_SCL_FOREGROUND);
        keyboard->Acquire();
        Test_Attach_Pads(1);
        struct First {
            static int Call(const Input_Device_Instance *inst, void *c)
            {
                *static_cast<Input_Guid *>(c) = inst->guid_instance;
                return INPUT_ENUM_STOP;
            }
        };
        Input_Guid guid{};
        input->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, First::Call, &guid, 0);
        input->Create_Device(guid, &pad, nullptr);
        pad->Set_Data_Format(INPUT_FORMAT_JOYSTICK2);
        pad->Set_Cooperative_Level(window, INPUT_SCL_NONEXCLUSIVE | INPUT_SCL_FOREGROUND);
        Input_Prop_Range r{};
        r.header = {sizeof r, sizeof r.header, 0, INPUT_PH_DEVICE};
        r.min = -1000;
        r.max = 1000;
        pad->Set_Property(INPUT_PROP_RANGE, &r.header);
        pad->Acquire();
    }
    ~Bench_Setup()
    {
        pad->Release();
        keyboard->Release();
        input->Release();
        Test_Reset_Platform();
        Use_Virtual_Clock(0, 0);
    }
};

// What the game's input step does every frame: the keyboard, then two pads.
void BM_Poll_Devices(benchmark::State &state)
{
    Bench_Setup s;
    uint8_t keys[KEYBOARD_STATE_SIZE];
    Joy_State pad{};
    for (auto _ : state) {
        s.keyboard->Get_Device_State(sizeof keys, keys);
        for (int p = 0; p < 2; p++) {
            s.pad->Poll();
            s.pad->Get_Device_State(sizeof pad, &pad);
        }
        benchmark::DoNotOptimize(keys);
        benchmark::DoNotOptimize(pad);
    }
}
BENCHMARK(BM_Poll_Devices);

// The frame loop's check for messages when none waits.
void BM_Peek_Empty_Queue(benchmark::State &state)
{
    Bench_Setup s;
    Window_Message m{};
    for (auto _ : state)
        benchmark::DoNotOptimize(Peek_Message(&m, nullptr, 0, 0, PM_NOREMOVE));
}
BENCHMARK(BM_Peek_Empty_Queue);

// A frame of a scripted run: the hook with two keys and a pad changing, and the messages taken.
void BM_Scripted_Frame(benchmark::State &state)
{
    Bench_Setup s;
    std::string script;
    for (int i = 0; i < 1000; i++)
        script += (i % 2) ? "key=RIGHT key=Z pad1.x=1000 pad1.b3\n" : "key=LEFT pad1.y=-450\n";
    std::string error;
    Window_Message m{};
    for (auto _ : state) {
        if (!Is_Input_Script_Running())
            Start_Input_Script(script, error);
        Begin_Platform_Frame();
        while (Peek_Message(&m, nullptr, 0, 0, PM_REMOVE))
            Dispatch_Message(&m);
    }
}
BENCHMARK(BM_Scripted_Frame);

}  // namespace
