// scenes_standin.cpp -- stand-ins for the front-end scenes until they are built
#include "scenes/scenes.h"

#include "battle/battle.h"
#include "render/render.h"
#include "shell/shell.h"

constinit std::atomic<uint8_t> g_Loader_Busy = 0;
constinit std::atomic<int> g_Loading_Busy = 0;
constinit int g_Team_Mode = 0;
constinit uint8_t g_Pre_Battle_Entered = 0;
constinit Window_Handle g_Palette_Dialog = nullptr;
constinit int g_Menu_Up_Latch[2] = {};
constinit int g_Menu_Down_Latch[2] = {};
constinit int g_Menu_Left_Latch[2] = {};
constinit int g_Menu_Right_Latch[2] = {};

namespace {

// One colour per scene, so a look at the screen tells which one runs.
constexpr uint32_t TITLE_COLOR = 0xFF102060;
constexpr uint32_t SELECT_COLOR = 0xFF106020;
constexpr uint32_t PRE_BATTLE_COLOR = 0xFF606010;
constexpr uint32_t OTHER_SCENE_COLOR = 0xFF404040;

constexpr int SCAN_CODE_RETURN = 28;

}  // namespace

int Init_Title()
{
    g_Team_Mode = 0;
    g_Pre_Battle_Entered = 0;
    return 1;
}

// Return starts a versus battle through the select and pre-battle scenes.
int Update_Title()
{
    if (Poll_Input() && Is_Key_Held(SCAN_CODE_RETURN)) {
        g_Game_Mode = GAME_MODE_VERSUS;
        g_Cpu_Control[0] = 0;
        g_Cpu_Control[1] = 0;
        g_Scene = SCENE_SELECT_START;
    }
    return Present_Standin_Frame(TITLE_COLOR);
}

int Update_Option_Screen()
{
    return Present_Standin_Frame(OTHER_SCENE_COLOR);
}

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

int Update_Continue()
{
    return Present_Standin_Frame(OTHER_SCENE_COLOR);
}

int Update_Arcade_End()
{
    return Present_Standin_Frame(OTHER_SCENE_COLOR);
}

int Update_Win_Screen()
{
    return Present_Standin_Frame(OTHER_SCENE_COLOR);
}

int Update_Palette_Changer()
{
    return Present_Standin_Frame(OTHER_SCENE_COLOR);
}
