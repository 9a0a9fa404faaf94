// padconfig_program.cpp -- the tool's state and its program: read the file, show the dialog,
// poll the controllers while it is in front, and let everything go at the end
#include "padconfig/padconfig.h"

#include <cstdio>

// Cleared by Reset_Pad_Tool; a fresh process starts so.
constinit int g_Tool_Pad_Slot[TOOL_PAD_SLOT_SIZE] = {};
constinit int g_Tool_Pad_Combo_Index[TOOL_PADS] = {};
constinit Input_System *g_Tool_Dinput = nullptr;
constinit Input_Device *g_Tool_Keyboard_Device = nullptr;
constinit Input_Device *g_Tool_Pad_Device[TOOL_PADS] = {};
constinit Joy_State g_Tool_Pad_State[TOOL_PADS] = {};
constinit int g_Tool_Active = 0;
constinit Window_Handle g_Tool_Dialog = nullptr;
constinit Instance_Handle g_Tool_Instance = nullptr;
constinit int g_Tool_Enum_Player = 0;
constinit int g_Tool_Enum_Count = 0;

void Reset_Pad_Tool()
{
    Release_Pad_Input();
    for (int &v : g_Tool_Pad_Slot)
        v = 0;
    g_Tool_Pad_Combo_Index[0] = g_Tool_Pad_Combo_Index[1] = 0;
    g_Tool_Pad_State[0] = g_Tool_Pad_State[1] = Joy_State{};
    g_Tool_Active = 0;
    g_Tool_Dialog = nullptr;
    g_Tool_Instance = nullptr;
    g_Tool_Enum_Player = 0;
    g_Tool_Enum_Count = 0;
}

/*
Pad_Config_Main

The dialog is the whole program. While it is in front, every idle moment
polls the controllers; the wait after a poll ends at the dialog's next
frame at the latest, so the polling keeps pace with the drawing without
spinning.
*/
int Pad_Config_Main(Instance_Handle instance)
{
    g_Tool_Instance = instance;
    if (!Read_Pad_Config())
        return 0;
    g_Tool_Dialog = Create_Dialog_Param(instance, &PAD_DIALOG_TEMPLATE, nullptr, Pad_Dialog_Proc, 0);
    if (!g_Tool_Dialog) {
        std::fprintf(stderr, "padconfig: the dialog cannot be made\n");
        return 1;
    }
    Init_Pad_Input();

    Window_Message msg{};
    int code = 0;
    while (true) {
        if (Peek_Message(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            int got = Get_Message(&msg, nullptr, 0, 0);
            if (got <= 0) {
                code = got == 0 ? static_cast<int>(msg.wparam) : 1;
                break;
            }
            Translate_Message(&msg);
            Dispatch_Message(&msg);
            continue;
        }
        if (g_Tool_Active == 1)
            Poll_Pads();
        if (Wait_Message() == 0) {
            code = 1;   // nothing can ever arrive: no desktop and no dialog
            break;
        }
    }
    Release_Pad_Input();
    g_Tool_Dialog = nullptr;
    return code;
}
