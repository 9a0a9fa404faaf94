// scenes_palette.cpp -- the palette changer's frame: loading player 1's character, the data-check sweep
// and its report, the keys, and the model turning under its lighting preset
#include "scenes/scenes_local.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_script_api.h"
#include "battle/battle_view.h"
#include "battle/battle_lighting.h"
#include "movedata/movedata.h"
#include "platform/file.h"
#include "platform/gfx/gfx_math.h"
#include "platform/text.h"
#include "platform/window.h"
#include "render/render.h"
#include "core/core.h"

#include <cmath>
#include <cstdio>
#include <string>

// A value from PALETTE_SWEEP_START upward means the data-check sweep is running:
// Step_Palette_Sweep advances it once a frame, and Update_Palette_Changer reports failed loads
// while it stands there.
constinit int g_Palette_State = PALETTE_IDLE;
// Stays null unless F5 opened the report, so whoever writes or closes it tests it first.
constinit FILE *g_Palette_Report = nullptr;
// Setting this to 0 is the request for a load: with no sweep running, the next Step_Palette_Sweep
// sees the 0 and returns true.
constinit int g_Palette_Loaded = 0;
constinit int g_Palette_Dialog_Built = 0;
constinit int g_Palette_Combo_Pick = 0;
// Filled by Fill_Character_List and read by the dialog's LOAD, which turns a list index back into
// a variant and a character from it.
constinit int g_Palette_Available[PALETTE_VARIANTS][PALETTE_CHARS] = {};
static_assert(PALETTE_VARIANTS == COSTUME_COUNT, "one palette variant per costume");
constinit int g_Palette_Color_Set = PALETTE_DIFFUSE;
// Red, green, blue and alpha as they stood right after the load; the dialog's per-channel resets
// go back to these.
constinit float g_Palette_Default_Color[PALETTE_COLOR_SETS][PALETTE_MATERIALS][4] = {};
constinit int g_Palette_Tick = 0;
constinit float g_Palette_Yaw = 0.0f;
constinit float g_Palette_Pitch = 0.0f;

// The default colour table is indexed with the model's own material numbers, so it must have room
// for as many as a model can hold.
static_assert(PALETTE_MATERIALS == MODEL_MATERIAL_MAX);

namespace {

constexpr uint32_t PALETTE_CLEAR_COLOR = 0xFF000040u;
constexpr uint32_t TEXT_WHITE = 0xFFFFFFFFu;

constexpr float TURN_STEP = 0.03f;      // radians per frame while a turning key is down
// Just under a quarter turn, where the sine used for the eye height has all but reached 1.
constexpr float PITCH_LIMIT = 1.57f;
constexpr float EYE_DISTANCE = 1800.0f;
constexpr float MODEL_Y = -600.0f;

// Without shaders the pose is shown as a marker mesh at every joint.
constexpr float JOINT_MESH_TURN = 90.0f;   // degrees about X

// The characters that carry a halo above the head in the changer.
constexpr int HALO_MESH_ROW = 0;
constexpr int HALO_TEXTURE = 78;
constexpr float HALO_Y = 1000.0f;
constexpr float HALO_SCALE = 3.0f;
constexpr int HALO_CHARS[] = {3, 6, 8, 10, 12, 14, 19, 20, 22, 25, 28, 30, 31, 32, 33, 34, 36};

// The fade is one dark texel of the HUD sheet stretched over the screen.
constexpr int FADE_TEXTURE = 22;
constexpr Sheet_Piece FADE_TEXEL = {305, 351, 306, 352};
// A full fade of 255 loses 10 a frame: 25 frames bring it to 5, and the 26th to 0.
constexpr int FADE_STEP = 10;
constexpr int FADE_FULL = 255;

constexpr int BLINK_LAST = 10;   // g_Palette_Blink counts up to here, blinking meanwhile
constexpr int CHAIN_FLAGS_AT_REST = 6;

constexpr float LIGHT_PRESET_COLOR[PALETTE_LIGHT_PRESETS][3] = {{255, 255, 255}, {110, 110, 110}, {200, 50, 50}};
constexpr const char *LIGHT_PRESET_TEXT[PALETTE_LIGHT_PRESETS] = {"Ｌ　照明：通常", "Ｌ　照明：暗め",
                                                                  "Ｌ　照明：夕方"};
constexpr const char *COLOR_SET_NAME[PALETTE_COLOR_SETS] = {"Diffuse", "Ambient", "Emissive"};
constexpr const char *CHANNEL_NAME[3] = {"R", "G", "B"};
constexpr const char *LIST_ENTRY_FORMAT[PALETTE_LIST_VARIANTS] = {"１Ｐ：%s", "２Ｐ：%s", "３Ｐ：%s", "４Ｐ：%s"};
constexpr const char *PACK_FORMAT = "Obj_Data_Qv\\Obj_%d%s\\Motion.mot";
// Character, name, costume and pass: character 30, which has an empty name, failing on costume 0
// in pass 1 gives "Not:30::0:1".
constexpr const char *REPORT_LINE_FORMAT = "Not:%d:%s:%d:%d\n";

// F1, F2, F3, F4: each acts once per press.
constexpr int EDIT_KEYS[4] = {VK_F1, VK_F2, VK_F3, VK_F4};
// An entry is 1 from the frame its key was acted on until the key is seen up again.
constinit int s_key_latch[4] = {};

// Picks the set by the same numbers as Get_Palette_Color, but returns a copy; a set that is
// neither diffuse nor ambient gives the emissive colour.
Gfx_Color_Value Loaded_Color(const Gfx_Material &m, int set)
{
    return set == PALETTE_DIFFUSE ? m.Diffuse : set == PALETTE_AMBIENT ? m.Ambient : m.Emissive;
}

// Tests the pack by really opening it, so a file that is there but cannot be opened also sends the
// load to the plain folder.
bool Pack_Opens(const char *path)
{
    FILE *f = Open_File(path, "rb");
    if (!f)
        return false;
    Close_File(f);
    return true;
}

void Release_Fighter_Slots()
{
    for (int slot : {MODEL_SLOT_P1, MODEL_SLOT_P2})
        Release_Model_Slot(slot);
}

// Clears the pointer as well, so a second call does nothing and later failed loads find no report
// to write to.
void Close_Report()
{
    if (g_Palette_Report)
        Close_File(g_Palette_Report);
    g_Palette_Report = nullptr;
}

void Copy_Default_Colors()
{
    // The count is 0 unless the slot holds a loaded model with its materials, so the loop body can
    // use the model pointer without a test of its own.
    const int count = Get_Palette_Material_Count();
    for (int set = 0; set < PALETTE_COLOR_SETS; set++) {
        for (int k = 0; k < count; k++) {
            const Gfx_Color_Value c = Loaded_Color(g_Model_Work[MODEL_SLOT_P1]->materials[k], set);
            float *out = g_Palette_Default_Color[set][k];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        }
    }
}

// Every existing pack of variants 0-3 becomes a list entry, in the order LOAD counts them.
void Fill_Character_List(Window_Handle dialog)
{
    // The list is emptied first because this runs again after each load; otherwise the entries
    // would pile up and no longer match the counting in LOAD.
    Send_Dlg_Item_Message(dialog, IDC_PALETTE_LIST, CB_RESETCONTENT, 0, 0);
    for (int variant = 0; variant < PALETTE_VARIANTS; variant++) {
        for (int id = 0; id < PALETTE_CHARS; id++) {
            char path[96];
            std::snprintf(path, sizeof path, PACK_FORMAT, id, Costume_Suffix(variant));
            // Variants from PALETTE_LIST_VARIANTS on are marked unavailable even when their pack
            // exists. The test also keeps LIST_ENTRY_FORMAT, which has no entry for them, from
            // being read past its end.
            const bool listed = variant < PALETTE_LIST_VARIANTS && File_Exists(path);
            g_Palette_Available[variant][id] = listed ? 1 : 0;
            if (!listed)
                continue;
            char entry[96];
            std::snprintf(entry, sizeof entry, LIST_ENTRY_FORMAT[variant], Get_Char_Name(id));
            Send_Dlg_Item_Message(dialog, IDC_PALETTE_LIST, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(entry));
        }
    }
}

/*
Show_Palette_Dialog

There is one dialog: LOAD ends it and the load that follows builds the
next one; every other load (the sweep loads once a frame) puts the live
dialog's controls to the new model instead of opening another window.
*/
void Show_Palette_Dialog()
{
    // The first dialog starts on entry 0; later ones return to the entry last picked, since the
    // list has just been refilled and has lost its selection.
    const int built_before = g_Palette_Dialog_Built;
    if (Is_Dialog(g_Palette_Dialog))
        Init_Palette_Dialog_Controls(g_Palette_Dialog);
    else
        g_Palette_Dialog =
            Create_Dialog_Param(g_Instance, &PALETTE_DIALOG_TEMPLATE, g_Main_Window, Palette_Dialog_Proc, 0);
    Fill_Character_List(g_Palette_Dialog);
    Send_Dlg_Item_Message(g_Palette_Dialog, IDC_PALETTE_LIST, CB_SETCURSEL,
                          static_cast<uintptr_t>(built_before ? g_Palette_Combo_Pick : 0), 0);
    g_Palette_Dialog_Built = 1;
}

/*
Load_Palette_Character

The costume's own folder when its pack is there, else the character's
plain folder read without the costume's scaling.
*/
void Load_Palette_Character()
{
    Char_Work &row = g_Char_Work[0];
    // Set before the outcome is known, so a pack that fails to load is not tried again every
    // frame; it takes LOAD or the sweep to ask for another.
    g_Palette_Loaded = 1;
    g_Loading_Busy = 1;
    Release_Fighter_Slots();
    // Each costume takes its own block of PALETTE_CHARS ids: character 5 in costume 2 is 5 + 2 *
    // PALETTE_CHARS. The id keeps the costume even when the plain folder is read below.
    const int model_id = row.char_id + PALETTE_CHARS * row.costume;
    char path[96];
    std::snprintf(path, sizeof path, PACK_FORMAT, row.char_id, Costume_Suffix(row.costume));
    if (Pack_Opens(path)) {
        Load_Char_Motion_Mot(model_id, path, MODEL_SLOT_P1, Check_Costume_Scale(0));
    } else {
        std::snprintf(path, sizeof path, PACK_FORMAT, row.char_id, "");
        Load_Char_Motion_Mot(model_id, path, MODEL_SLOT_P1, false);
    }
    if (row.load_check == 0) {
        // Opening for writing and closing at once leaves an empty file; its presence is the whole
        // message.
        FILE *marker = Open_File(PALETTE_MARKER_FILE, "w");
        if (marker)
            Close_File(marker);
    }
    g_Loading_Busy = 0;
    // The defaults must be copied after the load and before the dialog is shown, because the
    // dialog's controls take their first trackbar positions from them. Those positions are for the
    // diffuse colour of material 0, which is why the selection goes back there too.
    Copy_Default_Colors();
    g_Palette_Color_Set = PALETTE_DIFFUSE;
    g_Palette_Material = 0;
    Show_Palette_Dialog();
    // Clock, phase and speed at zero hold the new model at the start of its motion.
    row.clock = 0.0f;
    row.phase = 0;
    row.clock_speed = 0.0f;
}

/*
Step_Palette_Sweep

The sweep's bookkeeping for this frame; true when the frame loads. The
report is optional (state 2 starts a sweep without one), so it is only
written and closed when it was opened.
*/
bool Step_Palette_Sweep()
{
    Char_Work &row = g_Char_Work[0];
    // F5 counts only while idle, so holding it does not restart a running sweep. The switch below
    // sees the new state at once, and the first load falls in this same frame. If the report
    // cannot be opened, the sweep still runs, without one.
    if (g_Palette_State == PALETTE_IDLE && Get_Key_State(VK_F5) < 0) {
        g_Palette_Report = Open_File(PALETTE_REPORT_FILE, "w");
        g_Palette_State = PALETTE_SWEEP_START;
    }
    switch (g_Palette_State) {
    // This frame loads character 0 in costume 0, so pass 0 can step the costume before each of its
    // own loads.
    case PALETTE_SWEEP_START:
        g_Palette_State = PALETTE_SWEEP_PASS_0;
        row.char_id = 0;
        row.costume = 0;
        row.sweep_pass = 0;
        return true;
    // Pass 1 loads costume 0 of each character. It steps first because character 0 was already set
    // up by the frame that ended pass 0.
    case PALETTE_SWEEP_PASS_1:
        row.char_id++;
        row.costume = 0;
        g_Palette_Loaded = 0;
        if (row.char_id > PALETTE_SWEEP_LAST_CHAR) {
            g_Palette_State = PALETTE_IDLE;
            Close_Report();
        }
        return true;
    case PALETTE_SWEEP_PASS_0:
        // Pass 0 goes through the costumes of one character before moving on: after costume
        // PALETTE_SWEEP_COSTUMES - 1 comes costume 0 of the next character.
        if (++row.costume >= PALETTE_SWEEP_COSTUMES) {
            row.costume = 0;
            row.char_id++;
        }
        // Past the last character the numbers are set back here, so the load of this same frame is
        // already character 0 of pass 1.
        if (row.char_id > PALETTE_SWEEP_LAST_CHAR) {
            g_Palette_State = PALETTE_SWEEP_PASS_1;
            row.char_id = 0;
            row.costume = 0;
            row.sweep_pass = 1;
        }
        return true;
    default:
        // Outside the sweep a frame loads only when a load was asked for by setting
        // g_Palette_Loaded to 0.
        return g_Palette_Loaded == 0;
    }
}

// The characters 0-29 carry their display names; the sweep's higher numbers an empty one.
void Report_Failed_Load()
{
    if (!g_Palette_Report)
        return;
    const Char_Work &row = g_Char_Work[0];
    // The name is converted from UTF-8 to Shift-JIS for the report; the string object has to
    // outlive the fprintf that uses its buffer.
    const std::string name = Utf8_To_Sjis(Get_Char_Name(row.char_id));
    std::fprintf(g_Palette_Report, REPORT_LINE_FORMAT, row.char_id, name.c_str(), row.costume, row.sweep_pass);
    // Flushed line by line, so the failures found so far are in the file even if a later load ends
    // the program.
    std::fflush(g_Palette_Report);
}

// Both halves are needed, the motion set and a model marked as loaded; either one missing counts
// as a failed load in the sweep.
bool Row_Zero_Loaded()
{
    const Model_Work *model = g_Model_Work[MODEL_SLOT_P1];
    return g_Motion_Set[MODEL_SLOT_P1] && model && model->loaded == 1;
}

// Get_Key_State is negative while a key is down. The first call that sees it down returns true and
// sets the latch; later calls return false until one sees the key up.
bool Take_Key_Press(int key)
{
    if (Get_Key_State(EDIT_KEYS[key]) >= 0) {
        s_key_latch[key] = 0;
        return false;
    }
    if (s_key_latch[key])
        return false;
    s_key_latch[key] = 1;
    return true;
}

void Read_Edit_Keys()
{
    bool changed = false;
    // Read once before the loop, so F1 and F2 pressed in the same frame both step from this number
    // and the later F2 wins: from material 3, F1 gives 2, then F2 gives 4. The colour set is read
    // afresh each time, so F3 and F4 together cancel out in the middle of the range.
    const int material = static_cast<int>(g_Palette_Material);
    for (int key = 0; key < 4; key++) {
        if (!Take_Key_Press(key))
            continue;
        changed = true;
        if (key < 2) {
            const int next = material + (key == 1 ? 1 : -1);
            if (next >= 0 && next < Get_Palette_Material_Count())
                g_Palette_Material = static_cast<uint32_t>(next);
            // The blink starts over even when the step was refused at either end, so the key press
            // still points out the selected material.
            g_Palette_Blink = 0;
        } else {
            const int next = g_Palette_Color_Set + (key == 3 ? 1 : -1);
            if (next >= 0 && next < PALETTE_COLOR_SETS)
                g_Palette_Color_Set = next;
        }
    }
    if (changed)
        Show_Palette_Trackbars(g_Palette_Dialog);
}

// Scales the 0-1 colour to 0-255 and cuts off the fraction: 0.5 gives 127.5 and shows 127. Without
// a selected material it shows 0.
int Color_Value(int channel)
{
    const Gfx_Color_Value *c = Get_Palette_Color(g_Palette_Color_Set, static_cast<int>(g_Palette_Material));
    if (!c)
        return 0;
    const float v = channel == 0 ? c->r : channel == 1 ? c->g : c->b;
    return static_cast<int>(v * 255.0f);
}

void Show_Dialog_Texts()
{
    char text[32];
    for (int channel = 0; channel < 3; channel++) {
        std::snprintf(text, sizeof text, "%d", Color_Value(channel));
        // The three value boxes must have consecutive ids in the order red, green, blue.
        Set_Dlg_Item_Text(g_Palette_Dialog, IDC_PALETTE_VALUE_R + channel, text);
    }
    Set_Dlg_Item_Text(g_Palette_Dialog, IDC_PALETTE_SET_NAME, COLOR_SET_NAME[g_Palette_Color_Set]);
    std::snprintf(text, sizeof text, "%u", g_Palette_Material);
    Set_Dlg_Item_Text(g_Palette_Dialog, IDC_PALETTE_MATERIAL, text);
}

void Turn_View()
{
    if (Get_Key_State('W') < 0)
        g_Palette_Pitch += TURN_STEP;
    if (Get_Key_State('S') < 0)
        g_Palette_Pitch -= TURN_STEP;
    if (Get_Key_State('A') < 0)
        g_Palette_Yaw += TURN_STEP;
    if (Get_Key_State('D') < 0)
        g_Palette_Yaw -= TURN_STEP;
    // The pitch is held within its limit after both keys are applied; the yaw is left to grow, as
    // sine and cosine repeat by themselves.
    g_Palette_Pitch = g_Palette_Pitch < -PITCH_LIMIT ? -PITCH_LIMIT : g_Palette_Pitch > PITCH_LIMIT ? PITCH_LIMIT
                                                                                                    : g_Palette_Pitch;
    g_Camera_Target = {0.0f, 0.0f, 0.0f};
    Char_Work &row = g_Char_Work[0];
    row.pos_x = 0.0f;
    row.pos_y = MODEL_Y;
    row.pos_z = 0.0f;
    // The pitch moves only the eye's height and does not shorten its reach in x and z. At the
    // limit the eye is about 1800 up and 1800 out, looking down at about 45 degrees, so the view
    // never lines up with the up vector.
    const Gfx_Vector3 eye = {EYE_DISTANCE * std::sin(g_Palette_Yaw), EYE_DISTANCE * std::sin(g_Palette_Pitch),
                             EYE_DISTANCE * std::cos(g_Palette_Yaw)};
    const Gfx_Vector3 at = {0.0f, 0.0f, 0.0001f};
    const Gfx_Vector3 up = {0.0f, 1.0f, 0.0f};
    Matrix_Look_At_RH(&g_View_Matrix, &eye, &at, &up);
    g_Device->SetTransform(GFX_TS_VIEW, &g_View_Matrix);
}

// A fade from the win screen leaves the fighter standing, out of the fight.
void Put_Row_Zero_At_Rest()
{
    Char_Work &row = g_Char_Work[0];
    row.state = STAND;
    row.clock = 0.0f;
    row.clock_speed = 0.0f;
    row.phase = 0;
    row.air_kind = 0;
    row.hit_react = 0;
    row.hit_lock = 0;
    row.ko = 1;
    row.busy_a = 1;
    row.busy_b = 1;
    row.attack_armed = 1;
    for (int i = 0; i < CHAIN_FLAGS_AT_REST; i++)
        row.chain_used[static_cast<size_t>(i)] = 1;
    row.end_state = 2;
    row.hit_immune = 1;
    g_Round_Phase = ROUND_OVER;
}

bool Wears_Halo(int char_id)
{
    for (int id : HALO_CHARS)
        if (id == char_id)
            return true;
    return false;
}

void Draw_Joint_Markers(const Motion &motion)
{
    // The count comes from the motion data, so BONE_MAX also bounds it against the matrix table.
    for (int b = 0; b < motion.bone_count && b < BONE_MAX; b++) {
        const Gfx_Matrix &m = g_Char_Bone_Matrix[0][static_cast<size_t>(b)];
        Draw_Mesh_Slot(JOINT_MESH_ROW, m._41, m._42, m._43, JOINT_MESH_SCALE, JOINT_MESH_SCALE, JOINT_MESH_SCALE,
                       JOINT_MESH_TURN, MESH_AXIS_X, TEXMODE_OWN, BLEND_ALPHA, g_Default_Material);
    }
}

void Draw_Fighter()
{
    Char_Work &row = g_Char_Work[0];
    if (!g_Motion_Set[MODEL_SLOT_P1])
        return;
    // The fighter is turned back to the same pose every frame, so the view changes through the
    // camera alone.
    row.facing = 1;
    row.yaw = -HALF_PI;
    row.model_yaw = -HALF_PI;
    row.rot_x = 0.0f;
    row.tilt = 0.0f;
    row.model_pitch = 0.0f;
    row.model_tilt = 0.0f;
    row.obj_id = row.char_id;
    Update_Char_Action(0);
    // Tested after Update_Char_Action, since the state is about to be used as an index into the
    // motions.
    if (row.state < 0 || row.state >= MOTION_SET_SIZE)
        return;
    Motion *motion = &g_Motion_Set[MODEL_SLOT_P1]->motions[row.state];
    Model_Work *model = g_Model_Work[MODEL_SLOT_P1];
    if (motion->loaded != 1)
        return;
    // The pose is worked out before either way of drawing it, the joint markers or the shaded
    // model.
    Char_Math(motion, MODEL_SLOT_P1, row.clock, 0, model, 0);
    if (g_Custom.no_shader)
        Draw_Joint_Markers(*motion);
    else
        Char_DS(motion, MODEL_SLOT_P1, row.clock, 0, model);
}

void Draw_Texts()
{
    char text[64];
    std::snprintf(text, sizeof text, "マテリアル番号%u", g_Palette_Material);
    Draw_Text(20, text, 10.0f * g_Scale_X, 5.0f * g_Scale_Y, TEXT_WHITE);
    for (int channel = 0; channel < 3; channel++) {
        std::snprintf(text, sizeof text, "%s %s:%d", COLOR_SET_NAME[g_Palette_Color_Set], CHANNEL_NAME[channel],
                      Color_Value(channel));
        Draw_Text(18, text, 10.0f * g_Scale_X, (35.0f + 20.0f * static_cast<float>(channel)) * g_Scale_Y, TEXT_WHITE);
    }
    Draw_Text(18, "ＡorＤ　横回転", 495.0f * g_Scale_X, 5.0f * g_Scale_Y, TEXT_WHITE);
    Draw_Text(18, "ＷorＳ　縦回転", 495.0f * g_Scale_X, 25.0f * g_Scale_Y, TEXT_WHITE);
    // A preset number out of range is drawn as preset 0; the variable itself is left alone.
    // Draw_Palette_Frame makes the same choice for the light, so text and light agree.
    const int preset = g_Palette_Light_Preset >= 0 && g_Palette_Light_Preset < PALETTE_LIGHT_PRESETS
                           ? g_Palette_Light_Preset
                           : 0;
    Draw_Text(18, LIGHT_PRESET_TEXT[preset], 495.0f * g_Scale_X, 55.0f * g_Scale_Y, TEXT_WHITE);
}

void Draw_Fade()
{
    // The fade counts down even in a frame where the sheet batch cannot begin.
    if (g_Win_Fade > 0)
        g_Win_Fade = g_Win_Fade > FADE_STEP ? g_Win_Fade - FADE_STEP : 0;
    // The piece is one texel in size, so scaling by the whole screen size makes it cover the
    // screen.
    if (!Begin_Sheet_Batch(GFX_SPRITE_ALPHABLEND, VIRTUAL_WIDTH * g_Scale_X, VIRTUAL_HEIGHT * g_Scale_Y))
        return;
    // The fade value goes into the top byte as alpha: 245 gives 0xF5FFFFFF, and 0 draws nothing
    // visible.
    Draw_Sheet_Piece(FADE_TEXTURE, FADE_TEXEL, 0.0f, 0.0f, (static_cast<uint32_t>(g_Win_Fade) << 24) | 0x00FFFFFFu);
    g_Sprite->End();
}

void Draw_Palette_Frame()
{
    const uint32_t clear = g_Custom.depth16 ? GFX_CLEAR_TARGET : Get_Frame_Clear_Flags();
    g_Device->BeginScene();
    g_Device->Clear(0, nullptr, clear, PALETTE_CLEAR_COLOR, 1.0f, 0);
    Invalidate_State_Caches();
    Turn_View();
    // Must come before Draw_Fade, which lowers the value in the same frame; a fade that starts at
    // 255 therefore puts the fighter at rest once, before it is first drawn.
    if (g_Win_Fade == FADE_FULL)
        Put_Row_Zero_At_Rest();
    const int preset = g_Palette_Light_Preset >= 0 && g_Palette_Light_Preset < PALETTE_LIGHT_PRESETS
                           ? g_Palette_Light_Preset
                           : 0;
    // The preset overwrites the light colour of the current stage's row, so it has to be written
    // before Draw_Fighter.
    if (g_Stage_Type >= 0 && g_Stage_Type < STAGE_LIGHT_ROWS) {
        const float *c = LIGHT_PRESET_COLOR[preset];
        g_Stage_Light_Color[static_cast<size_t>(g_Stage_Type)] = {c[0], c[1], c[2]};
    }
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    // The fighter is drawn with both sides of its faces; culling comes back on for the halo.
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Draw_Fighter();

    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CCW);
    if (Wears_Halo(g_Char_Work[0].char_id))
        Draw_Mesh_Slot(HALO_MESH_ROW, 0.0f, HALO_Y, 0.0f, HALO_SCALE, HALO_SCALE, HALO_SCALE,
                       g_Palette_Yaw / g_Deg_To_Rad, MESH_AXIS_Y, HALO_TEXTURE, BLEND_ALPHA, g_Default_Material);
    Set_Render_State_Cached(GFX_RS_CULLMODE, GFX_CULL_CW);

    Draw_Texts();
    // Drops the depth the fighter and the halo left behind, so they cannot hide the fade drawn
    // next.
    g_Device->Clear(0, nullptr, GFX_CLEAR_ZBUFFER, 0, 1.0f, 0);
    Draw_Fade();
    g_Device->EndScene();
    // A frame that is not to be shown is still drawn in full, so the fade and the fighter's action
    // advance at the same rate.
    if (g_Draw_Frame == 1)
        g_Device->Present(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

int Update_Palette_Changer()
{
    Char_Work &row = g_Char_Work[0];
    row.obj_id = row.char_id;
    // The blink counter rises by one every PALETTE_BLINK_STEP_FRAMES calls and stops at
    // BLINK_LAST, until a change of material sets it back to 0.
    if (++g_Palette_Tick >= PALETTE_BLINK_STEP_FRAMES) {
        g_Palette_Tick = 0;
        if (g_Palette_Blink < BLINK_LAST)
            g_Palette_Blink++;
    }

    if (Step_Palette_Sweep())
        Load_Palette_Character();
    // In the sweep a failed load is reported and the frame ends without drawing. Outside it the
    // frame goes on, and Draw_Fighter leaves the model out when there is no motion set.
    if (g_Palette_State >= PALETTE_SWEEP_START && !Row_Zero_Loaded()) {
        Report_Failed_Load();
        return 1;
    }

    Read_Edit_Keys();
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(r)];
        if (cw.posed == 0)
            g_Char_Bone_Matrix[static_cast<size_t>(r)] = {};
        cw.pose_step = 1;
    }
    Show_Dialog_Texts();

    // Loading, the report, the keys and the dialog texts come before this test and so work without
    // a device; only the drawing needs one.
    if (!g_Device)
        return 0;
    Draw_Palette_Frame();
    return 1;
}
