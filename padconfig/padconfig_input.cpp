// padconfig_input.cpp -- the tool's controllers: set-up, the two lists, reopening and polling
#include "padconfig/padconfig.h"

#include <cstdio>
#include <cstring>

namespace {

/*
Open_Pad

The pad's controller is the one at its saved position of the enumeration,
as the game finds it; when none is there, or it cannot be set up, the pad
stays closed and its list shows no choice.
*/
void Open_Pad(int pad)
{
    Release_Object(g_Tool_Pad_Device[pad]);
    g_Tool_Enum_Count = 0;
    g_Tool_Enum_Player = pad;
    int result = g_Tool_Dinput->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, Tool_Enum_Pad_Device, nullptr,
                                             INPUT_EDFL_ATTACHEDONLY);
    int found = !Input_Failed(result) && g_Tool_Enum_Count - 1 == g_Tool_Pad_Combo_Index[pad] &&
                g_Tool_Pad_Device[pad];
    if (!found ||
        !Set_Up_Pad_Device(g_Tool_Pad_Device[pad], g_Tool_Dialog, Tool_Set_Pad_Axis_Range, TOOL_BUFFER_SIZE)) {
        Release_Object(g_Tool_Pad_Device[pad]);
        Send_Dlg_Item_Message(g_Tool_Dialog, IDC_PAD_COMBO[pad], CB_SETCURSEL, static_cast<uintptr_t>(-1), 0);
    }
}

void Show_Slot_Button(int pad, int slot, int button)
{
    char text[32];
    std::snprintf(text, sizeof text, "ボタン%d", button);
    Set_Dlg_Item_Text(g_Tool_Dialog, Get_Slot_Label_Id(pad, slot), text);
}

/*
Read_Pad

A press is taken only by a slot that waits. Every held button is looked at
in order, so with several held the highest one is assigned. A loss that
persists is tried again at the next poll.
*/
void Read_Pad(int pad)
{
    Input_Device *device = g_Tool_Pad_Device[pad];
    device->Acquire();
    if (Input_Failed(device->Poll()))
        device->Acquire();
    Joy_State &state = g_Tool_Pad_State[pad];
    int result = device->Get_Device_State(sizeof(Joy_State), &state);
    if (Input_Failed(result)) {
        if (result == INPUT_ERR_INPUTLOST && g_Tool_Active == 1)
            device->Acquire();
        return;
    }
    for (int slot = 0; slot < TOOL_SLOTS; slot++) {
        int &waiting = g_Tool_Pad_Slot[TOOL_WAIT_BASE + pad * 10 + slot];
        if (waiting != 1)
            continue;
        for (int button = 1; button <= TOOL_BUTTON_MAX; button++) {
            if (!(state.rgbButtons[button - 1] & 0x80))
                continue;
            waiting = 0;
            g_Tool_Pad_Slot[pad * 10 + slot] = button;
            Show_Slot_Button(pad, slot, button);
        }
    }
}

void Clear_Pad_State(int pad)
{
    Joy_State &state = g_Tool_Pad_State[pad];
    state.lX = 0;
    state.lY = 0;
    std::memset(state.rgbButtons, 0, sizeof state.rgbButtons);
}

int Get_Combo_Selection(int pad)
{
    return static_cast<int>(Send_Dlg_Item_Message(g_Tool_Dialog, IDC_PAD_COMBO[pad], CB_GETCURSEL, 0, 0));
}

}  // namespace

/*
Init_Pad_Input

The keyboard is set up only as the tool always did (its state is never
read). Any failure before the controllers are listed leaves them unopened;
the dialog still saves what it read.
*/
bool Init_Pad_Input()
{
    if (Input_Failed(Create_Input_System(g_Tool_Instance, INPUT_VERSION, &g_Tool_Dinput, nullptr)))
        return false;
    if (Input_Failed(g_Tool_Dinput->Create_Device(GUID_SYS_KEYBOARD, &g_Tool_Keyboard_Device, nullptr)))
        return false;
    if (Input_Failed(g_Tool_Keyboard_Device->Set_Data_Format(INPUT_FORMAT_KEYBOARD)))
        return false;
    if (Input_Failed(g_Tool_Keyboard_Device->Set_Cooperative_Level(g_Tool_Dialog,
                                                                    INPUT_SCL_NONEXCLUSIVE | INPUT_SCL_FOREGROUND)))
        return false;
    Input_Prop_Dword buffer = Make_Device_Dword(TOOL_BUFFER_SIZE);
    if (Input_Failed(g_Tool_Keyboard_Device->Set_Property(INPUT_PROP_BUFFERSIZE, &buffer.header)))
        return false;
    // Refused while the dialog is not in front; its next activation acquires it.
    g_Tool_Keyboard_Device->Acquire();
    if (Input_Failed(g_Tool_Dinput->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, Add_Pad_Name, nullptr,
                                                 INPUT_EDFL_ATTACHEDONLY)))
        return false;
    Open_Pads();
    return true;
}

// Each list shows every attached controller and keeps its saved choice once
// the controller at that position has been listed.
int Add_Pad_Name(const Input_Device_Instance *instance, void *)
{
    for (int pad = 0; pad < TOOL_PADS; pad++) {
        Send_Dlg_Item_Message(g_Tool_Dialog, IDC_PAD_COMBO[pad], CB_ADDSTRING, 0,
                              reinterpret_cast<intptr_t>(instance->instance_name));
        Send_Dlg_Item_Message(g_Tool_Dialog, IDC_PAD_COMBO[pad], CB_SETCURSEL,
                              static_cast<uintptr_t>(static_cast<intptr_t>(g_Tool_Pad_Combo_Index[pad])), 0);
    }
    return INPUT_ENUM_CONTINUE;
}

void Open_Pads()
{
    for (int pad = 0; pad < TOOL_PADS; pad++)
        Open_Pad(pad);
    if (g_Tool_Pad_Device[1])
        g_Tool_Enum_Player = 2;
}

int Tool_Enum_Pad_Device(const Input_Device_Instance *instance, void *)
{
    int pad = g_Tool_Enum_Player;
    if (pad < 0 || pad >= TOOL_PADS)
        return INPUT_ENUM_STOP;
    g_Tool_Enum_Count++;
    if (g_Tool_Enum_Count - 1 < g_Tool_Pad_Combo_Index[pad])
        return INPUT_ENUM_CONTINUE;
    Input_Device *&device = g_Tool_Pad_Device[pad];
    if (Input_Failed(g_Tool_Dinput->Create_Device(instance->guid_instance, &device, nullptr))) {
        device = nullptr;
        return INPUT_ENUM_CONTINUE;
    }
    Input_Dev_Caps caps{};
    caps.size = sizeof caps;
    if (!Input_Failed(device->Get_Capabilities(&caps)))
        return INPUT_ENUM_STOP;
    Release_Object(device);
    return INPUT_ENUM_CONTINUE;
}

int Tool_Set_Pad_Axis_Range(const Input_Object_Instance *object, void *)
{
    int pad = g_Tool_Enum_Player;
    if (pad < 0 || pad >= TOOL_PADS || !g_Tool_Pad_Device[pad])
        return INPUT_ENUM_STOP;
    Input_Prop_Range range = Make_Axis_Range(object->type, TOOL_AXIS_RANGE);
    if (Input_Failed(g_Tool_Pad_Device[pad]->Set_Property(INPUT_PROP_RANGE, &range.header)))
        return INPUT_ENUM_STOP;
    return INPUT_ENUM_CONTINUE;
}

/*
Poll_Pads

One idle step: read both controllers, follow a change of either list, and
keep one controller from serving both players (player 2 loses it).
*/
void Poll_Pads()
{
    if (!g_Tool_Keyboard_Device)
        return;
    for (int pad = 0; pad < TOOL_PADS; pad++) {
        if (g_Tool_Pad_Device[pad])
            Read_Pad(pad);
        else
            Clear_Pad_State(pad);
    }
    for (int pad = 0; pad < TOOL_PADS; pad++) {
        int chosen = Get_Combo_Selection(pad);
        if (g_Tool_Pad_Device[pad] && chosen != g_Tool_Pad_Combo_Index[pad]) {
            g_Tool_Pad_Combo_Index[pad] = chosen;
            Open_Pads();
        }
    }
    if (g_Tool_Pad_Device[0] && g_Tool_Pad_Device[1] && g_Tool_Pad_Combo_Index[0] == g_Tool_Pad_Combo_Index[1])
        Send_Dlg_Item_Message(g_Tool_Dialog, IDC_PAD_COMBO[1], CB_SETCURSEL, static_cast<uintptr_t>(-1), 0);
}

// The keyboard is let go first, then the controllers, the keyboard and the input object.
void Release_Pad_Input()
{
    if (g_Tool_Keyboard_Device)
        g_Tool_Keyboard_Device->Unacquire();
    Release_Object(g_Tool_Pad_Device[0]);
    Release_Object(g_Tool_Pad_Device[1]);
    Release_Object(g_Tool_Keyboard_Device);
    Release_Object(g_Tool_Dinput);
}
