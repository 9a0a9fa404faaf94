// scenes_options.cpp -- the options screen: eight settings of "Option.dat", cycled with left and right
#include "scenes/scenes_local.h"

#include "render/render.h"
#include "core/core.h"
#include "sound/sound.h"

#include <cstdio>
#include <iterator>

namespace {

// One line: the setting, its range, and what left and right add to it. A
// step past either end wraps to the other end.
struct Option_Row {
    int *value;   // nullptr: the aspect flag, a byte of its own
    int lowest, highest;
    int left_step, right_step;
    const char *format;
};

constexpr int ROUND_STEP = 2;   // rounds are 1, 3 or 5
constexpr int ROUNDS_FALLBACK = 3;

// Game speed is an index into FRAME_PERIOD_MS: left slows the game (to the
// next longer period) until it wraps to the fastest; right goes back.
constexpr Option_Row OPTION_ROWS[OPTION_ITEM_COUNT] = {
    {&g_Difficulty, 0, 3, -1, 1, "難易度\t\t%s"},
    {&g_Round_Count, 1, 5, -ROUND_STEP, ROUND_STEP, "ラウンド数\t\t%s"},
    {&g_Skill_Count, 0, 9, -1, 1, "スキルカウント数\t\t%s"},
    {&g_Voice_Lines, 0, 1, -1, 1, "対戦時の台詞の有無\t%s"},
    {&g_Game_Speed, 0, 3, 1, -1, "ゲームスピード\t%d％"},
    {&g_Render_Type, 0, 2, -1, 1, "レンダリング\t%s"},
    {&g_Mirror_Mode_Saved, 0, 1, -1, 1, "キャラを左右対称にする\t%s"},
    {nullptr, 0, 1, -1, 1, "ワイドモード時のアスペクト設定\t%s"},
};

// The texts of the values, by value. The fifth difficulty is never shown:
// the settings keep the difficulty within 0-3.
constexpr const char *DIFFICULTY_TEXT[] = {"ＥＡＳＹ", "ＮＯＲＭＡＬ", "ＨＡＲＤ", "ＶＥＲＹ　ＨＡＲＤ", "ＢＯＳＳ　ＯＮＬＹ"};
constexpr const char *DIGIT_TEXT[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
constexpr const char *VOICE_TEXT[] = {"無し", "有り"};
constexpr int SPEED_PERCENT[] = {100, 80, 60, 130};
static_assert(std::size(SPEED_PERCENT) == std::size(FRAME_PERIOD_MS));
constexpr const char *RENDER_TEXT[] = {"TYPE 1", "TYPE 2", "TYPE 3"};
constexpr const char *MIRROR_TEXT[] = {"非対称", "左右対称"};
constexpr const char *ASPECT_TEXT[] = {"拡大", "固定"};

constexpr int LINE_HEIGHT = 20;
constexpr float LINE_X = 100.0f;
constexpr float LINE_TOP = 50.0f;
constexpr float LINE_STEP = 40.0f;
constexpr float CURSOR_X = 50.0f;
constexpr float CURSOR_TOP = 42.0f;

// Resolutions from this index on are wide; with the fixed aspect their text
// keeps 4:3 proportions, three quarters of the width.
constexpr int FIRST_WIDE_RESOLUTION = 6;
constexpr float WIDE_TEXT_FACTOR = 0.75f;

int Clamp(int value, int lowest, int highest)
{
    return value < lowest ? lowest : value > highest ? highest : value;
}

// The cursor, held in the menu: a value left by another scene starts at the first line.
int Option_Cursor()
{
    if (g_Game_Mode < 0 || g_Game_Mode >= OPTION_ITEM_COUNT)
        g_Game_Mode = OPTION_DIFFICULTY;
    return g_Game_Mode;
}

// In a wide resolution the text scale follows the aspect setting at once.
void Toggle_Aspect()
{
    g_Aspect_Fixed = g_Aspect_Fixed ? 0 : 1;
    if (g_Resolution_Index < FIRST_WIDE_RESOLUTION)
        return;
    g_Text_Scale_X = g_Aspect_Fixed ? g_Screen_Width * WIDE_TEXT_FACTOR / VIRTUAL_WIDTH : g_Screen_Width / VIRTUAL_WIDTH;
    g_Text_Scale_Y = g_Screen_Height / VIRTUAL_HEIGHT;
}

void Step_Option(int line, int left)
{
    const Option_Row &row = OPTION_ROWS[line];
    if (!row.value) {
        Toggle_Aspect();
        return;
    }
    int value = *row.value + (left ? row.left_step : row.right_step);
    if (value < row.lowest)
        value = row.highest;
    else if (value > row.highest)
        value = row.lowest;
    *row.value = value;
    // The saved copy follows, so a change is kept even when the game is
    // closed right here.
    if (line == OPTION_ROUNDS)
        g_Round_Count_Saved = value;
}

void Draw_Option_Cursor(int cursor)
{
    if (!Begin_Sheet_Batch(0, g_Scale_X, g_Scale_Y))
        return;
    Draw_Sheet_Piece(CONTINUE_TEXTURE, MENU_CURSOR_PIECE, CURSOR_X, CURSOR_TOP + LINE_STEP * static_cast<float>(cursor),
                     MENU_WHITE);
    g_Sprite->End();
}

}  // namespace

void Keep_Options_In_Range()
{
    for (const Option_Row &row : OPTION_ROWS) {
        if (row.value && row.value != &g_Round_Count)
            *row.value = Clamp(*row.value, row.lowest, row.highest);
    }
    if (g_Round_Count != 1 && g_Round_Count != 3 && g_Round_Count != 5)
        g_Round_Count = ROUNDS_FALLBACK;
    g_Aspect_Fixed = g_Aspect_Fixed ? 1 : 0;
}

const char *Format_Option_Line(int line, char *buffer, int size)
{
    if (!buffer || size <= 0)
        return "";
    buffer[0] = 0;
    if (line < 0 || line >= OPTION_ITEM_COUNT)
        return buffer;
    const size_t room = static_cast<size_t>(size);
    const char *format = OPTION_ROWS[line].format;
    switch (line) {
    case OPTION_DIFFICULTY:
        std::snprintf(buffer, room, format, Text_Of(DIFFICULTY_TEXT, g_Difficulty));
        break;
    case OPTION_ROUNDS:
        std::snprintf(buffer, room, format, Text_Of(DIGIT_TEXT, g_Round_Count));
        break;
    case OPTION_SKILL_COUNT:
        std::snprintf(buffer, room, format, Text_Of(DIGIT_TEXT, g_Skill_Count));
        break;
    case OPTION_VOICE:
        std::snprintf(buffer, room, format, Text_Of(VOICE_TEXT, g_Voice_Lines));
        break;
    case OPTION_GAME_SPEED: {
        const int speed = g_Game_Speed;
        const bool known = speed >= 0 && static_cast<size_t>(speed) < std::size(SPEED_PERCENT);
        std::snprintf(buffer, room, format, known ? SPEED_PERCENT[speed] : 0);
        break;
    }
    case OPTION_RENDER_TYPE:
        std::snprintf(buffer, room, format, Text_Of(RENDER_TEXT, g_Render_Type));
        break;
    case OPTION_MIRROR:
        std::snprintf(buffer, room, format, Text_Of(MIRROR_TEXT, g_Mirror_Mode_Saved));
        break;
    case OPTION_ASPECT:
        std::snprintf(buffer, room, format, Text_Of(ASPECT_TEXT, g_Aspect_Fixed));
        break;
    default:
        break;
    }
    return buffer;
}

/*
Read_Option_Input

Every move of the cursor or of a value plays the cursor sound; going back
to the title plays nothing. The tests run in the order up, down, left,
right, back within one frame.
*/
int Read_Option_Input()
{
    if (!Poll_Input())
        return 1;
    Read_Held_Directions(0);
    int cursor = Move_Menu_Cursor(Option_Cursor(), OPTION_ITEM_COUNT);
    for (int input : {MENU_LEFT, MENU_RIGHT}) {
        if (!Take_Menu_Press(0, input))
            continue;
        Play_Se(SE_GD, SE_VOLUME_ARG);
        Step_Option(cursor, input == MENU_LEFT);
        Set_Menu_Latch(0, input);
    }
    if (Take_Menu_Press(0, MENU_BUTTON_2)) {
        g_Scene = SCENE_TITLE;
        g_Game_Mode = TITLE_ARCADE;
        g_Round_Count_Saved = g_Round_Count;
        Set_Menu_Latch(0, MENU_BUTTON_2);
    }
    return 1;
}

int Update_Option_Screen()
{
    Keep_Options_In_Range();
    Option_Cursor();
    Read_Option_Input();
    if (!g_Device || !g_Sprite)
        return 0;

    Clear_Menu_Frame(MENU_CLEAR_COLOR);
    g_Device->BeginScene();
    Draw_Option_Cursor(Option_Cursor());
    char line[256];
    for (int n = 0; n < OPTION_ITEM_COUNT; n++) {
        Draw_Text(LINE_HEIGHT, Format_Option_Line(n, line, sizeof line), LINE_X * g_Scale_X,
                  (LINE_TOP + LINE_STEP * static_cast<float>(n)) * g_Scale_Y, MENU_WHITE);
    }
    // This screen presents whether or not the frame is one to draw.
    return End_Menu_Frame(1);
}
