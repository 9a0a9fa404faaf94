// scenes_palette_dialog.cpp -- the palette changer's dialog: its template, the character list's LOAD,
// SAVE, the resets, the colour set and material arrows, the shading kinds and the colour trackbars
#include "scenes/scenes_local.h"

#include "assets/assets.h"
#include "battle/battle_records.h"
#include "platform/msgbox.h"
#include "render/render.h"
#include "core/core.h"

#include <iterator>

namespace {

// Dialog units; the controls as the changer has always laid them out.
constexpr Dialog_Control_Template PALETTE_CONTROLS[] = {
    {CONTROL_STATIC, IDC_STATIC, "キャラ番号", 6, 9, 66, 10, 0},
    {CONTROL_COMBO_LIST, IDC_PALETTE_LIST, nullptr, 6, 20, 104, 102, 0},
    {CONTROL_BUTTON, IDC_PALETTE_LOAD, "ＬＯＡＤ", 6, 39, 47, 10, 0},
    {CONTROL_BUTTON, IDC_PALETTE_SAVE, "ＳＡＶＥ", 61, 39, 47, 10, 0},
    {CONTROL_BUTTON, IDC_PALETTE_DATA_RESET, "データ初期化", 6, 54, 47, 10, 0},
    {CONTROL_EDIT, IDC_PALETTE_SET_NAME, nullptr, 6, 73, 45, 12, ES_READONLY},
    {CONTROL_BUTTON, IDC_PALETTE_SET_UP, "↑", 56, 69, 14, 10, 0},
    {CONTROL_BUTTON, IDC_PALETTE_SET_DOWN, "↓", 56, 80, 14, 10, 0},
    {CONTROL_EDIT, IDC_PALETTE_MATERIAL, nullptr, 77, 73, 13, 12, ES_READONLY},
    {CONTROL_BUTTON, IDC_PALETTE_MATERIAL_UP, "↑", 97, 68, 14, 10, 0},
    {CONTROL_BUTTON, IDC_PALETTE_MATERIAL_DOWN, "↓", 97, 79, 14, 10, 0},
    {CONTROL_STATIC, IDC_STATIC, "R", 9, 95, 8, 11, 0},
    {CONTROL_STATIC, IDC_STATIC, "G", 9, 110, 8, 11, 0},
    {CONTROL_STATIC, IDC_STATIC, "B", 9, 125, 8, 11, 0},
    {CONTROL_EDIT, IDC_PALETTE_VALUE_R, nullptr, 17, 94, 15, 12, ES_READONLY},
    {CONTROL_EDIT, IDC_PALETTE_VALUE_R + 1, nullptr, 17, 109, 15, 12, ES_READONLY},
    {CONTROL_EDIT, IDC_PALETTE_VALUE_R + 2, nullptr, 17, 124, 15, 12, ES_READONLY},
    {CONTROL_TRACKBAR, IDC_PALETTE_TRACK_R, "Slider1", 35, 94, 55, 11, 0},
    {CONTROL_TRACKBAR, IDC_PALETTE_TRACK_R + 1, "Slider1", 35, 109, 55, 11, 0},
    {CONTROL_TRACKBAR, IDC_PALETTE_TRACK_R + 2, "Slider1", 35, 124, 55, 11, 0},
    {CONTROL_BUTTON, IDC_PALETTE_RESET_R, "初期化", 98, 94, 28, 11, 0},
    {CONTROL_BUTTON, IDC_PALETTE_RESET_R + 1, "初期化", 98, 109, 28, 11, 0},
    {CONTROL_BUTTON, IDC_PALETTE_RESET_R + 2, "初期化", 98, 124, 28, 11, 0},
    {CONTROL_RADIO, IDC_PALETTE_KIND_0, "トゥーン", 131, 79, 49, 8, 0},
    {CONTROL_RADIO, IDC_PALETTE_KIND_1, "暗め", 131, 94, 49, 8, 0},
    {CONTROL_RADIO, IDC_PALETTE_KIND_1 + 1, "グラデ", 131, 109, 49, 8, 0},
    {CONTROL_RADIO, IDC_PALETTE_KIND_3, "反射光", 131, 124, 49, 8, 0},
};

// The radio button of each shading kind 0-3.
constexpr int KIND_RADIO[4] = {IDC_PALETTE_KIND_0, IDC_PALETTE_KIND_1, IDC_PALETTE_KIND_1 + 1, IDC_PALETTE_KIND_3};

// What a model without materials leaves nothing to act on.
constexpr int MATERIAL_CONTROLS[] = {
    IDC_PALETTE_TRACK_R, IDC_PALETTE_TRACK_R + 1, IDC_PALETTE_TRACK_R + 2, IDC_PALETTE_RESET_R,
    IDC_PALETTE_RESET_R + 1, IDC_PALETTE_RESET_R + 2, IDC_PALETTE_MATERIAL_UP, IDC_PALETTE_MATERIAL_DOWN,
    IDC_PALETTE_KIND_0, IDC_PALETTE_KIND_1, IDC_PALETTE_KIND_1 + 1, IDC_PALETTE_KIND_3,
};

// The trackbars run from 0 to this, while the material colours run from 0 to 1.
constexpr int COLOR_MAX = 255;

const char *const SAVE_QUESTION = "セーブします";
const char *const SAVE_CAPTION = "確認";

// The entry of g_Material_Kind of row 0's selected material, or -1.
int Selected_Kind_Index()
{
    const Char_Work &row = g_Char_Work[0];
    return Get_Material_Kind_Index(row.costume, row.char_id, static_cast<int>(g_Palette_Material));
}

void Check_Kind_Radio(Window_Handle dialog)
{
    // A material without an entry shows as kind 0. A stored kind outside 0-3 has no radio button,
    // so the buttons stay as they were.
    const int index = Selected_Kind_Index();
    const int kind = index >= 0 ? g_Material_Kind[static_cast<size_t>(index)] : 0;
    if (kind >= 0 && kind < 4)
        Check_Radio_Button(dialog, IDC_PALETTE_KIND_0, IDC_PALETTE_KIND_3, KIND_RADIO[kind]);
}

// Returns a pointer into the colour, so callers can write through it. Alpha cannot be reached this
// way, and any channel other than 0 and 1 gives blue.
float *Channel(Gfx_Color_Value *c, int channel)
{
    return channel == 0 ? &c->r : channel == 1 ? &c->g : &c->b;
}

/*
Load_Listed_Entry

The list holds only the packs that exist, so its index is counted off
against the available entries in list order.
*/
void Load_Listed_Entry(Window_Handle dialog)
{
    // With nothing selected the message returns -1, which matches no entry: the row keeps its
    // character and costume, and the same model is loaded again.
    const int pick = static_cast<int>(Send_Dlg_Item_Message(dialog, IDC_PALETTE_LIST, CB_GETCURSEL, 0, 0));
    g_Palette_Combo_Pick = pick;
    Char_Work &row = g_Char_Work[0];
    int n = 0;
    for (int variant = 0; variant < PALETTE_VARIANTS; variant++) {
        for (int id = 0; id < PALETTE_CHARS; id++) {
            if (g_Palette_Available[variant][id] != 1)
                continue;
            // Counts each available entry and stops at the picked one. If the packs are variant 0
            // of characters 0 and 2 and variant 1 of character 0, pick 2 passes over the first two
            // and takes variant 1, character 0. This must walk in the same order as
            // Fill_Character_List.
            if (n++ != pick)
                continue;
            row.costume = variant;
            row.char_id = id;
            row.sweep_pass = 0;
        }
    }
    row.posed = 0;
    // Asks for the load, which the next frame's update carries out. That load finds this dialog
    // ended and builds a new one.
    g_Palette_Loaded = 0;
    End_Dialog(dialog, 0);
}

// Every material's colours and every kind back as loaded from the files.
void Reset_All_Materials(Window_Handle dialog)
{
    Model_Work *model = g_Model_Work[MODEL_SLOT_P1];
    // Without a loaded model the count is 0 and the loop is skipped, so the model pointer needs no
    // test here.
    for (int k = 0; k < Get_Palette_Material_Count(); k++) {
        const Gfx_Material &from = model->file_materials[k];
        Gfx_Material &to = model->materials[k];
        // Red, green and blue come from the file's copy, while alpha keeps its current value, as
        // the dialog has no control for it.
        to.Diffuse = {from.Diffuse.r, from.Diffuse.g, from.Diffuse.b, to.Diffuse.a};
        to.Ambient = {from.Ambient.r, from.Ambient.g, from.Ambient.b, to.Ambient.a};
        to.Emissive = {from.Emissive.r, from.Emissive.g, from.Emissive.b, to.Emissive.a};
    }
    // This copies the whole table, so kinds changed for other characters and costumes go back too,
    // not just those of the model on show.
    g_Material_Kind = g_Material_Kind_Default;
    Check_Kind_Radio(dialog);
}

void Reset_Channel(Window_Handle dialog, int channel)
{
    const int material = static_cast<int>(g_Palette_Material);
    Gfx_Color_Value *c = Get_Palette_Color(g_Palette_Color_Set, material);
    // A colour that was found also proves the set and the material to be in range, so the default
    // table can be indexed below.
    if (!c)
        return;
    // Goes back to the colour as it stood after the load, taken from the table Copy_Default_Colors
    // fills, whereas the full reset reads the model's file_materials.
    const float value = g_Palette_Default_Color[g_Palette_Color_Set][material][channel];
    *Channel(c, channel) = value;
    // The trackbar is moved to match, with the 1 asking for a redraw; a value of 0.5 puts it at
    // 127.
    Send_Dlg_Item_Message(dialog, IDC_PALETTE_TRACK_R + channel, TBM_SETPOS, 1,
                          static_cast<intptr_t>(value * COLOR_MAX));
}

void Step_Color_Set(Window_Handle dialog, int step)
{
    // A step past either end is ignored rather than wrapped, and the trackbars are then simply set
    // to the same colour again.
    const int set = g_Palette_Color_Set + step;
    if (set >= 0 && set < PALETTE_COLOR_SETS)
        g_Palette_Color_Set = set;
    Show_Palette_Trackbars(dialog);
}

void Step_Material(Window_Handle dialog, int step)
{
    const int material = static_cast<int>(g_Palette_Material) + step;
    if (material >= 0 && material < Get_Palette_Material_Count())
        g_Palette_Material = static_cast<uint32_t>(material);
    // Restarting the blink makes the selected material show itself, even when the step was
    // refused.
    g_Palette_Blink = 0;
    // Both the kind and the colours belong to the material, so the radio buttons and the trackbars
    // have to follow it.
    Check_Kind_Radio(dialog);
    Show_Palette_Trackbars(dialog);
}

void Set_Selected_Kind(int kind)
{
    const int index = Selected_Kind_Index();
    // The material is tested against the loaded model as well, because an index can be found in
    // the table from the row's numbers alone.
    if (index >= 0 && static_cast<int>(g_Palette_Material) < Get_Palette_Material_Count())
        g_Material_Kind[static_cast<size_t>(index)] = kind;
}

// Reads all three trackbars whichever one was moved, and writes them straight into the live model:
// position 51 becomes 51 / 255 = 0.2.
void Take_Trackbars(Window_Handle dialog)
{
    Gfx_Color_Value *c = Get_Palette_Color(g_Palette_Color_Set, static_cast<int>(g_Palette_Material));
    if (!c)
        return;
    for (int channel = 0; channel < 3; channel++) {
        const auto position = Send_Dlg_Item_Message(dialog, IDC_PALETTE_TRACK_R + channel, TBM_GETPOS, 0, 0);
        *Channel(c, channel) = static_cast<float>(position) / COLOR_MAX;
    }
}

// Returns 1 for a control it acted on and 0 for the rest, which the dialog procedure passes on as
// its own answer.
intptr_t Handle_Command(Window_Handle dialog, int id)
{
    switch (id) {
    case IDC_PALETTE_LOAD:
        Load_Listed_Entry(dialog);
        return 1;
    case IDC_PALETTE_SAVE:
        // The colours are written to the file only after a yes; until then the changes exist in
        // the loaded model alone.
        if (Message_Box(dialog, SAVE_QUESTION, SAVE_CAPTION, MB_YESNO | MB_TOPMOST) == IDYES)
            Save_Char_Pcf(g_Model_Work[MODEL_SLOT_P1], g_Char_Work[0].char_id, g_Char_Work[0].costume);
        return 1;
    case IDC_PALETTE_DATA_RESET:
        Reset_All_Materials(dialog);
        return 1;
    case IDC_PALETTE_RESET_R:
    case IDC_PALETTE_RESET_R + 1:
    case IDC_PALETTE_RESET_R + 2:
        // The three reset buttons have consecutive ids, so the difference is the channel:
        // IDC_PALETTE_RESET_R + 2 gives 2, blue.
        Reset_Channel(dialog, id - IDC_PALETTE_RESET_R);
        return 1;
    case IDC_PALETTE_SET_UP:
        Step_Color_Set(dialog, -1);
        return 1;
    case IDC_PALETTE_SET_DOWN:
        Step_Color_Set(dialog, 1);
        return 1;
    // The arrows work the opposite way from those of the colour set: here up raises the number,
    // there it lowers it.
    case IDC_PALETTE_MATERIAL_UP:
        Step_Material(dialog, 1);
        return 1;
    case IDC_PALETTE_MATERIAL_DOWN:
        Step_Material(dialog, -1);
        return 1;
    default:
        break;
    }
    // The kind is found by its place in KIND_RADIO, so the ids of the radio buttons need not
    // follow on from each other.
    for (int kind = 0; kind < 4; kind++) {
        if (id == KIND_RADIO[kind]) {
            Set_Selected_Kind(kind);
            return 1;
        }
    }
    return 0;
}

}  // namespace

// The dialog sits right of a 640-pixel game window.
constinit const Dialog_Template PALETTE_DIALOG_TEMPLATE = {
    "パレット", WS_POPUP | WS_CAPTION | WS_VISIBLE, 380, 0, 187, 147, "ＭＳ Ｐゴシック", 11,
    PALETTE_CONTROLS, static_cast<int>(std::size(PALETTE_CONTROLS)),
};

// The one test for whether there is a model to edit. It gives 0 when the slot is empty, not fully
// loaded or lacks either set of materials, so an index below the count can be used on both arrays.
int Get_Palette_Material_Count()
{
    const Model_Work *model = g_Model_Work[MODEL_SLOT_P1];
    if (!model || model->loaded != 1 || !model->materials || !model->file_materials)
        return 0;
    return model->material_count;
}

// Points into the loaded model's own materials, so a write shows on the model. Fetch it anew for
// each use, since a load releases the slot it points into. It is null for a material or set out of
// range.
Gfx_Color_Value *Get_Palette_Color(int set, int material)
{
    if (material < 0 || material >= Get_Palette_Material_Count())
        return nullptr;
    Gfx_Material &m = g_Model_Work[MODEL_SLOT_P1]->materials[material];
    switch (set) {
    case PALETTE_DIFFUSE:
        return &m.Diffuse;
    case PALETTE_AMBIENT:
        return &m.Ambient;
    case PALETTE_EMISSIVE:
        return &m.Emissive;
    default:
        return nullptr;
    }
}

// Puts the trackbars to the selected colour, or all three to 0 when there is none. Needed after
// any change of set or material, because the next scroll writes all three positions into whatever
// is then selected.
void Show_Palette_Trackbars(Window_Handle dialog)
{
    Gfx_Color_Value *c = Get_Palette_Color(g_Palette_Color_Set, static_cast<int>(g_Palette_Material));
    for (int channel = 0; channel < 3; channel++) {
        const float value = c ? *Channel(c, channel) : 0.0f;
        Send_Dlg_Item_Message(dialog, IDC_PALETTE_TRACK_R + channel, TBM_SETPOS, 1,
                              static_cast<intptr_t>(value * COLOR_MAX));
    }
}

// Runs when a dialog is created and again when a live one gets a new model. It works on the handle
// it is given, because WM_INITDIALOG arrives before the creating call has returned the handle for
// g_Palette_Dialog.
void Init_Palette_Dialog_Controls(Window_Handle dialog)
{
    const int enable = Get_Palette_Material_Count() > 0 ? 1 : 0;
    for (int id : MATERIAL_CONTROLS)
        Enable_Dlg_Item(dialog, id, enable);
    for (int channel = 0; channel < 3; channel++) {
        // The range has to be set before the position: a new trackbar runs from 0 to 100 and would
        // hold a position of 200 at 100. The lowest value goes in the low word and the highest in
        // the high word.
        Send_Dlg_Item_Message(dialog, IDC_PALETTE_TRACK_R + channel, TBM_SETRANGE, 1,
                              static_cast<intptr_t>(Make_Wparam(0, COLOR_MAX)));
        // Diffuse colour of material 0, the selection Load_Palette_Character makes just before it
        // shows the dialog.
        const float loaded = enable ? g_Palette_Default_Color[PALETTE_DIFFUSE][0][channel] : 0.0f;
        Send_Dlg_Item_Message(dialog, IDC_PALETTE_TRACK_R + channel, TBM_SETPOS, 1,
                              static_cast<intptr_t>(loaded * COLOR_MAX));
    }
    // All four are cleared first, as a model without materials checks none of them and would
    // otherwise keep the mark of the one before.
    for (int id : KIND_RADIO)
        Send_Dlg_Item_Message(dialog, id, BM_SETCHECK, BST_UNCHECKED, 0);
    if (enable)
        Check_Kind_Radio(dialog);
}

intptr_t Palette_Dialog_Proc(Window_Handle dialog, unsigned msg, uintptr_t wparam, intptr_t)
{
    switch (msg) {
    case WM_INITDIALOG:
        Init_Palette_Dialog_Controls(dialog);
        return 1;
    case WM_COMMAND:
        return Handle_Command(dialog, static_cast<int>(Low_Word(wparam)));
    // The trackbars report their movement through this message; which one moved does not matter,
    // since all three are read.
    case WM_HSCROLL:
        Take_Trackbars(dialog);
        return 1;
    default:
        return 0;
    }
}
