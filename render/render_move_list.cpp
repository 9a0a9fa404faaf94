// render_move_list.cpp -- the move list over the battle: both fighters' commanded specials and supers
#include "render/render_hud_local.h"

#include <cstdio>

#include "movedata/movedata.h"
#include "core/core.h"

namespace {

constexpr const char *BUTTON_SUFFIX[] = {" + 弱", " + 中", " + 強", " + 特殊", " + Ｈ", " + Ｈ"};
constexpr const char *USABLE_WORD[] = {"地上", "空中", "地空"};

constexpr float VEIL_WIDTH = 1280.0f;
constexpr float VEIL_HEIGHT = 550.0f;

constexpr const char *TITLE_FORMAT[FIGHTER_ROWS] = {"１Ｐ:%s", "２Ｐ:%s"};
constexpr float COLUMN_X[FIGHTER_ROWS] = {40.0f, 320.0f};
constexpr float TITLE_Y = 90.0f;
constexpr int TITLE_HEIGHT = 18;
constexpr float FIRST_LINE_Y = 115.0f;
constexpr float LINE_STEP = 18.0f;
constexpr int LINE_HEIGHT = 14;
constexpr uint32_t SPECIAL_COLOR = 0xFFFFFFFF;
constexpr uint32_t SUPER_COLOR = 0xFFFFFF00;

const char *Command_Text(int command)
{
    return command >= 0 && command < CMD_MAX ? g_Command_Motion_Text[static_cast<size_t>(command)] : "";
}

// The actions first..last of a character that have a command, one line each.
float List_Moves(int char_id, int first, int last, float x, float y, uint32_t color)
{
    for (int action = first; action <= last; action++) {
        const Move_Data &m = Get_Move_Data(char_id, action);
        if (m.command == CMD_NONE)
            continue;
        char line[4 * MOVE_TEXT_SIZE];
        std::snprintf(line, sizeof line, "%s %s %s%s%s", m.name, Text_Of(USABLE_WORD, m.usable_in), m.note,
                      Command_Text(m.command), Text_Of(BUTTON_SUFFIX, m.button));
        Draw_Hud_Text(LINE_HEIGHT, line, x, y, color);
        y += LINE_STEP;
    }
    return y;
}

}  // namespace

/*
Draw_Move_List

A fighter in an alternate form lists its character's own moves (char_id,
not obj_id). Long lists run off the bottom of the screen.
*/
void Draw_Move_List(uint8_t veil, uint32_t color)
{
    if (veil && Begin_Hud_Batch(GFX_SPRITE_ALPHABLEND)) {
        Set_Hud_Blend(GFX_TRUE, BLEND_ALPHA);
        Put_Hud_Fill(BLACK_TEXEL, 0.0f, 0.0f, VEIL_WIDTH, VEIL_HEIGHT, color);
        g_Sprite->End();
    }
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        const int char_id = g_Char_Work[static_cast<size_t>(row)].char_id;
        char title[2 * MOVE_TEXT_SIZE];
        std::snprintf(title, sizeof title, TITLE_FORMAT[row], Get_Char_Name(char_id));
        const float x = COLUMN_X[row];
        Draw_Hud_Text(TITLE_HEIGHT, title, x, TITLE_Y, HUD_WHITE);
        const float y = List_Moves(char_id, SP_1, SP_20, x, FIRST_LINE_Y, SPECIAL_COLOR);
        List_Moves(char_id, O_D_1, O_D_5, x, y, SUPER_COLOR);
    }
}
