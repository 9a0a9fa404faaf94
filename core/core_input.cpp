// core_input.cpp -- the keyboard and the two game controllers: set-up, polling and the checked reads of their state
#include "core/core.h"
#include "core/core_local.h"


#include <charconv>
#include <cstring>

namespace {

// Looks through the attached controllers for the player's position. 1 when
// the enumeration stopped at exactly that position with a device made.
int Find_Pad(int player)
{
    g_Pad_Enum_Count = 0;
    g_Pad_Enum_Player = player;
    int result = g_Dinput->Enum_Devices(INPUT_DEVCLASS_GAMECTRL, Enum_Pad_Device, nullptr, INPUT_EDFL_ATTACHEDONLY);
    return !Input_Failed(result) && g_Pad_Enum_Count - 1 == g_Pad_Index[player] && g_Pad_Device[player];
}

int Set_Up_Pad(Input_Device *pad)
{
    return Set_Up_Pad_Device(pad, g_Main_Window, Set_Pad_Axis_Range, INPUT_BUFFER_SIZE);
}

// A controller that is missing, or whose read failed, reads as centred with
// buttons 1 to 7 released; button 8 (the pause) keeps its value.
void Centre_Pad_State(int player)
{
    Joy_State &s = g_Pad_State[player];
    s.lX = 0;
    s.lY = 0;
    std::memset(s.rgbButtons, 0, PAD_PAUSE_BUTTON);
}

int Read_Pad(int player)
{
    Input_Device *pad = g_Pad_Device[player];
    // One acquire per frame: an input loss that persists is tried again
    // next frame, so a pad that stays lost never holds the frame up.
    int tried = 0;
    if (Input_Failed(pad->Poll())) {
        pad->Acquire();
        tried = 1;
    }
    int result = pad->Get_Device_State(sizeof(Joy_State), &g_Pad_State[player]);
    if (Input_Failed(result)) {
        Centre_Pad_State(player);
        if (result == INPUT_ERR_INPUTLOST && g_App_Active == 1 && !tried)
            pad->Acquire();
    }
    return result;
}

}  // namespace

// ---------------------------------------------------------------------------

int Is_Key_Held(int code)
{
    if (code < 0 || code >= KEYBOARD_STATE_SIZE)
        return 0;
    return (g_Key_State[code] & KEY_HELD_BIT) != 0;
}

int Is_Pad_Button_Held(int player, int button)
{
    if (player < 0 || player > 1 || button < 0 || button >= PAD_BUTTON_MAX)
        return 0;
    return (g_Pad_State[player].rgbButtons[button] & KEY_HELD_BIT) != 0;
}

void Clear_Key_State(int code)
{
    if (code >= 0 && code < KEYBOARD_STATE_SIZE)
        g_Key_State[code] = 0;
}

/*
Init_Dx_Input

Each failing step ends it with false and leaves the rest absent; the game
then runs with what exists. Player 2's controller is looked for only once
player 1's was found.
*/
bool Init_Dx_Input()
{
    if (Input_Failed(Create_Input_System(g_Instance, INPUT_VERSION, &g_Dinput, nullptr)))
        return false;

    if (Input_Failed(g_Dinput->Create_Device(GUID_SYS_KEYBOARD, &g_Keyboard_Device, nullptr)))
        return false;
    if (Input_Failed(g_Keyboard_Device->Set_Data_Format(INPUT_FORMAT_KEYBOARD)))
        return false;
    if (Input_Failed(g_Keyboard_Device->Set_Cooperative_Level(g_Main_Window,
                                                               INPUT_SCL_NONEXCLUSIVE | INPUT_SCL_FOREGROUND)))
        return false;
    Input_Prop_Dword buffer = Make_Device_Dword(INPUT_BUFFER_SIZE);
    if (Input_Failed(g_Keyboard_Device->Set_Property(INPUT_PROP_BUFFERSIZE, &buffer.header)))
        return false;
    g_Keyboard_Device->Acquire();

    if (!Find_Pad(0)) {
        Release_Object(g_Pad_Device[0]);
        return false;
    }
    if (!Set_Up_Pad(g_Pad_Device[0]))
        return false;

    // Both players may not share a controller.
    if (!Find_Pad(1) || g_Pad_Index[0] == g_Pad_Index[1] || g_Pad_Device[1] == g_Pad_Device[0]) {
        if (g_Pad_Device[1] != g_Pad_Device[0])
            Release_Object(g_Pad_Device[1]);
        else
            g_Pad_Device[1] = nullptr;
        return false;
    }
    if (!Set_Up_Pad(g_Pad_Device[1]))
        return false;
    g_Pad_Enum_Player = 2;
    return true;
}

/*
Enum_Pad_Device

The controllers before the player's configured position are passed over;
the one at it (or, when that one cannot be opened, a later one) is opened
and the enumeration stops. Init_Dx_Input then checks where it stopped.
*/
int Enum_Pad_Device(const Input_Device_Instance *instance, void *)
{
    int player = g_Pad_Enum_Player;
    if (player < 0 || player > 1)
        return INPUT_ENUM_STOP;
    g_Pad_Enum_Count++;
    if (g_Pad_Enum_Count - 1 < g_Pad_Index[player])
        return INPUT_ENUM_CONTINUE;
    Input_Device *&pad = g_Pad_Device[player];
    if (Input_Failed(g_Dinput->Create_Device(instance->guid_instance, &pad, nullptr))) {
        pad = nullptr;
        return INPUT_ENUM_CONTINUE;
    }
    g_Pad_Caps = Input_Dev_Caps{};
    g_Pad_Caps.size = sizeof(Input_Dev_Caps);
    if (!Input_Failed(pad->Get_Capabilities(&g_Pad_Caps)))
        return INPUT_ENUM_STOP;
    Release_Object(pad);
    return INPUT_ENUM_CONTINUE;
}

int Set_Pad_Axis_Range(const Input_Object_Instance *object, void *)
{
    int player = g_Pad_Enum_Player;
    if (player < 0 || player > 1 || !g_Pad_Device[player])
        return INPUT_ENUM_STOP;
    Input_Prop_Range range = Make_Axis_Range(object->type, PAD_AXIS_RANGE);
    if (Input_Failed(g_Pad_Device[player]->Set_Property(INPUT_PROP_RANGE, &range.header)))
        return INPUT_ENUM_STOP;
    return INPUT_ENUM_CONTINUE;
}

/*
Poll_Input

The result of the last read (player 2's controller, else player 1's, else
the keyboard's) decides whether the caller goes on. A keyboard whose read
failed reads as no key held, so a key held when the focus went never sticks.
In network play both players' input comes from the network message instead.
*/
int Poll_Input()
{
    if (g_Net_Mode != NET_MODE_OFF)
        return 1;
    if (!g_Keyboard_Device)
        return 0;
    int last = g_Keyboard_Device->Get_Device_State(KEYBOARD_STATE_SIZE, g_Key_State);
    if (Input_Failed(last))
        std::memset(g_Key_State, 0, sizeof g_Key_State);
    for (int player = 0; player < 2; player++) {
        if (g_Pad_Device[player])
            last = Read_Pad(player);
        else
            Centre_Pad_State(player);
    }
    if (!Input_Failed(last))
        return 1;
    if (last == INPUT_ERR_INPUTLOST && g_App_Active == 1)
        g_Keyboard_Device->Acquire();
    return 0;
}

// "Dx_Input_Release": the keyboard is let go first, then the controllers,
// the keyboard and the input object.
void Release_Input_Devices()
{
    if (g_Keyboard_Device)
        g_Keyboard_Device->Unacquire();
    Release_Object(g_Pad_Device[0]);
    Release_Object(g_Pad_Device[1]);
    Release_Object(g_Keyboard_Device);
    Release_Object(g_Dinput);
}
