// scenes_title.cpp -- the title: the reset of scene 0, the menu with its spinning marker and trail
#include "scenes/scenes_local.h"

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_view.h"
#include "render/render.h"
#include "core/core.h"
#include "sound/sound.h"

#include <cstdio>
#include <ctime>

namespace {

constexpr int KEEP = -1;   // a confirm leaves this word as it is

// Each item: where its marker spins (world units; the eye looks along +z,
// so a larger x is further left on screen), and what a confirm sets.
struct Title_Row {
    float x, y;
    int cpu_control_1;
    int game_mode;
    int team_mode;
    int scene;
};

constexpr Title_Row TITLE_ROWS[TITLE_ITEM_COUNT] = {
    {340.0f, 67.0f, 1, KEEP, 0, SCENE_SELECT_START},                   // arcade: the mode is already arcade
    {300.0f, -13.0f, 1, GAME_MODE_ARCADE, 1, SCENE_SELECT_START},      // team arcade
    {130.0f, -93.0f, 0, GAME_MODE_VERSUS, 0, SCENE_SELECT_START},      // versus
    {220.0f, -173.0f, KEEP, KEEP, KEEP, KEEP},                          // team versus: refused
    {200.0f, -253.0f, 1, GAME_MODE_TRAINING, 0, SCENE_SELECT_START},   // training
    {180.0f, -333.0f, KEEP, KEEP, KEEP, SCENE_OPTIONS},                 // options
};

constexpr float MARKER_START_Y = 70.0f;
constexpr float MARKER_SCALE = 8.0f;
constexpr float MARKER_SPIN_STEP = 2.0f;   // degrees per frame
constexpr float TRAIL_ALPHA_STEP = 0.09f;  // copy i is drawn at alpha 0.09 x i
constexpr int MARKER_MESH = 30;            // "X_Data\Deb_Red.x"

constexpr float TITLE_FOV = 0.785398f;
constexpr float TITLE_NEAR = 1.0f;
// The 512 x 512 picture fills the 640 x 480 virtual screen.
constexpr float TITLE_SCALE_X = 1.25f;
constexpr float TITLE_SCALE_Y = 0.9375f;
constexpr Sheet_Piece TITLE_PICTURE = {0, 0, 512, 512};
constexpr float WIDE_PICTURE_SHIFT = 0.75f;
constexpr Gfx_Vector3 TITLE_LIGHT_DIRECTION = {-100.0f, -100.0f, -10.0f};

constexpr int INFO_TEXT_HEIGHT = 14;
constexpr uint32_t INFO_TEXT_COLOR = 0xFF00FF00;
constexpr float MEMORY_X = 10.0f, MEMORY_Y = 420.0f;
constexpr float DATE_X = 460.0f, DATE_Y = 425.0f;
constexpr float TIME_X = 530.0f, TIME_Y = 440.0f;

Char_Work &Title_Row_Work()
{
    return g_Char_Work[0];
}

// The cursor, held in the menu: a value left by another scene starts over at arcade.
int Title_Cursor()
{
    if (g_Game_Mode < 0 || g_Game_Mode >= TITLE_ITEM_COUNT)
        g_Game_Mode = TITLE_ARCADE;
    return g_Game_Mode;
}

void Confirm_Title_Item(int item)
{
    const Title_Row &row = TITLE_ROWS[item];
    Play_Se(SE_KINN, SE_VOLUME_ARG);
    g_Scene = SCENE_SELECT_START;
    if (row.cpu_control_1 != KEEP)
        g_Cpu_Control[1] = row.cpu_control_1;
    if (row.game_mode != KEEP)
        g_Game_Mode = row.game_mode;
    if (row.team_mode != KEEP)
        g_Team_Mode = row.team_mode;
    if (row.scene != KEEP)
        g_Scene = row.scene;
    Set_Menu_Latch(0, MENU_BUTTON_1);
}

void Set_Title_Projection()
{
    Matrix_Perspective_Fov_RH(&g_Proj_Matrix, TITLE_FOV, g_Screen_Width / g_Screen_Height, TITLE_NEAR, g_Far_Clip);
    g_Device->SetTransform(GFX_TS_PROJECTION, &g_Proj_Matrix);
}

void Draw_Title_Picture()
{
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_FALSE);
    if (!Begin_Sheet_Batch(GFX_SPRITE_ALPHABLEND, g_Text_Scale_X * TITLE_SCALE_X, g_Text_Scale_Y * TITLE_SCALE_Y))
        return;
    Set_Alpha_Blend_Cached();
    float x0 = 0.0f;
    if (g_Wide_Screen && g_Aspect_Fixed && g_Resolution_Index >= 0 && g_Resolution_Index < RESOLUTION_COUNT)
        x0 = g_Wide_Offset_X[g_Resolution_Index] * WIDE_PICTURE_SHIFT;
    Draw_Sheet_Piece(TITLE_TEXTURE, TITLE_PICTURE, x0, 0.0f, MENU_WHITE);
    g_Sprite->End();
}

void Light_Title()
{
    Set_Render_State_Cached(GFX_RS_AMBIENT, 0xFFFFFFFF);
    g_Light0.Direction = TITLE_LIGHT_DIRECTION;
    g_Device->SetLight(0, &g_Light0);
    g_Device->LightEnable(0, 1);
}

// The trail follows where the marker was last frame: copy i closes 1/i of
// its distance each frame, so copy 1 snaps and copy 10 lags furthest.
float Ease_Trail(float trail, float y, int i)
{
    const float step = (y - trail) / static_cast<float>(i);
    if (y > trail)
        return trail + step > y ? y : trail + step;
    if (y < trail)
        return trail + step < y ? y : trail + step;
    return trail;
}

void Draw_Menu_Marker(int item)
{
    Char_Work &row = Title_Row_Work();
    float &spin = row.preview_anim[3];
    spin += MARKER_SPIN_STEP;
    if (spin >= 360.0f)
        spin -= 360.0f;

    const float x = TITLE_ROWS[item].x;
    const float y = row.preview_anim[1];
    for (int i = 1; i <= TITLE_TRAIL_COUNT; i++) {
        float &trail = g_Title_Trail[i - 1];
        if (g_Title_Trail_Ready == 0)
            trail = y;
        if (i == TITLE_TRAIL_COUNT)
            g_Title_Trail_Ready = 1;
        trail = Ease_Trail(trail, y, i);
        if (g_Scene == SCENE_TITLE)
            Draw_Mesh_Slot_Alpha(MARKER_MESH, TRAIL_ALPHA_STEP * static_cast<float>(i), x, trail, 0.0f, MARKER_SCALE,
                                 MARKER_SCALE, MARKER_SCALE, spin, MESH_AXIS_Y, TEXMODE_OWN);
    }

    // The marker itself jumps to its item; only the trail eases.
    row.preview_anim[1] = TITLE_ROWS[item].y;
    if (g_Scene == SCENE_TITLE)
        Draw_Mesh_Slot(MARKER_MESH, x, row.preview_anim[1], 0.0f, MARKER_SCALE, MARKER_SCALE, MARKER_SCALE, spin,
                       MESH_AXIS_Y, TEXMODE_OWN, BLEND_ALPHA, g_Default_Material);
}

void Draw_Info_Text(const char *text, float x, float y)
{
    Draw_Text(INFO_TEXT_HEIGHT, text, x * g_Scale_X, y * g_Scale_Y, INFO_TEXT_COLOR);
}

// The video memory and the local date and time in the corners.
void Draw_Title_Info()
{
    char text[96];
    Read_Ddraw_Caps();
    std::snprintf(text, sizeof text, "Total:%d\nFree :%d", static_cast<int>(g_Ddraw_Caps.vid_mem_total),
                  static_cast<int>(g_Ddraw_Caps.vid_mem_free));
    Draw_Info_Text(text, MEMORY_X, MEMORY_Y);

    const std::time_t now = std::time(nullptr);
    const std::tm *local = std::localtime(&now);
    if (!local)
        return;
    std::snprintf(text, sizeof text, "%d年%d月%d日", local->tm_year + 1900, local->tm_mon + 1, local->tm_mday);
    Draw_Info_Text(text, DATE_X, DATE_Y);
    std::snprintf(text, sizeof text, "%d:%d:%d", local->tm_hour, local->tm_min, local->tm_sec);
    Draw_Info_Text(text, TIME_X, TIME_Y);
}

}  // namespace

int Is_Title_Item_Refused(int item)
{
    if (item == TITLE_TEAM_VERSUS)
        return 1;
    // Network play has two machines: only versus (and the options) make sense.
    return g_Net_Mode != NET_MODE_OFF &&
           (item == TITLE_ARCADE || item == TITLE_TEAM_ARCADE || item == TITLE_TRAINING);
}

int Init_Title()
{
    Reset_Render_State_Cache();
    g_Round_Count = g_Round_Count_Saved;
    Set_Roster_From_Pass();

    g_Sound.Stop_Bgm(0);
    g_Sound.Set_Play_Volume(g_Master_Volume);
    g_Sound.Set_Bgm_Volume(0, g_Master_Volume);
    g_Sound.Set_Se_Volume(g_Master_Volume);

    Char_Work &row = Title_Row_Work();
    row.preview_anim = {0.0f, MARKER_START_Y, 0.0f, 0.0f};
    g_Game_Mode = TITLE_ARCADE;
    g_Title_Trail_Ready = 0;
    g_Loading_Busy = 0;
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        Char_Work &cw = g_Char_Work[r];
        cw.team_pick_count = 0;
        cw.char_id = r;
        cw.sel_char = r;
        cw.sel_costume = 0;
    }
    g_Arcade_Stage = 0;
    g_Pre_Battle_Entered = 0;
    g_Team_Mode = 0;
    row.select_state = 0;
    g_Match_Wins[0] = g_Match_Wins[1] = 0;
    for (int input : {MENU_UP, MENU_DOWN, MENU_LEFT, MENU_RIGHT})
        for (int p = 0; p < 2; p++)
            *Get_Menu_Latch(p, input) = 0;
    g_Camera_Target = {0.0f, 0.0f, 0.0f};

    if (g_Device) {
        for (int i = 0; i < LIGHT_SLOTS; i++)
            g_Device->LightEnable(static_cast<uint32_t>(i), 0);
    }
    Set_Render_State_Cached(GFX_RS_AMBIENT, 0);
    return 1;
}

/*
Read_Title_Input

Up, down and the confirm are each looked at every frame, in that order, so
an up and a confirm on the same frame both act. A refused confirm plays
nothing and leaves its latch clear: moving off and back confirms at once.
*/
int Read_Title_Input()
{
    if (!Poll_Input())
        return 1;
    Read_Held_Directions(0);
    int cursor = Move_Menu_Cursor(Title_Cursor(), TITLE_ITEM_COUNT);
    if (Take_Menu_Press(0, MENU_BUTTON_1) && !Is_Title_Item_Refused(cursor))
        Confirm_Title_Item(cursor);
    return 1;
}

/*
Update_Title

The frame that confirms still shows the title picture, without the marker
and its trail; the marker's place is taken from the cursor before the
confirm changed g_Game_Mode.
*/
int Update_Title()
{
    if (!g_Device || !g_Sprite) {
        Read_Title_Input();
        return 0;
    }
    Invalidate_State_Caches();
    Set_Title_Projection();
    const int item = Title_Cursor();
    Read_Title_Input();
    const int shown = g_Scene == SCENE_TITLE ? Title_Cursor() : item;

    Set_Menu_View();
    g_Device->BeginScene();
    Clear_Menu_Frame(MENU_CLEAR_COLOR);
    Draw_Title_Picture();
    Light_Title();
    Draw_Menu_Marker(shown);
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    Draw_Title_Info();
    return End_Menu_Frame(0);
}
