// padconfig_file.cpp -- "Pad Config.dat": the tool's reader and writer
#include "padconfig/padconfig.h"

#include "platform/file.h"
#include "platform/msgbox.h"
#include "platform/pad_file.h"
#include "platform/text.h"

#include <cstdio>

namespace {

inline constexpr const char *PAD_FILE = "Pad Config.dat";

inline constexpr const char *PAD_FILE_TITLE = "パッドコンフィグ";
inline constexpr const char *SAVE_FAILED_TEXT = "「Pad Config.dat」を保存できませんでした。\n前の設定はそのまま残っています。";

// Kept 1-based, as the dialog shows it; a button the tool cannot assign is 0 (none).
int Tool_Button_From_Value(const Pad_Value &v)
{
    return v.number && v.value >= 1 && v.value <= TOOL_BUTTON_MAX ? v.value : 0;
}

int Get_Combo_Selection(int pad)
{
    return static_cast<int>(Send_Dlg_Item_Message(g_Tool_Dialog, IDC_PAD_COMBO[pad], CB_GETCURSEL, 0, 0));
}

}  // namespace

/*
Read_Pad_Config

Values the file does not hold keep what they were (nothing, in a fresh process).
*/
int Read_Pad_Config()
{
    FILE *f = Open_File(PAD_FILE, "r");
    if (!f)
        return 0;
    Pad_Value values[PAD_FILE_VALUES] = {};
    int seen = Read_Pad_Values(f, PAD_FILE_READ_MAX, values, PAD_FILE_VALUES);
    Close_File(f);

    for (int k = 0; k < seen && k < PAD_FILE_VALUES; k++) {
        if (!values[k].seen)
            continue;
        if (k < TOOL_PADS * TOOL_SLOTS)
            g_Tool_Pad_Slot[(k / TOOL_SLOTS) * 10 + k % TOOL_SLOTS] = Tool_Button_From_Value(values[k]);
        else
            g_Tool_Pad_Combo_Index[k - TOOL_PADS * TOOL_SLOTS] = Pad_Position_From_Value(values[k]);
    }
    return 1;
}

// Line 12 carries player 1's controller under the same label as player 2's:
// the readers go by position, and files already out there read that way.
std::string Format_Pad_Config_Text(const int slots[TOOL_PAD_SLOT_SIZE], const int positions[TOOL_PADS])
{
    std::string text = std::string(PAD_FILE_TITLE) + "\n";
    char line[64];
    for (int pad = 0; pad < TOOL_PADS; pad++) {
        for (int slot = 0; slot < TOOL_SLOTS; slot++) {
            std::snprintf(line, sizeof line, "%dP_Button_%d:%d\n", pad + 1, slot + 1, slots[pad * 10 + slot]);
            text += line;
        }
    }
    for (int pad = 0; pad < TOOL_PADS; pad++) {
        std::snprintf(line, sizeof line, "2P_Index:%d\n", positions[pad]);
        text += line;
    }
    return Utf8_To_Sjis(text);
}

/*
Save_Pad_Config

The controller lines come from the current choices of the two lists (-1 for
a list without one).
*/
int Save_Pad_Config()
{
    const int positions[TOOL_PADS] = {Get_Combo_Selection(0), Get_Combo_Selection(1)};
    const std::string text = Format_Pad_Config_Text(g_Tool_Pad_Slot, positions);
    if (Write_File_Replace(PAD_FILE, text.data(), text.size()))
        return 1;
    Message_Box(g_Tool_Dialog, SAVE_FAILED_TEXT, "", MB_OK | MB_TOPMOST);
    return 0;
}
