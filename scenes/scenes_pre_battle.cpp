// scenes_pre_battle.cpp -- the pre-battle scene: the computer's side, the order select, loading both fighters
#include "scenes/scenes_local.h"

#include "assets/assets.h"
#include "anim/anim.h"
#include "battle/battle.h"
#include "battle/battle_records.h"
#include "render/render.h"
#include "core/core.h"
#include "sound/sound.h"

#include <cstdio>

namespace {

// Runs the scene between character select and battle, one frame per Update_Pre_Battle call. On
// entry it settles the computer's side, then each frame reads the team order, draws the picture
// and raises the fade. When the fade is full, the fighters of a one-on-one match are loaded and a
// hold is counted down before the next scene is set. State lives in the g_Char_Work rows, with row
// 0 for player 1 and row 1 for the opponent. prev_team_order keeps the order as first picked,
// while team_order receives the fighting order.
constexpr int FADE_FULL = 255;
constexpr int FADE_STEP = 2;
// Counted from the loading frame itself, which already takes the first step, from 71 to 70.
constexpr int HOLD_FRAMES = 71;
// Also the bound for indexing COSTUME_SUFFIX in Load_Companion.
constexpr int COSTUME_TRIES = 6;       // costumes 0-5 are tried for a look of its own
constexpr int COSTUME_RANDOM = 3;      // the computer's team costumes are 0-2
constexpr int BOSS_STAGE_TYPE = 4;
constexpr int FIRST_BOSS_STAGE = 7, TEAM_BOSS_STAGE = 8;
constexpr int HARDEST_DIFFICULTY = 3;
constexpr int TEAM_BOSSES[TEAM_MEMBER_COUNT] = {10, 11, 12};

// Second bodies: loaded into slot row + 2 with the row's costume suffix.
struct Companion {
    // The row's own character, which brings the second body along; a character not in the table
    // has none.
    int char_id;
    int model_id;
    // A printf format whose single %s takes the costume suffix.
    const char *path;
};
constexpr Companion COMPANIONS[] = {
    {4, 100, "Obj_Data_Qv\\Obj_100%s\\Motion.mot"},
    {10, 102, "Obj_Data_Qv\\Obj_102%s\\Motion.mot"},
    {19, 103, "Obj_Data_Qv\\Obj_103%s\\Motion.mot"},
};

// Pictures of the scene.
constexpr Sheet_Piece BACKGROUND_TEXEL = {500, 500, 501, 501};
constexpr Sheet_Piece VS_PIECE = {379, 355, 511, 511};
constexpr float VS_X = 162.0f, VS_Y = 254.0f;
constexpr int PLATE_W = 241, PLATE_H = 71;
constexpr int PLATE_BAND_TOP = 10, PLATE_BAND_BOTTOM = 61;   // the band team plates are cut to

struct Plate_Sheet {
    int first_char;
    int texture;
    int rows;   // plates per column
};
// Must stay sorted from the highest first_char down, because Get_Name_Plate takes the first entry
// that does not start above the character.
constexpr Plate_Sheet PLATE_SHEETS[] = {{36, 82, 7}, {22, 36, 7}, {8, 34, 7}, {0, 22, 4}};

constexpr float CAPTURE_SPIN_STEP = 0.15f;
constexpr float CAPTURE_HALF = 256.0f;
constexpr Sheet_Piece CAPTURE_PIECE = {0, 0, 512, 512};
// Stretches the 512 x 512 capture to the 640 x 480 layout: 512 * 1.25 = 640 and 512 * 0.9375 =
// 480.
constexpr float CAPTURE_SCALE_X = 1.25f, CAPTURE_SCALE_Y = 0.9375f;
constexpr float CAPTURE_FAST_FADE_ABOVE = 48.0f;
// From 255 the fast step runs 26 frames down to 47, then the slow step takes 59 more to reach 0.
constexpr float CAPTURE_FAST_FADE = 8.0f, CAPTURE_SLOW_FADE = 0.8f;

constexpr int MARK_TEXT_HEIGHT = 35;
constexpr int ORDER_TITLE_HEIGHT = 26;
constexpr int ORDER_HINT_HEIGHT = 12;

Char_Work &Row(int r)
{
    return g_Char_Work[static_cast<size_t>(r)];
}

// A character the computer may fight with; the opponent draw also wants one not yet met.
int Is_Cpu_Pick(int n, bool unbeaten)
{
    // The range test comes first because n indexes the roster tables below.
    if (n < 0 || n >= ROSTER_SIZE)
        return 0;
    return (!unbeaten || g_Roster_Beaten[n] == 0) && g_Roster_Cpu_Pickable[n] == 1 && g_Roster_Boss[n] == 0;
}

// Draws again until a number passes Is_Cpu_Pick, so at least one character up to
// g_Roster_Last_Index has to qualify or the loop does not end.
int Draw_Cpu_Pick(bool unbeaten)
{
    int n;
    do
        n = Random(g_Roster_Last_Index + 1);
    while (!Is_Cpu_Pick(n, unbeaten));
    return n;
}

// In a one-on-one game, stage 1 keeps the opponent already chosen on the select screen. The draw
// is marked as beaten at once, so later draws that ask for an unbeaten character pass it over.
void Draw_Cpu_Opponent()
{
    const int stage = g_Arcade_Stage;
    if ((g_Team_Mode == 0 && stage == 1) || stage == FIRST_BOSS_STAGE || stage >= EXTRA_STAGE)
        return;
    const int n = Draw_Cpu_Pick(true);
    g_Roster_Beaten[n] = 1;
    Row(1).char_id = n;
    if (g_Team_Mode == 1)
        Row(1).team_order[0] = n;
}

// Fills the two places behind the leader, which Draw_Cpu_Opponent draws. These draws ignore the
// beaten marks and are not compared with each other, so a character can appear twice in the team.
void Draw_Cpu_Members()
{
    Char_Work &cpu = Row(1);
    for (int j = 0; j < TEAM_MEMBER_COUNT; j++)
        cpu.team_costume[static_cast<size_t>(j)] = Random(COSTUME_RANDOM);
    cpu.team_order[1] = Draw_Cpu_Pick(false);
    cpu.team_order[2] = Draw_Cpu_Pick(false);
}

// Runs after the random draws and overwrites them where a boss is due. The stage type changes only
// in those cases.
void Set_Boss_Opponent()
{
    Char_Work &cpu = Row(1);
    const int stage = g_Arcade_Stage;
    if (g_Team_Mode == 1) {
        if (stage == TEAM_BOSS_STAGE) {
            for (int j = 0; j < TEAM_MEMBER_COUNT; j++)
                cpu.team_order[static_cast<size_t>(j)] = TEAM_BOSSES[j];
            g_Stage_Type = BOSS_STAGE_TYPE;
        }
        return;
    }
    int boss = -1;
    if (stage >= FIRST_BOSS_STAGE && stage < EXTRA_STAGE)
        boss = 10 + stage - FIRST_BOSS_STAGE;
    else if (stage == EXTRA_STAGE && g_Difficulty == HARDEST_DIFFICULTY)
        boss = 13;
    if (boss < 0)
        return;
    cpu.char_id = boss;
    g_Stage_Type = BOSS_STAGE_TYPE;
}

// The costume a row can wear: its own when the folder has a pack, else 0;
// the computer never looks the same as player 1.
void Settle_Costumes()
{
    for (int r = 0; r < FIGHTER_ROWS; r++)
        if (!Has_Costume_Pack(Row(r).char_id, Row(r).costume))
            Row(r).costume = 0;
    Char_Work &a = Row(0);
    Char_Work &b = Row(1);
    if (a.char_id != b.char_id || a.costume != b.costume)
        return;
    // Starts from 0 and takes the lowest costume that differs from player 1's and has a pack. If
    // both wear 0, the search skips 0 and tries 1 first; if nothing is found, 0 stays.
    b.costume = 0;
    for (int k = 0; k < COSTUME_TRIES; k++) {
        if (k != a.costume && Has_Costume_Pack(b.char_id, k)) {
            b.costume = k;
            break;
        }
    }
}

// The order matters: bosses replace drawn members before the team is copied to prev_team_order,
// which the plates are drawn from, and char_id must be final before the costumes are compared.
void Choose_Cpu_Side()
{
    Char_Work &cpu = Row(1);
    Draw_Cpu_Opponent();
    if (g_Team_Mode == 1)
        Draw_Cpu_Members();
    Set_Boss_Opponent();
    cpu.prev_team_order = cpu.team_order;
    // The costume of the last pick confirmed on the select screen.
    cpu.costume = g_Cpu_Pick_Button;
    if (g_Team_Mode == 1)
        cpu.char_id = cpu.team_order[0];
    Settle_Costumes();
}

// Empties every model slot, companions included. Clearing the motion pointer after the delete
// keeps a later call from deleting the same set twice.
void Free_Fighter_Slots()
{
    for (int s = 0; s < MODEL_SLOT_MAX; s++) {
        Delete_Model(g_Model_Work[s]);
        g_Model_Work_Loaded[s] = 0;
        delete g_Motion_Set[s];
        g_Motion_Set[s] = nullptr;
        g_Motion_Set_Loaded[s] = 0;
    }
}

// Row 0's companion goes into slot 2 and row 1's into slot 3. The row's own model has to be loaded
// already, since its materials are copied over to the companion.
void Load_Companion(int r)
{
    const Char_Work &cw = Row(r);
    for (const Companion &c : COMPANIONS) {
        if (cw.char_id != c.char_id)
            continue;
        char path[64];
        // An index outside 0 to 5 falls back to 0 so that the suffix lookup stays in range.
        const int costume = cw.costume >= 0 && cw.costume < COSTUME_TRIES ? cw.costume : 0;
        std::snprintf(path, sizeof path, c.path, COSTUME_SUFFIX[costume]);
        Load_Char_Motion_Mot(c.model_id, path, r + 2, Check_Costume_Scale(r));
        Copy_Materials_To_Buffer(g_Model_Work[r]);
        Paste_Materials_From_Buffer(g_Model_Work[r + 2]);
    }
}

// Both fighters, on the main thread within one frame. Team battles load
// their members round by round.
void Load_Both_Fighters()
{
    g_Loading_Busy = 1;
    // The busy flag stays set on this early return too; Update_Pre_Battle clears it right after
    // the call.
    if (g_Team_Mode == 1)
        return;
    Free_Fighter_Slots();
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        g_Blend_Bone_Parent[static_cast<size_t>(r)].fill(0);
        g_Blend_Bone_Count[static_cast<size_t>(r)] = 0;
        Write_Debug_Log("M_St\n");
        Load_Fighter_Motion(Make_Motion_Load_Job(r));
        Load_Companion(r);
        Write_Debug_Log("Init_Char_Motion\n");
        Init_Char_Motion(r);
        Write_Debug_Log("Init_Char_Motion_2\n");
    }
}

// White with the fade as alpha, so 128 gives 0x80FFFFFF. The clamp matters because steps of 2 can
// pass 255, and 256 shifted by 24 would leave the 32 bits and give alpha 0.
uint32_t Fade_Color()
{
    const int alpha = g_Pre_Battle_Fade < 0 ? 0 : g_Pre_Battle_Fade > FADE_FULL ? FADE_FULL : g_Pre_Battle_Fade;
    return (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu;
}

void Set_Sprite_Scaling(float sx, float sy)
{
    Gfx_Matrix m;
    Matrix_Scaling(&m, sx, sy, 1.0f);
    g_Sprite->SetTransform(&m);
}

void Draw_Plates()
{
    Set_Sprite_Scaling(g_Scale_X, g_Scale_Y);
    const uint32_t color = Fade_Color();
    if (g_Team_Mode == 0) {
        Sheet_Piece piece;
        int texture;
        if (Get_Name_Plate(Row(0).char_id, &texture, &piece))
            Draw_Sheet_Piece(texture, piece, 40.0f, 60.0f, color);
        if (Get_Name_Plate(Row(1).char_id, &texture, &piece))
            Draw_Sheet_Piece(texture, piece, 360.0f, 360.0f, color);
        return;
    }
    // Plates follow prev_team_order, so they stay in place while the order is chosen; the numbers
    // from Draw_Order_Texts show the new order.
    const float x[2] = {40.0f, 360.0f}, y[2] = {40.0f, 300.0f};
    for (int j = 0; j < TEAM_MEMBER_COUNT; j++) {
        for (int r = 0; r < FIGHTER_ROWS; r++) {
            Sheet_Piece piece;
            int texture;
            if (!Get_Name_Plate(Row(r).prev_team_order[static_cast<size_t>(j)], &texture, &piece))
                continue;
            // The bottom is worked out from the uncut top, so it has to be set before the top
            // moves. A plate at top 71 becomes 81 to 132, a band 51 high.
            piece.bottom = piece.top + PLATE_BAND_BOTTOM;
            piece.top += PLATE_BAND_TOP;
            Draw_Sheet_Piece(texture, piece, x[r], y[r] + 50.0f * static_cast<float>(j), color);
        }
    }
}

// Spin and alpha advance on every call, even when there is no picture to draw.
void Draw_Capture()
{
    g_Screen_Capture_Spin -= CAPTURE_SPIN_STEP;
    if (g_Screen_Capture_Show == 1 && g_Screen_Capture) {
        Gfx_Matrix spin, move, scale, m;
        Matrix_Rotation_Z(&spin, -g_Screen_Capture_Spin);
        Matrix_Translation(&move, CAPTURE_HALF, CAPTURE_HALF, 0.0f);
        Matrix_Scaling(&scale, CAPTURE_SCALE_X * g_Scale_X, CAPTURE_SCALE_Y * g_Scale_Y, 1.0f);
        // The sprite is drawn with its middle at the origin, so it turns about its own centre, is
        // then moved back by 256 and is stretched last. Scaling before the spin would distort the
        // turning picture.
        Matrix_Multiply(&m, &spin, &move);
        Matrix_Multiply(&m, &m, &scale);
        g_Sprite->SetTransform(&m);
        const Gfx_Rect source = {CAPTURE_PIECE.left, CAPTURE_PIECE.top, CAPTURE_PIECE.right, CAPTURE_PIECE.bottom};
        const Gfx_Vector3 center = {CAPTURE_HALF, CAPTURE_HALF, 0.0f};
        const Gfx_Vector3 origin = {0.0f, 0.0f, 0.0f};
        const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(g_Screen_Capture_Alpha)) & 0xFFu;
        g_Sprite->Draw(g_Screen_Capture, &source, &center, &origin, (alpha << 24) | 0x00FFFFFFu);
    }
    g_Screen_Capture_Alpha -= g_Screen_Capture_Alpha >= CAPTURE_FAST_FADE_ABOVE ? CAPTURE_FAST_FADE : CAPTURE_SLOW_FADE;
    // Without this floor the value would keep falling, and a negative one such as -1 masked with
    // 0xFF would come out as 255, fully opaque.
    if (g_Screen_Capture_Alpha < 0.0f)
        g_Screen_Capture_Alpha = 0.0f;
}

void Draw_Order_Texts()
{
    if (g_Team_Mode != 1)
        return;
    char text[16];
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        // The computer does not choose an order on this screen, so its row shows no numbers.
        if (r == 1 && g_Cpu_Control[1] != 0)
            break;
        const float x = r == 0 ? 40.0f : 360.0f, y = r == 0 ? 48.0f : 313.0f;
        for (int j = 0; j < TEAM_MEMBER_COUNT; j++) {
            // The mark is the member's turn, 1 to 3, or 0 while it is not placed. It is written at
            // the member's original position.
            const int mark = Row(r).team_pick_flags[static_cast<size_t>(j)];
            if (mark == 0)
                continue;
            std::snprintf(text, sizeof text, "%d", mark);
            Draw_Text(MARK_TEXT_HEIGHT, text, x * g_Scale_X, (y + 50.0f * static_cast<float>(j)) * g_Scale_Y,
                      MENU_WHITE);
        }
    }
    const uint32_t alpha = Fade_Color() & 0xFF000000u;
    // The grey copy is drawn first and 3 units lower right, as a shadow under the white one.
    Draw_Text(ORDER_TITLE_HEIGHT, "ORDER SELECT", 243.0f * g_Scale_X, 8.0f * g_Scale_Y, alpha | 0x9B9B9Bu);
    Draw_Text(ORDER_TITLE_HEIGHT, "ORDER SELECT", 240.0f * g_Scale_X, 5.0f * g_Scale_Y, alpha | 0xFFFFFFu);
    Draw_Text(ORDER_HINT_HEIGHT, "弱中強で決定、特殊で変更無しです", 220.0f * g_Scale_X, 35.0f * g_Scale_Y,
              alpha | 0xFFFF80u);
}

// Returns 0 when the device or sprite is not there, which makes Update_Pre_Battle stop before the
// fade moves. If only the sprite batch fails, the texts are still drawn and the frame is still
// ended.
int Draw_Pre_Battle()
{
    if (!g_D3d || !g_Device || !g_Sprite)
        return 0;
    g_Device->BeginScene();
    const int batch = Gfx_Succeeded(g_Sprite->Begin(GFX_SPRITE_ALPHABLEND));
    Set_Render_State_Cached(GFX_RS_ZENABLE, GFX_ZB_TRUE);
    Set_Alpha_Blend_Cached();
    Set_Render_State_Cached(GFX_RS_ZWRITEENABLE, GFX_TRUE);
    if (batch) {
        // Stretches a single texel of the sheet over the whole screen. Draw_Plates then sets the
        // normal scale, which the VS piece after it also uses.
        Set_Sprite_Scaling(640.0f * g_Scale_X, 480.0f * g_Scale_Y);
        Draw_Sheet_Piece(UTILITY_TEXTURE, BACKGROUND_TEXEL, 0.0f, 0.0f, MENU_WHITE);
        Draw_Plates();
        Draw_Sheet_Piece(UTILITY_TEXTURE, VS_PIECE, VS_X, VS_Y, Fade_Color());
        Draw_Capture();
        g_Sprite->End();
    }
    Draw_Order_Texts();
    return End_Menu_Frame(0);
}

int Is_Order_Done(int r)
{
    return Row(r).team_pick_state >= TEAM_MEMBER_COUNT;
}

// Input_Order_Select does not read the computer's row, so waiting for its order would hold the
// scene forever.
int May_Leave()
{
    if (g_Team_Mode == 0)
        return 1;
    if (Is_Computer(1))
        return Is_Order_Done(0);
    return Is_Order_Done(0) && Is_Order_Done(1);
}

// Place pick m next in the row's fighting order, once.
void Place_Pick(Char_Work &cw, int m)
{
    // The count of placed picks is also the next free place. If member 2 is pressed first, its
    // flag becomes 1 and team_order[0] takes prev_team_order[2].
    const int n = cw.team_pick_state;
    if (cw.team_pick_flags[static_cast<size_t>(m)] != 0 || n < 0 || n >= TEAM_MEMBER_COUNT)
        return;
    Play_Se(SE_KINN, SE_VOLUME_ARG);
    cw.team_pick_flags[static_cast<size_t>(m)] = n + 1;
    cw.team_order[static_cast<size_t>(n)] = cw.prev_team_order[static_cast<size_t>(m)];
    cw.team_costume[static_cast<size_t>(n)] = cw.prev_team_costume[static_cast<size_t>(m)];
    cw.team_pick_state = n + 1;
}

}  // namespace

// Plates fill a sheet column by column. Character 31 falls on the sheet starting at 22, so k = 9
// with 7 rows gives column 1, row 2, and left 241, top 142. For a negative number it returns 0 and
// leaves both outputs untouched.
int Get_Name_Plate(int c, int *texture, Sheet_Piece *piece)
{
    if (c < 0)
        return 0;
    for (const Plate_Sheet &s : PLATE_SHEETS) {
        if (c < s.first_char)
            continue;
        const int k = c - s.first_char;
        const int left = k / s.rows * PLATE_W, top = k % s.rows * PLATE_H;
        *texture = s.texture;
        *piece = {left, top, left + PLATE_W, top + PLATE_H};
        return 1;
    }
    return 0;
}

/*
Input_Order_Select

Buttons 1 to 3 place picks 0 to 2 next in the order, each once; button 4
takes the pick order as it is, replacing what was placed. A finished
row reads nothing more.
*/
int Input_Order_Select()
{
    if (!Poll_Input())
        return 1;
    const int players = Is_Computer(1) ? 1 : 2;
    for (int p = 0; p < players; p++) {
        Char_Work &cw = Row(p);
        if (cw.team_pick_state > 2)
            continue;
        // Buttons pressed in the same frame are placed in button order; button 4 is read
        // afterwards and overrides them.
        for (int m = 0; m < TEAM_MEMBER_COUNT; m++) {
            if (!Take_Menu_Press(p, MENU_BUTTON_1 + m))
                continue;
            Place_Pick(cw, m);
            Set_Menu_Latch(p, MENU_BUTTON_1 + m);
        }
        if (Take_Menu_Press(p, MENU_BUTTON_4)) {
            Play_Se(SE_KINN, SE_VOLUME_ARG);
            cw.team_order = cw.prev_team_order;
            cw.team_costume = cw.prev_team_costume;
            cw.team_pick_flags = {1, 2, 3};
            cw.team_pick_state = TEAM_MEMBER_COUNT;
            Set_Menu_Latch(p, MENU_BUTTON_4);
        }
    }
    return 1;
}

// Returns 0 only when drawing fails. Waiting, loading and leaving all return 1, and the change of
// scene is made through g_Scene.
int Update_Pre_Battle()
{
    for (int r = 0; r < CHAR_WORK_ROWS; r++)
        Row(r).costume_state = -1;
    Row(1).costume_state = 0;
    Row(0).costume_state = 1;
    // Against the computer this runs once. With two players g_Pre_Battle_Entered is not set here,
    // so the copy repeats each frame and char_id follows the chosen leader.
    if (g_Team_Mode == 1 && g_Pre_Battle_Entered == 0) {
        Row(0).char_id = Row(0).team_order[0];
        Row(1).char_id = Row(1).team_order[0];
    }
    if (Is_Computer(1) && g_Pre_Battle_Entered == 0) {
        Choose_Cpu_Side();
        g_Pre_Battle_Entered = 1;
    }
    if (g_Team_Mode == 1)
        Input_Order_Select();
    if (!Draw_Pre_Battle())
        return 0;

    if (g_Pre_Battle_Fade < FADE_FULL) {
        g_Pre_Battle_Fade += FADE_STEP;
        // From 0 the fade reaches 254 after 127 frames; the next step gives 256, falls through to
        // the load and is set back to 255.
        if (g_Pre_Battle_Fade < FADE_FULL) {
            g_Loading_Busy = 0;
            return 1;
        }
    }
    // A hold of 0 means it has not started or has run out. When a team order is still open at the
    // end, the hold starts over, so leaving is tested again every 71 frames; the repeated load
    // call returns early in team mode.
    if (g_Pre_Battle_Hold == 0) {
        Load_Both_Fighters();
        g_Pre_Battle_Hold = HOLD_FRAMES;
        g_Pre_Battle_Fade = FADE_FULL;
    }
    g_Loading_Busy = 0;
    if (g_Pre_Battle_Fade != FADE_FULL)
        return 1;
    g_Pre_Battle_Hold--;
    if (g_Pre_Battle_Hold > 0)
        return 1;
    g_Pre_Battle_Hold = 0;
    if (May_Leave()) {
        // Stops Draw_Capture from showing the select screen's picture any longer.
        g_Screen_Capture_Show = 0;
        g_Scene = SCENE_BATTLE_START;
    }
    return 1;
}
