// scenes_continue.cpp -- the continue prompt after a lost arcade match, and the arcade end with its fading picture
#include "scenes/scenes_local.h"

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "battle/battle_view.h"
#include "render/render.h"
#include "core/core.h"
#include "sound/sound.h"

#include <cstdio>

namespace {

// Pieces of the continue sheet and where they stand (virtual units).
constexpr Sheet_Piece HEADING_PIECE = {0, 0, 256, 70};
constexpr Sheet_Piece YES_PIECE = {0, 80, 100, 120};
constexpr Sheet_Piece GIVE_UP_PIECE = {0, 130, 100, 170};
constexpr Sheet_Piece END_PIECE = {0, 189, 256, 256};

constexpr Piece_At CONTINUE_LAYOUT[] = {
    {HEADING_PIECE, 50.0f, 50.0f},
    {YES_PIECE, 100.0f, 200.0f},
    {GIVE_UP_PIECE, 440.0f, 198.0f},
};
constexpr float CURSOR_X[2] = {50.0f, 390.0f};   // by Continue_Choice
constexpr float CURSOR_Y = 200.0f;

// The end picture is drawn 1.5 times as wide, centred.
constexpr float END_SCALE_X = 1.5f;
constexpr float END_X = 83.333336f;
constexpr float END_Y = 208.0f;

constexpr int COUNT_TEXT_HEIGHT = 18;
constexpr float COUNT_X = 400.0f, COUNT_Y = 430.0f;

// What a continue gives the rows that the battle start also gives them.
constexpr float SPARE_ROW_LIFE_MAX = 302.0f;
constexpr float SPARE_ROW_LIFE = 53.0f;

// Row 1's character on the arcade end, as the battle's run end sets it.
constexpr int END_CHAR_ROW_1 = 2;

int Continue_Cursor()
{
    if (g_Game_Mode != CONTINUE_YES && g_Game_Mode != CONTINUE_GIVE_UP)
        g_Game_Mode = CONTINUE_YES;
    return g_Game_Mode;
}

// The same match again, from its first round: same stage, opponent and fighters.
void Continue_Match()
{
    g_Scene = SCENE_BATTLE;
    g_Round_Index = 0;
    g_Camera_Shake = 0;
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        g_Char_Work[r].round_wins = 0;
        g_Char_Work[r].round_wins_prev = 0;
        g_Won_Last_Round[r] = 0;
    }
    if (g_Team_Mode == 1)
        Play_Stage_Bgm();
    Init_Round();
    g_Continue_Count++;
    for (int r = 0; r < FIGHTER_ROWS; r++) {
        g_Char_Work[r].gauge = 0.0f;
        g_Char_Work[r].cpu_flag = 0;
        g_Char_Work[r].combo_record = 0;
    }
    for (int r : {2, 3}) {
        g_Char_Work[r].life_max = SPARE_ROW_LIFE_MAX;
        g_Char_Work[r].life = SPARE_ROW_LIFE;
    }
}

void Give_Up()
{
    g_Arcade_End_Fade = ARCADE_END_FADE_START;
    g_Scene = SCENE_CONTINUE_END;
    g_Char_Work[0].char_id = 0;
    g_Char_Work[1].char_id = END_CHAR_ROW_1;
    g_Char_Work[0].hit_react = 0;
    g_Char_Work[1].hit_react = 0;
    g_Continue_Count = -1;
}

void Draw_Continue_Sheet(int cursor)
{
    if (!Begin_Sheet_Batch(0, g_Scale_X, g_Scale_Y))
        return;
    for (const Piece_At &p : CONTINUE_LAYOUT)
        Draw_Sheet_Piece(CONTINUE_TEXTURE, p.piece, p.x, p.y, MENU_WHITE);
    Draw_Sheet_Piece(CONTINUE_TEXTURE, MENU_CURSOR_PIECE, CURSOR_X[cursor], CURSOR_Y, MENU_WHITE);
    g_Sprite->End();
}

void Draw_End_Picture()
{
    if (!Begin_Sheet_Batch(GFX_SPRITE_ALPHABLEND, END_SCALE_X * g_Scale_X, g_Scale_Y))
        return;
    Set_Alpha_Blend_Cached();
    const int fade = g_Arcade_End_Fade < 0 ? 0 : g_Arcade_End_Fade > 255 ? 255 : g_Arcade_End_Fade;
    Draw_Sheet_Piece(CONTINUE_TEXTURE, END_PIECE, END_X, END_Y, (static_cast<uint32_t>(fade) << 24) | 0x00FFFFFFu);
    g_Sprite->End();
    Set_Render_State_Cached(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    Set_Render_State_Cached(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    Set_Render_State_Cached(GFX_RS_ALPHABLENDENABLE, GFX_FALSE);
}

}  // namespace

/*
Read_Continue_Input

Left and right both toggle between the two choices. The confirm latch is
set either way; a button still held from the screen before must be let go
first, because its latch is still set.
*/
int Read_Continue_Input()
{
    if (!Poll_Input())
        return 1;
    Read_Held_Directions(0);
    int cursor = Continue_Cursor();
    if (Take_Menu_Press(0, MENU_LEFT)) {
        Play_Se(SE_GD, SE_VOLUME_ARG);
        cursor = cursor - 1 < CONTINUE_YES ? CONTINUE_GIVE_UP : cursor - 1;
        g_Game_Mode = cursor;
        Set_Menu_Latch(0, MENU_LEFT);
    }
    if (Take_Menu_Press(0, MENU_RIGHT)) {
        Play_Se(SE_GD, SE_VOLUME_ARG);
        cursor = cursor + 1 > CONTINUE_GIVE_UP ? CONTINUE_YES : cursor + 1;
        g_Game_Mode = cursor;
        Set_Menu_Latch(0, MENU_RIGHT);
    }
    if (Take_Menu_Press(0, MENU_BUTTON_1)) {
        Play_Se(SE_KINN, SE_VOLUME_ARG);
        if (cursor == CONTINUE_YES)
            Continue_Match();
        else
            Give_Up();
        Set_Menu_Latch(0, MENU_BUTTON_1);
    }
    return 1;
}

// For its first frames the screen only shows itself, so that a press meant
// for the fight or the win screen cannot choose here.
int Update_Continue()
{
    if (g_Continue_Wait < CONTINUE_INPUT_WAIT)
        g_Continue_Wait++;
    else
        Read_Continue_Input();
    if (!g_Device || !g_Sprite)
        return 0;

    Set_Menu_View();
    Clear_Menu_Frame(MENU_CLEAR_COLOR);
    g_Device->BeginScene();
    Draw_Continue_Sheet(Continue_Cursor());
    return End_Menu_Frame(0);
}

int Update_Arcade_End()
{
    if (g_Device && g_Sprite) {
        Set_Menu_View();
        Clear_Menu_Frame(MENU_CLEAR_COLOR);
        g_Device->BeginScene();
        Draw_End_Picture();
        if (g_Continue_Count != -1) {
            char text[64];
            std::snprintf(text, sizeof text, "コンティニュー回数:%d", g_Continue_Count);
            Draw_Text(COUNT_TEXT_HEIGHT, text, COUNT_X * g_Scale_X, COUNT_Y * g_Scale_Y, MENU_WHITE);
        }
    }
    g_Arcade_End_Fade -= ARCADE_END_FADE_STEP;
    if (g_Arcade_End_Fade < 0)
        g_Scene = SCENE_RESET;
    if (!g_Device || !g_Sprite)
        return 0;
    return End_Menu_Frame(0);
}
