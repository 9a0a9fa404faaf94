// scenes_standin.cpp -- stand-ins for the front-end scenes until they are built
#include "scenes/scenes.h"

#include "battle/battle.h"
#include "render/render.h"
#include "shell/shell.h"

namespace {

// One colour per scene, so a look at the screen tells which one runs.
constexpr uint32_t SELECT_COLOR = 0xFF106020;
constexpr uint32_t PRE_BATTLE_COLOR = 0xFF606010;
constexpr uint32_t OTHER_SCENE_COLOR = 0xFF404040;

// Until the select screen picks them: player 1 fights with character 0,
// the computer with character 1.
constexpr int PLAYER_CHAR = 0;
constexpr int CPU_CHAR = 1;

// The battle of the mode chosen on the title: in arcade, player 1 against
// the computer; both fighters loaded.
void Prepare_Battle()
{
    g_Team_Mode = 0;
    g_Cpu_Control[0] = 0;
    g_Cpu_Control[1] = g_Game_Mode == GAME_MODE_ARCADE ? 1 : 0;
    if (g_Game_Mode == GAME_MODE_ARCADE && g_Arcade_Stage == 0)
        g_Arcade_Stage = 1;
    const int chars[FIGHTER_ROWS] = {PLAYER_CHAR, CPU_CHAR};
    Release_Char_Models();
    for (int row = 0; row < FIGHTER_ROWS; row++) {
        Char_Work &cw = g_Char_Work[static_cast<size_t>(row)];
        cw.char_id = chars[row];
        cw.costume = 0;
        cw.costume_state = -1;
        cw.team_order.fill(chars[row]);
        cw.team_costume.fill(0);
        Load_Char_Models(row);
    }
}

}  // namespace

int Init_Char_Select()
{
    return 1;
}

int Update_Char_Select()
{
    if (!Present_Standin_Frame(SELECT_COLOR))
        return 0;
    g_Scene = SCENE_PRE_BATTLE;
    return 1;
}

int Update_Pre_Battle()
{
    if (!Present_Standin_Frame(PRE_BATTLE_COLOR))
        return 0;
    if (g_Pre_Battle_Entered == 0)
        Prepare_Battle();
    g_Pre_Battle_Entered = 1;
    g_Scene = SCENE_BATTLE_START;
    return 1;
}

int Update_Win_Screen()
{
    return Present_Standin_Frame(OTHER_SCENE_COLOR);
}

