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
    g_Pre_Battle_Entered = 1;
    g_Scene = SCENE_BATTLE_START;
    return 1;
}

int Update_Win_Screen()
{
    return Present_Standin_Frame(OTHER_SCENE_COLOR);
}

