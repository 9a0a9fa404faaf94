// padconfig.h -- the pad configuration tool: one dialog that picks each player's controller and
// the controller buttons of the five attack slots, and writes "Pad Config.dat"
#pragma once

#include <string>

#include "platform/dialog.h"
#include "platform/handles.h"
#include "platform/input.h"

/*
The tool is its own program. It sets its controllers up and reads the values
of "Pad Config.dat" through the same platform helpers as the game
(platform/input.h, platform/pad_file.h), but keeps each button number as
written (1-based, as the dialog shows it), where the game makes it 0-based.
*/

// ---------------------------------------------------------------------------
// Dialog 101 and its controls

inline constexpr int IDD_PAD_CONFIG = 101;
inline constexpr int IDC_PAD_HEADING = 1301;
inline constexpr int IDC_PAD_COMBO[2] = {1302, 1304};        // controller of player 1 / 2
inline constexpr int IDC_PAD_ARM_FIRST = 1100;               // 1100-1103 player 1, 1104-1107 player 2: slots 1-4
inline constexpr int IDC_PAD_ARM_LAST = 1107;
inline constexpr int IDC_PAD_ARM_SLOT5[2] = {1108, 1109};    // slot 5 of player 1 / 2
inline constexpr int IDC_PAD_LABEL_FIRST = 1200;             // 1200-1203 player 1, 1204-1207 player 2: slots 1-4
inline constexpr int IDC_PAD_LABEL_SLOT5[2] = {1208, 1209};

inline constexpr int TOOL_PADS = 2;
inline constexpr int TOOL_SLOTS = 5;             // light, medium, strong, special, H attack
inline constexpr int TOOL_PAD_SLOT_SIZE = 60;
inline constexpr int TOOL_WAIT_BASE = 40;        // g_Tool_Pad_Slot[40 + pad * 10 + slot]: the slot waits for a press
inline constexpr int TOOL_BUTTON_MAX = 30;       // buttons 1-30 can be assigned
inline constexpr int TOOL_AXIS_RANGE = 1000;     // axes read -1000..1000
inline constexpr uint32_t TOOL_BUFFER_SIZE = 100;

// The dialog's template (resource 101).
extern const Dialog_Template PAD_DIALOG_TEMPLATE;

// The label of slot s (0-4) of pad p (0-1).
int Get_Slot_Label_Id(int pad, int slot);

// ---------------------------------------------------------------------------
// State. Slot entries hold 1-based button numbers, 0 for none.

extern int g_Tool_Pad_Slot[TOOL_PAD_SLOT_SIZE];
extern int g_Tool_Pad_Combo_Index[TOOL_PADS];   // the saved controller positions; -1 none
extern Input_System *g_Tool_Dinput;
extern Input_Device *g_Tool_Keyboard_Device;
extern Input_Device *g_Tool_Pad_Device[TOOL_PADS];
extern Joy_State g_Tool_Pad_State[TOOL_PADS];
extern int g_Tool_Active;
extern Window_Handle g_Tool_Dialog;
extern Instance_Handle g_Tool_Instance;
extern int g_Tool_Enum_Player;   // 0 or 1 during an enumeration; 2 once both pads opened
extern int g_Tool_Enum_Count;    // controllers seen in the current enumeration

// ---------------------------------------------------------------------------
// The program

// The whole program: returns its exit code. 0 at once, before any dialog,
// when "Pad Config.dat" is missing.
int Pad_Config_Main(Instance_Handle instance);

// "Pad Config.dat". Read_Pad_Config: 0 when the file is missing.
// Save_Pad_Config: the whole file anew, through a temporary file, so a file
// that cannot be written leaves the old one as it was; 0 then, after a
// message box that says so.
int Read_Pad_Config();
int Save_Pad_Config();

// The file's text (Shift-JIS) for the slot table and the two controller positions.
std::string Format_Pad_Config_Text(const int slots[TOOL_PAD_SLOT_SIZE], const int positions[TOOL_PADS]);

// Controllers
bool Init_Pad_Input();
int Add_Pad_Name(const Input_Device_Instance *instance, void *context);
void Open_Pads();
int Tool_Enum_Pad_Device(const Input_Device_Instance *instance, void *context);
int Tool_Set_Pad_Axis_Range(const Input_Object_Instance *object, void *context);
void Poll_Pads();
void Release_Pad_Input();

intptr_t Pad_Dialog_Proc(Window_Handle dialog, unsigned msg, uintptr_t wparam, intptr_t lparam);

// Back to the state of a fresh process (tests run the tool more than once).
void Reset_Pad_Tool();
