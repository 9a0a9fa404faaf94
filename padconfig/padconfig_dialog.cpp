// padconfig_dialog.cpp -- dialog 101: its layout and its procedure (arming slots, the labels, closing)
#include "padconfig/padconfig.h"

#include <cstdio>

namespace {

// Layout in dialog units: the heading, then player 1's column on the left
// and player 2's on the right, each a controller list over five rows of an
// arm button and the slot's button label.
constexpr int COLUMN_X[TOOL_PADS] = {10, 133};
constexpr int COLUMN_WIDTH = 112;
constexpr int LIST_Y = 26;
constexpr int LIST_OPEN_HEIGHT = 80;
constexpr int ROW_Y = 54;
constexpr int ROW_STEP = 36;
constexpr int ARM_WIDTH = 56;
constexpr int ARM_HEIGHT = 16;
constexpr int LABEL_X = 64;       // from the column's left
constexpr int LABEL_DOWN = 4;     // from the row's top
constexpr int LABEL_WIDTH = 48;
constexpr int LABEL_HEIGHT = 10;

constexpr const char *SLOT_NAMES[TOOL_SLOTS] = {"弱攻撃", "中攻撃", "強攻撃", "特殊", "Ｈアタック"};
constexpr const char *LABEL_NAMES[TOOL_SLOTS] = {"ボタン1", "ボタン2", "ボタン3", "ボタン4", "ボタン5"};
constexpr const char *WAITING_TEXT = "設定中";

constexpr int Arm_Id(int pad, int slot)
{
    return slot < 4 ? IDC_PAD_ARM_FIRST + pad * 4 + slot : IDC_PAD_ARM_SLOT5[pad];
}

constexpr int Label_Id(int pad, int slot)
{
    return slot < 4 ? IDC_PAD_LABEL_FIRST + pad * 4 + slot : IDC_PAD_LABEL_SLOT5[pad];
}

constexpr Dialog_Control_Template Arm_Button(int pad, int slot)
{
    return {CONTROL_BUTTON, Arm_Id(pad, slot), SLOT_NAMES[slot], COLUMN_X[pad], ROW_Y + slot * ROW_STEP,
            ARM_WIDTH, ARM_HEIGHT, 0};
}

constexpr Dialog_Control_Template Slot_Label(int pad, int slot)
{
    return {CONTROL_STATIC, Label_Id(pad, slot), LABEL_NAMES[slot], COLUMN_X[pad] + LABEL_X,
            ROW_Y + slot * ROW_STEP + LABEL_DOWN, LABEL_WIDTH, LABEL_HEIGHT, 0};
}

constexpr Dialog_Control_Template PAD_CONTROLS[] = {
    {CONTROL_STATIC, IDC_PAD_HEADING, "パッド設定", 10, 8, 235, 10, 0},
    {CONTROL_COMBO_LIST, IDC_PAD_COMBO[0], nullptr, COLUMN_X[0], LIST_Y, COLUMN_WIDTH, LIST_OPEN_HEIGHT, 0},
    {CONTROL_COMBO_LIST, IDC_PAD_COMBO[1], nullptr, COLUMN_X[1], LIST_Y, COLUMN_WIDTH, LIST_OPEN_HEIGHT, 0},
    Arm_Button(0, 0), Arm_Button(0, 1), Arm_Button(0, 2), Arm_Button(0, 3), Arm_Button(0, 4),
    Arm_Button(1, 0), Arm_Button(1, 1), Arm_Button(1, 2), Arm_Button(1, 3), Arm_Button(1, 4),
    Slot_Label(0, 0), Slot_Label(0, 1), Slot_Label(0, 2), Slot_Label(0, 3), Slot_Label(0, 4),
    Slot_Label(1, 0), Slot_Label(1, 1), Slot_Label(1, 2), Slot_Label(1, 3), Slot_Label(1, 4),
};

int &Slot_Value(int pad, int slot)
{
    return g_Tool_Pad_Slot[pad * 10 + slot];
}

int &Slot_Waiting(int pad, int slot)
{
    return g_Tool_Pad_Slot[TOOL_WAIT_BASE + pad * 10 + slot];
}

void Show_Slot_Value(Window_Handle dialog, int pad, int slot)
{
    char text[32];
    std::snprintf(text, sizeof text, "ボタン%d", Slot_Value(pad, slot));
    Set_Dlg_Item_Text(dialog, Label_Id(pad, slot), text);
}

// Slots first..last (0-4) of both players stop waiting and show their buttons again.
void Stop_Waiting(Window_Handle dialog, int first, int last)
{
    for (int pad = 0; pad < TOOL_PADS; pad++) {
        for (int slot = first; slot <= last; slot++) {
            Slot_Waiting(pad, slot) = 0;
            Show_Slot_Value(dialog, pad, slot);
        }
    }
}

void Arm_Slot(Window_Handle dialog, int pad, int slot)
{
    if (!g_Tool_Pad_Device[pad])
        return;   // no controller to take a press from
    // Arming slot 1-4 leaves a waiting slot 5 waiting; arming slot 5 stops all.
    Stop_Waiting(dialog, 0, slot < 4 ? 3 : 4);
    Slot_Waiting(pad, slot) = 1;
    Set_Dlg_Item_Text(dialog, Label_Id(pad, slot), WAITING_TEXT);
}

void Handle_Activate(uintptr_t wparam)
{
    g_Tool_Active = High_Word(wparam) == 0 ? 1 : 0;
    if (!g_Tool_Keyboard_Device)
        return;
    g_Tool_Active = wparam != 0 ? 1 : 0;
    if (wparam != 0)
        g_Tool_Keyboard_Device->Acquire();
    else
        g_Tool_Keyboard_Device->Unacquire();
}

}  // namespace

const Dialog_Template PAD_DIALOG_TEMPLATE = {
    "カスタムダイアログ",
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
    200, 100, 255, 240,
    "ＭＳ Ｐゴシック", 9,
    PAD_CONTROLS,
    static_cast<int>(sizeof PAD_CONTROLS / sizeof PAD_CONTROLS[0]),
};

int Get_Slot_Label_Id(int pad, int slot)
{
    return Label_Id(pad, slot);
}

/*
Pad_Dialog_Proc

Closing the dialog writes the file, changed or not, and ends the program;
the exit code tells whether the file was written.
*/
intptr_t Pad_Dialog_Proc(Window_Handle dialog, unsigned msg, uintptr_t wparam, intptr_t)
{
    switch (msg) {
    case WM_INITDIALOG:
        for (int pad = 0; pad < TOOL_PADS; pad++)
            for (int slot = 0; slot < TOOL_SLOTS; slot++)
                Show_Slot_Value(dialog, pad, slot);
        return 1;
    case WM_ACTIVATE:
        Handle_Activate(wparam);
        return 1;
    case WM_COMMAND: {
        const int id = static_cast<int>(Low_Word(wparam));
        if (id >= IDC_PAD_ARM_FIRST && id <= IDC_PAD_ARM_LAST) {
            Arm_Slot(dialog, (id - IDC_PAD_ARM_FIRST) / 4, (id - IDC_PAD_ARM_FIRST) % 4);
            return 1;
        }
        for (int pad = 0; pad < TOOL_PADS; pad++) {
            if (id == IDC_PAD_ARM_SLOT5[pad]) {
                Arm_Slot(dialog, pad, 4);
                return 1;
            }
        }
        if (id == IDCANCEL) {
            // The dialog has no owner to hear of the command.
            const int saved = Save_Pad_Config();
            End_Dialog(dialog, IDCANCEL);
            Post_Quit_Message(saved ? 0 : 1);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}
